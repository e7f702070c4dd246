#pragma once
// One client's HTTP connection. Its requests are read in turn and handed to the front with a ticket; the
// replies are written strictly in the order the requests came, each when it is ready (a later reply
// waits for an earlier one), so that no reply ever lands inside another. A reply's body is a byte array
// or a device (a file, a radio stream) read only as fast as the peer takes it. What one connection holds
// is bounded whatever the peer does: kMostQueued bytes waiting in the socket, kReadAhead bytes read ahead
// by the socket and twice that in the request reader (the request being read, 8 KiB of head and 16 KiB of
// body at most, and what was pipelined after it), and kMostPending requests awaiting their replies (small
// answers; a file is read as it is sent): under 200 KiB. A peer that sends more requests than that is
// simply not read until the replies have gone.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

#include "online/http_request.h"

class QIODevice;
class QTcpSocket;

namespace tarvel::services {

struct HttpReply {
  int status = 200;
  QByteArray type = "text/plain; charset=windows-1251";
  QByteArray body;
  // In place of `body`: read as the peer takes it. A file's size is the reply's length; a sequential
  // device (a stream without end) is sent until the connection closes.
  std::unique_ptr<QIODevice> stream;
  QList<QPair<QByteArray, QByteArray>> headers;  // further fields
  bool close = false;                            // the connection closes after this reply
};

class HttpConnection : public QObject {
 public:
  static constexpr qint64 kMostQueued = 64 * 1024;
  static constexpr qint64 kReadAhead = 32 * 1024;
  static constexpr int kMostPending = 8;

  // Each request, with the ticket its reply is given back with (by Reply, at once or later).
  using Handler =
      std::function<void(HttpConnection& connection, const online::HttpRequest& request, quint64 ticket)>;
  // What the connection guard must know: a request begun and not whole, a reply under way.
  struct Observer {
    std::function<void(QTcpSocket*, bool)> request_pending, replying;
  };

  // The connection is a child of `socket` and goes with it.
  HttpConnection(QTcpSocket* socket, online::HttpReadLimits limits, Handler handler, Observer observer);

  void Reply(quint64 ticket, HttpReply reply);
  QTcpSocket& Socket() const { return *socket_; }
  // The caller's address, as the connection guard counts it.
  const QString& Address() const { return address_; }

 private:
  struct Slot {
    quint64 ticket = 0;
    bool ready = false, started = false;
    bool head_only = false;  // a HEAD request: the fields without the body
    bool keep_alive = true;  // what the client asked for
    int minor_version = 1;
    HttpReply reply;
    qint64 remaining = -1;  // bytes of the stream still to send; -1: until the connection closes
  };
  // Writes what is ready, then reads what has come, until neither can go on.
  void Pump();
  void WriteReady();
  void ReadRequests();
  // Sends the head and the start of the body of the first reply; true when it is all sent.
  bool Send(Slot& slot);
  void Start(Slot& slot);

  QTcpSocket* socket_;
  QString address_;
  online::HttpRequestReader reader_;
  Handler handler_;
  Observer observer_;
  std::deque<Slot> queue_;
  quint64 next_ticket_ = 1;
  bool reading_ = true;  // false after a refusal or a request that closes the connection
  bool closed_ = false;
  bool pumping_ = false, pump_again_ = false;
};

// "200 OK", "404 Not Found" …
QByteArray StatusLine(int status);

}  // namespace tarvel::services
