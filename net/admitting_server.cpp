#include "net/admitting_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QTcpSocket>

#include "net/socket_pump.h"

namespace tarvel::net {

AdmittingServer::AdmittingServer(QObject* parent) : QTcpServer(parent) {
  // Turning a connection away is cheap, so a longer queue only gives the host more slack when its thread
  // is busy elsewhere for a moment, before the system starts dropping attempts.
  setListenBacklogSize(1024);
}

std::string PeerAddressOfDescriptor(qintptr descriptor) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  if (getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&peer), &size) != 0) return {};
  return AddressText(QHostAddress(reinterpret_cast<const sockaddr*>(&peer)));
}

void AdmittingServer::incomingConnection(qintptr descriptor) {
  if (admits && !admits(PeerAddressOfDescriptor(descriptor))) {
    ++turnedAway_;
    ::close(static_cast<int>(descriptor));
    return;
  }
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    ::close(static_cast<int>(descriptor));
    return;
  }
  addPendingConnection(socket);
}

}  // namespace tarvel::net
