#include "server/http_front.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <cstdio>

namespace tarvel::services {
namespace {

using Status = QHttpServerResponder::StatusCode;

std::optional<online::Service> ServiceOf(const QString& path) {
  for (online::Service s : {online::Service::Accounts, online::Service::Records, online::Service::Stats,
                            online::Service::Tournament}) {
    if (path == "/" + QString::fromLatin1(online::ServicePath(s).data(), online::ServicePath(s).size()))
      return s;
  }
  return std::nullopt;
}

// The caller's IPv4 address without the IPv6 mapping a dual-stack socket gives it.
QString CallerAddress(const QHttpServerRequest& request) {
  const QHostAddress peer = request.remoteAddress();
  bool ok = false;
  const quint32 v4 = peer.toIPv4Address(&ok);
  return ok ? QHostAddress(v4).toString() : peer.toString();
}

}  // namespace

HttpFront::HttpFront(Services& services, Downloads& downloads, bool log, Limits limits, RadioStations* radio,
                     QObject* parent)
    : QAbstractHttpServer(parent),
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
  bind(tcp);
  return tcp->serverPort();
}

bool HttpFront::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  QElapsedTimer timer;
  timer.start();
  const QString path = request.url().path();
  const bool post = request.method() == QHttpServerRequest::Method::Post;
  int status = 404;
  std::string_view title;
  QByteArray body;
  QByteArray type = "text/plain; charset=windows-1251";
  std::optional<FileAnswer> file;
  QIODevice* stream = nullptr;
  std::optional<int> station;
  if (tcp_ != nullptr) tcp_->RequestComplete(socket);
  const QString caller = CallerAddress(request);
  const QByteArray decoded = request.url().path(QUrl::FullyDecoded).toUtf8();
  const std::string_view decoded_view(decoded.constData(), static_cast<std::size_t>(decoded.size()));
  if (!rate_.Allow(caller.toStdString())) {
    status = 429;
    body = "no";
    title = "over the rate limit";
  } else if (!post && radio_ != nullptr && (station = RadioStations::StationOf(decoded_view))) {
    title = "station";
    stream = radio_->Listen(*station, socket);
    status = stream != nullptr ? 200 : 404;
  } else if (!post && (file = downloads_.Answer(std::string_view(
                           decoded.constData(), static_cast<std::size_t>(decoded.size()))))) {
    status = file->status;
    title = file->title;
    type = file->type;
    body = file->body;
  } else if (path == "/get_ip.php" && request.method() == QHttpServerRequest::Method::Get) {
    status = 200;
    body = caller.toUtf8();
    type = "text/plain; charset=utf-8";
    title = "address";
  } else if ((path == "/news" || path == "/config.txt") &&
             request.method() == QHttpServerRequest::Method::Get) {
    status = 200;
    const std::string page =
        services_.Page(path == "/news" ? Services::PageKind::News : Services::PageKind::Configuration);
    body = QByteArray(page.data(), static_cast<qsizetype>(page.size()));
    type = path == "/news" ? "text/html; charset=utf-8" : "text/plain; charset=utf-8";
    title = path == "/news" ? "news" : "configuration";
  } else if (const std::optional<online::Service> service = ServiceOf(path)) {
    if (!post) {
      status = 405;
    } else if (request.body().size() > kLargestBody) {
      status = 413;
      body = "no";
    } else {
      const QByteArray in = request.body();
      const Answer answer =
          services_.Handle(*service, std::string_view(in.constData(), in.size()), caller.toStdString());
      status = answer.status;
      title = answer.title;
      body = QByteArray(answer.body.data(), static_cast<qsizetype>(answer.body.size()));
    }
  }
  if (stream != nullptr) {
    // An endless stream as radio servers send it: no length, the connection ends the stream.
    makeResponder(request, socket)
        .write(stream,
               {{"Content-Type", "audio/mpeg"},
                {"Cache-Control", "no-cache, no-store"},
                {"Connection", "close"},
                {"icy-name", RadioStations::StationName(*station)},
                {"icy-genre", "Various"},
                {"icy-br", QByteArray::number(radio_->BitRate())},
                {"icy-pub", "0"}},
               Status::Ok);
  } else if (file && file->file) {
    // The responder reads the file as the connection takes it and closes it at the end.
    makeResponder(request, socket).write(file->file.release(), type, static_cast<Status>(status));
  } else {
    makeResponder(request, socket).write(body, type, static_cast<Status>(status));
  }
  if (log_) {
    std::fprintf(stderr, "%s %s %.*s %d %lld ms\n", post ? "POST" : "GET", path.toUtf8().constData(),
                 static_cast<int>(title.empty() ? 1 : title.size()), title.empty() ? "-" : title.data(),
                 status, static_cast<long long>(timer.elapsed()));
  }
  return true;
}

void HttpFront::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  makeResponder(request, socket).write(Status::NotFound);
}

}  // namespace tarvel::services
