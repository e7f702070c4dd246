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

std::optional<std::string> ServiceClient::Send(Request id, const std::vector<std::string>& values,
                                               const CommandParams& params) {
  if (busy_) return std::nullopt;
  const std::optional<BuiltRequest> built = BuildRequest(id, params, values);
  if (!built) return std::nullopt;
  const std::string address = address_ ? address_(built->spec->service) : std::string();
  const QUrl url(QString::fromStdString(address));
  if (address.empty() || !url.isValid() || url.host().isEmpty()) return std::nullopt;

  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent.data(), kUserAgent.size()));
  request.setHeader(QNetworkRequest::ContentTypeHeader,
                    QByteArray(kFormContentType.data(), kFormContentType.size()));
  const int timeout = built->spec->timeout_ms > 0 ? built->spec->timeout_ms : defaultTimeoutMs_;
  request.setTransferTimeout(timeout);
  BusyFlag busy(busy_);
  ++sent_;
  QNetworkReply* reply =
      manager_.post(request, QByteArray(built->body.data(), static_cast<qsizetype>(built->body.size())));
  const std::optional<QByteArray> body = Wait(reply, timeout);
  if (!body) return std::nullopt;
  return std::string(body->constData(), static_cast<std::size_t>(body->size()));
}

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
  return Wait(manager_.get(request), timeout);
}

std::optional<QByteArray> ServiceClient::Wait(QNetworkReply* reply, int timeout_ms) {
  WaitCursor cursor;
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The transfer time-out covers a silent peer; this one also a connection that trickles forever.
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  deadline.start(timeout_ms + 1000);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

  std::optional<QByteArray> body;
  if (!reply->isFinished()) {
    reply->abort();
  } else {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) body = reply->readAll();
  }
  reply->deleteLater();
  return body;
}

QString PictureUrl(const std::string& accountsUrl, const std::string& nick) {
  const QUrl base(QString::fromStdString(accountsUrl));
  if (!base.isValid() || base.host().isEmpty() || !Valid(GradeNick(nick))) return {};
  QUrl url;
  url.setScheme(base.scheme());
  url.setHost(base.host());
  url.setPort(base.port());
  url.setPath(QString::fromLatin1(kPicturePath.data(), kPicturePath.size()) + QString::fromStdString(nick) +
              QStringLiteral(".jpg"));
  return url.toString();
}

}  // namespace tarvel::online
