#include "server/connection_guard.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QTcpSocket>

namespace tarvel::services {
namespace {

QString AddressOf(const QTcpSocket& socket) {
  bool ok = false;
  const quint32 v4 = socket.peerAddress().toIPv4Address(&ok);
  return ok ? QHostAddress(v4).toString() : socket.peerAddress().toString();
}

}  // namespace

GuardedTcpServer::GuardedTcpServer(ConnectionLimits limits, QObject* parent)
    : QTcpServer(parent), limits_(limits) {
  clock_.start();
  sweeper_.setInterval(std::max(50, std::min(limits_.idle_ms, limits_.request_ms) / 4));
  connect(&sweeper_, &QTimer::timeout, this, &GuardedTcpServer::Sweep);
  sweeper_.start();
}

void GuardedTcpServer::UseTls(const QSslConfiguration& configuration) {
  tls_ = configuration;
}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
  QTcpSocket* socket = nullptr;
  if (tls_) {
    auto* tls = new QSslSocket(this);
    tls->setSslConfiguration(*tls_);
    socket = tls;
  } else {
    socket = new QTcpSocket(this);
  }
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  const QString address = AddressOf(*socket);
  if (static_cast<int>(watched_.size()) >= limits_.total ||
      per_address_.value(address) >= limits_.per_address) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  ++per_address_[address];
  watched_.insert(socket, Watch{address, clock_.elapsed(), -1, 0});
  // Connected before the HTTP front's own slot, so the bytes of each read are still there to count.
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
  connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
    if (auto it = watched_.find(socket); it != watched_.end()) it->last_activity = clock_.elapsed();
  });
  connect(socket, &QObject::destroyed, this, [this, socket] {
    const auto it = watched_.find(socket);
    if (it == watched_.end()) return;
    if (--per_address_[it->address] <= 0) per_address_.remove(it->address);
    watched_.erase(it);
  });
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
    // A failed handshake (a plain HTTP request, a wrong protocol) ends the connection.
    connect(tls, &QSslSocket::sslErrors, tls, [tls] { tls->abort(); });
    connect(tls, &QSslSocket::errorOccurred, tls, [tls](QAbstractSocket::SocketError error) {
      if (error == QAbstractSocket::SslHandshakeFailedError || error == QAbstractSocket::SslInternalError)
        tls->abort();
    });
    tls->startServerEncryption();
  }
  addPendingConnection(socket);
}

void GuardedTcpServer::OnReadyRead(QTcpSocket* socket) {
  const auto it = watched_.find(socket);
  if (it == watched_.end()) return;
  const qint64 now = clock_.elapsed();
  it->last_activity = now;
  if (it->request_started < 0) {
    it->request_started = now;
    it->request_bytes = 0;
  }
  it->request_bytes += socket->bytesAvailable();
  if (it->request_bytes > limits_.request_bytes) Refuse(socket, "413 Payload Too Large");
}

void GuardedTcpServer::RequestComplete(QTcpSocket* socket) {
  const auto it = watched_.find(socket);
  if (it == watched_.end()) return;
  it->request_started = -1;
  it->request_bytes = 0;
  it->last_activity = clock_.elapsed();
}

void GuardedTcpServer::Refuse(QTcpSocket* socket, const char* status_line) {
  const auto it = watched_.find(socket);
  if (it == watched_.end()) return;
  it->request_started = -1;
  // No longer watched: the socket goes once its answer is out, or at once if it cannot take it.
  if (--per_address_[it->address] <= 0) per_address_.remove(it->address);
  watched_.erase(it);
  if (status_line != nullptr && socket->state() == QAbstractSocket::ConnectedState) {
    socket->write(QByteArray("HTTP/1.1 ") + status_line +
                  "\r\nConnection: close\r\nContent-Length: 2\r\n\r\nno");
    socket->flush();
  }
  // Whatever else the caller sends is dropped unread.
  socket->disconnect(this);
  socket->setReadBufferSize(1);
  socket->close();
  socket->deleteLater();
}

void GuardedTcpServer::Sweep() {
  const qint64 now = clock_.elapsed();
  QList<QTcpSocket*> slow, idle;
  for (auto it = watched_.cbegin(); it != watched_.cend(); ++it) {
    if (it->request_started >= 0 && now - it->request_started > limits_.request_ms) {
      slow.push_back(it.key());
    } else if (it->request_started < 0 && now - it->last_activity > limits_.idle_ms) {
      idle.push_back(it.key());
    }
  }
  for (QTcpSocket* s : slow) Refuse(s, "408 Request Timeout");
  for (QTcpSocket* s : idle) {
    if (s->bytesToWrite() > 0) continue;  // still sending an answer (a song) to a slow reader
    Refuse(s, nullptr);                   // idle: closed without a word
  }
}

}  // namespace tarvel::services
