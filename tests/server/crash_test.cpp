// Crash safety: the real server is killed (SIGKILL) in the middle of a stream of writes and started
// again; every write it acknowledged is there and the database passes its integrity check. Once over
// SQLite and once over the throwaway PostgreSQL cluster of the test run.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <csignal>
#include <set>

#include "online/replies.h"
#include "online/reply_rules.h"
#include "server/sql_storage.h"
#include "server_process.h"

namespace tarvel {
namespace {

using online::Request;

enum class Backend { Sqlite, Postgres };

class CrashSafety : public ServerProcessT<::testing::TestWithParam<Backend>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    if (GetParam() == Backend::Postgres) {
      QFile state(TARVEL_POSTGRES_STATE);
      ASSERT_TRUE(state.open(QIODevice::ReadOnly)) << "the PostgreSQL cluster of the test run is not running";
      where_ = state.readAll().trimmed().toStdString();
      EmptyPostgres();
      extra_args_ = {"--database", QString::fromStdString(where_)};
    } else {
      where_ = dir_.filePath("tarvel-services.sqlite").toStdString();
    }
    extra_args_ << "--rate-limit"
                << "0";
    Start();
  }
  void EmptyPostgres() {
    const QUrl url(QString::fromStdString(where_));
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "crash-admin");
      db.setHostName(QUrlQuery(url).queryItemValue("host", QUrl::FullyDecoded));
      db.setDatabaseName(url.path().mid(1));
      db.setUserName(url.userName());
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec("DROP SCHEMA public CASCADE"));
      ASSERT_TRUE(q.exec("CREATE SCHEMA public"));
    }
    QSqlDatabase::removeDatabase("crash-admin");
  }
  QNetworkReply* PostAsync(Request id, const std::vector<std::string>& values) {
    const auto built = online::BuildRequest(id, {}, values);
    const auto path = online::ServicePath(online::Spec(id).service);
    QNetworkRequest request{QUrl(Url(QString::fromLatin1(path.data(), path.size())))};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(online::kFormContentType.data()));
    return http_.post(request, QByteArray::fromStdString(built ? built->body : ""));
  }

  std::string where_;
};

TEST_P(CrashSafety, EveryAcknowledgedWriteSurvivesAKill) {
  // Accounts and records in turn, eight at a time; the server is killed after 120 acknowledgements while
  // the next writes are under way. Each record is a player's own (a table keeps a player's best ten).
  std::set<std::string> nicks;
  std::set<int> scores;
  int sent = 0, in_flight = 0, failed_after_kill = 0;
  bool killed = false;
  QEventLoop loop;
  std::function<void()> send_next = [&] {
    while (in_flight < 8 && !killed) {
      const int i = sent++;
      ++in_flight;
      const bool account = i % 2 == 0;
      const std::string nick = "Crash" + std::to_string(i);
      QNetworkReply* reply =
          account ? PostAsync(Request::Register, {nick, "secret1", "Omsk", "Russia", "1-001", "M", "a@b",
                                                  "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"})
                  : PostAsync(Request::SubmitRecord,
                              {"16", nick, "Omsk", "1-001", std::to_string(1000 + i), "M", "5.7f", "#", "#"});
      QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply, account, nick, i] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const std::string body = reply->readAll().toStdString();
        reply->deleteLater();
        --in_flight;
        if (status == 200 && account && online::ReadMarker(body) == online::Marker::Ok) {
          nicks.insert(nick);
        } else if (status == 200 && !account && online::ReadNumberReply(body).value >= 1) {
          scores.insert(1000 + i);
        } else {
          ++failed_after_kill;
          EXPECT_TRUE(killed) << "refused before the kill: " << status << " " << body;
        }
        if (!killed && nicks.size() + scores.size() >= 120) {
          ::kill(static_cast<pid_t>(server_.processId()), SIGKILL);
          killed = true;
        }
        if (killed && in_flight == 0) {
          loop.quit();
        } else {
          send_next();
        }
      });
    }
  };
  send_next();
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_TRUE(killed);
  if (server_.state() != QProcess::NotRunning) server_.waitForFinished(30000);
  ASSERT_EQ(server_.state(), QProcess::NotRunning);
  EXPECT_EQ(server_.exitStatus(), QProcess::CrashExit);
  std::printf("[ figures ] %zu accounts and %zu records acknowledged, %d writes cut off by the kill\n",
              nicks.size(), scores.size(), failed_after_kill);

  {
    std::string error;
    std::unique_ptr<services::SqlStorage> storage = services::SqlStorage::Open(where_, &error);
    ASSERT_TRUE(storage) << error;
    EXPECT_TRUE(storage->IntegrityOk());
    for (const std::string& nick : nicks) EXPECT_TRUE(storage->FindAccount(nick)) << nick;
    std::set<int> kept;
    for (const online::KexRecord& r : storage->RecordTop(16, 100000, {}, {})) kept.insert(r.Score);
    for (int score : scores) EXPECT_TRUE(kept.count(score)) << score;
  }
  // Started again, the server answers from the same database.
  Start();
  const Reply size = Post(Request::ClubSize, {});
  EXPECT_EQ(size.status, 200);
  EXPECT_GE(online::ReadNumberReply(size.body).value, static_cast<int>(nicks.size()));
  EXPECT_TRUE(online::ReadLogIn(Post(Request::LogIn, {*nicks.begin(), "secret1"}).body).done);
}

INSTANTIATE_TEST_SUITE_P(Backends, CrashSafety, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace tarvel
