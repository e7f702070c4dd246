// Two tarvel-services on one database behind HAProxy (round robin on loopback), raced through the
// balancer: whatever must hold for the whole club holds across the two servers. Opposite transfers
// neither deadlock nor lose money, a seat goes to one player, chat lines get one number each, a reward
// is paid once. Over PostgreSQL (the cluster of the test run) and over one SQLite file shared by both.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <set>

#include "online/account_requests.h"
#include "online/replies.h"
#include "online/reply_rules.h"
#include "online/requests.h"
#include "online/wire_text.h"
#include "online/world_records.h"

namespace tarvel {
namespace {

using online::Marker;
using online::Request;

enum class Backend { Sqlite, Postgres };

struct Reply {
  int status = 0;  // 0: no reply at all
  std::string body;
};

// One request of a race: what is asked, and the seat for a tournament command.
struct Ask {
  Request id;
  std::vector<std::string> values;
  int seat = 0;
};

// Fixture for every test below. SetUp prepares the shared database first, then starts both
// servers, then HAProxy, whose config needs both servers' ports. The named connection kAdmin is
// the test's own view of the same database, used by Exec and Number to seed and check rows
// directly.
class TwoServers : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // For PostgreSQL the state file holds the cluster's URL. The admin connection is opened from
    // it, and the public schema is dropped and recreated, so each test starts from an empty
    // database.
    if (GetParam() == Backend::Postgres) {
      QFile state(TARVEL_POSTGRES_STATE);
      ASSERT_TRUE(state.open(QIODevice::ReadOnly)) << "the PostgreSQL cluster of the test run is not running";
      // trimmed() drops the file's trailing newline, so QUrl parses the URL cleanly.
      database_ = QString::fromUtf8(state.readAll().trimmed());
      const QUrl url(database_);
      QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", kAdmin);
      // The host comes from the URL's "host" query item, not from its authority part.
      db.setHostName(QUrlQuery(url).queryItemValue("host", QUrl::FullyDecoded));
      // mid(1) drops the path's leading slash, so "/club" gives the database name "club".
      db.setDatabaseName(url.path().mid(1));
      db.setUserName(url.userName());
      ASSERT_TRUE(db.open());
      Exec("DROP SCHEMA public CASCADE");
      Exec("CREATE SCHEMA public");
    } else {
      // For SQLite both servers and the test open this one file in the temporary folder.
      database_ = dir_.filePath("club.sqlite");
    }
    // The schema, and the tournament open for the seats.
    ASSERT_EQ(QProcess::execute(TARVEL_SERVICES, {"--database", database_, "--data", dir_.path(), "admin",
                                                  "tournament", "on"}),
              0);
    // The SQLite admin connection is opened only after the admin command has created the file. The
    // 30000 ms busy timeout lets the test's queries wait for the servers' write locks instead of
    // failing at once.
    if (GetParam() == Backend::Sqlite) {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kAdmin);
      db.setDatabaseName(database_);
      db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=30000");
      ASSERT_TRUE(db.open());
    }
    // The servers come first: StartBalancer writes their ports into HAProxy's config.
    for (int i = 0; i < 2; ++i) StartServer(i);
    StartBalancer();
  }
  void TearDown() override {
    // HAProxy is stopped before the servers, and a process that has already ended is skipped.
    // removeDatabase frees the connection name, so the next test's SetUp can add it again.
    for (QProcess* p : {&balancer_, &servers_[0], &servers_[1]}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->kill();
      p->waitForFinished(10000);
    }
    QSqlDatabase::removeDatabase(kAdmin);
  }

  void StartServer(int i) {
    QProcess& server = servers_[i];
    const QString data = dir_.filePath(QString("server%1").arg(i));
    server.setProgram(TARVEL_SERVICES);
    // Port 0 on both listening addresses lets the system choose. Each server has a data folder of
    // its own (server0, server1) but the same database.
    server.setArguments({"--listen", "127.0.0.1:0", "--game-port", "0", "--data", data, "--database",
                         database_, "--rate-limit", "0", "--trusted-proxy", "127.0.0.1", "--quiet"});
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start();
    ASSERT_TRUE(server.waitForStarted(10000));
    // "tarvel-services listening on 127.0.0.1:PORT, …"
    QByteArray line;
    while (!line.contains('\n') && server.waitForReadyRead(30000)) line += server.readAllStandardOutput();
    const qsizetype colon = line.indexOf(':', line.indexOf("127.0.0.1"));
    ports_[i] = colon > 0 ? line.mid(colon + 1, line.indexOf(',') - colon - 1).toInt() : 0;
    ASSERT_GT(ports_[i], 0) << line.toStdString();
  }

  // HAProxy in front of both, on a free loopback port; each request goes to the next server in turn (the
  // connection to a server closes after each answer, so that a kept-alive client is balanced too).
  void StartBalancer() {
    // Binding port 0 asks the system for a free port, which is then released for HAProxy to bind.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    balancer_port_ = probe.serverPort();
    probe.close();
    const QString config = dir_.filePath("haproxy.cfg");
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString("global\n"
                       "  maxconn 4096\n"
                       "defaults\n"
                       "  mode http\n"
                       "  option http-server-close\n"
                       "  option forwardfor\n"
                       "  timeout connect 10s\n"
                       "  timeout client 120s\n"
                       "  timeout server 120s\n"
                       "frontend club\n"
                       "  bind 127.0.0.1:%1\n"
                       "  default_backend services\n"
                       "backend services\n"
                       "  balance roundrobin\n"
                       "  server one 127.0.0.1:%2\n"
                       "  server two 127.0.0.1:%3\n")
                   .arg(balancer_port_)
                   .arg(ports_[0])
                   .arg(ports_[1])
                   .toUtf8());
    file.close();
    balancer_.setProgram(TARVEL_HAPROXY);
    // -db keeps HAProxy in the foreground, so QProcess tracks it and TearDown can kill it.
    balancer_.setArguments({"-db", "-f", config});
    balancer_.setProcessChannelMode(QProcess::ForwardedChannels);
    balancer_.start();
    ASSERT_TRUE(balancer_.waitForStarted(10000));
    // Ready when both servers answer through it.
    for (int tries = 0; tries < 300; ++tries) {
      const std::vector<Reply> replies = Race({{Request::ClubSize, {}}, {Request::ClubSize, {}}});
      if (replies[0].status == 200 && replies[1].status == 200) return;
      QEventLoop wait;
      QTimer::singleShot(100, &wait, &QEventLoop::quit);
      wait.exec();
    }
    FAIL() << "HAProxy did not answer on port " << balancer_port_;
  }

  // Sends every request through the balancer, `parallel` at a time at most, and gives the replies in order.
  std::vector<Reply> Race(const std::vector<Ask>& asks, int parallel = 12) {
    // Each reply is stored at its ask's index, so replies come back in the order of the asks. A
    // request that never finishes before the 300 s limit keeps status 0.
    std::vector<Reply> replies(asks.size());
    std::size_t next = 0, done = 0;
    int in_flight = 0;
    QEventLoop loop;
    // send() fills the window up to `parallel` requests. Each finished reply calls it again to
    // keep the window full. The loop quits when `done` reaches the number of asks.
    std::function<void()> send = [&] {
      while (in_flight < parallel && next < asks.size()) {
        const std::size_t i = next++;
        const Ask& ask = asks[i];
        online::CommandParams params;
        params.seat = ask.seat;
        // An ask that does not build is still posted, with an empty body.
        const auto built = online::BuildRequest(ask.id, params, ask.values);
        const auto path = online::ServicePath(online::Description(ask.id).service);
        QNetworkRequest request{
            QUrl(QString("http://127.0.0.1:%1/%2")
                     .arg(balancer_port_)
                     .arg(QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size()))))};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(online::kFormContentType.data()));
        request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(online::kUserAgent.data()));
        // Each client keeps six connections at most: several clients for more at once.
        QNetworkAccessManager& http = clients_[i % clients_.size()];
        QNetworkReply* reply = http.post(request, QByteArray::fromStdString(built ? built->body : ""));
        ++in_flight;
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply, i] {
          replies[i].status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
          replies[i].body = reply->readAll().toStdString();
          reply->deleteLater();
          --in_flight;
          if (++done == asks.size()) {
            loop.quit();
          } else {
            send();
          }
        });
      }
    };
    send();
    // With no asks, no reply would ever end the loop, so it is not run.
    if (!asks.empty()) {
      QTimer::singleShot(300000, &loop, &QEventLoop::quit);
      loop.exec();
    }
    return replies;
  }
  // One request on its own, through the balancer, so it may reach either server.
  Reply Ask1(Request id, const std::vector<std::string>& values) { return Race({{id, values}})[0]; }

  static std::vector<std::string> Account(const std::string& nick) {
    // Every account has the password "secret1", which the later requests repeat.
    return {nick,         "secret1", "Omsk", "Russia", "1-001", "M", "a@b",
            "01.02.2024", "xxx",     "xxx",  "xxx",    "0",     "0", "0"};
  }
  void Register(const std::vector<std::string>& nicks) {
    std::vector<Ask> asks;
    for (const std::string& nick : nicks) asks.push_back({Request::Register, Account(nick)});
    // All nicks are registered at once, and each must answer Ok, whichever server took it.
    for (const Reply& r : Race(asks)) ASSERT_EQ(online::ReadMarker(r.body), Marker::Ok) << r.status << r.body;
  }

  // The shared database as its administrator sees it.
  void Exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(kAdmin));
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
  }
  // Returns the first column of the first row. A failed query records a test failure and gives 0.
  long long Number(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(kAdmin));
    EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
    return q.value(0).toLongLong();
  }

  static constexpr const char* kAdmin = "two-servers-admin";
  QTemporaryDir dir_;
  QString database_;
  QProcess servers_[2];
  int ports_[2] = {0, 0};
  QProcess balancer_;
  int balancer_port_ = 0;
  // Four managers, built in place. Race picks one by request index.
  std::deque<QNetworkAccessManager> clients_ = std::deque<QNetworkAccessManager>(4);
};

// 400 transfers of 1, alternately from Anna to Boris and from Boris to Anna, twelve at a time.
// That is 200 each way, so both balances end at 1000 only if no transfer was lost, doubled or
// refused. The starting balance of 1000 means neither account can run short.
TEST_P(TwoServers, OppositeTransfersNeitherDeadlockNorLoseMoney) {
  Register({"Anna", "Boris"});
  Exec("UPDATE accounts SET balance = 1000");
  // Each way in turn, one Kex at a time, twelve at once.
  std::vector<Ask> asks;
  for (int i = 0; i < 400; ++i) {
    asks.push_back(i % 2 == 0 ? Ask{Request::Transfer, {"Anna", "1", "secret1", "Boris"}}
                              : Ask{Request::Transfer, {"Boris", "1", "secret1", "Anna"}});
  }
  // errors counts replies that are not 200, including no reply at all. refused counts 200 replies
  // whose marker is not Ok.
  int errors = 0, refused = 0;
  for (const Reply& r : Race(asks)) {
    if (r.status != 200) {
      ++errors;
    } else if (online::ReadMarker(r.body) != Marker::Ok) {
      ++refused;
    }
  }
  std::printf("[ figures ] %zu opposite transfers through two servers: %d errors, %d refused\n", asks.size(),
              errors, refused);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(Number("SELECT balance FROM accounts WHERE nick = 'Anna'"), 1000);
  EXPECT_EQ(Number("SELECT balance FROM accounts WHERE nick = 'Boris'"), 1000);
}

TEST_P(TwoServers, OneSeatTakenFromBothServersAtOnceGoesToOnePlayer) {
  // Eight players at once for seat 1 of each of three tables.
  for (int table = 1; table <= 3; ++table) {
    std::vector<std::string> nicks;
    for (int k = 0; k < 8; ++k) nicks.push_back("T" + std::to_string(table) + "p" + std::to_string(k));
    Register(nicks);
    std::vector<Ask> asks;
    for (const std::string& nick : nicks) {
      // The seat number goes both in the values and in Ask.seat, which Race copies into
      // CommandParams.
      asks.push_back({Request::SeatChange,
                      {"16", std::to_string(table), "1", nick, "0", "0", "0", "Russia", "Omsk", "M",
                       "1.2.3.4", "secret1"},
                      1});
    }
    int won = 0, lost = 0;
    std::string winner;
    const std::vector<Reply> replies = Race(asks);
    for (std::size_t i = 0; i < replies.size(); ++i) {
      ASSERT_EQ(replies[i].status, 200) << replies[i].body;
      const Marker m = online::ReadMarker(replies[i].body);
      if (m == Marker::Ok) {
        ++won;
        winner = nicks[i];
      } else if (m == Marker::Exists) {
        ++lost;
      }
    }
    std::printf("[ figures ] table %d: %d of 8 players seated, %d told the seat is taken\n", table, won,
                lost);
    EXPECT_EQ(won, 1);
    EXPECT_EQ(lost, 7);
    // The database holds only one seat row for the table, and the table list read back names the
    // player whose reply was Ok.
    EXPECT_EQ(Number(QString("SELECT COUNT(*) FROM seats WHERE table_no = %1").arg(table)), 1);
    // list.value is indexed by table number and Seats by seat number.
    const online::Read<online::TableRows> list = online::ReadTableList(Ask1(Request::TableList, {"16"}).body);
    ASSERT_TRUE(list.done);
    EXPECT_EQ(list.value[table].Seats[1].Nick, winner);
  }
}

TEST_P(TwoServers, ChatLinesSentThroughBothServersGetOneNumberEach) {
  std::vector<Ask> asks;
  for (int i = 0; i < 80; ++i) {
    asks.push_back({Request::SubmitRecord,
                    {std::to_string(online::kChatTable), "Talker" + std::to_string(i), "Omsk", "1-001", "0",
                     "M", "12:00", "#", "Line_" + std::to_string(i)}});
  }
  // Every reply's number goes into the set. Eighty distinct values whose smallest is 1 and largest
  // is 80 can only be 1 through 80.
  std::set<int> numbers;
  int errors = 0;
  for (const Reply& r : Race(asks)) {
    if (r.status != 200) ++errors;
    numbers.insert(online::ReadNumberReply(r.body).value);
  }
  std::printf("[ figures ] %zu chat lines through two servers: %zu distinct numbers, %d errors\n",
              asks.size(), numbers.size(), errors);
  EXPECT_EQ(errors, 0);
  // 1 to 80, each once, and kept so.
  ASSERT_EQ(numbers.size(), asks.size());
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), static_cast<int>(asks.size()));
  // The stored score column must also hold 80 distinct values, so the numbers given out match what
  // was kept.
  EXPECT_EQ(
      Number(QString("SELECT COUNT(DISTINCT score) FROM records WHERE gid = %1").arg(online::kChatTable)),
      static_cast<long long>(asks.size()));
}

TEST_P(TwoServers, ATopTenRewardClaimedSeveralTimesAtOnceIsPaidOnce) {
  // Ten players, each with one completed cycle of ten rated games played through the balancer: one
  // account record and one top-ten reward each (25 Kexs for a first place, 10 for the others), however
  // many times it is claimed at once. A player's claims follow each other, so that the balancer hands
  // them to both servers together.
  constexpr int kPlayers = 10, kClaims = 4, kGames = 10;
  std::vector<std::string> nicks;
  for (int p = 0; p < kPlayers; ++p) nicks.push_back("Winner" + std::to_string(p));
  Register(nicks);
  // Each read is one request through the balancer. A read that fails records a failure but still
  // returns its value.
  const auto results_of = [&](const std::string& nick) {
    const auto read = online::ReadResults(Ask1(Request::Results, {nick, "secret1"}).body);
    EXPECT_TRUE(read.done) << nick;
    return read.value;
  };
  const auto save = [&](const std::string& nick, const online::GameResults& g) -> Ask {
    return {Request::SaveResults,
            {nick, "secret1", std::to_string(g.Kon), std::to_string(g.Best), online::FormatReal(g.Rating),
             std::to_string(g.Sessions), std::to_string(g.KonL), std::to_string(g.Score),
             std::to_string(g.R1), g.R2}};
  };
  // Every player's game charged in advance, then settled with a score of 10 + p, as the game plays it.
  for (int game = 0; game < kGames; ++game) {
    std::vector<online::GameResults> before;
    std::vector<Ask> charges, settlements;
    for (int p = 0; p < kPlayers; ++p) {
      before.push_back(results_of(nicks[p]));
      charges.push_back(save(nicks[p], online::AdvanceCharge(before.back())));
    }
    for (const Reply& r : Race(charges))
      ASSERT_EQ(online::ReadMarker(r.body), Marker::Ok) << r.status << r.body;
    for (int p = 0; p < kPlayers; ++p) {
      const int score = 10 + p;
      // The settlement takes the results after the charge, the KonL from before it, the game's
      // score and the new total. Player 3 with a previous Score of 0 gives a score of 13 and a
      // total of 13.
      const auto settled =
          online::Settlement(results_of(nicks[p]), before[p].KonL, score, before[p].Score + score);
      ASSERT_TRUE(settled);
      settlements.push_back(save(nicks[p], *settled));
    }
    for (const Reply& r : Race(settlements))
      ASSERT_EQ(online::ReadMarker(r.body), Marker::Ok) << r.status << r.body;
  }
  std::vector<Ask> claims;
  for (int p = 0; p < kPlayers; ++p) {
    // The claimed record is the player's Best, as read after all ten games.
    const std::string best = std::to_string(results_of(nicks[p]).Best);
    for (int c = 0; c < kClaims; ++c) {
      // A player's four claims sit next to each other in the list. Round robin therefore sends
      // them to alternating servers, and the window lets all four run together.
      claims.push_back({Request::SubmitAccountRecord,
                        {std::to_string(online::kAccountTable), nicks[p], "secret1", "Omsk", "1-001", best,
                         "M", "5.7f", "#", "#"}});
    }
  }
  int taken = 0, errors = 0;
  // 40 claims, with up to 24 in flight. taken counts replies carrying a number of 1 or more, and
  // must come to exactly one per player.
  for (const Reply& r : Race(claims, 24)) {
    if (r.status != 200) ++errors;
    if (online::ReadNumberReply(r.body).value >= 1) ++taken;
  }
  int paid_twice = 0;
  for (const std::string& nick : nicks) {
    const long long balance =
        Number(QString("SELECT balance FROM accounts WHERE nick = '%1'").arg(nick.c_str()));
    const long long records = Number(QString("SELECT COUNT(*) FROM records WHERE gid = %1 AND nick = '%2'")
                                         .arg(online::kAccountTable)
                                         .arg(nick.c_str()));
    // The balance must hold exactly one reward. A claim paid twice would show as 20 or 50, or a
    // second record row.
    EXPECT_TRUE(balance == 10 || balance == 25) << nick << " holds " << balance;
    EXPECT_EQ(records, 1) << nick;
    // paid_twice is reported only in the figures line; the EXPECTs above already fail on it.
    if (records > 1) ++paid_twice;
  }
  std::printf(
      "[ figures ] %d rewards claimed %d times each at once through two servers: %d claims took, "
      "%d players paid more than once, %d errors\n",
      kPlayers, kClaims, taken, paid_twice, errors);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(taken, kPlayers);
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoServers, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace tarvel
