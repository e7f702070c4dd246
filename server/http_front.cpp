#include "server/http_front.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>
#include <cstdio>

#include "net/address_holder.h"
#include "server/log_line.h"

namespace tarvel::services {
namespace {

// The client's address: the connection's, or for a trusted balancer the last one it forwarded.
QString CallerOf(const QString& connection, const online::HttpRequest& request,
                 const QList<QHostAddress>& trusted) {
  if (trusted.isEmpty() || !trusted.contains(QHostAddress(connection))) return connection;
  const std::optional<std::string_view> forwarded = request.Header("X-Forwarded-For");
  if (!forwarded) return connection;
  const std::string_view list = *forwarded;
  const std::size_t comma = list.rfind(',');
  const std::string_view last = comma == std::string_view::npos ? list : list.substr(comma + 1);
  const QHostAddress client(QString::fromLatin1(last.data(), static_cast<qsizetype>(last.size())).trimmed());
  if (client.isNull()) return connection;
  bool v4 = false;
  const quint32 address = client.toIPv4Address(&v4);
  return v4 ? QHostAddress(address).toString() : client.toString();
}

std::optional<online::Service> ServiceOf(std::string_view path) {
  for (online::Service s : {online::Service::Accounts, online::Service::Records, online::Service::Stats,
                            online::Service::Tournament}) {
    const std::string_view name = online::ServicePath(s);
    if (path.size() == name.size() + 1 && path[0] == '/' && path.substr(1) == name) return s;
  }
  return std::nullopt;
}

HttpReply Text(int status, QByteArray body, QByteArray type = "text/plain; charset=windows-1251") {
  HttpReply r;
  r.status = status;
  r.body = std::move(body);
  r.type = std::move(type);
  return r;
}

}  // namespace

HttpFront::HttpFront(Services& services, Downloads& downloads, bool log, Limits limits, RadioStations* radio,
                     QObject* parent)
    : QObject(parent),
      services_(services),
      downloads_(downloads),
      radio_(radio),
      log_(log),
      limits_(limits),
      rate_(limits.rate, limits.burst) {}

quint16 HttpFront::Listen(const QHostAddress& address, quint16 port) {
  auto* tcp = new GuardedTcpServer(limits_.connections, this);
  if (limits_.tls) tcp->UseTls(*limits_.tls);
  if (!tcp->listen(address, port)) {
    delete tcp;
    return 0;
  }
  tcp_ = tcp;
  connect(tcp_, &QTcpServer::newConnection, this, &HttpFront::Accept);
  return tcp->serverPort();
}

void HttpFront::Accept() {
  while (QTcpSocket* socket = tcp_->nextPendingConnection()) {
    if (socket->state() != QAbstractSocket::ConnectedState) continue;  // already dropped by the guard
    const QPointer<GuardedTcpServer> guard(tcp_);
    HttpConnection::Observer observer;
    observer.request_pending = [guard](QTcpSocket* s, bool pending) {
      if (guard) guard->RequestPending(s, pending);
    };
    observer.replying = [guard](QTcpSocket* s, bool replying) {
      if (guard) guard->Replying(s, replying);
    };
    online::HttpReadLimits read_limits;
    read_limits.body_bytes = kLargestBody;
    new HttpConnection(
        socket, read_limits,
        [this](HttpConnection& c, const online::HttpRequest& r, quint64 ticket) { Handle(c, r, ticket); },
        std::move(observer));
  }
}

void HttpFront::Handle(HttpConnection& connection, const online::HttpRequest& request, quint64 ticket) {
  QElapsedTimer timer;
  timer.start();
  const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(request.target));
  const QByteArray decoded = url.path(QUrl::FullyDecoded).toUtf8();
  const std::string_view path(decoded.constData(), static_cast<std::size_t>(decoded.size()));
  const bool post = request.method == "POST";
  const bool get = request.method == "GET" || request.method == "HEAD";
  const QString caller = CallerOf(connection.Address(), request, limits_.trusted_proxies);
  std::string_view title;
  std::optional<int> station;
  const auto answer = [&](HttpReply reply) {
    Log(request.method, path, title, reply.status, timer.elapsed());
    connection.Reply(ticket, std::move(reply));
  };

  if (!rate_.Allow(net::Holder(caller.toStdString()))) {
    title = "over the rate limit";
    HttpReply r = Text(429, "no");
    r.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("1")));
    return answer(std::move(r));
  }
  if (request.body_too_large) {
    title = "body too large";
    return answer(Text(413, "no"));
  }
  if (get && path == "/health") {
    title = "health";
    const bool healthy = services_.Healthy();
    return answer(Text(healthy ? 200 : 503, healthy ? "ok" : "no", "text/plain; charset=utf-8"));
  }
  if (get && radio_ != nullptr && (station = RadioStations::StationOf(path))) {
    title = "station";
    std::unique_ptr<QIODevice> stream(radio_->Listen(*station, &connection.Socket()));
    if (!stream) return answer(Text(404, "no"));
    // An endless stream as radio servers send it: no length, the connection ends the stream.
    HttpReply r;
    r.type = "audio/mpeg";
    r.stream = std::move(stream);
    r.headers = {{"Cache-Control", "no-cache, no-store"},
                 {"icy-name", RadioStations::StationName(*station)},
                 {"icy-genre", "Various"},
                 {"icy-br", QByteArray::number(radio_->BitRate())},
                 {"icy-pub", "0"}};
    return answer(std::move(r));
  }
  if (get) {
    if (std::optional<FileAnswer> file = downloads_.Answer(path)) {
      title = file->title;
      HttpReply r = Text(file->status, file->body, file->type);
      r.stream = std::move(file->file);
      return answer(std::move(r));
    }
  }
  if (get && path == "/get_ip.php") {
    title = "address";
    return answer(Text(200, caller.toUtf8(), "text/plain; charset=utf-8"));
  }
  const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
  const std::string_view accept_language = request.Header("Accept-Language").value_or("");
  if (get && site_ != nullptr) {
    if (std::optional<HttpReply> page =
            site_->Answer(path, std::string_view(query.constData(), static_cast<std::size_t>(query.size())),
                          accept_language, title))
      return answer(std::move(*page));
  }
  if (get && (path == "/news" || path == "/config.txt")) {
    const bool news = path == "/news";
    title = news ? "news" : "configuration";
    const std::string page =
        services_.Page(news ? Services::PageKind::News : Services::PageKind::Configuration);
    return answer(Text(200, QByteArray::fromStdString(page),
                       news ? "text/html; charset=utf-8" : "text/plain; charset=utf-8"));
  }
  const std::optional<online::Service> service = ServiceOf(path);
  if (!service) {
    if (get && site_ != nullptr)
      return answer(
          site_->NotFound(path, std::string_view(query.constData(), static_cast<std::size_t>(query.size())),
                          accept_language));
    return answer(Text(404, "no"));
  }
  if (!post) return answer(Text(405, "no"));
  // The answer may come later (a password to hash first); the connection may be gone by then, and the
  // reply waits for the replies of the requests before it.
  const QPointer<HttpFront> self(this);
  const QPointer<HttpConnection> target(&connection);
  services_.HandleLater(
      *service, request.body, caller.toStdString(),
      [self, target, ticket, method = request.method, path = std::string(path), timer](Answer a) {
        if (self) self->Log(method, path, a.title, a.status, timer.elapsed());
        if (!target) return;
        HttpReply r = Text(a.status, QByteArray::fromStdString(a.body));
        if (a.retry_after > 0)
          r.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray::number(a.retry_after)));
        target->Reply(ticket, std::move(r));
      });
}

void HttpFront::Log(std::string_view method, std::string_view path, std::string_view title, int status,
                    qint64 ms) const {
  if (!log_) return;
  const std::string shown = EscapedForLog(path);
  std::fprintf(stderr, "%.*s %s %.*s %d %lld ms\n", static_cast<int>(method.size()), method.data(),
               shown.c_str(), static_cast<int>(title.empty() ? 1 : title.size()),
               title.empty() ? "-" : title.data(), status, static_cast<long long>(ms));
}

}  // namespace tarvel::services
