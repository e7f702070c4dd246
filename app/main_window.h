#pragma once
// The main window: the intro, the start menu and the game table share its client area; one step timer
// drives whichever is shown (20 ms for the intro and the menu, 500 ms at the table). It owns the game,
// the computer players, the sounds and the background song, and carries the table's pop-up menu.
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "ai/computer_player.h"
#include "app/account_play.h"
#include "app/background_search.h"
#include "app/deal_recorder.h"
#include "app/online_club.h"
#include "app/radio_and_music.h"
#include "app/tournament_table.h"
#include "engine/game.h"
#include "lan/lan_session.h"
#include "media/audio_out.h"
#include "media/background_music.h"
#include "media/sounds.h"
#include "media/voice_library.h"
#include "records/club_state.h"
#include "records/end_series.h"
#include "records/replay_keeper.h"
#include "settings/options.h"
#include "settings/text_table.h"
#include "table/intro_screen.h"
#include "table/menu_screen.h"
#include "table/picture_source.h"
#include "table/table_presenter.h"
#include "table/table_screen.h"
#include "windows/lan_chat_panel.h"

namespace tarvel {

// The items of the pop-up menu, in their order.
enum class PopupItem {
  GeneralScore,
  ExitToMenu,
  ChangeName,
  Speed,
  Help,
  About,
  Radio,
  Chat,
  ReplayLastDeal
};
inline constexpr int kPopupItems = 9;

class MainWindow : public QWidget, private CounterSource {
 public:
  MainWindow(Options& options, ClubState& club, std::filesystem::path programDir,
             std::unique_ptr<PictureSource> pictures, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Sets the client size for the window-size option (size 2: the screen, or any size the user gives).
  void ApplyWindowSize();
  // Start-up: the song is prepared, the intro runs on the 20 ms timer and then the menu is shown.
  void StartIntro();
  void ShowMenu();
  // The logged-in player (the club state's slot and name) sits down at the table; `rated`: the online
  // account's player instead, in a game for the global rating that has been charged in advance.
  void StartSeries(bool rated = false);
  // A game for the global rating: the advance charge, then the table; false when the charge failed (the
  // player has been told and the account is logged out).
  bool StartRatedSeries();
  bool HintAllowed() const;
  // Start-up: the log-in that KexUser.kex remembers.
  void LogInSavedAccount();
  // The menu's star and everything else that shows the account state follows it.
  void AccountStateChanged();
  // The same for a network game whose welcome window was confirmed; false when the game cannot start
  // (the player goes back to the welcome window).
  bool StartNetworkSeries();
  // Leaving the table during a deal, after the user said Yes: the member's row goes, the menu comes back.
  void LeaveDuringDeal();
  // Leaving during a deal, from the menu or by closing the window: the network game is left, the series
  // counts nothing and the member's row leaves the club file (a failure to write it is shown).
  void AbandonDeal();
  // The menu's buttons and the pop-up menu's items, as the user's clicks call them.
  void MenuButtonClicked(MenuButton b);
  void PopupItemChosen(PopupItem item);
  // Whether the user is at the table in the middle of a deal.
  bool InDeal() const;
  // The system ends the program (SIGTERM, SIGHUP): the window closes as by its close button, but a deal
  // in progress is left without the question nobody is there to answer.
  void CloseForSignal();

  // Every shuffle from now on follows this seed, so that a series is played again deal for deal (tests,
  // tarvel-shot --seed). The environment's TARVEL_DEAL_SEED, a decimal number, does the same at start-up.
  void SeedDeals(std::uint64_t seed) { game_.random = DealRandom(seed); }

  Game& GameOf() { return game_; }
  TableScreen& Screen() { return *screen_; }
  MenuScreen& Menu() { return *menu_; }
  IntroScreen& Intro() { return *intro_; }
  TablePresenter& Presenter() { return presenter_; }
  const BackgroundSearch& Search() const { return search_; }
  QTimer& StepTimer() { return timer_; }
  BackgroundMusic& Music() { return music_; }
  QAction* PopupAction(PopupItem item) { return popupActions_[static_cast<int>(item)]; }
  // Network game -> Join again (enabled while a dropped game's seat may be taken again).
  QAction* JoinAgainAction() { return joinAgain_; }
  void JoinAgain();
  // The table's notice while a network seat is held: "Waiting for Olga — 57 s".
  QString HeldSeatNotice(const QString& name, int seconds) const;
  ClubState& Club() { return club_; }
  // The club file the menu shows and a series updates: the LAN club in network mode.
  ClubKind ClubInUse() const { return options_.LanMode ? ClubKind::Lan : ClubKind::Local; }
  tarvel::Options& Opts() { return options_; }
  const TextTable& Texts() const { return texts_; }
  PictureSource& Pictures() { return *pictures_; }
  const std::filesystem::path& ProgramDir() const { return programDir_; }
  Sounds& SoundsOut() { return sounds_; }
  LanSession& Lan() { return lan_; }
  LanChatPanel& Chat() { return *chat_; }
  DealRecorder& Recorder() { return recorder_; }
  const ReplayKeeper& Replays() const { return replays_; }
  AccountPlay& Account() { return account_; }
  // The records, chat and news side of the online club; null until the program's windows are installed.
  OnlineClub* Online() { return online_.get(); }
  void SetOnlineClub(std::unique_ptr<OnlineClub> club);
  RadioAndMusic& RadioMusic() { return *radio_; }
  // The tournament game at this table, and the table made ready for its deal.
  TournamentTable& Tournament() { return *tournament_; }
  void SitDownAtTournamentTable();

  // The dialogs the menu and the pop-up menu open; each returns when its window has closed. They are set
  // by the program (app/dialogs.cpp) and may be replaced by tests.
  struct Dialogs {
    std::function<bool(int slot)> logIn;  // slot 1-5, or 6 for a new player; true: play
    std::function<void()> topTen, history, options, mode, generalCount, changeName, speed, help, about,
        account;
    // The tournament lobby (logged in), or "Log in to your account!".
    std::function<void()> tournament;
    std::function<void(const EndGameWindow&)> endGame;
    // A Yes/No question and a message; Yes is true.
    std::function<bool(const QString& text)> ask;
    std::function<void(const QString& text)> message;
    // The replay window on a series' file, at its deal (0-based).
    std::function<void(const std::filesystem::path& file, int deal)> replay;
    // The waiting window while a rejoin asks for the seat back; true: seated.
    std::function<bool()> waitForSeat;
  } dialogs;

  // Relays an option that changed: redraws, relabels, resizes what it concerns.
  void OptionsChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  UserCounters LoadCounters(PlayerKind kind) override;
  void OnTick();
  // A computer seat of a local game with the Strong player: its search starts on the worker and its
  // answer is played when it comes. False when the seat is not one the search answers.
  bool StartStrongTurn();
  void PlayStrongAnswer(int seat, const GameState& asked, const StrongChoice& choice);
  // The hint for the user's move in a local game: the Strong player's choice for seat 4.
  void RequestHint();
  void OnSeriesEnded(const SeriesOutcome& outcome);
  void SitDown();
  void PlaceChat();
  void NetworkGameInterrupted();
  void ShowHeldSeat();
  void ShowPlayerLeft(const std::string& utf8Name);
  void DealLaidOut();
  void LeaveNetworkGame();
  void BuildPopupMenu();
  // The menu laid out with the radio's widget and the music buttons.
  void ShowMenuRadio();
  void EnableGameItems(bool atTable);
  void RelabelPopupMenu();
  std::string Tr(int row) const { return std::string(texts_.Text(row)); }

  Options& options_;
  ClubState& club_;
  bool closingForSignal_ = false;
  std::filesystem::path programDir_;
  TextTable texts_;
  AudioOut audio_;
  VoiceLibrary voices_;
  Sounds sounds_;
  BackgroundMusic music_;
  std::unique_ptr<PictureSource> pictures_;
  Game game_;
  TableScreen* screen_;
  MenuScreen* menu_;
  IntroScreen* intro_;
  TablePresenter presenter_;
  ComputerPlayer player_;
  QTimer timer_;
  LanSession lan_;
  LanChatPanel* chat_;
  QMenu popup_;
  std::array<QAction*, kPopupItems> popupActions_{};
  QMenu* networkMenu_ = nullptr;
  QAction* joinAgain_ = nullptr;
  DealRecorder recorder_;
  // Every deal is kept as a replay; a failure to save one is told once a series.
  ReplayKeeper replays_;
  bool replayFailureTold_ = false;
  void TellReplayFailure(const std::optional<std::string>& failure);
  void UpdateReplayItem();
  AccountPlay account_;
  std::unique_ptr<OnlineClub> online_;
  // The online club's ten-second tick: the news and chat checks, at the table too (a chat may open by
  // itself during a series).
  QTimer onlineTimer_;
  std::unique_ptr<RadioAndMusic> radio_;  // goes first: it saves the radio's settings
  std::unique_ptr<TournamentTable> tournament_;
  bool hintsInSeries_ = false;  // the user asked for a hint in this series (marked in its history entry)
  BackgroundSearch search_;     // goes first: a running search ends before the game it reads
};

}  // namespace tarvel
