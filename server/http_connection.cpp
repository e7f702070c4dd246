#include "server/http_connection.h"

#include <QIODevice>
#include <QSslSocket>
#include <QTcpSocket>
#include <algorithm>

#include "server/connection_guard.h"

namespace tarvel::services {

QByteArray StatusLine(int status) {
  static const QList<QPair<int, const char*>> reasons = {
      {100, "Continue"},
      {200, "OK"},
      {400, "Bad Request"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {408, "Request Timeout"},
      {413, "Payload Too Large"},
      {417, "Expectation Failed"},
      {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {503, "Service Unavailable"},
      {505, "HTTP Version Not Supported"},
  };
  for (const auto& [code, reason] : reasons) {
    if (code == status) return QByteArray::number(status) + ' ' + reason;
  }
  return QByteArray::number(status) + " Status";
}

HttpConnection::HttpConnection(QTcpSocket* socket, online::HttpReadLimits limits, Handler handler,
                               Observer observer)
    : QObject(socket),
      socket_(socket),
      address_(AddressOf(*socket)),
      reader_(limits),
      handler_(std::move(handler)),
      observer_(std::move(observer)) {
  // The socket reads no further ahead than this while the connection does not take its bytes.
  socket_->setReadBufferSize(kReadAhead);
  // Replies go out as soon as they are written, whatever the peer has not yet acknowledged.
  socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::Pump);
  connect(socket_, &QTcpSocket::bytesWritten, this, &HttpConnection::Pump);
  if (auto* tls = qobject_cast<QSslSocket*>(socket_))
    connect(tls, &QSslSocket::encryptedBytesWritten, this, &HttpConnection::Pump);
  Pump();
}

void HttpConnection::Reply(quint64 ticket, HttpReply reply) {
  const auto it =
      std::find_if(queue_.begin(), queue_.end(), [&](const Slot& s) { return s.ticket == ticket; });
  if (it == queue_.end() || it->ready) return;
  it->reply = std::move(reply);
  it->ready = true;
  Pump();
}

void HttpConnection::Pump() {
  if (pumping_) {
    pump_again_ = true;
    return;
  }
  pumping_ = true;
  do {
    pump_again_ = false;
    WriteReady();
    ReadRequests();
  } while (pump_again_ && !closed_);
  pumping_ = false;
  if (observer_.replying) observer_.replying(socket_, !queue_.empty());
}

void HttpConnection::ReadRequests() {
  while (reading_ && !closed_ && static_cast<int>(queue_.size()) < kMostPending) {
    // The reader holds at most the request being read and what the socket read ahead.
    if (reader_.Buffered() < static_cast<std::size_t>(kReadAhead) && socket_->bytesAvailable() > 0) {
      const QByteArray bytes = socket_->read(kReadAhead);
      reader_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    online::HttpRequestReader::Result r = reader_.Next();
    if (r.kind == online::HttpRequestReader::Result::Kind::NeedMore) {
      if (socket_->bytesAvailable() > 0 && reader_.Buffered() < static_cast<std::size_t>(kReadAhead))
        continue;
      break;
    }
    Slot slot;
    slot.ticket = next_ticket_++;
    if (r.kind == online::HttpRequestReader::Result::Kind::Refused) {
      // The request cannot be framed: whatever follows it cannot be either.
      reading_ = false;
      slot.ready = true;
      slot.reply.status = r.status;
      slot.reply.body = "no";
      slot.reply.close = true;
      queue_.push_back(std::move(slot));
      pump_again_ = true;
      break;
    }
    slot.head_only = r.request.method == "HEAD";
    slot.keep_alive = r.request.KeepAlive();
    // A client told "too large" before it sent the body may never send it: the bytes that follow cannot
    // be framed, so the connection ends with that answer.
    if (r.request.body_too_large && r.request.expects_continue) slot.keep_alive = false;
    slot.minor_version = r.request.minor_version;
    if (!slot.keep_alive) reading_ = false;
    queue_.push_back(std::move(slot));
    handler_(*this, r.request, queue_.back().ticket);
  }
  // The client waits for leave to send the body; earlier requests' answers go first.
  if (reading_ && !closed_ && queue_.empty() && reader_.WantsContinue()) {
    socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
    reader_.ContinueSent();
  }
  if (!reading_) {
    // Nothing more is read: whatever else comes is dropped as it comes.
    socket_->skip(socket_->bytesAvailable());
  }
  // While the connection does not read (its replies are awaited), the client waits for the server.
  if (observer_.request_pending)
    observer_.request_pending(
        socket_, reading_ && reader_.Partial() && static_cast<int>(queue_.size()) < kMostPending);
}

void HttpConnection::WriteReady() {
  while (!closed_ && !queue_.empty() && queue_.front().ready &&
         socket_->state() == QAbstractSocket::ConnectedState) {
    Slot& slot = queue_.front();
    if (!slot.started) {
      if (QueuedBytes(*socket_) >= kMostQueued) return;
      Start(slot);
    }
    if (!Send(slot)) return;
    const bool close = slot.reply.close || !slot.keep_alive;
    queue_.pop_front();
    if (close) {
      // The socket closes once what is queued has gone; the guard drops it if that never happens.
      closed_ = true;
      reading_ = false;
      queue_.clear();
      socket_->disconnectFromHost();
      return;
    }
  }
}

void HttpConnection::Start(Slot& slot) {
  HttpReply& r = slot.reply;
  slot.started = true;
  QByteArray head = "HTTP/1.1 " + StatusLine(r.status) + "\r\nContent-Type: " + r.type + "\r\n";
  if (r.stream && r.stream->isSequential()) {
    r.close = true;  // no length: the end of the connection ends the body
  } else {
    slot.remaining = r.stream ? r.stream->size() : r.body.size();
    head += "Content-Length: " + QByteArray::number(slot.remaining) + "\r\n";
  }
  for (const auto& [name, value] : r.headers) head += name + ": " + value + "\r\n";
  if (r.close || !slot.keep_alive) {
    head += "Connection: close\r\n";
  } else if (slot.minor_version == 0) {
    head += "Connection: keep-alive\r\n";
  }
  head += "\r\n";
  if (slot.head_only) {
    socket_->write(head);
    r.stream.reset();
    r.body.clear();
    slot.remaining = 0;
  } else if (r.stream) {
    socket_->write(head);
    connect(r.stream.get(), &QIODevice::readyRead, this, &HttpConnection::Pump);
  } else {
    // One write: a body sent after its head in a second segment would wait for the peer's delayed
    // acknowledgement of the first (40 ms on Linux).
    socket_->write(head + r.body);
    slot.remaining = 0;
  }
}

bool HttpConnection::Send(Slot& slot) {
  QIODevice* stream = slot.reply.stream.get();
  while (slot.remaining != 0) {
    const qint64 room = kMostQueued - QueuedBytes(*socket_);
    if (room <= 0) return false;
    const qint64 want = slot.remaining < 0 ? room : std::min(room, slot.remaining);
    QByteArray chunk(want, Qt::Uninitialized);
    const qint64 n = stream->read(chunk.data(), want);
    if (n == 0 && stream->isSequential()) return false;  // nothing yet: its readyRead comes back here
    if (n <= 0) {
      // A file cut short while it was sent: the peer must see a broken reply, not a short one followed
      // by whatever comes next.
      closed_ = true;
      socket_->abort();
      return false;
    }
    socket_->write(chunk.constData(), n);
    if (slot.remaining > 0) slot.remaining -= n;
  }
  return true;
}

}  // namespace tarvel::services
