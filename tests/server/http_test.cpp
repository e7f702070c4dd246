// The real tarvel-services over loopback: started as a process on a free port with a database of its
// own, spoken to with the requests the game builds, read with the game's readers.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>

#include "online/replies.h"
#include "online/reply_rules.h"
#include "online/requests.h"

namespace tarvel {
namespace {

struct Reply {
  int status = 0;  // 0: no reply at all
  std::string body;
};

class ServerProcess : public ::testing::Test {
 protected:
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
    server_.setArguments({"--listen", "127.0.0.1:0", "--data", dir_.path(), "--quiet"});
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
    const auto path = online::ServicePath(online::Spec(id).service);
    return PostBody(QString::fromLatin1(path.data(), path.size()),
                    QByteArray(built->body.data(), static_cast<qsizetype>(built->body.size())));
  }

  QTemporaryDir dir_;
  QProcess server_;
  int port_ = 0;
  QNetworkAccessManager http_;
};

TEST_F(ServerProcess, AnswersTheGamesAccountRequests) {
  const auto created =
      Post(online::Request::Register, {"Snowman", "secret1", "Krasnodar", "Russia", "1-001", "M",
                                       "nobody@isp.no", "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"});
  EXPECT_EQ(created.status, 200);
  EXPECT_EQ(online::ReadMarker(created.body), online::Marker::Ok);
  const auto login = online::ReadLogIn(Post(online::Request::LogIn, {"Snowman", "secret1"}).body);
  ASSERT_TRUE(login.done);
  EXPECT_EQ(login.value.City, "Krasnodar");
  EXPECT_EQ(online::ReadNumberReply(Post(online::Request::ClubSize, {}).body).value, 1);
  EXPECT_EQ(online::ReadBalance(Post(online::Request::Balance, {"Snowman"}).body).value, 0);

  // The address the connection comes from.
  const Reply ip = Send(http_.get(QNetworkRequest(QUrl(Url("get_ip.php")))));
  EXPECT_EQ(ip.status, 200);
  EXPECT_EQ(ip.body, "127.0.0.1");
}

TEST_F(ServerProcess, TheAdministratorPublishesNewsWhileTheServerRuns) {
  QProcess admin;
  admin.start(TARVEL_SERVICES, {"--data", dir_.path(), "admin", "news", "Spring cup on Sunday"});
  ASSERT_TRUE(admin.waitForFinished(30000));
  EXPECT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
  const Reply news = Send(http_.get(QNetworkRequest(QUrl(Url("news")))));
  EXPECT_EQ(news.status, 200);
  EXPECT_NE(news.body.find("KexNews00001"), std::string::npos) << news.body;
  EXPECT_NE(news.body.find("Spring cup on Sunday"), std::string::npos);
  EXPECT_EQ(Send(http_.get(QNetworkRequest(QUrl(Url("config.txt"))))).status, 200);
  admin.start(TARVEL_SERVICES, {"--data", dir_.path(), "admin", "tournament", "maybe"});
  ASSERT_TRUE(admin.waitForFinished(30000));
  EXPECT_EQ(admin.exitCode(), 2);
}

TEST_F(ServerProcess, RefusesHostileRequestsAndStaysUp) {
  const struct {
    const char* path;
    QByteArray body;
    int status;
  } cases[] = {
      {"accounts", QByteArray(17 * 1024, 'a'), 413},
      {"accounts", "nick=x&pw=y&label0=0&more=1", 400},
      {"accounts", QByteArray("nick=\x01\x02&pw=secret1&label0=0"), 400},
      {"accounts", QByteArray("\xff\xfe\x00\x01", 4), 400},
      {"nowhere", "a=1", 404},
  };
  for (const auto& c : cases) EXPECT_EQ(PostBody(c.path, c.body).status, c.status) << c.path;
  const Reply get = Send(http_.get(QNetworkRequest(QUrl(Url("accounts")))));
  EXPECT_EQ(get.status, 405);
  EXPECT_EQ(online::ReadNumberReply(Post(online::Request::ClubSize, {}).body).value, 0);
}

TEST_F(ServerProcess, ShutsDownOnSigtermAndKeepsWhatItAcknowledged) {
  ASSERT_EQ(online::ReadMarker(
                Post(online::Request::Register, {"Keeper", "secret1", "Omsk", "Russia", "1-001", "W",
                                                 "k@omsk", "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"})
                    .body),
            online::Marker::Ok);
  ::kill(static_cast<pid_t>(server_.processId()), SIGTERM);
  ASSERT_TRUE(server_.waitForFinished(30000));
  EXPECT_EQ(server_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(server_.exitCode(), 0);
  Start();
  EXPECT_TRUE(online::ReadLogIn(Post(online::Request::LogIn, {"Keeper", "secret1"}).body).done);
}

}  // namespace
}  // namespace tarvel
