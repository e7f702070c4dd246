/*
 * Fetches one named resource file over HTTP into a directory. ResourceDownloadServer picks the
 * server. DownloadResourceFile streams the reply through a QSaveFile inside a local event loop,
 * then checks status, size, content and, for libraries, the resource format before committing. The
 * file is written only by that final commit, so every earlier return leaves any older copy
 * untouched. FetchResourceFile wraps one download with the wait cursor, the burst effect, a sound
 * and the fetched notice.
 */
#include "windows/resource_download.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include "settings/resource_file_check.h"
#include "table/cursors.h"
#include "windows/resource_files.h"

namespace tarvel {
namespace {

constexpr char kUserAgent[] = "QorvelTimbrux";

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A plain file name: no directory part, nothing that climbs out of the target directory.
bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// An error page served with status 200 instead of the file.
bool LooksLikeHtml(const QByteArray& head, const QString& contentType) {
  if (contentType.startsWith(QLatin1String("text/html"), Qt::CaseInsensitive)) return true;
  // Leading whitespace is dropped and only the first 16 bytes are compared lower-cased, so "
  // <HTML>" also counts as a page.
  const QByteArray start = head.trimmed().left(16).toLower();
  return start.startsWith("<!doctype") || start.startsWith("<html") || start.startsWith("<head") ||
         start.startsWith("<body");
}

// Restores the cursor however the fetch ends.
struct WaitCursor {
  explicit WaitCursor(bool ownCursor) {
    QApplication::setOverrideCursor(TableCursor(CursorKind::Wait, ownCursor));
  }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The libraries are Qt resource files, which the program checks before it reads a picture from them; the
// station list is plain text.
bool IsResourceLibrary(const QString& name) {
  return name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive);
}

}  // namespace

// Only the scheme, host and port survive: path, query, fragment, user info and a trailing slash
// are all stripped, so the download path can be appended directly.
QString ResourceDownloadServer(const Options& options) {
  const QUrl url(FromUtf8(options.AccountServiceUrl()));
  if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
      !url.host().isEmpty()) {
    return url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo |
                        QUrl::StripTrailingSlash);
  }
  return QString::fromLatin1(kLocalServicesServer);
}

bool DownloadResourceFile(const QString& server, std::string_view file, const std::filesystem::path& dir,
                          const DownloadLimits& limits, QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const QString name = FromUtf8(file);
  if (!IsPlainFileName(name)) return fail(QStringLiteral("not a plain file name: ") + name);
  // kResourceDownloadPath starts with '/', so trailing slashes are removed to avoid a double slash
  // in the joined address.
  QString base = server;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QUrl url(base + QLatin1String(kResourceDownloadPath) + name);
  if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
    return fail(QStringLiteral("not an http address: ") + url.toString());

  const QString target = QString::fromStdString((dir / std::string(file)).lexically_normal().string());
  // Nothing is written to target until out.commit(); if the function returns earlier, the
  // destroyed QSaveFile drops its temporary file.
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly))
    return fail(QStringLiteral("cannot write ") + target + ": " + out.errorString());

  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kUserAgent));
  // Redirects are followed except from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  // Qt's transfer timeout aborts the request when no data arrives for stallMs; the overall timer
  // below bounds the whole transfer instead.
  request.setTransferTimeout(limits.stallMs);
  QNetworkReply* reply = manager.get(request);

  qint64 received = 0;
  QByteArray head;
  QByteArray library;  // the whole body of a library, for its check before it replaces the old file
  const bool checkLibrary = IsResourceLibrary(name);
  QString problem;
  auto take = [&] {
    // The buffer is drained even after a problem, so readyRead does not keep reporting the same
    // data.
    const QByteArray chunk = reply->readAll();
    if (!problem.isEmpty()) return;
    // The limit is checked before writing. With maxBytes 64 MiB, a chunk that would bring received
    // past 67108864 bytes is refused, and the reply is aborted.
    if (received + chunk.size() > limits.maxBytes) {
      problem = QStringLiteral("the file is larger than allowed");
    } else if (out.write(chunk) != chunk.size()) {
      problem = QStringLiteral("cannot write ") + target + ": " + out.errorString();
    }
    if (!problem.isEmpty()) {
      reply->abort();
      return;
    }
    // Only the first 64 bytes are kept for LooksLikeHtml. For example, after a 40-byte chunk head
    // holds 40 bytes, and a following 100-byte chunk adds 24 more.
    if (head.size() < 64) head += chunk.left(64 - head.size());
    if (checkLibrary) library += chunk;
    received += chunk.size();
  };
  QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer overall;
  overall.setSingleShot(true);
  // The time-out sets its own reason before aborting, so the result reports the time-out and not
  // the cancellation error that abort causes.
  QObject::connect(&overall, &QTimer::timeout, reply, [&] {
    if (problem.isEmpty()) problem = QStringLiteral("the download took too long");
    reply->abort();
  });
  overall.start(limits.totalMs);
  // If the reply has already finished, the finished signal has been emitted already and would
  // never quit the loop, so exec is skipped.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  overall.stop();

  // Whatever is still buffered (the last chunk may come with `finished`).
  if (problem.isEmpty() && reply->bytesAvailable() > 0) take();
  // Status, headers and error are read out before deleteLater, while the reply is still certain to
  // exist.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
  const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
  const QNetworkReply::NetworkError networkError = reply->error();
  const QString networkText = reply->errorString();
  reply->deleteLater();

  // This reason is checked before the network error, because an abort of our own also shows up as
  // a cancelled-operation error.
  if (!problem.isEmpty()) return fail(problem);
  if (networkError != QNetworkReply::NoError) return fail(networkText);
  if (status != 200) return fail(QStringLiteral("the server answered with status %1").arg(status));
  if (received == 0) return fail(QStringLiteral("the server sent an empty file"));
  // A Content-Length that disagrees with the byte count means the body was cut short.
  if (length.isValid() && length.toLongLong() != received)
    return fail(QStringLiteral("the file arrived incomplete"));
  if (LooksLikeHtml(head, contentType))
    return fail(QStringLiteral("the server sent a web page instead of the file"));
  if (checkLibrary &&
      !IsWellFormedResourceFile({library.constData(), static_cast<std::size_t>(library.size())}))
    return fail(QStringLiteral("the file is damaged: it is not a resource library"));
  // The commit renames the temporary file over the target; a failure here still leaves the older
  // copy in place.
  if (!out.commit()) return fail(QStringLiteral("cannot write ") + target + ": " + out.errorString());
  return true;
}

bool FetchResourceFile(const WindowContext& context, OptionsEffects& effects, std::string_view file,
                       const QString& server, const DownloadLimits& limits) {
  bool ok = false;
  {
    // The cursor guard lives only in this block, so the normal cursor returns before the sound
    // plays.
    WaitCursor wait(context.options.OwnCursor);
    if (context.options.SaluteButtons) effects.Burst(QCursor::pos());
    // No error pointer is passed, so the reason for a failure is not kept here; only the sound
    // tells the outcome.
    ok = DownloadResourceFile(server.isEmpty() ? ResourceDownloadServer(context.options) : server, file,
                              ResourceDownloadDir(context.programDir), limits);
  }
  context.Play(ok ? "WToMenK" : "WWrongs");
  if (ok) effects.ResourceFileFetched(FromUtf8(file));
  return ok;
}

}  // namespace tarvel
