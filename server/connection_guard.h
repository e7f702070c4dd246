#pragma once
// The listening socket of tarvel-services, guarding the server against connections that would tie it
// up: too many connections from one address or in all (the newest is closed at once), a connection that
// sends nothing for `idle_ms`, a request that is not complete `request_ms` after its first byte (a slow
// sender), and a request that grows past `request_bytes` before it is complete (answered 413 and
// closed, so a huge body is never held in memory). With a TLS configuration every connection is a TLS
// server connection; one whose handshake fails or never ends is closed like any silent one.
#include <QElapsedTimer>
#include <QHash>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QTimer>
#include <optional>

class QTcpSocket;

namespace tarvel::services {

struct ConnectionLimits {
  int idle_ms = 15000;
  int request_ms = 10000;
  qint64 request_bytes = 64 * 1024;  // headers and the largest body together
  int per_address = 256;
  int total = 900;  // below the usual limit of 1024 open files
};

class GuardedTcpServer : public QTcpServer {
 public:
  explicit GuardedTcpServer(ConnectionLimits limits, QObject* parent = nullptr);
  // Every later connection speaks TLS with this configuration (certificate and key).
  void UseTls(const QSslConfiguration& configuration);

  // The HTTP front tells that a whole request has arrived on `socket`.
  void RequestComplete(QTcpSocket* socket);
  int Connections() const { return static_cast<int>(watched_.size()); }

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  struct Watch {
    QString address;
    qint64 last_activity = 0;  // ms on clock_
    qint64 request_started = -1;
    qint64 request_bytes = 0;
  };
  void OnReadyRead(QTcpSocket* socket);
  void Sweep();
  void Refuse(QTcpSocket* socket, const char* status_line);

  ConnectionLimits limits_;
  std::optional<QSslConfiguration> tls_;
  QElapsedTimer clock_;
  QTimer sweeper_;
  QHash<QTcpSocket*, Watch> watched_;
  QHash<QString, int> per_address_;
};

}  // namespace tarvel::services
