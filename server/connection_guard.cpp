/*
 * Accepts connections, applying the caps and, under TLS, the handshake rate before a socket
 * reaches QTcpServer's pending queue. Each accepted socket is tracked in watched_, with counts per
 * address in per_address_. Socket signals move each Watch's clocks, and the HTTP front marks
 * requests and replies through RequestPending and Replying. A periodic Sweep closes slow, stalled
 * and idle sockets through Close. Close and the destroyed handler both take a socket off the
 * books, and whichever finds its Watch first erases it, so it is counted down once. All times are
 * milliseconds on clock_.
 */
#include "server/connection_guard.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QTcpSocket>
#include <algorithm>

#include "net/address_holder.h"

namespace tarvel::services {
namespace {

// A refused connection's short answer gets this long to leave before the connection is cut.
constexpr int kLastWordsMs = 2000;

}  // namespace

// A dual-stack socket reports an IPv4 caller in IPv6-mapped form; toIPv4Address unwraps it, so
// IPv4 callers are keyed by their plain address.
QString AddressOf(const QTcpSocket& socket) {
  bool ok = false;
  const quint32 v4 = socket.peerAddress().toIPv4Address(&ok);
  return ok ? QHostAddress(v4).toString() : socket.peerAddress().toString();
}

// Sums both queues, so a TLS socket whose plaintext has already been encrypted still counts as
// waiting.
qint64 QueuedBytes(const QTcpSocket& socket) {
  const auto* tls = qobject_cast<const QSslSocket*>(&socket);
  return socket.bytesToWrite() + (tls != nullptr ? tls->encryptedBytesToWrite() : 0);
}

GuardedTcpServer::GuardedTcpServer(ConnectionLimits limits, QObject* parent)
    : QTcpServer(parent),
      limits_(limits),
      handshakes_(limits.handshakes_per_second, 2 * limits.handshakes_per_second) {
  clock_.start();
  const int shortest = std::min({limits_.idle_ms, limits_.request_ms, limits_.stall_ms});
  // Sweeps at a quarter of the shortest limit, clamped to 50-1000 ms. With the defaults, the
  // shortest is 10000, a quarter is 2500, and the clamp gives 1000.
  sweeper_.setInterval(std::clamp(shortest / 4, 50, 1000));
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
  // The descriptor was not adopted, so the socket is deleted before it is ever tracked.
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  // The caps count an IPv6 caller's whole /64 as one.
  const QString address = QString::fromStdString(net::Holder(AddressOf(*socket).toStdString()));
  // A handshake costs the server far more than the client: over the rate, no handshake at all.
  if (per_address_.value(address) >= limits_.per_address ||
      (tls_ && !handshakes_.Allow(address.toStdString())) || !MakeRoom(address)) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  // Tracked before encryption starts, so a handshake that never ends is still timed by the
  // sweeper.
  Track(socket, address);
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

bool GuardedTcpServer::MakeRoom(const QString& address) {
  // Below `total` there is room without evicting anyone.
  if (static_cast<int>(watched_.size()) < limits_.total) return true;
  QString heaviest;
  int most = 0;
  for (auto it = per_address_.cbegin(); it != per_address_.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      heaviest = it.key();
    }
  }
  // Taking a place from an address that would then hold no more than the newcomer would only trade
  // places back and forth.
  if (most <= per_address_.value(address) + 1) return false;
  QTcpSocket* victim = nullptr;
  bool victim_idle = false;
  qint64 victim_since = 0;
  for (auto it = watched_.cbegin(); it != watched_.cend(); ++it) {
    const struct Watch& w = it.value();
    if (w.address != heaviest) continue;
    const bool idle = !w.replying && w.request_started < 0;
    const qint64 since = idle ? w.last_activity : w.opened;
    // An idle connection beats a busy one. Between two of the same kind, the smaller time wins:
    // the longest idle or the oldest.
    if (victim == nullptr || (idle && !victim_idle) || (idle == victim_idle && since < victim_since)) {
      victim = it.key();
      victim_idle = idle;
      victim_since = since;
    }
  }
  if (victim == nullptr) return false;
  Close(victim, nullptr);
  return true;
}

void GuardedTcpServer::Track(QTcpSocket* socket, const QString& address) {
  const qint64 now = clock_.elapsed();
  // Counted up here and down in Close or the destroyed handler.
  ++per_address_[address];
  struct Watch w;
  w.address = address;
  w.opened = w.last_activity = w.last_written = now;
  watched_.insert(socket, w);
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
    if (auto it = watched_.find(socket); it != watched_.end()) it->last_activity = clock_.elapsed();
  });
  connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
    if (auto it = watched_.find(socket); it != watched_.end())
      it->last_activity = it->last_written = clock_.elapsed();
  });
  // Handles sockets that go away without Close, such as a peer that disconnects. If Close already
  // erased the Watch, the lookup fails and nothing is counted twice.
  connect(socket, &QObject::destroyed, this, [this, socket] {
    const auto it = watched_.find(socket);
    if (it == watched_.end()) return;
    if (--per_address_[it->address] <= 0) per_address_.remove(it->address);
    watched_.erase(it);
  });
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void GuardedTcpServer::RequestPending(QTcpSocket* socket, bool pending) {
  const auto it = watched_.find(socket);
  if (it == watched_.end()) return;
  if (!pending) {
    // `false` clears the clock; a repeated `true` keeps the first start, so request_ms runs from
    // the request's first byte.
    it->request_started = -1;
  } else if (it->request_started < 0) {
    it->request_started = clock_.elapsed();
  }
}

void GuardedTcpServer::Replying(QTcpSocket* socket, bool replying) {
  const auto it = watched_.find(socket);
  if (it == watched_.end()) return;
  // Only a real change refreshes last_activity, so repeated calls do not keep a connection alive.
  if (it->replying == replying) return;
  it->replying = replying;
  it->last_activity = clock_.elapsed();
}

void GuardedTcpServer::Close(QTcpSocket* socket, const char* status_line) {
  const auto it = watched_.find(socket);
  if (it == watched_.end()) return;
  // A status line is written only when nothing else is being written, so it cannot mix into a
  // reply already under way.
  const bool quiet = !it->replying && QueuedBytes(*socket) == 0;
  if (--per_address_[it->address] <= 0) per_address_.remove(it->address);
  watched_.erase(it);
  // Detaches the tracking lambdas, so later readyRead, bytesWritten or destroyed signals no longer
  // touch the maps.
  socket->disconnect(this);
  if (status_line != nullptr && quiet && socket->state() == QAbstractSocket::ConnectedState) {
    socket->write(QByteArray("HTTP/1.1 ") + status_line +
                  "\r\nConnection: close\r\nContent-Length: 2\r\n\r\nno");
    socket->disconnectFromHost();
    QTimer::singleShot(kLastWordsMs, socket, [socket] { socket->abort(); });
  } else {
    // Whatever is still queued for a peer that does not take it is dropped with the connection.
    socket->abort();
  }
  socket->deleteLater();
}

void GuardedTcpServer::Sweep() {
  const qint64 now = clock_.elapsed();
  // Sockets are collected first and closed afterwards, because Close erases from watched_ and
  // would break the iteration.
  QList<QTcpSocket*> slow, stalled, idle;
  for (auto it = watched_.begin(); it != watched_.end(); ++it) {
    QTcpSocket* socket = it.key();
    const bool waiting = QueuedBytes(*socket) > 0;
    // The clocks of the peer run only while it has something to do: bytes to take, a request to finish.
    if (!waiting) it->last_written = now;
    if (it->replying && !waiting) it->last_activity = now;  // the server is the slow one
    // Each socket lands in at most one list: slow before stalled before idle. Only slow requests
    // get the 408 answer.
    if (it->request_started >= 0 && now - it->request_started > limits_.request_ms) {
      slow.push_back(socket);
    } else if (now - it->last_written > limits_.stall_ms) {
      stalled.push_back(socket);
    } else if (now - it->last_activity > limits_.idle_ms) {
      idle.push_back(socket);
    }
  }
  for (QTcpSocket* s : slow) Close(s, "408 Request Timeout");
  for (QTcpSocket* s : stalled) Close(s, nullptr);
  for (QTcpSocket* s : idle) Close(s, nullptr);
}

}  // namespace tarvel::services
