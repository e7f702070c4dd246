#include "net/socket_pump.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace tarvel::net {

std::string AddressText(const QHostAddress& address) {
  bool ok = false;
  const quint32 v4 = address.toIPv4Address(&ok);
  return (ok ? QHostAddress(v4).toString() : address.toString()).toStdString();
}

std::string PeerAddressOf(const QTcpSocket& socket) {
  return AddressText(socket.peerAddress());
}

SocketPump::SocketPump(Limits limits, QObject* parent) : QObject(parent), limits_(limits) {}

SocketPump::~SocketPump() {
  for (auto& [id, s] : sockets_) s->disconnect(this);
}

void SocketPump::Add(ConnId id, QTcpSocket* s) {
  s->setParent(this);
  sockets_[id] = s;
  // Moves and frames are a few bytes each: send them at once instead of waiting to fill a segment.
  s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  s->setReadBufferSize(limits_.socketBuffer);
  connect(s, &QTcpSocket::readyRead, this, [this, id] { Read(id); });
  connect(s, &QTcpSocket::bytesWritten, this, [this, id] { Write(id); });
  connect(s, &QTcpSocket::disconnected, this,
          [this, id] { Gone(id, QAbstractSocket::RemoteHostClosedError); });
  connect(s, &QTcpSocket::errorOccurred, this, [this, id](QAbstractSocket::SocketError error) {
    // ReadNow's look at a connection with nothing to read reports a time-out: the connection is fine.
    if (error != QAbstractSocket::SocketTimeoutError) Gone(id, error);
  });
}

QTcpSocket* SocketPump::Socket(ConnId id) const {
  const auto it = sockets_.find(id);
  return it == sockets_.end() ? nullptr : it->second;
}

std::vector<ConnId> SocketPump::Ids() const {
  std::vector<ConnId> ids;
  for (const auto& [id, s] : sockets_) ids.push_back(id);
  return ids;
}

void SocketPump::Read(ConnId id) {
  readQueued_.erase(id);
  QTcpSocket* s = Socket(id);
  if (!s) return;
  const QByteArray data = s->read(limits_.readSlice);
  if (!data.isEmpty() && received)
    received(id, std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
  // More is waiting: read it on the next turn of the event loop, after the window has had its own.
  s = Socket(id);
  if (s && s->bytesAvailable() > 0 && readQueued_.insert(id).second)
    QTimer::singleShot(0, this, [this, id] { Read(id); });
}

void SocketPump::ReadNow(const std::vector<ConnId>& ids) {
  for (ConnId id : ids) {
    QTcpSocket* s = Socket(id);
    // What the system holds comes into the socket's buffer; readyRead hands it to the engine.
    if (s && s->state() == QAbstractSocket::ConnectedState) s->waitForReadyRead(0);
  }
}

void SocketPump::Write(ConnId id) {
  QTcpSocket* s = Socket(id);
  if (!s || !takeOutput || !outputSize) return;
  while (s->bytesToWrite() < limits_.socketBuffer && outputSize(id) > 0) {
    const std::string chunk =
        takeOutput(id, static_cast<std::size_t>(limits_.socketBuffer - s->bytesToWrite()));
    if (chunk.empty()) break;
    s->write(chunk.data(), static_cast<qint64>(chunk.size()));
  }
}

void SocketPump::Flush() {
  for (ConnId id : Ids()) Write(id);
}

QTcpSocket* SocketPump::Release(ConnId id) {
  const auto it = sockets_.find(id);
  if (it == sockets_.end()) return nullptr;
  QTcpSocket* s = it->second;
  sockets_.erase(it);
  readQueued_.erase(id);
  s->disconnect(this);
  return s;
}

void SocketPump::Gone(ConnId id, QAbstractSocket::SocketError error) {
  QTcpSocket* s = Release(id);
  if (!s) return;
  s->deleteLater();
  if (gone) gone(id, error);
}

void SocketPump::Close(std::vector<Closing> closing) {
  for (Closing& c : closing) {
    QTcpSocket* s = Release(c.conn);
    if (!s) continue;
    // Nothing more is read from it: a peer that keeps sending fills a small buffer and the system's
    // window, and costs no more work.
    s->setReadBufferSize(1);
    if (!c.lastOutput.empty()) s->write(c.lastOutput.data(), static_cast<qint64>(c.lastOutput.size()));
    s->flush();
    if (s->state() == QAbstractSocket::UnconnectedState) {
      s->deleteLater();
      continue;
    }
    connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
    QTimer::singleShot(limits_.lingerMs, s, [s] { s->abort(); });
    s->disconnectFromHost();
  }
}

void SocketPump::AbortAll() {
  for (ConnId id : Ids()) {
    QTcpSocket* s = Release(id);
    s->abort();
    s->deleteLater();
  }
}

qint64 SocketPump::QueuedBytes() const {
  qint64 n = 0;
  for (const auto& [id, s] : sockets_) {
    n += s->bytesToWrite() + s->bytesAvailable();
    if (outputSize) n += static_cast<qint64>(outputSize(id));
  }
  return n;
}

}  // namespace tarvel::net
