// Crash safety: the real server is killed (SIGKILL) in the middle of a stream of writes and started
// again; every write it acknowledged is there and the database passes its integrity check. Once over
// SQLite and once over the throwaway PostgreSQL cluster of the test run. Then the database fails under a
// running server: its session is terminated, the PostgreSQL server is stopped and started under load, or
// stays away past the server's grace.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <csignal>
#include <optional>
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
  // Runs statements as the cluster's administrator: the first value of the last one's first row (empty
  // when it has none); nothing when a statement fails.
  std::optional<QString> AsAdministrator(const QStringList& statements) {
    const QUrl url(QString::fromStdString(where_));
    std::optional<QString> value;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "crash-admin");
      db.setHostName(QUrlQuery(url).queryItemValue("host", QUrl::FullyDecoded));
      db.setDatabaseName(url.path().mid(1));
      db.setUserName(url.userName());
      bool ok = db.open();
      QString last;
      for (const QString& sql : statements) {
        QSqlQuery q(db);
        ok = ok && q.exec(sql);
        last = ok && q.next() ? q.value(0).toString() : QString();
      }
      if (ok) value = last;
    }
    QSqlDatabase::removeDatabase("crash-admin");
    return value;
  }
  void EmptyPostgres() {
    ASSERT_TRUE(AsAdministrator({"DROP SCHEMA public CASCADE", "CREATE SCHEMA public"}));
  }
  QNetworkReply* PostAsync(Request id, const std::vector<std::string>& values) {
    const auto built = online::BuildRequest(id, {}, values);
    const auto path = online::ServicePath(online::Description(id).service);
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

// The server over PostgreSQL while its database fails.
class DatabaseOutage : public CrashSafety {
 protected:
  // Halts or resumes the cluster of the test run (scripts/postgres-cluster).
  static bool Cluster(const char* action) {
    return QProcess::execute(TARVEL_POSTGRES_CLUSTER, {action, TARVEL_POSTGRES_STATE}) == 0;
  }
  // Ends every session of the database but the administrator's own, as an operator or a fail-over would,
  // and waits until they are gone.
  void TerminateSessions() {
    const std::optional<QString> since = AsAdministrator({"SELECT statement_timestamp()::text"});
    ASSERT_TRUE(since);
    const QString older = QString(
                              "datname = current_database() AND pid <> pg_backend_pid() AND "
                              "backend_type = 'client backend' AND backend_start < '%1'")
                              .arg(*since);
    ASSERT_TRUE(
        AsAdministrator({"SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE " + older}));
    for (int tries = 0; tries < 3000; ++tries) {
      if (AsAdministrator({"SELECT COUNT(*) FROM pg_stat_activity WHERE " + older}) == "0") return;
      QThread::msleep(10);
    }
    FAIL() << "the sessions were not ended";
  }
  std::vector<std::string> Account(const std::string& nick) {
    return {nick,         "secret1", "Omsk", "Russia", "1-001", "M", "a@b",
            "01.02.2024", "xxx",     "xxx",  "xxx",    "0",     "0", "0"};
  }
  // Starts the server again with another grace.
  void Restart(const char* grace_seconds) {
    server_.kill();
    server_.waitForFinished(10000);
    extra_args_ << "--database-grace-seconds" << grace_seconds;
    Start();
  }
};

TEST_P(DatabaseOutage, ATerminatedSessionIsOpenedAgainForTheNextRequest) {
  ASSERT_EQ(online::ReadMarker(Post(Request::Register, Account("Alpha")).body), online::Marker::Ok);
  // A read, a write and a second read, each the first request after its session was ended.
  TerminateSessions();
  const Reply login = Post(Request::LogIn, {"Alpha", "secret1"});
  EXPECT_EQ(login.status, 200);
  EXPECT_TRUE(online::ReadLogIn(login.body).done) << login.body;
  TerminateSessions();
  const Reply registered = Post(Request::Register, Account("Beta"));
  EXPECT_EQ(registered.status, 200);
  EXPECT_EQ(online::ReadMarker(registered.body), online::Marker::Ok);
  TerminateSessions();
  const Reply size = Post(Request::ClubSize, {});
  EXPECT_EQ(size.status, 200);
  EXPECT_EQ(online::ReadNumberReply(size.body).value, 2);
}

TEST_P(DatabaseOutage, AWriteCutOffAtItsCommitIsNotDoneAgainAndOneCutOffBeforeIsTriedOnceMore) {
  // The session ends itself while it writes a record: once at the commit (a deferred trigger), where the
  // server cannot know whether the record was kept, and once at the insert, long before any commit. A
  // sequence, outside every transaction, counts how often the database was asked.
  ASSERT_TRUE(AsAdministrator(
      {"CREATE SEQUENCE attempts",
       "CREATE FUNCTION end_session() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
       "PERFORM nextval('attempts'); PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$",
       "CREATE CONSTRAINT TRIGGER end_at_commit AFTER INSERT ON records DEFERRABLE INITIALLY DEFERRED "
       "FOR EACH ROW EXECUTE FUNCTION end_session()"}));
  const std::vector<std::string> record = {"16", "Cut", "Omsk", "1-001", "500", "M", "5.7f", "#", "#"};
  EXPECT_EQ(Post(Request::SubmitRecord, record).status, 503);
  ASSERT_TRUE(
      AsAdministrator({"INSERT INTO settings (key, value) SELECT 'attempts', last_value::text FROM "
                       "attempts",
                       "DROP TRIGGER end_at_commit ON records",
                       "CREATE TRIGGER end_at_insert BEFORE INSERT ON records FOR EACH ROW EXECUTE "
                       "FUNCTION end_session()"}));
  EXPECT_EQ(Post(Request::SubmitRecord, record).status, 503);
  ASSERT_TRUE(
      AsAdministrator({"INSERT INTO settings (key, value) SELECT 'attempts after', last_value::text "
                       "FROM attempts",
                       "DROP TRIGGER end_at_insert ON records"}));
  // The server answers as before.
  EXPECT_GE(online::ReadNumberReply(Post(Request::SubmitRecord, record).body).value, 1);
  std::string error;
  std::unique_ptr<services::SqlStorage> storage = services::SqlStorage::Open(where_, &error);
  ASSERT_TRUE(storage) << error;
  EXPECT_EQ(storage->Setting("attempts"), "1");        // cut off at the commit: asked once
  EXPECT_EQ(storage->Setting("attempts after"), "3");  // cut off at the insert: asked twice more
}

TEST_P(DatabaseOutage, ServesAgainSoonAfterARestartUnderLoadAndKeepsEveryAcknowledgedWrite) {
  Restart("3600");  // this test measures the return, not the giving up
  // Records eight at a time and an account now and then. PostgreSQL is stopped after 60 acknowledgements,
  // started again once the server has refused 20 requests, and the writes go on until 60 more succeed.
  using Clock = std::chrono::steady_clock;
  std::set<int> scores;
  std::set<std::string> nicks;
  int sent = 0, in_flight = 0, refused = 0, refused_after_serving = 0;
  enum class Phase { Before, Down, Up, Done } phase = Phase::Before;
  Clock::time_point resumed, serving;
  int acknowledged_before_up = 0;
  QEventLoop loop;
  std::function<void()> send_next = [&] {
    while (in_flight < 8 && phase != Phase::Done) {
      const int i = sent++;
      ++in_flight;
      const bool account = i % 10 == 0;
      const std::string nick = "Outage" + std::to_string(i);
      QNetworkReply* reply =
          account ? PostAsync(Request::Register, Account(nick))
                  : PostAsync(Request::SubmitRecord, {"16", "Steady" + std::to_string(i), "Omsk", "1-001",
                                                      std::to_string(1000 + i), "M", "5.7f", "#", "#"});
      QObject::connect(
          reply, &QNetworkReply::finished, &loop,
          [&, reply, account, nick, i, after_serving = serving != Clock::time_point()] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const std::string body = reply->readAll().toStdString();
            reply->deleteLater();
            --in_flight;
            const bool ok = status == 200 && (account ? online::ReadMarker(body) == online::Marker::Ok
                                                      : online::ReadNumberReply(body).value >= 1);
            if (ok) {
              if (account) {
                nicks.insert(nick);
              } else {
                scores.insert(1000 + i);
              }
              if (phase == Phase::Up && serving == Clock::time_point()) serving = Clock::now();
            } else {
              ++refused;
              EXPECT_EQ(status, 503) << body;
              if (phase == Phase::Before)
                ADD_FAILURE() << "refused before the stop: " << status << " " << body;
              // Sent once the server was seen serving again: it must be served too.
              if (after_serving) ++refused_after_serving;
            }
            const int acknowledged = static_cast<int>(scores.size() + nicks.size());
            if (phase == Phase::Before && acknowledged >= 60) {
              ASSERT_TRUE(Cluster("halt"));
              phase = Phase::Down;
            } else if (phase == Phase::Down && refused >= 20) {
              ASSERT_TRUE(Cluster("resume"));
              resumed = Clock::now();
              acknowledged_before_up = acknowledged;
              phase = Phase::Up;
            } else if (phase == Phase::Up && acknowledged >= acknowledged_before_up + 60) {
              phase = Phase::Done;
            }
            if (phase == Phase::Done && in_flight == 0) {
              loop.quit();
            } else {
              send_next();
            }
          });
    }
  };
  send_next();
  QTimer::singleShot(180000, &loop, &QEventLoop::quit);
  loop.exec();
  if (phase == Phase::Down) Cluster("resume");
  ASSERT_EQ(phase, Phase::Done) << "the server did not serve again after PostgreSQL came back";
  EXPECT_EQ(server_.state(), QProcess::Running);
  EXPECT_EQ(refused_after_serving, 0);
  std::printf(
      "[ figures ] serving again %.2f s after PostgreSQL returned; %zu accounts and %zu records "
      "acknowledged, %d requests refused while it was away\n",
      std::chrono::duration<double>(serving - resumed).count(), nicks.size(), scores.size(), refused);

  std::string error;
  std::unique_ptr<services::SqlStorage> storage = services::SqlStorage::Open(where_, &error);
  ASSERT_TRUE(storage) << error;
  for (const std::string& nick : nicks) EXPECT_TRUE(storage->FindAccount(nick)) << nick;
  std::set<int> kept;
  for (const online::KexRecord& r : storage->RecordTop(16, 100000, {}, {})) kept.insert(r.Score);
  for (int score : scores) EXPECT_TRUE(kept.count(score)) << score;
}

TEST_P(DatabaseOutage, ExitsWithAnErrorWhenTheDatabaseStaysAwayPastTheGrace) {
  Restart("2");
  ASSERT_EQ(online::ReadMarker(Post(Request::Register, Account("Alpha")).body), online::Marker::Ok);
  ASSERT_TRUE(Cluster("halt"));
  const bool finished = server_.waitForFinished(120000);
  const bool resumed = Cluster("resume");
  ASSERT_TRUE(finished) << "the server waits for ever for its database";
  EXPECT_EQ(server_.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(server_.exitCode(), 0);
  ASSERT_TRUE(resumed);
  // The service manager's restart finds the database back.
  Start();
  EXPECT_TRUE(online::ReadLogIn(Post(Request::LogIn, {"Alpha", "secret1"}).body).done);
}

// A write that finds the SQLite file locked by another writer past the busy time-out did nothing: a
// conflict to be tried again, not a lost connection, and nothing in doubt.
TEST(SqliteBusy, AWriteThatFindsTheFileLockedIsAConflictThatLeftNothingDone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("club.sqlite");
  std::string error;
  std::unique_ptr<services::SqlStorage> storage = services::SqlStorage::Open(file.toStdString(), &error);
  ASSERT_TRUE(storage) << error;
  {
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-writer");
    other.setDatabaseName(file);
    ASSERT_TRUE(other.open());
    QSqlQuery lock(other);
    ASSERT_TRUE(lock.exec("BEGIN IMMEDIATE"));
    storage->BeginAttempt();
    EXPECT_THROW(storage->ReportStart(16, true), services::StorageFailure);
    EXPECT_EQ(storage->LastFailure(), services::SqlStorage::Failure::Conflict);
    EXPECT_FALSE(storage->MayHaveWritten());
    ASSERT_TRUE(lock.exec("COMMIT"));
  }
  QSqlDatabase::removeDatabase("other-writer");
  // Once the other writer is done, the same storage writes.
  storage->ReportStart(16, true);
  EXPECT_EQ(storage->Statistics(16).Stat1, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, DatabaseOutage, ::testing::Values(Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>&) { return "Postgres"; });

INSTANTIATE_TEST_SUITE_P(Backends, CrashSafety, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace tarvel
