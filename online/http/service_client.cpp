/*
 * Sends the catalogue's POST requests and plain GETs through one QNetworkAccessManager, either
 * waiting for the result or handing it to a callback. Prepare turns a request id into a URL,
 * headers, body and time-out. Send and Fetch then wait through Wait, which runs a local event
 * loop, while SendLater and FetchLater go through WhenDone. busy_, set by BusyFlag around a
 * waiting request, makes a nested waiting call fail at once, and sent_ counts each request handed
 * to the manager.
 */
#include "online/http/service_client.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "online/downloads.h"
#include "online/entry_rules.h"

namespace tarvel::online {

namespace {

// The wait cursor for as long as a request runs, where there is a screen to show it on.
class WaitCursor {
 public:
  // The cursor changes only when the application is a QGuiApplication, so the client also runs
  // without a screen.
  WaitCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~WaitCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool shown_;
};

// Marks the client busy for the lifetime of one request.
class BusyFlag {
 public:
  // Set here and cleared on every exit from the scope, early returns included.
  explicit BusyFlag(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyFlag() { busy_ = false; }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

 private:
  bool& busy_;
};

}  // namespace

ServiceClient::ServiceClient(AddressOf address) : address_(std::move(address)) {}

ServiceClient::~ServiceClient() = default;

std::optional<ServiceClient::Prepared> ServiceClient::Prepare(Request id,
                                                              const std::vector<std::string>& values,
                                                              const CommandParams& params) const {
  const std::optional<BuiltRequest> built = BuildRequest(id, params, values);
  if (!built) return std::nullopt;
  // Without an address function the address is empty, and the test below fails before any network
  // use.
  const std::string address = address_ ? address_(built->description->service) : std::string();
  const QUrl url(QString::fromStdString(address));
  // A URL without a host, such as a bare path, is refused.
  if (address.empty() || !url.isValid() || url.host().isEmpty()) return std::nullopt;
  Prepared p;
  p.request = QNetworkRequest(url);
  p.request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent.data(), kUserAgent.size()));
  p.request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray(kFormContentType.data(), kFormContentType.size()));
  // A positive catalogue time-out wins; otherwise the client's default, as set at the time of the
  // call.
  p.timeout_ms = built->description->timeout_ms > 0 ? built->description->timeout_ms : defaultTimeoutMs_;
  p.request.setTransferTimeout(p.timeout_ms);
  p.body = QByteArray(built->body.data(), static_cast<qsizetype>(built->body.size()));
  return p;
}

std::optional<std::string> ServiceClient::Send(Request id, const std::vector<std::string>& values,
                                               const CommandParams& params) {
  // Tested before Prepare, so a call nested inside Wait's event loop does no work. SendLater does
  // not test it.
  if (busy_) return std::nullopt;
  const std::optional<Prepared> p = Prepare(id, values, params);
  if (!p) return std::nullopt;
  BusyFlag busy(busy_);
  // Counted once the request is handed to the manager, whether or not it is ever answered.
  ++sent_;
  const std::optional<QByteArray> body = Wait(manager_.post(p->request, p->body), p->timeout_ms);
  if (!body) return std::nullopt;
  return std::string(body->constData(), static_cast<std::size_t>(body->size()));
}

void ServiceClient::SendLater(Request id, const std::vector<std::string>& values, const CommandParams& params,
                              Done done) {
  const std::optional<Prepared> p = Prepare(id, values, params);
  if (!p) {
    // Never from inside the call: the caller may still be setting up.
    QTimer::singleShot(0, &manager_, [done = std::move(done)] { done(std::nullopt); });
    return;
  }
  ++sent_;
  WhenDone(manager_.post(p->request, p->body), p->timeout_ms, &manager_,
           [done = std::move(done)](std::optional<QByteArray> body) {
             if (!body) return done(std::nullopt);
             done(std::string(body->constData(), static_cast<std::size_t>(body->size())));
           });
}

void ServiceClient::FetchLater(const QString& address, const QObject* context,
                               std::function<void(std::optional<QByteArray>)> done) {
  const QUrl url(address);
  // Failure is reported through the event loop too, and only while context lives.
  if (!url.isValid() || url.host().isEmpty()) {
    QTimer::singleShot(0, context, [done = std::move(done)] { done(std::nullopt); });
    return;
  }
  QNetworkRequest request(url);
  request.setTransferTimeout(defaultTimeoutMs_);
  ++sent_;
  WhenDone(manager_.get(request), defaultTimeoutMs_, context, std::move(done));
}

void ServiceClient::WhenDone(QNetworkReply* reply, int timeout_ms, const QObject* context,
                             std::function<void(std::optional<QByteArray>)> done) {
  // The transfer time-out covers a silent peer; this one also a connection that trickles forever.
  auto* deadline = new QTimer(reply);
  deadline->setSingleShot(true);
  QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
  deadline->start(timeout_ms + 1000);
  // Runs only while context lives. The body is kept only for a reply without error and with a
  // status from 200 to 299.
  QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    std::optional<QByteArray> body;
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) body = reply->readAll();
    reply->deleteLater();
    done(std::move(body));
  });
  // A reply whose context went first is still cleaned up.
  QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

// The body bytes are copied unchanged into the string; decoding is left to the caller.
std::optional<std::string> ServiceClient::Get(const std::string& url) {
  const std::optional<QByteArray> body = Fetch(QString::fromStdString(url));
  if (!body) return std::nullopt;
  return std::string(body->constData(), static_cast<std::size_t>(body->size()));
}

std::optional<QByteArray> ServiceClient::Fetch(const QString& address, int timeout_ms) {
  if (busy_) return std::nullopt;
  const QUrl url(address);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  const int timeout = timeout_ms > 0 ? timeout_ms : defaultTimeoutMs_;
  QNetworkRequest request(url);
  request.setTransferTimeout(timeout);
  BusyFlag busy(busy_);
  ++sent_;
  // Wait returns once the reply has finished or the deadline has passed.
  return Wait(manager_.get(request), timeout);
}

std::optional<QByteArray> ServiceClient::Wait(QNetworkReply* reply, int timeout_ms) {
  // Both the cursor and the loop live only for this call; the cursor is restored when Wait
  // returns.
  WaitCursor cursor;
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The transfer time-out covers a silent peer; this one also a connection that trickles forever.
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  deadline.start(timeout_ms + 1000);
  // A reply that has already finished will not emit finished again, so the loop runs only while
  // the reply is still running. User input is held back meanwhile, while other events, painting
  // included, go on.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

  std::optional<QByteArray> body;
  // A reply still running here means the deadline fired; it is aborted and yields nothing.
  if (!reply->isFinished()) {
    reply->abort();
  } else {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) body = reply->readAll();
  }
  // The reply is deleted later from the event loop in every case, so the caller never has to free
  // it.
  reply->deleteLater();
  return body;
}

QString PictureUrl(const std::string& accountsUrl, const std::string& nick) {
  const QUrl base(QString::fromStdString(accountsUrl));
  // The nick must pass GradeNick without Cyrillic letters, which also keeps "/", "?" and "#" out
  // of the path.
  if (!base.isValid() || base.host().isEmpty() || !Valid(GradeNick(nick))) return {};
  QUrl url;
  url.setScheme(base.scheme());
  url.setHost(base.host());
  // Only the scheme, host and port of the base are kept, and its path, such as "/accounts", is
  // replaced. port() is -1 when the base names none, which leaves the port unset.
  url.setPort(base.port());
  url.setPath(QString::fromLatin1(kPicturePath.data(), kPicturePath.size()) + QString::fromStdString(nick) +
              QStringLiteral(".jpg"));
  return url.toString();
}

}  // namespace tarvel::online
