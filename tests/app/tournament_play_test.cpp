// The online tournament end to end, against the real tarvel-services on loopback: four main windows in
// one process, each logged in to its own account, take the four seats of a table one after another in
// their lobbies, play the deal through their tables' own clicks and buttons, seat 1 leaves with "Exit
// to menu", the standings move on the server as the game ended, and every window is back in a lobby.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTcpSocket>

#include "app/autoplay.h"
#include "app/main_window.h"
#include "lan/seat_table.h"
#include "online/reply_rules.h"
#include "records/history_file.h"
#include "settings/address_cipher.h"
#include "settings/text_rows.h"
#include "table/library_pictures.h"
#include "tests/app/program_dir_fixture.h"
#include "tests/lan/lan_fixtures.h"
#include "tests/server/server_process.h"
#include "tests/support/wait_for.h"
#include "tests/support/window_shot.h"
#include "tournament/tournament_deal.h"
#include "windows/lan_chat_panel.h"
#include "windows/tournament_lobby_window.h"

namespace tarvel {
namespace {

using test::Shot;  // with TARVEL_SHOTS=DIR set, a window's picture goes there
using test::WaitFor;

// One player: his program directory, options, main window, and the lobby his window opens, as the
// program's own dialogs open it but without a modal loop, so that four can be open in one process.
struct Player {
  ProgramDirFixture dir;
  Options options;
  ClubState club;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<WindowContext> context;
  std::unique_ptr<tournament::Lobby> lobby;
  std::unique_ptr<TournamentLobbyWindow> lobbyWindow;
  int lobbiesOpened = 0;
  std::vector<QString> messages;

  void OpenLobby() {
    CloseLobby();
    online::KexClient own;
    own.Nick = window->Account().Account().User.Nick;
    own.City = "Omsk";
    own.IP = "127.0.0.1";
    lobby = std::make_unique<tournament::Lobby>(window->Account().Services(), own,
                                                window->Account().Account().User.Pw);
    lobbyWindow = std::make_unique<TournamentLobbyWindow>(*context, *lobby);
    window->Tournament().AttachLobby(lobby.get(), [this] { lobbyWindow->hide(); });
    lobbyWindow->show();
    ++lobbiesOpened;
  }
  void CloseLobby() {
    window->Tournament().AttachLobby(nullptr);
    lobbyWindow.reset();
    lobby.reset();
  }
  bool LobbyShown() const { return lobbyWindow && lobbyWindow->isVisible(); }
};

class TournamentPlay : public ServerProcess {
 protected:
  void SetUp() override {
    ServerProcess::SetUp();
    Admin({"tournament", "on"});
    for (int i = 0; i < 4; ++i) {
      const std::string nick = nicks_[i];
      ASSERT_EQ(online::ReadMarker(
                    Post(online::Request::Register, {nick, "secret1", "Omsk", "Russia", "1-001", "M", "a@b",
                                                     "01.02.2024", "xxx", "xxx", "xxx", "0", "0", "0"})
                        .body),
                online::Marker::Ok);
      auto p = std::make_unique<Player>();
      p->options.SoundOn = false;
      p->options.MusicOn = false;
      p->options.FlyCards = false;
      p->options.Speed = 6;
      p->options.AccountServiceAddress = EncipherAddress(Url("accounts").toStdString());
      p->window =
          std::make_unique<MainWindow>(p->options, p->club, p->dir.path, std::make_unique<DrawnPictures>());
      MainWindow& w = *p->window;
      online::TKexUser& u = w.Account().Account().User;
      u.Nick = nick;
      u.Pw = "secret1";
      w.Account().Account().State = online::AccountState::LoggedIn;
      Player* player = p.get();
      w.dialogs.message = [player](const QString& text) { player->messages.push_back(text); };
      w.dialogs.tournament = [player] { player->OpenLobby(); };
      p->context = std::make_unique<WindowContext>(
          WindowContext{w.Opts(), w.Texts(), w.Pictures(), w.ProgramDir(), nullptr});
      w.show();
      w.ShowMenu();
      players_.push_back(std::move(p));
    }
  }
  void TearDown() override {
    for (auto& p : players_) p->CloseLobby();
    players_.clear();
    ServerProcess::TearDown();
  }
  void Admin(const QStringList& args) {
    QProcess admin;
    admin.start(TARVEL_SERVICES, QStringList{"--data", dir_.path(), "admin"} + args);
    ASSERT_TRUE(admin.waitForFinished(30000));
  }
  online::Standing StandingOf(const std::string& nick) {
    const auto read = online::ReadStanding(Post(online::Request::Standing, {nick}).body);
    EXPECT_TRUE(read.done) << nick;
    return read.value;
  }

  // Each player opens his lobby and takes the next seat of table `table`, as the lobby's buttons allow.
  void TakeSeatsInOrder(int table) {
    for (int i = 0; i < 4; ++i) {
      Player& p = *players_[static_cast<std::size_t>(i)];
      p.window->dialogs.tournament();
      p.lobbyWindow->PressRefresh();
      ASSERT_TRUE(p.lobbyWindow->SeatEnabled(table, i + 1)) << "seat " << i + 1;
      if (i + 1 < 4) {
        ASSERT_FALSE(p.lobbyWindow->SeatEnabled(table, i + 2)) << "seats are taken in order";
      }
      p.lobbyWindow->PressSeat(table, i + 1);
      // The fourth seat's deal may come while its lobby still refreshes; the seat is then given up.
      if (i + 1 < 4) {
        ASSERT_EQ(p.lobby->State().ownSeat, i + 1);
      }
    }
  }

  // Every window's table has the deal.
  bool AllPlaying() {
    for (auto& p : players_)
      if (!p->window->Tournament().Playing()) return false;
    return true;
  }
  // Every window shows the game as over; the step timer's work is done here.
  bool AllOver() {
    for (auto& p : players_) {
      Game& g = p->window->GameOf();
      if (!g.st.DealOver) return false;
      if (!g.st.DealShown) Tick(g);
      if (!g.st.DealShown) return false;
    }
    return true;
  }
  // Seat 1 leaves after the deal (its result ends the game at the server), then each other seat as soon
  // as its "Exit to menu" is let go.
  void ExitInTurn() {
    players_[0]->window->Screen().ExitButton()->click();
    for (std::size_t i = 1; i < 4; ++i) {
      MainWindow& w = *players_[i]->window;
      ASSERT_TRUE(WaitFor([&] { return w.Screen().ExitButton()->isEnabled(); })) << "seat " << i + 1;
      w.Screen().ExitButton()->click();
    }
  }
  bool AllBackInALobby() {
    for (auto& p : players_)
      if (p->lobbiesOpened < 2 || !p->LobbyShown()) return false;
    return true;
  }

  // Each table's state, for a failure's message.
  std::string State() {
    std::string out;
    for (auto& p : players_) {
      MainWindow& w = *p->window;
      const GameState& st = p->window->GameOf().st;
      out += "[over " + std::to_string(st.DealOver) + " shown " + std::to_string(st.DealShown) + " moves " +
             std::to_string(st.KolHods) + " och " + std::to_string(st.Och) + " step " +
             std::to_string(st.Step) + " actor " + std::to_string(Actor(st)) + " button " +
             std::to_string(p->window->Screen().MainButton()->isEnabled()) + " notice " +
             w.Tournament().EndNotice().toStdString() + "]";
      for (const QString& m : p->messages) out += " msg " + m.toStdString();
      out += "\n";
    }
    return out;
  }

  QString Tr(int row) const {
    const std::string_view text = Text(row, 0);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }

  std::vector<std::unique_ptr<Player>> players_;
  const char* nicks_[4] = {"Anna", "Boris", "Vera", "Gleb"};
};

// The user of a window may act now in the tournament game.
bool UserMayAct(MainWindow& w) {
  const GameState& st = w.GameOf().st;
  if (!w.Tournament().Playing() || st.DealOver || st.StartPhase != 2) return false;
  if (w.Screen().MainButton()->isEnabled()) return true;
  return Actor(st) == kUserSeat;
}

TEST_F(TournamentPlay, FourWindowsPlayADealFromTheLobbyToTheStandings) {
  // The second player reads the game in Russian.
  players_[1]->options.Language = 1;
  players_[1]->window->OptionsChanged();
  TakeSeatsInOrder(3);
  if (HasFatalFailure()) return;
  // The fourth seat completes the table: the deal comes, the lobbies close and the tables show it.
  ASSERT_TRUE(WaitFor([&] { return AllPlaying(); }));
  for (auto& p : players_) {
    EXPECT_FALSE(p->LobbyShown());
    EXPECT_TRUE(p->window->Screen().isVisible());
    EXPECT_EQ(p->window->GameOf().kind, GameKind::Tournament);
    EXPECT_EQ(p->lobby->State().ownTable, 0) << "the deal frees the lobby's seat";
  }
  // Seat 2 sees seat 1's nick at seat 1's position.
  MainWindow& second = *players_[1]->window;
  EXPECT_EQ(second.GameOf().st.SeatName[PositionOf(2, 1)], "Anna");

  // A line typed at seat 2's table reaches every table in seat 2's colour, cleaned as the frames need.
  ASSERT_TRUE(second.Chat().isVisible());
  second.Chat().Entry()->setText("Ура #1");
  emit second.Chat().Entry()->returnPressed();
  for (auto& p : players_) {
    LanChatPanel& chat = p->window->Chat();
    ASSERT_TRUE(WaitFor([&] { return chat.RowText(0) == "Ура ?1"; })) << chat.RowText(0).toStdString();
    EXPECT_EQ(chat.RowColour(0), LanChatPanel::SeatColour(2));
  }
  EXPECT_EQ(second.Chat().Entry()->text(), "");

  // The deal through the tables' own clicks; every move reaches the three others.
  DealRandom random(5);
  for (int step = 0; step < 2000 && !players_[0]->window->GameOf().st.DealOver; ++step) {
    MainWindow* acting = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      for (auto& p : players_)
        if (UserMayAct(*p->window)) acting = p->window.get();
      return acting != nullptr || players_[0]->window->GameOf().st.DealOver;
    })) << "nobody can act at step "
        << step << "\n"
        << State();
    if (!acting) break;
    if (step == 12) {
      Shot(*players_[0]->window, "tournament-deal-en");
      Shot(*players_[1]->window, "tournament-deal-ru");
    }
    const std::string fault = AutoplayStep(*acting, random);
    ASSERT_EQ(fault, "") << "step " << step;
    // Every other table has replayed the move before the next one.
    const int kol = acting->GameOf().st.KolHods;
    const int och = acting->GameOf().st.Och;
    ASSERT_TRUE(WaitFor([&] {
      for (auto& p : players_)
        if (p->window->GameOf().st.KolHods != kol || p->window->GameOf().st.Och != och) return false;
      return true;
    })) << "step "
        << step << ": " << State();
  }
  ASSERT_TRUE(WaitFor([&] { return AllOver(); })) << State();
  for (auto& p : players_) EXPECT_EQ(p->window->Tournament().Link()->RefusedMoves(), 0);
  const int teamOne = players_[0]->window->Tournament().Link()->TeamOneScore();
  for (std::size_t i = 1; i < 4; ++i)
    EXPECT_EQ(players_[i]->window->Tournament().Link()->TeamOneScore(), teamOne) << "seat " << i + 1;
  Shot(*players_[0]->window, "tournament-end-en");
  Shot(*players_[1]->window, "tournament-end-ru");
  // Only seat 1 may leave; it sends the result, and the server's end lets the others go.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(players_[i]->window->Screen().ExitButton()->isEnabled());
  ASSERT_TRUE(players_[0]->window->Screen().ExitButton()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(ExitInTurn());
  // Everybody is back in a lobby, with the table left.
  ASSERT_TRUE(WaitFor([&] { return AllBackInALobby(); }));
  for (auto& p : players_) {
    EXPECT_FALSE(p->window->Tournament().Playing());
    EXPECT_TRUE(p->window->Menu().MenuShown());
    EXPECT_TRUE(p->messages.empty()) << p->messages.front().toStdString();
    EXPECT_TRUE(std::filesystem::exists(p->dir.path / "History")) << "the history line";
  }
  // The standings: one game each, the team's score, the rating moved the same way for partners.
  for (int i = 0; i < 4; ++i) {
    const online::Standing s = StandingOf(nicks_[i]);
    EXPECT_EQ(s.Kon, 1) << nicks_[i];
    EXPECT_EQ(s.Score, i < 2 ? teamOne : -teamOne) << nicks_[i];
  }
  const online::Standing anna = StandingOf("Anna"), boris = StandingOf("Boris"), vera = StandingOf("Vera");
  EXPECT_EQ(anna.Rating, boris.Rating);
  if (teamOne > 0) {
    EXPECT_GT(anna.Rating, vera.Rating);
  } else if (teamOne < 0) {
    EXPECT_LT(anna.Rating, vera.Rating);
  }
  // The own standing shown in the lobby again.
  EXPECT_EQ(players_[0]->lobby->Own().Kon, 1);
}

TEST_F(TournamentPlay, APlayerWhoseClockRunsOutLosesAndTheOthersAreToldWhoseTimeIsUp) {
  TakeSeatsInOrder(5);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return AllPlaying(); }));
  std::size_t silent = 4;
  for (std::size_t i = 0; i < 4; ++i)
    if (UserMayAct(*players_[i]->window)) silent = i;
  ASSERT_LT(silent, 4u) << State();
  // Every table names the four players.
  ASSERT_TRUE(WaitFor([&] {
    for (auto& p : players_)
      for (int position = 1; position <= 4; ++position)
        if (p->window->GameOf().st.SeatName[position].empty()) return false;
    return true;
  }));
  // The player's clock runs its 26 seconds without him acting (its seconds driven here).
  MainWindow& w = *players_[silent]->window;
  for (int second = 0; second < tournament::kMoveSeconds; ++second) w.Tournament().Link()->Tick();
  ASSERT_TRUE(WaitFor([&] { return AllOver(); })) << State();
  const QString you = Tr(text_row::kYourTimeIsUp);
  EXPECT_TRUE(w.Tournament().EndNotice().startsWith(you)) << w.Tournament().EndNotice().toStdString();
  EXPECT_TRUE(w.Tournament().EndNotice().contains(Tr(text_row::kYouLoseTournament)));
  Shot(w, "tournament-timeup-en");
  for (std::size_t i = 0; i < 4; ++i) {
    if (i == silent) continue;
    const QString notice = players_[i]->window->Tournament().EndNotice();
    EXPECT_TRUE(notice.contains(QString::fromLatin1(nicks_[silent]) + " " + Tr(text_row::kTimeIsUp)))
        << notice.toStdString();
    // Seats 1 and 2 are partners, so are 3 and 4: the silent player's partner loses with him.
    const bool partner = i / 2 == silent / 2;
    EXPECT_TRUE(notice.endsWith(Tr(partner ? text_row::kYouLoseTournament : text_row::kYouWon)))
        << "seat " << i + 1 << ": " << notice.toStdString();
  }
  // Everyone may leave the table, and is back in a lobby; the silent player's team lost the game.
  for (auto& p : players_) {
    ASSERT_TRUE(p->window->Screen().ExitButton()->isEnabled());
    p->window->Screen().ExitButton()->click();
  }
  ASSERT_TRUE(WaitFor([&] { return AllBackInALobby(); }));
  const int silentTeamScore = StandingOf(nicks_[silent]).Score;
  EXPECT_LT(silentTeamScore, 0);
  for (int i = 0; i < 4; ++i) {
    const online::Standing st = StandingOf(nicks_[i]);
    EXPECT_EQ(st.Kon, 1) << nicks_[i] << " score " << st.Score << " silent " << silent;
  }
}

TEST_F(TournamentPlay, APlayerWhoLeavesTheTableMidDealEndsTheGameForTheOthers) {
  TakeSeatsInOrder(7);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return AllPlaying(); }));
  // Seat 3 leaves from the pop-up menu's "Exit to menu" (said Yes to): his connection closes.
  MainWindow& leaving = *players_[2]->window;
  leaving.AbandonDeal();
  leaving.ShowMenu();
  EXPECT_FALSE(leaving.Tournament().Playing());
  for (std::size_t i : {0u, 1u, 3u}) {
    MainWindow& w = *players_[i]->window;
    ASSERT_TRUE(WaitFor([&] { return w.GameOf().st.DealShown; })) << State();
    const QString notice = w.Tournament().EndNotice();
    EXPECT_TRUE(notice.contains(Tr(text_row::kInterruptedTheGame))) << notice.toStdString();
    // Seat 4 is the leaver's partner: his team forfeits the game.
    EXPECT_TRUE(notice.endsWith(Tr(i == 3 ? text_row::kYouLoseTournament : text_row::kYouWon)))
        << "seat " << i + 1 << ": " << notice.toStdString();
    ASSERT_TRUE(w.Screen().ExitButton()->isEnabled());
    w.Screen().ExitButton()->click();
  }
  // Seats 3 and 4 lose the game they left.
  EXPECT_LT(StandingOf("Vera").Score, 0);
  EXPECT_GT(StandingOf("Anna").Score, 0);
}

// Seat 3's connection is cut in the middle of the deal. Its window says the seat is kept and opens the
// lobby; the other tables mark seat 3 as reconnecting and play on until it is seat 3's turn; one click
// on "Back to the table" brings seat 3 back into the game as it stands, and the deal ends on four equal
// tables with the standings it made.
TEST_F(TournamentPlay, APlayerWhoseConnectionDropsComesBackFromTheLobbyAndTheDealEnds) {
  players_[1]->options.Language = 1;
  players_[1]->window->OptionsChanged();
  TakeSeatsInOrder(4);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return AllPlaying(); }));
  DealRandom random(8);
  // One step of whoever may act among `present`; false when none of them may (or the deal is over).
  const auto step = [&](const std::vector<std::size_t>& present) {
    std::size_t acting = 4;
    WaitFor([&] {
      for (std::size_t i : present)
        if (UserMayAct(*players_[i]->window)) acting = i;
      return acting < 4 || players_[0]->window->GameOf().st.DealOver;
    });
    if (acting == 4) return false;
    EXPECT_EQ(AutoplayStep(*players_[acting]->window, random), "");
    // Every table there has replayed the move (a pass changes no count: the whole game is compared).
    const GameState& made = players_[acting]->window->GameOf().st;
    EXPECT_TRUE(WaitFor([&] {
      for (std::size_t i : present)
        if (testing::Difference(players_[i]->window->GameOf().st, static_cast<int>(i) + 1, made,
                                static_cast<int>(acting) + 1) != "")
          return false;
      return true;
    })) << State();
    return true;
  };
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(step({0, 1, 2, 3})) << State();

  MainWindow& away = *players_[2]->window;
  QTcpSocket* socket = away.Tournament().Connection()->findChild<QTcpSocket*>();
  ASSERT_NE(socket, nullptr);
  socket->abort();
  ASSERT_TRUE(WaitFor([&] { return players_[2]->lobbiesOpened == 2 && players_[2]->LobbyShown(); }));
  ASSERT_FALSE(players_[2]->messages.empty());
  EXPECT_EQ(players_[2]->messages.back(),
            Tr(text_row::kLostConnectionWithServer) + "\n" + Tr(text_row::kSeatKeptWhileClockRuns));
  for (std::size_t i : {0u, 1u, 3u}) {
    MainWindow& w = *players_[i]->window;
    const int position = PositionOf(static_cast<int>(i) + 1, 3);
    ASSERT_TRUE(WaitFor([&] { return !w.Tournament().AwayMark(position).isEmpty(); })) << i;
  }
  EXPECT_EQ(players_[0]->window->Tournament().AwayMark(PositionOf(1, 3)), Tr(text_row::kReconnecting));
  EXPECT_EQ(players_[1]->window->Tournament().AwayMark(PositionOf(2, 3)),
            QString::fromUtf8(Text(text_row::kReconnecting, 1).data()));
  Shot(*players_[0]->window, "tournament-reconnecting-en");
  Shot(*players_[1]->window, "tournament-reconnecting-ru");

  // The others play on until seat 3 must act.
  for (int k = 0; k < 60 && SeatAt(1, tournament::ActingPosition(players_[0]->window->GameOf())) != 3; ++k)
    ASSERT_TRUE(step({0, 1, 3})) << State();
  ASSERT_FALSE(players_[0]->window->GameOf().st.DealOver);

  // One click in the lobby.
  TournamentLobbyWindow& lobby = *players_[2]->lobbyWindow;
  ASSERT_EQ(lobby.SeatCaption(4, 3), Tr(text_row::kBackToTheTable));
  ASSERT_TRUE(lobby.SeatEnabled(4, 3));
  Shot(lobby, "tournament-lobby-back-en");
  lobby.PressSeat(4, 3);
  ASSERT_TRUE(WaitFor([&] { return away.Tournament().Playing() && !players_[2]->LobbyShown(); })) << State();
  for (std::size_t i : {0u, 1u, 3u}) {
    MainWindow& w = *players_[i]->window;
    ASSERT_TRUE(
        WaitFor([&] { return w.Tournament().AwayMark(PositionOf(static_cast<int>(i) + 1, 3)).isEmpty(); }));
    EXPECT_EQ(testing::Difference(w.GameOf().st, static_cast<int>(i) + 1, away.GameOf().st, 3), "") << i;
  }
  EXPECT_TRUE(UserMayAct(away)) << State();

  for (int k = 0; k < 2000 && step({0, 1, 2, 3}); ++k) {
  }
  ASSERT_TRUE(WaitFor([&] { return AllOver(); })) << State();
  const int teamOne = players_[0]->window->Tournament().Link()->TeamOneScore();
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(players_[i]->window->Tournament().Link()->TeamOneScore(), teamOne) << i;
    EXPECT_EQ(testing::Difference(players_[0]->window->GameOf().st, 1, players_[i]->window->GameOf().st,
                                  static_cast<int>(i) + 1),
              "")
        << i;
  }
  ASSERT_NO_FATAL_FAILURE(ExitInTurn());
  // The player who came back counts the deal like the others: one history line, the standing's change.
  ASSERT_TRUE(WaitFor([&] { return AllBackInALobby(); }));
  EXPECT_TRUE(std::filesystem::exists(players_[2]->dir.path / "History"));
  for (int i = 0; i < 4; ++i) {
    const online::Standing st = StandingOf(nicks_[i]);
    EXPECT_EQ(st.Kon, 1) << nicks_[i];
    EXPECT_EQ(st.Score, i < 2 ? teamOne : -teamOne) << nicks_[i];
  }
}

}  // namespace
}  // namespace tarvel
