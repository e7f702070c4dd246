#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/rated_summary.h"
#include "engine/sounds.h"
#include "lan/seat_table.h"
#include "online/series_close.h"
#include "records/club_file.h"
#include "records/club_list.h"
#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "table/qt_text.h"
#include "table/table_layout.h"
#include "table/window_scale.h"
#include "windows/resource_download.h"

namespace tarvel {

namespace {

// The pop-up menu's captions, by PopupItem.
constexpr int kPopupRows[] = {text_row::kGeneralScore, text_row::kExitToMenu, text_row::kChangeName,
                              text_row::kSpeed,        text_row::kHelp,       text_row::kAbout,
                              text_row::kRadio,        text_row::kChat,       text_row::kReplayLastDeal};

}  // namespace

MainWindow::MainWindow(Options& options, ClubState& club, std::filesystem::path programDir,
                       std::unique_ptr<PictureSource> pictures, QWidget* parent)
    : QWidget(parent),
      options_(options),
      club_(club),
      programDir_(std::move(programDir)),
      texts_(options),
      voices_(QString::fromStdString(programDir_.string())),
      sounds_(options_, audio_, voices_),
      music_(options_, texts_, audio_),
      pictures_(std::move(pictures)),
      game_(nullptr, nullptr),
      screen_(new TableScreen(game_, options_, texts_, *pictures_, this)),
      menu_(new MenuScreen(options_, texts_, *pictures_, this)),
      intro_(new IntroScreen(texts_, *pictures_, this)),
      presenter_(*screen_, texts_),
      player_(&presenter_),
      lan_(game_),
      chat_(new LanChatPanel(*pictures_, screen_)),
      recorder_(options_, programDir_, *this),
      replays_(programDir_),
      account_(options_, programDir_) {
  game_.view = &presenter_;
  game_.chooser = &player_;
  game_.counters = this;
  game_.rules = options_.Rules;
  // A series that can be played again: the number is taken only when it is one, whole.
  bool seeded = false;
  if (const qulonglong seed = qEnvironmentVariable("TARVEL_DEAL_SEED").toULongLong(&seeded); seeded)
    SeedDeals(seed);
  player_.SetThinkText(std::string(texts_.ThinkText()));
  setWindowTitle(Q(texts_.ProductName()));
  screen_->hide();

  // One step timer: 20 ms for the intro and the menu, 500 ms from the first deal on.
  timer_.setInterval(20);
  connect(&timer_, &QTimer::timeout, this, [this] { OnTick(); });
  presenter_.setStepInterval = [this](int ms) { timer_.setInterval(ms); };
  presenter_.setStepTimer = [this](bool running) {
    if (running)
      timer_.start();
    else
      timer_.stop();
  };
  // Every sound of the engine and the table goes through the media layer; it is silent with SoundOn
  // off and where there is no audio device.
  presenter_.playSound = [this](std::string_view name, bool wait) { sounds_.PlayEffect(name, wait); };
  screen_->speakCard = [this](TStr2 card) { sounds_.SayCard(card, false); };
  screen_->wrongCard = [this] { presenter_.PlaySound(sound::kWrong, true); };
  screen_->seriesEnded = [this](const SeriesOutcome& outcome) { OnSeriesEnded(outcome); };
  screen_->hintRequested = [this] { RequestHint(); };

  // Each deal is recorded as a GIF while SaveGamesAsGif is on (the small window only).
  presenter_.dealLaidOut = [this] { DealLaidOut(); };
  presenter_.dealEnded = [this] {
    recorder_.FinishRecording();
    TellReplayFailure(replays_.DealEnded(game_, std::time(nullptr)));
  };
  screen_->flightStep = [this] { recorder_.FrameDue(); };
  screen_->openMenu = [this] {
    RelabelPopupMenu();
    popup_.popup(screen_->mapToGlobal(screen_->rect().center()));
  };
  recorder_.failed = [this](const QString& reason) {
    if (dialogs.message) dialogs.message(Q(texts_.Text(text_row::kCreatingAGif)) + "\n" + reason);
  };

  // Network play: this machine's moves go out, the peers' moves come in between ticks.
  presenter_.announce = [this](const MoveNote& note) {
    replays_.Move(note);
    if (game_.kind == GameKind::Network) lan_.Announce(note);
    if (game_.kind == GameKind::Tournament) tournament_->Announce(note);
  };
  screen_->userActed = [this] {
    if (lan_.GameRunning()) lan_.AfterUserAction();
    if (tournament_->Playing()) tournament_->AfterUserAction();
  };
  lan_.playEffect = [this](const std::string& name, bool wait) { sounds_.PlayEffect(name, wait); };
  lan_.moveApplied = [this] { screen_->update(); };
  lan_.dealLaidOut = [this] {
    screen_->SetHandNote(lan_.HostPosition(), QString());
    ShowHeldSeat();  // a "left the game" notice of the lobby is over
    if (lan_.DealsLaidOut() == 1) chat_->Clear();
    screen_->update();
  };
  lan_.chatLine = [this](int seat, const std::string& text) { chat_->ShowChatLine(seat, Q(text)); };
  lan_.chatEnabledChanged = [this](bool enabled) { chat_->SetChatEnabled(enabled); };
  lan_.gameInterrupted = [this] { NetworkGameInterrupted(); };
  lan_.holdsChanged = [this] { ShowHeldSeat(); };
  lan_.playerLeft = [this](int, const std::string& name) { ShowPlayerLeft(name); };
  chat_->send = [this](const QString& text) {
    if (tournament_->Playing())
      tournament_->SendChat(text);
    else
      lan_.SendChat(text);
  };
  chat_->toggleHands = [this] {
    game_.st.ShowAllHands = !game_.st.ShowAllHands;
    screen_->update();
  };
  chat_->hide();

  intro_->finished = [this] {
    ShowMenu();
    // The radio that played at the last exit starts as the menu comes, in place of the song.
    if (radio_->EnterMenuAfterIntro() && options_.MusicOn) {
      options_.MusicOn = false;
      music_.MusicOptionChanged();
    }
    radio_->PlaceMusicButtons(FactorsFor(options_.WindowSize, width(), height()).s, true);
  };
  radio_ = std::make_unique<RadioAndMusic>(
      WindowContext{options_, texts_, *pictures_, programDir_,
                    [this](const std::string& name, bool wait) { sounds_.PlayEffect(name, wait); }},
      ResourceDownloadServer(options_), menu_, this);
  menu_->statsValue = [this](int mode) -> std::optional<MenuScreen::StatsReading> {
    if (mode == 6 || mode == 7) {
      if (auto value = account_.StatsValue(mode)) return MenuScreen::StatsReading{*value, {}};
      return std::nullopt;
    }
    return online_ ? online_->StatsValue(mode) : std::nullopt;
  };
  menu_->newsCheck = [this] { return online_ && online_->NewsCheck(); };
  menu_->chatCheck = [this] { return online_ && online_->ChatCheck(); };
  menu_->linkClicked = [this](const QString& picture) {
    if (picture == QStringLiteral("Account48") && dialogs.account) return dialogs.account();
    if (picture == QStringLiteral("ImTR") && dialogs.tournament) return dialogs.tournament();
    if (!online_) return;
    if (picture == QStringLiteral("Earth48")) {
      if (!options_.TopTenAvailable && dialogs.message)
        return dialogs.message(Q(texts_.Text(text_row::kTopTenUnavailable)));
      return online_->OpenWorldTopTen(3);
    }
    if (picture == QStringLiteral("Stats")) return online_->OpenWorldStats();
    if (picture == QStringLiteral("GSirenaB") || picture == QStringLiteral("GNews072"))
      return online_->OpenNews();
    if (picture == QStringLiteral("GSirenaR") || picture == QStringLiteral("GChat072"))
      return online_->OpenChat();
  };
  onlineTimer_.setInterval(10000);
  connect(&onlineTimer_, &QTimer::timeout, this, [this] {
    if (online_) online_->Tick(menu_->MenuShown(), game_.st.GameOn);
  });
  menu_->tickInterval = [this](int ms) {
    if (ms <= 0) return timer_.stop();
    timer_.setInterval(ms);
    timer_.start();
  };
  menu_->buttonClicked = [this](MenuButton b) { MenuButtonClicked(b); };
  menu_->clubList = [this](const TextMeter& meter) {
    const ClubLoad load = LoadClubFile(ClubFilePath(programDir_, ClubInUse()));
    if (!load.Club) return ClubList{};
    return ShowClubList(*load.Club, options_.ClubListMode, meter);
  };

  tournament_ = std::make_unique<TournamentTable>(*this);
  BuildPopupMenu();
  ApplyWindowSize();
}

MainWindow::~MainWindow() {
  timer_.stop();
  tournament_.reset();
  radio_.reset();
  // A deal still being recorded is written before the window goes.
  recorder_.FinishRecording();
  // The session outlives this body: it must not call into the screens once they are gone.
  lan_.moveApplied = nullptr;
  lan_.dealLaidOut = nullptr;
  lan_.chatLine = nullptr;
  lan_.chatEnabledChanged = nullptr;
  lan_.gameInterrupted = nullptr;
  lan_.playEffect = nullptr;
  lan_.holdsChanged = nullptr;
  lan_.playerLeft = nullptr;
  // The screens hold references to members that go before the QWidget base deletes its children.
  delete screen_;
  delete menu_;
  delete intro_;
}

void MainWindow::ApplyWindowSize() {
  const PixelSize size = ClientSizeFor(options_.WindowSize);
  if (options_.WindowSize == 2) {
    // Full screen is the window manager's full-screen state, at once: no title bar, the whole screen.
    setMinimumSize(kDesignWidth / 2, kDesignHeight / 2);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && !isVisible())
      resize(screen->geometry().size());
    if (isVisible())
      showFullScreen();
    else
      setWindowState(windowState() | Qt::WindowFullScreen);
  } else {
    if (windowState() & Qt::WindowFullScreen) {
      if (isVisible())
        showNormal();
      else
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    }
    setFixedSize(size.width, size.height);
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && options_.WindowSize != 2) {
    const QRect g = screen->availableGeometry();
    move(g.left() + RoundHalfEven((g.width() - width()) / 2.0),
         g.top() + RoundHalfEven((g.height() - height()) / 2.0));
  }
  for (QWidget* w :
       {static_cast<QWidget*>(screen_), static_cast<QWidget*>(menu_), static_cast<QWidget*>(intro_)})
    w->setGeometry(rect());
  if (screen_->isVisible()) screen_->LayoutTable();
  if (menu_->MenuShown()) ShowMenuRadio();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (QWidget* w :
       {static_cast<QWidget*>(screen_), static_cast<QWidget*>(menu_), static_cast<QWidget*>(intro_)})
    w->setGeometry(rect());
  if (radio_)
    radio_->PlaceMusicButtons(FactorsFor(options_.WindowSize, width(), height()).s, !intro_->Running());
}

void MainWindow::ShowMenuRadio() {
  menu_->ShowMenu();
  const Rect place = menu_->Layout().radio;
  radio_->MenuShown(QRect(place.left, place.top, place.width, place.height),
                    FactorsFor(options_.WindowSize, width(), height()).s);
}

void MainWindow::StartIntro() {
  radio_->Init();
  music_.PrepareMusic();
  music_.SetInMenu(true);  // the song plays over the intro and the menu while MusicOn is on
  timer_.setInterval(20);
  timer_.start();
  pictures_->UseDesign(options_.MenuDesign);
  intro_->Start();
}

void MainWindow::OnTick() {
  if (intro_->Running()) return intro_->IntroTick();
  if (menu_->MenuShown()) return menu_->MenuTick();
  if (screen_->isVisible()) {
    screen_->SetHintAvailable(HintAllowed());
    if (search_.Running()) return;  // a seat still thinks; the window goes on painting meanwhile
    if (!StartStrongTurn() && Tick(game_)) {
      // The tick gave the user's only answer, a pass: it goes on as his own press does (in a network
      // game it is sent to the others, and the computer seats there answer it).
      screen_->update();
      if (screen_->userActed) screen_->userActed();
    }
    screen_->NoteAwaitedSeat();
  }
}

bool MainWindow::StartStrongTurn() {
  const GameState& st = game_.st;
  if (options_.Strength != ComputerStrength::Strong || game_.kind != GameKind::Local) return false;
  if (!st.GameOn || st.DealOver || st.StartPhase != 2) return false;
  const int seat = Actor(st);
  if (seat < 1 || seat > 3) return false;
  presenter_.Say(seat, Speech::Blank);
  presenter_.ThinkingText(seat, std::string(texts_.ThinkText()));
  const GameState asked = st;
  search_.Start(asked,
                [this, seat, asked](const StrongChoice& choice) { PlayStrongAnswer(seat, asked, choice); });
  return true;
}

namespace {
// The table has not moved since the search was asked.
bool SamePosition(const GameState& a, const GameState& b) {
  return a.GameOn && b.GameOn && !a.DealOver && a.KonAll == b.KonAll && a.Step == b.Step && a.Hod == b.Hod &&
         a.KolCardsStol == b.KolCardsStol && a.KolHods == b.KolHods && a.Och == b.Och &&
         a.KolCards == b.KolCards;
}
}  // namespace

void MainWindow::RequestHint() {
  const GameState& st = game_.st;
  if (game_.kind != GameKind::Local || !st.GameOn || st.DealOver || st.StartPhase != 2) return;
  if (Actor(st) != kUserSeat || search_.Running()) return;
  hintsInSeries_ = true;
  const GameState asked = st;
  search_.Start(
      asked,
      [this, asked](const StrongChoice& choice) {
        if (!SamePosition(game_.st, asked)) return;
        screen_->ShowHint(choice.answer.stop ? 0 : choice.answer.slot,
                          static_cast<int>(std::lround(choice.winChance * 100)));
      },
      true);
}

void MainWindow::PlayStrongAnswer(int seat, const GameState& asked, const StrongChoice& choice) {
  const GameState& st = game_.st;
  if (!SamePosition(st, asked) || Actor(st) != seat) return;
  presenter_.Say(seat, Speech::Name);
  const StepAnswer answer = choice.answer.stop ? StepAnswer::Decline() : StepAnswer::Card(choice.answer.slot);
  // An answer the engine refuses cannot happen with legal choices; the designed player answers then.
  if (!PlayStep(game_, answer)) Tick(game_);
  screen_->NoteAwaitedSeat();
}

void MainWindow::DealLaidOut() {
  // The plain background while deals are recorded; the chosen one comes back in the menu.
  screen_->SetPlainBackground(recorder_.Enabled());
  recorder_.SetPlaque(pictures_->Named(QStringLiteral("AdvBar3")), Q(texts_.Text(text_row::kCreatingAGif)));
  recorder_.StartRecording();
  replays_.DealLaidOut(game_, std::time(nullptr));
}

void MainWindow::UpdateReplayItem() {
  if (QAction* item = PopupAction(PopupItem::ReplayLastDeal))
    item->setEnabled(!replays_.LastDealFile().empty());
}

void MainWindow::TellReplayFailure(const std::optional<std::string>& failure) {
  UpdateReplayItem();
  if (!failure || replayFailureTold_) return;
  replayFailureTold_ = true;
  if (dialogs.message) dialogs.message(Q(texts_.Text(text_row::kReplayNotSaved)) + "\n" + Q(*failure));
}

void MainWindow::ShowMenu() {
  search_.Cancel();
  recorder_.FinishRecording();
  TellReplayFailure(replays_.LeaveTable(game_, std::time(nullptr)));
  replayFailureTold_ = false;
  screen_->SetPlainBackground(false);
  intro_->hide();
  screen_->hide();
  timer_.setInterval(20);
  timer_.start();
  EnableGameItems(false);
  menu_->setGeometry(rect());
  menu_->raise();
  ShowMenuRadio();
  music_.SetInMenu(true);
}

bool MainWindow::InDeal() const {
  return screen_->isVisible() && game_.st.GameOn && !game_.st.DealShown;
}

UserCounters MainWindow::LoadCounters(PlayerKind kind) {
  if (kind == PlayerKind::OnlineAccount) {
    // The account's cycle as it stood before the charge: its deals and score, so that the table counts the
    // cycle of 30 deals the account counts.
    const online::TKexGame& g = account_.Account().Game;
    return {g.KonL, g.Score, g.Rating};
  }
  return {club_.Deals, club_.Score, club_.Rating};
}

void MainWindow::SitDown() {
  menu_->HideMenu();
  music_.SetInMenu(false);
  timer_.stop();
  game_.rules = options_.Rules;
  game_.player = club_.Slot >= 1 && club_.Slot <= 5 ? PlayerKind::ClubMember : PlayerKind::NewPlayer;
  // A player without a name sits down as "Player"; Korean has no text of its own for it and takes the
  // table's word for a player.
  game_.userName = club_.Name;
  if (game_.userName.empty()) game_.userName = Tr(text_row::kUnnamedPlayer);
  if (game_.userName.empty()) game_.userName = Tr(text_row::kPlayer);
  screen_->setGeometry(rect());
  screen_->show();
  screen_->raise();
  // The table takes the keys: cards chosen and played, take, the lit button, the pop-up menu.
  screen_->setFocus();
  radio_->PlaceMusicButtons(FactorsFor(options_.WindowSize, width(), height()).s, true);
  pictures_->UseDesign(options_.TableDesign);
  screen_->LayoutTable();
  screen_->SetHintAvailable(HintAllowed());
  EnableGameItems(true);
}

void MainWindow::StartSeries(bool rated) {
  // A network game leaves its own seat and dealer behind: a local series starts from scratch.
  game_.kind = GameKind::Local;
  game_.ownNumber = 1;
  game_.dealer = true;
  chat_->hide();
  for (int seat = 1; seat <= 4; ++seat) screen_->SetHandNote(seat, QString());
  SitDown();
  hintsInSeries_ = false;
  game_.ratedOnline = rated;
  screen_->SetHintAvailable(HintAllowed());
  if (rated) {
    game_.player = PlayerKind::OnlineAccount;
    game_.userName = Cp1251ToUtf8(account_.Account().User.Nick);
  }
  NewDeal(game_, false);
}

// Hints are for local practice: a rated game moves a rating on the club, so it is played alone.
bool MainWindow::HintAllowed() const {
  return game_.kind == GameKind::Local && !game_.ratedOnline;
}

bool MainWindow::StartRatedSeries() {
  const online::RatedGameHooks hooks{[this] { sounds_.PlayEffect(sound::kWrong, true); },
                                     [](int ms) {
                                       QEventLoop pause;
                                       QTimer::singleShot(ms, &pause, &QEventLoop::quit);
                                       pause.exec(QEventLoop::ExcludeUserInputEvents);
                                     }};
  const bool charged = account_.Charge(hooks);
  AccountStateChanged();
  if (!charged) {
    if (dialogs.message) dialogs.message(Q(texts_.Text(text_row::kCouldNotConnect)));
    return false;
  }
  StartSeries(true);
  return true;
}

void MainWindow::LogInSavedAccount() {
  account_.LogInFromFile();
  AccountStateChanged();
}

void MainWindow::SetOnlineClub(std::unique_ptr<OnlineClub> club) {
  online_ = std::move(club);
  online_->redrawIcons = [this] { menu_->SetOnlineFlags(online_->NewsFlag(), online_->ChatFlag()); };
  online_->account = [this]() -> std::pair<std::string, std::string> {
    const online::Account& a = account_.Account();
    if (!a.LoggedIn()) return {};
    return {a.User.Nick, a.User.City};
  };
  onlineTimer_.start();
}

void MainWindow::AccountStateChanged() {
  menu_->accountState = static_cast<int>(account_.Account().State);
  if (menu_->MenuShown()) menu_->ShowMenu();
}

bool MainWindow::StartNetworkSeries() {
  // A client waits for the host's deal: nothing of an earlier series may look like a finished deal.
  game_.st.DealShown = false;
  game_.st.DealOver = false;
  game_.st.GameOn = false;
  SitDown();
  PlaceChat();
  chat_->Clear();
  chat_->show();
  if (!lan_.BeginGame()) {
    chat_->hide();
    ShowMenu();
    return false;
  }
  if (lan_.WaitingForDeal()) {
    screen_->SetHandNote(lan_.HostPosition(), Q(texts_.Text(text_row::kExpectationOfTheServer)));
  }
  screen_->update();
  return true;
}

void MainWindow::SitDownAtTournamentTable() {
  // The deal is laid out already, with the tournament's rules: the table shows it as it is.
  const RuleSwitches rules = game_.rules;
  SitDown();
  game_.rules = rules;
  game_.player = PlayerKind::TournamentClient;
  game_.userName = Cp1251ToUtf8(account_.Account().User.Nick);
  for (int seat = 1; seat <= 4; ++seat) screen_->SetHandNote(seat, QString());
  PlaceChat();
  chat_->Clear();
  chat_->SetChatEnabled(true);
  chat_->show();
  timer_.setInterval(500);
  timer_.start();
  screen_->update();
}

void MainWindow::PlaceChat() {
  const WindowFactors f = FactorsFor(options_.WindowSize, width(), height());
  chat_->sendCaption = Q(texts_.Text(text_row::kSend));
  chat_->SetScale(f.s, options_.WindowSize == 1);
  chat_->setGeometry(QRect(QPoint(0, 0), screen_->size()).intersected([&] {
    const Rect memo = ComponentRect(Component::Memo, f, screen_->Card().height);
    return QRect(memo.left, memo.top, memo.width, memo.height);
  }()));
  chat_->raise();
}

// The soonest ending of the held seats, on every table of the game: "Waiting for Olga — 57 s".
void MainWindow::ShowHeldSeat() {
  const std::vector<SeatHold>& holds = lan_.Holds();
  if (holds.empty() || !lan_.GameRunning()) {
    screen_->SetWaitingNotice(QString());
    return;
  }
  const SeatHold& h = holds.front();
  const QString name =
      Q(Cp1251ToUtf8(lan_.Names()[static_cast<std::size_t>(std::clamp(h.seat, 1, 4))])).trimmed();
  screen_->SetWaitingNotice(HeldSeatNotice(name, h.seconds));
}

// A client that left before the game: the tables waiting for the deal say who, until the deal comes. The
// clients after him moved up a seat, so the host's note moves with them.
void MainWindow::ShowPlayerLeft(const std::string& utf8Name) {
  if (!lan_.GameRunning() || !lan_.WaitingForDeal()) return;
  for (int position = 1; position <= 4; ++position) screen_->SetHandNote(position, QString());
  screen_->SetHandNote(lan_.HostPosition(), Q(texts_.Text(text_row::kExpectationOfTheServer)));
  screen_->SetWaitingNotice(Q(Tr(text_row::kPlayerLeftTheGame)).arg(Q(utf8Name).trimmed()));
}

QString MainWindow::HeldSeatNotice(const QString& name, int seconds) const {
  return Q(Tr(text_row::kWaitingForPlayer)).arg(name).arg(seconds);
}

// Network game -> Join again: the same address and name, the seat the host holds for this player.
void MainWindow::JoinAgain() {
  if (!lan_.CanRejoin() || !menu_->MenuShown()) return;
  if (!lan_.StartRejoin()) return;
  if (!dialogs.waitForSeat || !dialogs.waitForSeat()) {
    lan_.Cancel();
    return;
  }
  StartNetworkSeries();
}

void MainWindow::LeaveNetworkGame() {
  lan_.Leave();
  AbandonSeries(game_);
  chat_->hide();
  ShowMenu();
}

void MainWindow::NetworkGameInterrupted() {
  screen_->SetWaitingNotice(QString());
  // This machine's own connection dropped: the seat is held for the player, who may take it again.
  const QString text = lan_.CanRejoin()
                           ? Q(Tr(text_row::kConnectionLost) + "\n\r" + Tr(text_row::kSeatKeptJoinAgain))
                           : InterruptedMessage([this](int row) { return Q(texts_.Text(row)); });
  if (dialogs.message) dialogs.message(text);
  AbandonSeries(game_);
  chat_->hide();
  ShowMenu();
}

void MainWindow::OnSeriesEnded(const SeriesOutcome& outcome) {
  timer_.stop();
  if (game_.kind == GameKind::Tournament) return tournament_->SeriesEnded(outcome);
  FinishedSeries series;
  SeriesEndInput& input = series.Records;
  input.Kind = options_.LanMode ? PlayKind::Lan : PlayKind::Local;
  input.Counters = {outcome.konAll, game_.st.KonAtStart, game_.st.ScoreAtStart, outcome.seriesScore,
                    club_.Rating};
  input.GameComplete = outcome.gameComplete;
  input.Slot = club_.Slot;
  input.PlayerName = game_.userName;
  input.HintsUsed = hintsInSeries_;
  input.PasswordCode = club_.PasswordCode;
  input.ClubWritable = club_.Writable(ClubInUse());
  series.Rated = game_.ratedOnline;
  series.DealsPlayed = outcome.dealsPlayed;
  series.CycleScore = outcome.totalScore;
  series.Online = online_ != nullptr;
  series.TopTenAvailable = options_.TopTenAvailable;
  if (game_.kind == GameKind::Network) {
    series.LanSeat = lan_.OwnSeat();
    // The history names the four players by table position, the user's seat first.
    for (int position = 1; position <= 4; ++position) {
      // The names travel in Windows-1251; the history takes UTF-8.
      std::string name =
          Cp1251ToUtf8(lan_.Names()[static_cast<std::size_t>(SeatAt(lan_.OwnSeat(), position))]);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      input.SeatNames[static_cast<std::size_t>(position)] = name;
    }
    lan_.Leave();
    chat_->hide();
  }
  game_.ratedOnline = false;
  const auto ask = [this](const TextLine& question) {
    return dialogs.ask &&
           dialogs.ask(Q(ComposeLine(question, [this](int row) { return std::string(texts_.Text(row)); })));
  };
  const online::TKexGame before = account_.Account().Game;  // a rated game: as it stood after the charge
  const ClosedSeries closed =
      CloseSeries(programDir_, series, account_.Account(), club_,
                  {account_.Services(), online_ ? &online_->Sender() : nullptr}, ask, std::time(nullptr));
  if (series.Rated && dialogs.message)
    dialogs.message(
        RatedGameSummary(texts_, before, account_.Account().Game, outcome.seriesScore, closed.Settled));
  for (const RecordsMessage& m : closed.Records.Messages)
    if (dialogs.message) dialogs.message(Q(m.Compose([this](int row) { return Tr(row); })));
  for (const std::string& sound : closed.Records.Sounds) sounds_.PlayEffect(sound, false);
  if (closed.Records.EndWindow && dialogs.endGame) dialogs.endGame(*closed.Records.EndWindow);
  if (closed.AccountCycle) {
    const std::optional<EndGameWindow> window =
        SubmitAccountCycle(account_.Services(), account_.Account().User, *closed.AccountCycle, ask);
    if (window && dialogs.endGame) dialogs.endGame(*window);
  }
  if (closed.WorldTopTen && online_) online_->OpenRecordSend(*closed.WorldTopTen);
  ShowMenu();
}

void MainWindow::LeaveDuringDeal() {
  AbandonDeal();
  ShowMenu();
}

void MainWindow::AbandonDeal() {
  // The recording and the replay end on the position the player left.
  recorder_.FinishRecording();
  TellReplayFailure(replays_.LeaveTable(game_, std::time(nullptr)));
  if (lan_.GameRunning()) lan_.Leave();
  tournament_->Abandon();
  chat_->hide();
  if (AbandonSeries(game_) && club_.Slot >= 1 && club_.Slot <= 5) {
    const ClubKind kind = ClubInUse();
    if (auto failed = RemoveMember(ClubFilePath(programDir_, kind), club_.Slot, club_.Writable(kind));
        failed && dialogs.message)
      dialogs.message(Q(failed->Compose([this](int row) { return Tr(row); })));
    club_.Slot = kSlotNewPlayer;
  }
}

void MainWindow::MenuButtonClicked(MenuButton b) {
  const int i = static_cast<int>(b);
  if (i >= 1 && i <= 6) {
    // A network game that cannot start sends the player back to the welcome window.
    while (dialogs.logIn && dialogs.logIn(i)) {
      if (!options_.LanMode) return StartSeries();
      if (StartNetworkSeries()) return;
    }
    return;
  }
  const auto open = [](const std::function<void()>& f) {
    if (f) f();
  };
  switch (b) {
    case MenuButton::TopTen:
      return open(dialogs.topTen);
    case MenuButton::History:
      return open(dialogs.history);
    case MenuButton::Options:
      return open(dialogs.options);
    case MenuButton::Mode:
      return open(dialogs.mode);
    case MenuButton::Exit:
      close();
      return;
    default:
      return;
  }
}

void MainWindow::BuildPopupMenu() {
  for (int i = 0; i < kPopupItems; ++i) {
    const auto item = static_cast<PopupItem>(i);
    popupActions_[i] = popup_.addAction(QString());
    connect(popupActions_[i], &QAction::triggered, this, [this, item] { PopupItemChosen(item); });
  }
  // The network game's own items, in a menu of their own.
  networkMenu_ = popup_.addMenu(QString());
  joinAgain_ = networkMenu_->addAction(QString());
  connect(joinAgain_, &QAction::triggered, this, [this] { JoinAgain(); });
  RelabelPopupMenu();
  EnableGameItems(false);
}

void MainWindow::RelabelPopupMenu() {
  for (int i = 0; i < kPopupItems; ++i) popupActions_[i]->setText(Q(texts_.Text(kPopupRows[i])));
  networkMenu_->setTitle(Q(Tr(text_row::kNetworkGameMenu)));
  joinAgain_->setText(Q(Tr(text_row::kJoinAgain)));
  // Only from the menu, while a dropped game's seat may still be held.
  joinAgain_->setEnabled(lan_.CanRejoin() && menu_->MenuShown());
  UpdateReplayItem();
}

void MainWindow::EnableGameItems(bool atTable) {
  for (PopupItem item : {PopupItem::GeneralScore, PopupItem::ExitToMenu, PopupItem::ChangeName})
    PopupAction(item)->setEnabled(atTable);
}

void MainWindow::PopupItemChosen(PopupItem item) {
  if (!PopupAction(item)->isEnabled()) return;
  const auto open = [](const std::function<void()>& f) {
    if (f) f();
  };
  switch (item) {
    case PopupItem::GeneralScore:
      return open(dialogs.generalCount);
    case PopupItem::ChangeName:
      return open(dialogs.changeName);
    case PopupItem::Speed:
      return open(dialogs.speed);
    case PopupItem::Help:
      return open(dialogs.help);
    case PopupItem::About:
      return open(dialogs.about);
    case PopupItem::Chat:
      if (online_) online_->OpenChat();
      return;
    case PopupItem::Radio:
      return radio_->OpenRadioWindow();
    case PopupItem::ReplayLastDeal:
      if (dialogs.replay) dialogs.replay(replays_.LastDealFile(), replays_.LastDealIndex());
      return;
    case PopupItem::ExitToMenu: {
      const bool network = lan_.GameRunning();
      const QString question =
          Q(texts_.Text(text_row::kAskLeaveToMenu)) + "\n\r" + Q(texts_.Text(text_row::kAllDataWillBeLost));
      if (network && (lan_.WaitingForDeal() || !game_.st.GameOn)) {
        // No deal yet, or the others left: nothing is counted.
        if (dialogs.ask && dialogs.ask(question)) LeaveNetworkGame();
        return;
      }
      if (!InDeal()) {
        // After a deal the table is left as with its own exit button, when that button may be used: the
        // series is counted. In the middle of a network game's block of three it is a plain leaving.
        if (game_.st.DealShown && game_.controls.exit.enabled)
          screen_->ExitButtonPressed();
        else if (network && dialogs.ask && dialogs.ask(question))
          LeaveNetworkGame();
        return;
      }
      if (dialogs.ask && dialogs.ask(question)) LeaveDuringDeal();
      return;
    }
    default:
      return;
  }
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  RelabelPopupMenu();
  popup_.popup(event->globalPos());
}

void MainWindow::CloseForSignal() {
  closingForSignal_ = true;
  close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (InDeal()) {
    const QString question =
        Q(texts_.Text(text_row::kAskLeaveGame)) + " " + Q(texts_.Text(text_row::kAllDataWillBeLost));
    if (!closingForSignal_ && (!dialogs.ask || !dialogs.ask(question))) return event->ignore();
    AbandonDeal();
  }
  timer_.stop();
  recorder_.FinishRecording();
  event->accept();
}

void MainWindow::OptionsChanged() {
  setWindowTitle(Q(texts_.ProductName()));
  player_.SetThinkText(std::string(texts_.ThinkText()));
  RelabelPopupMenu();
  sounds_.SoundOptionChanged();
  music_.MusicOptionChanged();
  ApplyWindowSize();
  if (menu_->MenuShown()) ShowMenuRadio();
  if (screen_->isVisible()) screen_->LayoutTable();
}

}  // namespace tarvel
