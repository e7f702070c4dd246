#pragma once
// The listening socket of tarvel-services, guarding the server against connections that would tie it up.
// - Caps: an address may hold `per_address` connections, the server `total`. When the server is full, a
//   newcomer from an address holding fewer than the address holding the most takes the place of that
//   address's longest idle connection (or, when none is idle, its oldest): a few addresses cannot fill
//   the server and lock everybody else out. Otherwise the newcomer is closed at once.
// - Time: a connection that neither sends nor takes anything for `idle_ms` is closed, whether or not it
//   has bytes waiting to be sent; a request not whole `request_ms` after its first byte (a slow sender)
//   is answered 408 and closed; a connection with bytes waiting that takes none of them for `stall_ms`
//   (a reader that stopped reading, even one that goes on sending) is dropped.
// - TLS: with a configuration every connection is a TLS server connection; an address may start
//   `handshakes_per_second` handshakes a second (in bursts of twice that), a connection beyond that is
//   closed before its handshake; a handshake that fails or never ends is closed like any silent one.
// The HTTP front tells the guard what the clock cannot see: when a request has begun and when a reply is
// under way (a connection busy with either is not idle for eviction, and is not answered 408 in the
// middle of a reply).
#include <QElapsedTimer>
#include <QHash>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QTimer>
#include <optional>

#include "server/rate_limit.h"

class QTcpSocket;

namespace tarvel::services {

struct ConnectionLimits {
  int idle_ms = 15000;
  int request_ms = 10000;
  int stall_ms = 30000;
  int per_address = 128;
  int total = 900;  // below the usual limit of 1024 open files
  double handshakes_per_second = 10;
};

// The caller's IPv4 address without the IPv6 mapping a dual-stack socket gives it.
QString AddressOf(const QTcpSocket& socket);
// The bytes waiting to leave `socket`: under TLS, those still to encrypt and those encrypted and not yet
// taken by the system (the encrypting socket moves the former to the latter at once).
qint64 QueuedBytes(const QTcpSocket& socket);

class GuardedTcpServer : public QTcpServer {
 public:
  explicit GuardedTcpServer(ConnectionLimits limits, QObject* parent = nullptr);
  // Every later connection speaks TLS with this configuration (certificate and key).
  void UseTls(const QSslConfiguration& configuration);

  // The front tells whether a request is begun on `socket` but not whole (its clock starts with the
  // first such call) and whether a reply is being written or awaited.
  void RequestPending(QTcpSocket* socket, bool pending);
  void Replying(QTcpSocket* socket, bool replying);
  int Connections() const { return static_cast<int>(watched_.size()); }

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  struct Watch {
    QString address;
    qint64 opened = 0;         // ms on clock_
    qint64 last_activity = 0;  // anything read or written
    qint64 last_written = 0;   // the peer last took bytes
    qint64 request_started = -1;
    bool replying = false;
  };
  // Makes room for a connection from `address` when the server is full: true when there is room.
  bool MakeRoom(const QString& address);
  void Track(QTcpSocket* socket, const QString& address);
  void Sweep();
  // Closes `socket`, answering `status_line` first when given and nothing else is being written.
  void Close(QTcpSocket* socket, const char* status_line);

  ConnectionLimits limits_;
  std::optional<QSslConfiguration> tls_;
  RateLimiter handshakes_;
  QElapsedTimer clock_;
  QTimer sweeper_;
  QHash<QTcpSocket*, Watch> watched_;
  QHash<QString, int> per_address_;
};

}  // namespace tarvel::services
