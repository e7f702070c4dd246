// The end of a series against the real tarvel-services on loopback: a rated series settled and its
// completed cycle entered in the account top ten with its reward, a settlement the services cannot take,
// and a local cycle reported and offered to the world top ten.
#include "online/series_close.h"

#include <fstream>

#include "online/account_requests.h"
#include "online/http/service_client.h"
#include "records/club_file.h"
#include "records/shipped_club.h"
#include "settings/text_rows.h"
#include "tests/server/server_process.h"

namespace tarvel {
namespace {

// Fixture on top of ServerProcess that gives CloseSeries a program directory holding the shipped
// club files, plus two clients. client_ reaches each service at the address Url builds from its
// ServicePath. nowhere_ sends every service to port 1 on loopback, so each of its requests fails
// to connect.
class SeriesCloseTest : public ServerProcess {
 protected:
  // The base SetUp runs first. The club file for each of the Local and Lan kinds is then written
  // in binary, so the bytes of ShippedClubFile reach the disk unchanged.
  void SetUp() override {
    ServerProcess::SetUp();
    programDir_ = std::filesystem::path(programTemp_.path().toStdString());
    for (const ClubKind kind : {ClubKind::Local, ClubKind::Lan}) {
      std::ofstream out(ClubFilePath(programDir_, kind), std::ios::binary);
      out << ShippedClubFile(kind);
    }
  }

  // A new player's series of 10 deals won 7 to 3 that completes the cycle of 30.
  static FinishedSeries CompletedCycle() {
    FinishedSeries s;
    s.Records.Kind = PlayKind::Local;
    // With these counters and CycleScore, the local-cycle test expects the club to end at 30 deals
    // and a score of 130.
    s.Records.Counters = {30, 20, 90, 40, 1.5};
    s.Records.GameComplete = true;
    s.Records.PlayerName = "Ирина";
    s.DealsPlayed = 10;
    s.CycleScore = 130;
    s.Online = true;
    s.TopTenAvailable = true;
    return s;
  }

  // Records every question in asked and answers yes to the first yes of them, then no to the rest.
  // For example, yes = 2 answers yes, yes, no, so the third question stops the repeats. asked is
  // captured by reference and must outlive the callback.
  AskRepeat Asking(std::vector<TextLine>& asked, int yes) {
    return [&asked, yes](const TextLine& q) {
      asked.push_back(q);
      return static_cast<int>(asked.size()) <= yes;
    };
  }

  QTemporaryDir programTemp_;
  std::filesystem::path programDir_;
  // Every service is reached on the running server at the address ServicePath names for it.
  online::ServiceClient client_{[this](online::Service s) {
    const auto path = online::ServicePath(s);
    return Url(QString::fromLatin1(path.data(), path.size())).toStdString();
  }};
  // Nothing listens on port 1, so each request made through this client fails with no connection.
  online::ServiceClient nowhere_{[](online::Service) { return std::string("http://127.0.0.1:1/"); }};
};

// A fresh account is registered and nine games are charged and settled. The tenth game is charged
// and left open for CloseSeries to settle as the end of a rated series.
TEST_F(SeriesCloseTest, ARatedSeriesThatCompletesTheCycleIsSettledAndEntersTheAccountTopTen) {
  online::Account account;
  account.State = online::AccountState::Rated;
  account.User.Nick = "Rated_1";
  account.User.Pw = "pw1234";
  account.User.City = "Tver";
  account.User.EMail = "a@b.ru";
  account.User.DateR = "13.12.2026";
  ASSERT_EQ(online::RequestRegister(client_, account.User), online::RegisterOutcome::Created);
  // Nine games of the cycle charged and settled, 10 points each; the series ends the tenth.
  for (int game = 1; game <= 9; ++game) {
    const auto before = online::ChargeInAdvance(client_, account.User, {});
    ASSERT_TRUE(before);
    online::TKexGame local = *before;
    std::optional<online::TKexGame> pending;
    ASSERT_TRUE(online::SettleRatedGame(client_, account.User, local, 10, 10 * game, pending));
  }
  // ChargeInAdvance returns the results as they were before the charge. These become the account's
  // local game that the closing settles.
  const auto before = online::ChargeInAdvance(client_, account.User, {});
  ASSERT_TRUE(before);
  account.Game = *before;

  ClubState club;
  // Any value other than the one CloseSeries would write works here: it shows whether the club was
  // touched at all.
  club.Deals = 5;
  FinishedSeries series = CompletedCycle();
  series.Rated = true;
  series.Records.Counters.SeriesScore = 10;
  // A cycle score of 100 is what the test later finds as AccountCycle and as the Best the server
  // keeps.
  series.CycleScore = 100;
  std::vector<TextLine> asked;
  const ClosedSeries closed =
      CloseSeries(programDir_, series, account, club, {client_, &client_}, Asking(asked, 0), 0);
  EXPECT_TRUE(closed.Settled);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(account.Game.KonL, 0) << "the cycle is complete";
  EXPECT_EQ(closed.AccountCycle, 100);
  EXPECT_FALSE(closed.WorldTopTen) << "a rated cycle is not offered to the world table";
  EXPECT_FALSE(closed.Records.EndWindow);
  EXPECT_EQ(club.Deals, 5) << "a rated series counts on the account, not in the club";
  EXPECT_TRUE(closed.Reported);
  // Reading Best back from the server shows that the settlement reached it, not only the local
  // copy.
  EXPECT_EQ(online::RequestResults(client_, account.User.Nick, account.User.Pw).value.Best, 100);

  // With the single rated account on the server, the cycle of 100 takes place 1. That place brings
  // the first place picture and the reward for place 1 onto a balance that started empty.
  const std::optional<EndGameWindow> window =
      SubmitAccountCycle(client_, account.User, 100, Asking(asked, 0));
  ASSERT_TRUE(window);
  EXPECT_EQ(window->PlacePicture, "GPlace01");
  ASSERT_TRUE(window->Reward);
  EXPECT_EQ(account.User.R04, online::RewardForPlace(1)) << "the balance is read after the reward";
}

// The account was never registered and nowhere_ cannot connect. Every settlement attempt therefore
// fails, and each failure asks the user whether to repeat.
TEST_F(SeriesCloseTest, ASettlementTheServicesCannotTakeIsOfferedAgainUntilTheUserGivesUp) {
  online::Account account;
  account.State = online::AccountState::Rated;
  account.User.Nick = "Away";
  account.User.Pw = "pw1234";
  account.Game.Kon = 33;
  ClubState club;
  std::vector<TextLine> asked;
  FinishedSeries series = CompletedCycle();
  series.Rated = true;
  const ClosedSeries closed =
      CloseSeries(programDir_, series, account, club, {nowhere_, nullptr}, Asking(asked, 2), 0);
  EXPECT_FALSE(closed.Settled);
  ASSERT_EQ(asked.size(), 3u) << "two repeats, then no";
  EXPECT_EQ(asked.front().front().Row, text_row::kCouldNotConnect);
  EXPECT_EQ(account.Game.Kon, 33) << "the local results stay as they were";
  EXPECT_FALSE(closed.AccountCycle);
  EXPECT_FALSE(closed.Reported);
  // Even without a settlement, CloseSeries still writes the history file.
  EXPECT_GT(closed.Records.HistoryFile, 0) << "the records are written all the same";

  // Cleared so that the count below covers only the questions from SubmitAccountCycle.
  // Asking(asked, 1) gives one repeat and then no, which is two questions.
  asked.clear();
  EXPECT_FALSE(SubmitAccountCycle(nowhere_, account.User, 130, Asking(asked, 1)));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked.front().front().Row, text_row::kUnableToWriteResult);
}

// None of the cases is rated. A cycle is offered to the world table only when the run is online
// and the records service has its top ten open.
TEST_F(SeriesCloseTest, ALocalCycleUpdatesTheClubAndIsOfferedToTheWorldTopTenWhenItMay) {
  const struct {
    bool online, available, rated;
    bool offered;
  } cases[] = {
      {true, true, false, true},
      {true, false, false, false},  // the records service closed its top ten
      {false, true, false, false},  // no club services in this run
  };
  // Each case starts from a new club and a default account. Club services are given only when the
  // case is online.
  for (const auto& c : cases) {
    ClubState club;
    online::Account account;
    FinishedSeries series = CompletedCycle();
    series.Online = c.online;
    series.TopTenAvailable = c.available;
    std::vector<TextLine> asked;
    const ClosedSeries closed = CloseSeries(programDir_, series, account, club,
                                            {client_, c.online ? &client_ : nullptr}, Asking(asked, 0), 0);
    EXPECT_EQ(closed.WorldTopTen.has_value(), c.offered) << c.online << c.available;
    if (c.offered) {
      EXPECT_EQ(closed.WorldTopTen, 130);
    }
    EXPECT_EQ(closed.Reported, c.online);
    // The club takes the cycle in every case, online or not.
    EXPECT_EQ(club.Deals, 30);
    EXPECT_EQ(club.Score, 130);
    EXPECT_DOUBLE_EQ(club.Rating, closed.Records.NewRating);
    // The club slot is the new slot the records chose when it is positive, otherwise
    // kSlotNewPlayer.
    EXPECT_EQ(club.Slot, closed.Records.NewSlot > 0 ? closed.Records.NewSlot : kSlotNewPlayer);
    EXPECT_TRUE(closed.Records.EndWindow);
    EXPECT_TRUE(asked.empty());
  }
}

}  // namespace
}  // namespace tarvel
