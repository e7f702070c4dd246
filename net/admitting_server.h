#pragma once
// A listening socket that judges each connection by its address the moment it is accepted, before any
// socket object exists for it. A connection it turns away costs one accept and one close, so a flood of
// connections is drained from the system's accept queue faster than it arrives there: when that queue is
// full the system drops new connection attempts, and a real player's attempt is then only retried after
// one, three, seven, fifteen seconds and more.
#include <QTcpServer>
#include <functional>
#include <string>

namespace tarvel::net {

class AdmittingServer : public QTcpServer {
 public:
  explicit AdmittingServer(QObject* parent = nullptr);

  // Asked for every accepted connection with the caller's address (as PeerAddressOf gives it); false
  // closes the connection at once. Unset: every connection is kept.
  std::function<bool(const std::string& address)> admits;
  long TurnedAway() const { return turnedAway_; }

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  long turnedAway_ = 0;
};

// The caller's address of an accepted descriptor, as AddressText gives it; empty when the system cannot
// tell.
std::string PeerAddressOfDescriptor(qintptr descriptor);

}  // namespace tarvel::net
