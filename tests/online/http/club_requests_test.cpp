// The records, statistics, chat and news requests over the real tarvel-services on a loopback port.
#include "online/club_requests.h"

#include <QTemporaryDir>

#include "online/http/service_client.h"
#include "settings/seen_files.h"
#include "tests/server/server_process.h"

namespace tarvel::online {
namespace {

// Talks to the services process that the base fixture runs; ServiceUrl turns a service's path into
// a full URL on that process.
class ClubRequestsTest : public ServerProcess {
 protected:
  std::string ServiceUrl(Service s) {
    const auto path = ServicePath(s);
    return Url(QString::fromLatin1(path.data(), path.size())).toStdString();
  }
  ServiceClient client_{[this](Service s) { return ServiceUrl(s); }};
  QTemporaryDir home_, otherHome_;
  std::filesystem::path Home() const { return home_.path().toStdString(); }

  // Runs the services binary's admin command on the same data folder and fails the test unless it
  // exits with 0 within 30 seconds.
  void Admin(const QStringList& args) {
    QProcess admin;
    admin.start(TARVEL_SERVICES, QStringList{"--data", dir_.path(), "admin"} + args);
    ASSERT_TRUE(admin.waitForFinished(30000));
    ASSERT_EQ(admin.exitCode(), 0);
  }
};

// Two clients share one server. The first check of an empty chat writes the chat file to Home and
// reports nothing fresh.
TEST_F(ClubRequestsTest, TwoPlayersChatAndEachSeesTheOthersLineAsNew) {
  const RecordAuthor lena{"Lena", "1-001", "Tver", 'W'}, ivan{"Ivan", "2-015", "Delhi", 'M'};
  ServiceClient other([this](Service s) { return ServiceUrl(s); });

  ChatState first = CheckChat(client_, Home());
  EXPECT_EQ(first.newest, 0);
  EXPECT_FALSE(first.fresh);
  ASSERT_TRUE(std::filesystem::exists(Home() / kChatFileName));

  // Each sent line returns its number in the chat: 1, then 2.
  EXPECT_EQ(SendChatLine(client_, lena, "Who plays tonight?", ChatStamp("9:05 PM", "13.12.2026", "Tarvel")),
            1);
  EXPECT_EQ(SendChatLine(other, ivan, "me!", ChatStamp("21:06", "13.12.2026", "Tarvel")), 2);
  EXPECT_FALSE(SendChatLine(other, ivan, "  \t ", "x")) << "a blank line is not sent";

  const ChatState seen = CheckChat(client_, Home());
  EXPECT_EQ(seen.newest, 2);
  EXPECT_TRUE(seen.fresh);
  const Read<RecordRows> list = RequestRecordList(client_, kChatTable);
  ASSERT_TRUE(list.done);
  EXPECT_EQ(ShownChatText(list.value[2].R10), "Who plays tonight ");
  EXPECT_EQ(ShownChatText(list.value[2].R09), "9:05 PM 13.12.2026 Tarvel");
  EXPECT_EQ(list.value[1].Nick, "Ivan");
  EXPECT_EQ(list.value[1].Country, "2-015");
}

TEST_F(ClubRequestsTest, CycleRecordsCountsStatisticsAndLikes) {
  const RecordAuthor a{"Vasya", "1-001", "Moscow", 'M'}, b{"Olga", "1-046", "Kyiv", 'W'};
  // Submitting returns the place won: 120 is first, then 150 takes first, and 90 comes third
  // behind both.
  EXPECT_EQ(RequestSubmitRecord(client_, kSystemTable, a, 120), 1);
  EXPECT_EQ(RequestSubmitRecord(client_, kSystemTable, b, 150), 1);
  EXPECT_EQ(RequestSubmitRecord(client_, kSystemTable, a, 90), 3);
  EXPECT_EQ(RequestRecordCount(client_, kSystemTable), 3);
  // Rows are numbered from 1, so row 4 is empty with three records. Vasya's own rows keep his
  // scores with their places.
  const Read<RecordRows> top = RequestRecordList(client_, kSystemTable);
  ASSERT_TRUE(top.done);
  EXPECT_EQ(top.value[1].Nick, "Olga");
  EXPECT_EQ(top.value[3].Score, 90);
  EXPECT_TRUE(top.value[4].Empty());
  const Read<RecordRows> own = RequestOwnRecords(client_, kSystemTable, "Vasya", "Moscow");
  ASSERT_TRUE(own.done);
  EXPECT_EQ(own.value[1].Score, 120);
  EXPECT_EQ(own.value[2].Place, 3);

  EXPECT_TRUE(RequestStartReport(client_, true));
  EXPECT_TRUE(RequestStartReport(client_, false));
  EXPECT_TRUE(RequestLike(client_, "Vasya"));
  EXPECT_TRUE(RequestSeriesReport(client_, {SeriesKind::Local, 30, -12, true}));
  EXPECT_TRUE(RequestSeriesReport(client_, {SeriesKind::Local, 5, 20, false}));
  // The counters reflect two start reports, one like and two local series; the local series add up
  // to 30 + 5 = 35 deals.
  const Read<KexStat> stat = RequestStatistics(client_);
  ASSERT_TRUE(stat.done);
  EXPECT_EQ(stat.value.Stat1, 2);
  EXPECT_EQ(stat.value.Stat2, 1);
  EXPECT_EQ(stat.value.Stat3, 1);
  EXPECT_EQ(stat.value.Stat4, "Vasya");
  EXPECT_EQ(stat.value.StatX[1], 35);           // deals played with the computer
  EXPECT_EQ(MenuStatistic(1, stat.value), 50);  // one series won by the people, one lost
}

TEST_F(ClubRequestsTest, NewsPostedByTheAdministratorLightsTheNews) {
  // The news address is the records address with its last segment replaced, so ".../records"
  // becomes ".../news".
  const std::string news = NewsUrl(ServiceUrl(Service::Records));
  ASSERT_FALSE(news.empty());
  NewsState before = CheckNews(client_, news, Home());
  EXPECT_FALSE(before.fresh);
  Admin({"news", "A new tournament season starts on Monday"});
  const NewsState after = CheckNews(client_, news, Home());
  EXPECT_TRUE(after.fresh);
  EXPECT_GT(after.number, before.number);
  // Saving the number just read makes the next check find nothing fresh.
  ASSERT_TRUE(SaveNewsNumber(Home(), after.number));
  EXPECT_FALSE(CheckNews(client_, news, Home()).fresh);
}

TEST_F(ClubRequestsTest, AStoppedServerLeavesEveryDefault) {
  // With the server gone, each request returns its default: a list not done whose rows still carry
  // the table's GID, -1 for counts and places, and false or not fresh for the rest.
  server_.kill();
  server_.waitForFinished(10000);
  EXPECT_FALSE(RequestRecordList(client_, kSystemTable).done);
  EXPECT_EQ(RequestRecordList(client_, kSystemTable).value[1].GID, kSystemTable);
  EXPECT_EQ(RequestRecordCount(client_, kSystemTable), -1);
  EXPECT_EQ(RequestSubmitRecord(client_, kSystemTable, {"Vasya", "1-001", "Moscow", 'M'}, 5), -1);
  EXPECT_FALSE(RequestStatistics(client_).done);
  EXPECT_FALSE(RequestLike(client_, "Vasya"));
  EXPECT_FALSE(CheckChat(client_, Home()).fresh);
  EXPECT_FALSE(CheckNews(client_, NewsUrl(ServiceUrl(Service::Records)), Home()).fresh);
  EXPECT_FALSE(SendChatLine(client_, {"Vasya", "1-001", "Moscow", 'M'}, "hello", "x"));
  // Text that is not a URL yields an empty news address.
  EXPECT_EQ(NewsUrl("nonsense"), "");
  EXPECT_EQ(NewsUrl("http://club.example:8080/records"), "http://club.example:8080/news");
}

}  // namespace
}  // namespace tarvel::online

#include "online/account_requests.h"

namespace tarvel::online {
namespace {

// Two whole cycles of rated games take more requests than the default rate of one address allows.
class AccountCycleTest : public ClubRequestsTest {
 protected:
  AccountCycleTest() { extra_args_ = {"--rate-limit", "0"}; }
};

TEST_F(AccountCycleTest, AnAccountCycleEarnsTheRewardOfItsPlace) {
  // Registers a player, then plays one cycle of ten rated games, each charged in advance and
  // settled with best/10 points. The cycle's score therefore reaches best: 10 × 300/10 = 300 for
  // First.
  const auto make = [this](const std::string& nick, int best) {
    TKexUser u;
    u.Nick = nick;
    u.Pw = "pw1234";
    u.City = "Tver";
    u.EMail = "a@b.ru";
    u.DateR = "13.12.2026";
    EXPECT_EQ(RequestRegister(client_, u), RegisterOutcome::Created);
    // A cycle of ten rated games, each charged and settled as the game does it: the server pays for no
    // other.
    TKexGame local;
    for (int game = 0; game < 10; ++game) {
      const auto before = ChargeInAdvance(client_, u, {});
      EXPECT_TRUE(before) << nick << " " << game;
      if (!before) break;
      local = *before;
      std::optional<TKexGame> pending;
      EXPECT_TRUE(SettleRatedGame(client_, u, local, best / 10, local.Score + best / 10, pending));
    }
    // Ten settled games complete exactly one cycle.
    EXPECT_EQ(local.Sessions, 1);
    return u;
  };
  const TKexUser first = make("First", 300), second = make("Second", 200);
  // 300 outscores 200, so First takes place 1 and Second place 2. The balances differ by place 1's
  // reward of 25 less place 2's 10.
  EXPECT_EQ(RequestSubmitAccountRecord(client_, first, 300), 1);
  EXPECT_EQ(RequestSubmitAccountRecord(client_, second, 200), 2);
  EXPECT_EQ(RewardForPlace(1), 25);
  EXPECT_EQ(RequestBalance(client_, "First").value - RequestBalance(client_, "Second").value, 25 - 10);
  EXPECT_EQ(RequestSubmitAccountRecord(client_, second, 200), -1) << "one record per completed cycle";
  TKexUser forged = second;
  forged.Pw = "wrong1";
  // A wrong password is refused with -1 as well.
  EXPECT_EQ(RequestSubmitAccountRecord(client_, forged, 100), -1);
}

}  // namespace
}  // namespace tarvel::online
