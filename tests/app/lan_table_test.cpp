// Network play through the main window: two or four windows joined over 127.0.0.1 play a deal through
// their tables' own clicks and buttons; the moves travel through the windows' presenters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>

#include "app/autoplay.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "engine/invariants.h"
#include "lan/seat_table.h"
#include "records/history_file.h"
#include "records/replay_file.h"
#include "records/replay_run.h"
#include "settings/cp1251.h"
#include "tests/app/program_dir_fixture.h"
#include "tests/lan/lan_fixtures.h"
#include "tests/support/wait_for.h"
#include "tests/support/window_shot.h"

namespace tarvel {
namespace {

using test::WaitFor;

// The user of a window may act now: a card of seat 4 or the main button.
bool UserMayAct(MainWindow& w) {
  const GameState& st = w.GameOf().st;
  if (st.DealOver) return false;
  if (w.Screen().MainButton()->isEnabled()) return true;
  return st.StartPhase == 2 && Actor(st) == 4;
}

// One action of the user: a legal card when one is wanted, else the main button.
void UserActs(MainWindow& w, DealRandom& random) {
  GameState& st = w.GameOf().st;
  if (st.StartPhase == 2 && Actor(st) == 4) {
    const UserMove m = UserMoveKind(st);
    for (int k = 1; k <= st.KolCards[4]; ++k) {
      const CardTest t = TestUserCard(st, st.CardsI[4][k], st.CardsJ[4][k], m.kind);
      const bool legal = m.kind == MoveKind::Lead || (!t.limitReached && !t.wrongCard);
      if (legal && (m.kind == MoveKind::Lead || random.Uniform(1, 100) <= 70 ||
                    !w.Screen().MainButton()->isEnabled())) {
        w.Screen().CardClick(k, Qt::LeftButton);
        return;
      }
    }
  }
  if (w.Screen().MainButton()->isEnabled()) w.Screen().MainButton()->click();
}

// A host window and its client windows over 127.0.0.1. Each client joins when the one before it has
// its seat and starts its table at once, as a person does once the waiting window closes; the host
// starts when everyone is in.
class WindowsAtOneTable {
 public:
  explicit WindowsAtOneTable(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      dirs_.push_back(std::make_unique<ProgramDirFixture>());
      options_.push_back(std::make_unique<Options>());
      Options& o = *options_.back();
      o.SoundOn = false;
      o.MusicOn = false;
      o.FlyCards = false;
      o.LanMode = true;
      o.Rules.OptFirstMove = 3;
      clubs_.push_back(std::make_unique<ClubState>());
      clubs_.back()->Name = name;
      windows.push_back(std::make_unique<MainWindow>(o, *clubs_.back(), dirs_.back()->path,
                                                     std::make_unique<DrawnPictures>()));
      MainWindow& w = *windows.back();
      w.Presenter().firstMoveAnswer = 4;
      w.dialogs.message = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
      w.show();
      w.ShowMenu();
    }
  }

  void JoinOneAfterAnother() {
    MainWindow& host = *windows[0];
    ASSERT_TRUE(host.Lan().StartHost(0, Utf8ToCp1251(clubs_[0]->Name)));
    for (std::size_t i = 1; i < windows.size(); ++i) {
      MainWindow& c = *windows[i];
      c.Lan().StartClient(QHostAddress::LocalHost, host.Lan().ListeningPort(), Utf8ToCp1251(clubs_[i]->Name));
      ASSERT_TRUE(WaitFor([&] { return c.Lan().Link() == LinkState::SeatAssigned; })) << "client " << i;
      ASSERT_TRUE(c.StartNetworkSeries());
    }
    ASSERT_TRUE(WaitFor([&] { return host.Lan().CanBegin(); }));
    ASSERT_TRUE(host.StartNetworkSeries());
    for (std::size_t i = 1; i < windows.size(); ++i)
      ASSERT_TRUE(WaitFor([&] { return !windows[i]->Lan().WaitingForDeal(); })) << "client " << i;
  }

  bool Settled() {
    for (auto& w : windows)
      if (w->Lan().Busy()) return false;
    return true;
  }

  // Every window shows the host's game, seen from its own seat.
  std::string Differences() {
    const GameState& a = windows[0]->GameOf().st;
    for (std::size_t i = 1; i < windows.size(); ++i) {
      const std::string d = testing::Difference(a, 1, windows[i]->GameOf().st, windows[i]->Lan().OwnSeat());
      if (!d.empty()) return "window " + std::to_string(i) + ": " + d;
    }
    return {};
  }

  // Plays the deal through the tables' own clicks, comparing every window after every move; with
  // `moves`, stops after that many moves went out. A user left only the pass is not asked: his window's
  // step timer gives it.
  void PlayDeal(int moves = -1) {
    DealRandom random(3);
    for (int step = 0; step < 4000 && !windows[0]->GameOf().st.DealOver && moves != 0; ++step) {
      MainWindow* acting = nullptr;
      for (auto& w : windows) {
        w->StepTimer().stop();
        if (!acting && UserMayAct(*w)) acting = w.get();
      }
      ASSERT_NE(acting, nullptr) << "nobody can act at step " << step;
      const bool toBegin = acting->GameOf().st.StartPhase == 1;
      const int sent = acting->Lan().SentMoves();
      if (!toBegin && UserCanOnlyPass(acting->GameOf().st)) {
        ++timedPasses;
        acting->StepTimer().start(1);  // the tick as the timer gives it, without its 500 ms
        ASSERT_TRUE(WaitFor([&] { return acting->Lan().SentMoves() != sent; }))
            << "the step timer did not pass for the user at step " << step;
        acting->StepTimer().stop();
      } else {
        UserActs(*acting, random);
      }
      if (toBegin && acting->Lan().SentMoves() == sent)
        continue;  // the others learn of it from the first move
      // The move is on its way until every other machine has read and replayed it.
      WaitFor([&] { return Settled() && Differences().empty(); });
      ASSERT_EQ(Differences(), "") << "step " << step;
      for (auto& w : windows) ASSERT_EQ(CheckInvariants(w->GameOf().st), "");
      --moves;
    }
    if (moves >= 0) return;
    for (auto& w : windows) {
      EXPECT_TRUE(w->GameOf().st.DealOver);
      EXPECT_EQ(w->Lan().RefusedMoves(), 0);
    }
  }

  std::vector<std::unique_ptr<MainWindow>> windows;
  int timedPasses = 0;  // passes the step timer gave for a user left nothing to throw in

 private:
  std::vector<std::unique_ptr<ProgramDirFixture>> dirs_;
  std::vector<std::unique_ptr<Options>> options_;
  std::vector<std::unique_ptr<ClubState>> clubs_;
};

// Every machine keeps the deal as its own table saw it: the whole deal, which the host sends to everyone,
// from its own seat, with the moves of all four seats; each plays back to the result it showed.
void ExpectEachMachineKeptTheDeal(WindowsAtOneTable& table) {
  std::vector<DealReplay> kept;
  for (auto& w : table.windows) {
    Tick(w->GameOf());  // the result shown: the deal is written
    ASSERT_FALSE(w->Replays().LastDealFile().empty());
    const ReplayFileContents file = ReadReplayFile(w->Replays().LastDealFile());
    ASSERT_EQ(file.Deals.size(), 1u);
    const DealReplay& deal = file.Deals[0];
    EXPECT_EQ(deal.Ac, kAcLan);
    EXPECT_EQ(deal.Names[kUserSeat], w->GameOf().st.SeatName[kUserSeat]);
    const ReplayCheck check = CheckReplay(deal);
    EXPECT_TRUE(check.ok) << check.fault;
    EXPECT_EQ(deal.Result == ReplayResult::Won, OutcomeOf(w->GameOf().st.LastRes) == DealOutcome::Won);
    kept.push_back(deal);
  }
  // The same cards and the same answers, the hands by each machine's own seats.
  EXPECT_EQ(kept[0].Stock, kept[1].Stock);
  EXPECT_EQ(kept[0].Answers, kept[1].Answers);
  const int clientSeat = table.windows[1]->Lan().OwnSeat();
  for (int position = 1; position <= 4; ++position)
    EXPECT_EQ(kept[0].Hands[position], kept[1].Hands[PositionOf(clientSeat, SeatAt(1, position))])
        << "the host's position " << position;
}

TEST(LanTable, HostAndClientWindowsPlayADealOverLoopback) {
  WindowsAtOneTable table({"Host", "Gast"});
  table.JoinOneAfterAnother();
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_TRUE(table.windows[1]->Chat().isVisible());
  table.PlayDeal();
  int applied = 0;
  for (auto& w : table.windows) applied += w->Lan().AppliedMoves();
  EXPECT_GT(applied, 0);
  ExpectEachMachineKeptTheDeal(table);
  table.windows[0]->Lan().Leave();
}

TEST(LanTable, FourWindowsJoinedOneAfterAnotherPlayADeal) {
  // The names as typed in the club windows (UTF-8); they travel in Windows-1251.
  WindowsAtOneTable table({"Host", "Иван", "Gast", "Olga"});
  table.JoinOneAfterAnother();
  if (::testing::Test::HasFatalFailure()) return;
  // The first client began before the others joined and still shows every player by name.
  const GameState& second = table.windows[1]->GameOf().st;
  EXPECT_EQ(second.SeatName[PositionOf(2, 3)], "Gast");
  EXPECT_EQ(second.SeatName[PositionOf(2, 4)], "Olga");
  EXPECT_EQ(table.windows[3]->GameOf().st.SeatName[PositionOf(4, 2)], "Иван");
  table.PlayDeal();
  EXPECT_GT(table.timedPasses, 0) << "no user was left only the pass";
  for (auto& w : table.windows) w->Lan().Leave();
}

TEST(LanTable, AClientWaitingForItsDealGoesBackToTheMenuWhenTheHostCancels) {
  ProgramDirFixture hostDir, clientDir;
  Options hostOptions, clientOptions;
  for (Options* o : {&hostOptions, &clientOptions}) {
    o->SoundOn = false;
    o->MusicOn = false;
    o->LanMode = true;
  }
  ClubState hostClub, clientClub;
  MainWindow host(hostOptions, hostClub, hostDir.path, std::make_unique<DrawnPictures>());
  MainWindow client(clientOptions, clientClub, clientDir.path, std::make_unique<DrawnPictures>());
  std::vector<QString> shown;
  client.dialogs.message = [&](const QString& text) { shown.push_back(text); };
  host.show();
  client.show();
  ASSERT_TRUE(host.Lan().StartHost(0, "Host"));
  client.Lan().StartClient(QHostAddress::LocalHost, host.Lan().ListeningPort(), "Gast");
  ASSERT_TRUE(WaitFor([&] { return client.Lan().Link() == LinkState::SeatAssigned; }));
  ASSERT_TRUE(client.StartNetworkSeries());
  EXPECT_TRUE(client.Lan().WaitingForDeal());
  // The pop-up menu's general count has nothing of an earlier series to show, and leaving counts nothing.
  EXPECT_FALSE(client.GameOf().st.DealShown);
  host.Lan().Cancel();
  ASSERT_TRUE(WaitFor([&] { return client.Menu().MenuShown(); }));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(client.Screen().isVisible());
  EXPECT_FALSE(std::filesystem::exists(clientDir.path / "History"));
}

// Of three clients waiting at their tables for the deal, the first leaves: the two others are told who,
// and their note of the host's deal moves with their seats, which moved up.
TEST(LanTable, TheTablesWaitingForTheDealSayWhichClientLeft) {
  WindowsAtOneTable table({"Host", "Boris", "Vera", "Olga"});
  MainWindow& host = *table.windows[0];
  ASSERT_TRUE(host.Lan().StartHost(0, "Host"));
  for (std::size_t i = 1; i < 4; ++i) {
    MainWindow& c = *table.windows[i];
    const char* names[] = {"", "Boris", "Vera", "Olga"};
    c.Lan().StartClient(QHostAddress::LocalHost, host.Lan().ListeningPort(), Utf8ToCp1251(names[i]));
    ASSERT_TRUE(WaitFor([&] { return c.Lan().Link() == LinkState::SeatAssigned; })) << "client " << i;
    ASSERT_TRUE(c.StartNetworkSeries());
  }
  table.windows[1]->dialogs.ask = [](const QString&) { return true; };  // "Yes", leave for the menu
  table.windows[1]->PopupItemChosen(PopupItem::ExitToMenu);
  ASSERT_TRUE(WaitFor([&] { return host.Lan().ClientCount() == 2; }));
  for (std::size_t i = 2; i < 4; ++i) {
    MainWindow& c = *table.windows[i];
    ASSERT_TRUE(WaitFor([&] { return c.Lan().OwnSeat() == static_cast<int>(i); })) << "client " << i;
    ASSERT_TRUE(WaitFor([&] { return !c.Screen().WaitingNotice().isEmpty(); })) << "client " << i;
    const auto text = [&](int row) { return QString::fromUtf8(c.Texts().Text(row).data()); };
    EXPECT_EQ(c.Screen().WaitingNotice(),
              text(text_row::kPlayerLeftTheGame).arg("Bori"));  // a name travels in four letters
    EXPECT_EQ(c.Screen().HandNote(c.Lan().HostPosition()), text(text_row::kExpectationOfTheServer));
  }
  test::Shot(*table.windows[2], "lan-table-left-en");
}

// One client's connection is cut in the middle of a deal of four: it goes back to the menu with word that
// its seat is kept, every other table counts down "Waiting for Gast", and the same window takes the seat
// again from the menu's "Join again". The deal then ends with all four tables equal.
TEST(LanTable, AClientCutOffMidDealJoinsAgainFromTheMenuAndTheDealEndsInStep) {
  WindowsAtOneTable table({"Host", "Иван", "Gast", "Olga"});
  table.JoinOneAfterAnother();
  if (::testing::Test::HasFatalFailure()) return;
  table.PlayDeal(6);
  if (::testing::Test::HasFatalFailure()) return;
  MainWindow& cut = *table.windows[2];
  std::vector<QString> shown;
  cut.dialogs.message = [&](const QString& text) { shown.push_back(text); };
  cut.JoinAgainAction()->trigger();  // nothing to join again yet
  EXPECT_TRUE(cut.Lan().GameRunning());

  QTcpSocket* socket = cut.Lan().findChild<QTcpSocket*>();
  ASSERT_NE(socket, nullptr);
  socket->abort();
  ASSERT_TRUE(WaitFor([&] { return cut.Menu().MenuShown(); }));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8(cut.Texts().Text(text_row::kConnectionLost).data())));
  const auto noticeOf = [](MainWindow& w) { return w.Screen().WaitingNotice(); };
  for (std::size_t i : {0u, 1u, 3u}) {
    MainWindow& w = *table.windows[i];
    ASSERT_TRUE(WaitFor([&] { return noticeOf(w).contains("Gast"); })) << "window " << i;
    EXPECT_TRUE(noticeOf(w).contains("60") || noticeOf(w).contains("59")) << noticeOf(w).toStdString();
  }

  // The menu offers "Join again" once the game has dropped.
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 10), cut.mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(&cut, &menuEvent);
  EXPECT_TRUE(cut.JoinAgainAction()->isEnabled());
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  // The program's own waiting window, which closes once the seat is given back.
  const auto message = cut.dialogs.message;
  InstallDialogs(cut);
  cut.dialogs.message = message;
  cut.JoinAgainAction()->trigger();
  ASSERT_TRUE(cut.Lan().GameRunning());
  EXPECT_TRUE(cut.Screen().isVisible());
  ASSERT_TRUE(WaitFor([&] { return table.Settled() && table.Differences().empty(); }));
  for (auto& w : table.windows) {
    ASSERT_TRUE(WaitFor([&] { return noticeOf(*w).isEmpty(); }));
  }
  table.PlayDeal();
  if (::testing::Test::HasFatalFailure()) return;
  // The window seated back keeps the whole deal as its replay, the steps before the cut included.
  ExpectEachMachineKeptTheDeal(table);
  const ReplayFileContents hostFile = ReadReplayFile(table.windows[0]->Replays().LastDealFile());
  const ReplayFileContents cutFile = ReadReplayFile(cut.Replays().LastDealFile());
  ASSERT_EQ(cutFile.Deals.size(), 1u);
  EXPECT_EQ(cutFile.Deals[0].Stock, hostFile.Deals[0].Stock);
  EXPECT_EQ(cutFile.Deals[0].Answers, hostFile.Deals[0].Answers);
  for (auto& w : table.windows) w->Lan().Leave();
}

}  // namespace
}  // namespace tarvel
