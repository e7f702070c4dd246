#pragma once
// The real tarvel-services as a process on a free loopback port with a database of its own, spoken to
// with the requests the game builds.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <string>
#include <vector>

#include "online/requests.h"

namespace tarvel {

struct Reply {
  int status = 0;  // 0: no reply at all
  std::string body;
};

// Under AddressSanitizer the server keeps freed memory in quarantine (256 MiB by default), so its size tells
// nothing of what the server holds: bounds on its memory are checked in the other builds.
#if defined(TARVEL_ADDRESS_SANITIZER)
inline constexpr bool kServerMemoryMeasured = false;
#else
inline constexpr bool kServerMemoryMeasured = true;
#endif

// `Base` is ::testing::Test, or a TestWithParam for tests run once per backend.
template <typename Base = ::testing::Test>
class ServerProcessT : public Base {
 protected:
  // The server's resident memory in KiB, from /proc.
  long ResidentKiB() const {
    QFile status(QString("/proc/%1/status").arg(server_.processId()));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
  }

  // Open sockets of the server, from /proc.
  int ServerSockets() const {
    const QDir fds(QString("/proc/%1/fd").arg(server_.processId()));
    int n = 0;
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
      n += fd.symLinkTarget().contains("socket:");
    return n;
  }

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    Start();
  }
  void TearDown() override {
    if (server_.state() != QProcess::NotRunning) {
      server_.kill();
      server_.waitForFinished(10000);
    }
  }
  void Start() {
    server_.setProgram(TARVEL_SERVICES);
    QStringList args{"--listen", "127.0.0.1:0", "--game-port", "0", "--data", dir_.path()};
    if (quiet_) args << "--quiet";
    server_.setArguments(args + extra_args_);
    // A server that logs keeps its log for the test to read.
    server_.setProcessChannelMode(quiet_ ? QProcess::ForwardedErrorChannel : QProcess::SeparateChannels);
    server_.start();
    ASSERT_TRUE(server_.waitForStarted(10000));
    // "tarvel-services listening on 127.0.0.1:PORT, …"
    QByteArray line;
    while (!line.contains('\n') && server_.waitForReadyRead(30000)) line += server_.readAllStandardOutput();
    const qsizetype colon = line.indexOf(':', line.indexOf("127.0.0.1"));
    ASSERT_GT(colon, 0) << line.toStdString();
    port_ = line.mid(colon + 1, line.indexOf(',') - colon - 1).toInt();
    ASSERT_GT(port_, 0) << line.toStdString();
  }
  QString Url(const QString& path) const { return QString("http://127.0.0.1:%1/%2").arg(port_).arg(path); }

  Reply Send(QNetworkReply* reply) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    Reply r;
    if (reply->isFinished()) {
      r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      const QByteArray body = reply->readAll();
      r.body.assign(body.constData(), static_cast<std::size_t>(body.size()));
    }
    reply->deleteLater();
    return r;
  }
  Reply PostBody(const QString& path, const QByteArray& body) {
    QNetworkRequest request{QUrl(Url(path))};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(online::kFormContentType.data()));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(online::kUserAgent.data()));
    return Send(http_.post(request, body));
  }
  Reply Post(online::Request id, const std::vector<std::string>& values,
             const online::CommandParams& params = {}) {
    const auto built = online::BuildRequest(id, params, values);
    EXPECT_TRUE(built);
    const auto path = online::ServicePath(online::Description(id).service);
    return PostBody(QString::fromLatin1(path.data(), path.size()),
                    QByteArray(built->body.data(), static_cast<qsizetype>(built->body.size())));
  }

  // Writes `bytes` as the file `name` of the folder `folder` under the test's directory.
  QString Put(const QString& folder, const QString& name, const QByteArray& bytes) {
    QDir(dir_.path()).mkpath(folder);
    const QString path = dir_.filePath(folder + "/" + name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  Reply Get(const QString& path) { return Send(http_.get(QNetworkRequest(QUrl(Url(path))))); }

  QTemporaryDir dir_;
  QStringList extra_args_;
  bool quiet_ = true;
  QProcess server_;
  int port_ = 0;
  QNetworkAccessManager http_;
};

using ServerProcess = ServerProcessT<>;

}  // namespace tarvel
