#include "app/tournament_table.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <utility>

#include "app/main_window.h"
#include "engine/sounds.h"
#include "lan/move_message.h"
#include "lan/seat_table.h"
#include "online/replies.h"
#include "online/world_records.h"
#include "records/end_series.h"
#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "table/qt_text.h"
#include "tournament/frames.h"
#include "tournament/tournament_deal.h"

namespace tarvel {

namespace {

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == 'X')) s.pop_back();
  return s;
}

// How long the standing may lag behind the game server's own record of the game.
constexpr int kStandingTries = 10;
constexpr int kStandingRetryMs = 300;
// How long a finished connection may take to write its last frames.
constexpr int kRetireMs = 3000;
// When the table list is read again for the names of the players at the table.
constexpr int kNamesDelayMs = 500;

}  // namespace

TournamentTable::TournamentTable(MainWindow& window) : window_(window) {}

TournamentTable::~TournamentTable() {
  if (link_) link_->events = {};
}

QString TournamentTable::Tr(int row) const {
  return Q(window_.Texts().Text(row));
}

void TournamentTable::AttachLobby(tournament::Lobby* lobby, std::function<void()> closeLobby) {
  lobby_ = lobby;
  closeLobby_ = std::move(closeLobby);
  if (!lobby_) return;
  lobby_->events.connectToTable = [this](const tournament::GameServerAddress& server, int table, int seat) {
    Connect(server, table, seat);
  };
  lobby_->events.leaveTable = [this] { Leave(); };
}

void TournamentTable::Connect(const tournament::GameServerAddress& server, int table, int seat) {
  Drop();
  // Back to the seat whose connection dropped: the key the server gave it goes with the announce.
  std::string key = comeback_.table == table && comeback_.seat == seat ? comeback_.key : std::string();
  comeback_ = {};
  table_ = table;
  nicks_ = {};
  Game& g = window_.GameOf();
  link_ = std::make_unique<tournament::TournamentLink>(g, seat, std::move(key));
  tournament::LinkEvents& e = link_->events;
  e.dealLaidOut = [this] { DealLaidOut(false); };
  e.rebuilt = [this] { DealLaidOut(true); };
  e.seatAway = [this](int about, bool) { ShowAway(about); };
  e.moveApplied = [this] {
    UpdateButton();
    window_.Screen().update();
  };
  e.chatLine = [this](int from, const std::string& text) {
    window_.Chat().ShowChatLine(from, Q(Cp1251ToUtf8(text)));
  };
  e.gameEnded = [this](tournament::GameEnd end, int about) { GameEnded(end, about); };
  e.clockShown = [this](int position, int seconds) { ClockShown(position, seconds); };
  e.playEffect = [this](const std::string& name) { window_.SoundsOut().PlayEffect(name, false); };
  connection_ = std::make_unique<tournament::TournamentConnection>(*link_);
  connection_->failed = [this] {
    if (lobby_) lobby_->ConnectionError();
  };
  connection_->Open(QString::fromStdString(server.host), static_cast<quint16>(server.port));
}

void TournamentTable::Leave() {
  if (!link_) return;
  // The server frees the seat: "disA" goes out before the connection closes.
  link_->LeaveTable();
  Flush();
  Drop();
}

void TournamentTable::Drop() {
  if (!link_) return;
  // What brings the player back while the server holds his seat (empty once the game ended or was left).
  comeback_ = {table_, link_->Seat(), link_->Key()};
  link_->events = {};
  if (connection_) {
    connection_->failed = nullptr;
    connection_->Close();
  }
  // The link and its connection outlive this call: a drop may come from inside one of the connection's
  // own signals, and what the connection still has to write must get out before it goes.
  auto retired = std::make_shared<std::pair<std::unique_ptr<tournament::TournamentLink>,
                                            std::unique_ptr<tournament::TournamentConnection>>>(
      std::move(link_), std::move(connection_));
  QTimer::singleShot(kRetireMs, [retired] {});
}

void TournamentTable::DealLaidOut(bool rebuilt) {
  // The deal may come while the lobby waits for one of its own requests: it is told at once and asked
  // nothing, so the seat is not taken for given up by a request that could not be made.
  if (lobby_) {
    lobby_->GameStarted();
    TakeNames(lobby_->Tables());
    scoreBefore_ = lobby_->Own().Score;
    konBefore_ = lobby_->Own().Kon;
  }
  playing_ = true;
  lostMidDeal_ = false;
  endNotice_.clear();
  if (closeLobby_) closeLobby_();
  window_.SitDownAtTournamentTable();
  ShowNames();
  // No "To begin" here: the deal is played from its first bout on, under the clock. A game rebuilt after
  // the player came back is shown as it stands, the seats still reconnecting marked.
  if (window_.GameOf().st.StartPhase == 1) StartPlay(window_.GameOf());
  HideAwayMarks();
  if (rebuilt)
    for (int seat = 1; seat <= 4; ++seat) ShowAway(seat);
  UpdateButton();
  window_.Screen().update();
  // The names of the players who came after the lobby's last look at the table.
  QTimer::singleShot(kNamesDelayMs, &window_, [this] {
    if (!playing_) return;
    const auto reply = window_.Account().Services().Send(online::Request::TableList, {tournament::kGameKind});
    const auto tables = reply ? online::ReadTableList(*reply) : online::Read<online::TableRows>{};
    if (tables.done && playing_) {
      TakeNames(tables.value);
      ShowNames();
      window_.Screen().update();
    }
  });
}

void TournamentTable::TakeNames(const online::TableRows& tables) {
  if (table_ < 1 || table_ > tournament::kTables) return;
  const online::KexTable& t = tables[static_cast<std::size_t>(table_)];
  for (int seat = 1; seat <= 4; ++seat) {
    const std::string nick = Trimmed(t.Seats[seat].Nick);
    if (!nick.empty()) nicks_[static_cast<std::size_t>(seat)] = nick;
  }
}

void TournamentTable::ShowAway(int seat) {
  if (!link_ || seat < 1 || seat > 4 || seat == link_->Seat()) return;
  const int position = PositionOf(link_->Seat(), seat);
  QLabel*& mark = awayMarks_[static_cast<std::size_t>(position)];
  if (!link_->Away(seat)) {
    if (mark) mark->hide();
    return;
  }
  if (!mark) {
    mark = new QLabel(&window_.Screen());
    mark->setAlignment(Qt::AlignCenter);
    mark->setStyleSheet(
        QStringLiteral("QLabel { color: #ffb040; background: rgba(0, 0, 0, 170); border-radius: 6px; }"));
  }
  mark->setText(Tr(text_row::kReconnecting));
  PlaceAwayMark(position);
  mark->show();
  mark->raise();
}

// Under the place where the seat's move clock shows, so that the two read together.
void TournamentTable::PlaceAwayMark(int position) {
  QLabel* mark = awayMarks_[static_cast<std::size_t>(position)];
  if (!mark) return;
  TableScreen& screen = window_.Screen();
  const CardGeometry card = screen.Card();
  const Rect clock = MoveClockRect(position, screen.Factors(), card.width, card.height);
  QFont font = mark->font();
  font.setBold(true);
  font.setItalic(true);
  font.setPixelSize(std::max(11, clock.height * 45 / 100));
  mark->setFont(font);
  const QSize size(QFontMetrics(font).horizontalAdvance(mark->text()) + clock.height, clock.height * 8 / 10);
  QPoint at(clock.left, clock.top + clock.height + clock.height / 6);
  at.setX(std::clamp(at.x(), 0, std::max(0, screen.width() - size.width())));
  at.setY(std::clamp(at.y(), 0, std::max(0, screen.height() - size.height())));
  mark->setGeometry(QRect(at, size));
}

void TournamentTable::HideAwayMarks() {
  for (QLabel* mark : awayMarks_)
    if (mark) mark->hide();
}

QString TournamentTable::AwayMark(int position) const {
  if (position < 1 || position > 4) return {};
  const QLabel* mark = awayMarks_[static_cast<std::size_t>(position)];
  return mark && !mark->isHidden() ? mark->text() : QString();
}

void TournamentTable::ShowNames() {
  if (!link_) return;
  GameState& st = window_.GameOf().st;
  nicks_[static_cast<std::size_t>(link_->Seat())] = window_.Account().Account().User.Nick;
  for (int seat = 1; seat <= 4; ++seat) {
    const std::string& nick = nicks_[static_cast<std::size_t>(seat)];
    if (!nick.empty()) st.SeatName[PositionOf(link_->Seat(), seat)] = Cp1251ToUtf8(nick);
  }
}

void TournamentTable::UpdateButton() {
  Game& g = window_.GameOf();
  const GameState& st = g.st;
  if (!playing_ || !st.GameOn || st.DealOver || st.StartPhase != 2) return;
  if (!link_ || link_->GameOver()) return EnableMainButton(g, false);
  const bool mine = HasNetworkButton(st, true, false);
  if (mine && IsDiscardClose(st))
    SetMainButton(g, Caption::Beaten, true);
  else
    EnableMainButton(g, mine);
}

void TournamentTable::Announce(const MoveNote& note) {
  if (!link_) return;
  link_->Announce(note);
  Flush();
}

void TournamentTable::AfterUserAction() {
  UpdateButton();
  Flush();
}

void TournamentTable::SendChat(const QString& text) {
  if (!link_) return;
  const std::string line = Utf8ToCp1251(text.toStdString());
  if (link_->SendChat(line))
    window_.Chat().ShowChatLine(link_->Seat(), Q(Cp1251ToUtf8(tournament::ChatText(line))));
  Flush();
}

void TournamentTable::Flush() {
  if (connection_) connection_->Flush();
}

void TournamentTable::ClockShown(int position, int seconds) {
  TableScreen& screen = window_.Screen();
  if (!clock_) {
    clock_ = new QLabel(&screen);
    clock_->setAlignment(Qt::AlignCenter);
    clock_->hide();
  }
  if (position < 1 || position > 4) return clock_->hide();
  const CardGeometry card = screen.Card();
  const Rect place = MoveClockRect(position, screen.Factors(), card.width, card.height);
  const QSize size(place.width, place.height);
  QPoint at(place.left, place.top);
  at.setX(std::clamp(at.x(), 0, std::max(0, screen.width() - size.width())));
  at.setY(std::clamp(at.y(), 0, std::max(0, screen.height() - size.height())));
  QFont font = clock_->font();
  font.setBold(true);
  font.setPixelSize(size.height() * 7 / 10);
  clock_->setFont(font);
  const bool last = seconds <= 7;
  clock_->setStyleSheet(
      QStringLiteral("QLabel { color: %1; background: rgba(0, 0, 0, 150); border-radius: 6px; }")
          .arg(last ? QStringLiteral("#ff5040") : QStringLiteral("#ffe060")));
  clock_->setGeometry(QRect(at, size));
  clock_->setText(QString::number(seconds));
  clock_->show();
  clock_->raise();
  for (int p = 1; p <= 4; ++p) PlaceAwayMark(p);
}

void TournamentTable::GameEnded(tournament::GameEnd end, int about) {
  Game& g = window_.GameOf();
  GameState& st = g.st;
  ClockShown(0, 0);
  const int position = about >= 1 && about <= 4 && link_ ? PositionOf(link_->Seat(), about) : 0;
  const QString name = position ? Q(st.SeatName[position]) : QString();
  // The team of the player who ran out of time or left forfeits: his partner (position 2) loses with him.
  const QString teamResult = Tr(position == 2 ? text_row::kYouLoseTournament : text_row::kYouWon);
  QString notice;
  switch (end) {
    case tournament::GameEnd::Over:
      // The server has the result: every seat may leave the table now.
      window_.Chat().SetChatEnabled(false);
      if (st.DealOver) {
        if (!st.DealShown) ShowDealResult(g);
        SetExitButton(g, Caption::ExitToMenu, true);
        Flush();
        return;
      }
      break;
    case tournament::GameEnd::OwnTimeUp:
      notice = Tr(text_row::kYourTimeIsUp) + "\n" + Tr(text_row::kYouLoseTournament);
      break;
    case tournament::GameEnd::TimeUp:
      notice = Tr(text_row::kPlayerTimeUp) + " " + name + " " + Tr(text_row::kTimeIsUp) + "\n" + teamResult;
      break;
    case tournament::GameEnd::Left:
      notice = Tr(text_row::kPlayerInterrupted) + " " + name + " " + Tr(text_row::kInterruptedTheGame) +
               "\n" + teamResult;
      break;
    case tournament::GameEnd::Lost:
      window_.Chat().SetChatEnabled(false);
      notice = Tr(text_row::kLostConnectionWithServer);
      // The server keeps the seat while its clock runs: the lobby is one click from it.
      lostMidDeal_ = !st.DealOver;
      if (lostMidDeal_) notice += "\n" + Tr(text_row::kSeatKeptWhileClockRuns);
      break;
  }
  HideAwayMarks();
  Flush();
  // The game is over: no seat acts any more and "Exit to menu" leaves the table.
  st.DealOver = true;
  st.DealShown = true;
  EnableMainButton(g, false);
  SetExitButton(g, Caption::ExitToMenu, true);
  endNotice_ = notice;
  window_.Screen().update();
  if (!notice.isEmpty() && window_.dialogs.message) window_.dialogs.message(notice);
  if (lostMidDeal_) OpenLobby();
}

void TournamentTable::OpenLobby() {
  // Once the event that got here has been handled: the lobby is a modal window.
  QTimer::singleShot(0, &window_, [w = &window_] {
    if (w->dialogs.tournament) w->dialogs.tournament();
  });
}

void TournamentTable::Abandon() {
  if (!playing_) return;
  playing_ = false;
  lostMidDeal_ = false;
  ClockShown(0, 0);
  HideAwayMarks();
  window_.Chat().hide();
  // "disA" first: the server ends the game for the others at once instead of holding the seat.
  Leave();
}

bool TournamentTable::ReadStanding(int& score, int& kon, int& rating) {
  const online::Account& account = window_.Account().Account();
  const auto reply = window_.Account().Services().Send(online::Request::Standing, {account.User.Nick});
  const auto standing = reply ? online::ReadStanding(*reply) : online::Read<online::Standing>{};
  if (!standing.done) return false;
  score = standing.value.Score;
  kon = standing.value.Kon;
  rating = standing.value.Rating;
  return true;
}

void TournamentTable::SeriesEnded(const SeriesOutcome& outcome) {
  Game& g = window_.GameOf();
  if (lostMidDeal_) {
    // The game goes on at the server, where the seat is held: nothing is counted until it ends there.
    window_.Chat().SetChatEnabled(false);
    window_.Chat().hide();
    ClockShown(0, 0);
    playing_ = false;
    Drop();
    window_.ShowMenu();
    return OpenLobby();
  }
  const int seat = link_ ? link_->Seat() : 0;
  if (link_) {
    link_->ExitToMenu();
    Flush();
  }
  window_.Chat().SetChatEnabled(false);
  window_.Chat().hide();
  ClockShown(0, 0);
  HideAwayMarks();

  // The standing after the game: the game server records the game as the deal ends, which may be a
  // moment after this table saw it.
  int score = scoreBefore_, kon = konBefore_, rating = 0;
  bool read = ReadStanding(score, kon, rating);
  for (int i = 0; read && konBefore_ >= 0 && kon <= konBefore_ && i < kStandingTries; ++i) {
    QEventLoop pause;
    QTimer::singleShot(kStandingRetryMs, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
    read = ReadStanding(score, kon, rating);
  }

  SeriesEndInput input;
  input.Kind = PlayKind::Tournament;
  input.LoggedInToAccount = true;
  input.Counters = {outcome.konAll, g.st.KonAtStart, g.st.ScoreAtStart, outcome.seriesScore, 0};
  input.PlayerName = g.userName;
  for (int position = 1; position <= 4; ++position)
    input.SeatNames[static_cast<std::size_t>(position)] =
        seat ? Cp1251ToUtf8(nicks_[static_cast<std::size_t>(SeatAt(seat, position))]) : std::string();
  input.TournamentScoreChange = read ? score - scoreBefore_ : 0;
  input.TournamentRating = read ? rating : 0;
  const SeriesEnd end = EndSeries(window_.ProgramDir(), input, StampOf(std::time(nullptr)));
  for (const RecordsMessage& m : end.Messages)
    if (window_.dialogs.message)
      window_.dialogs.message(
          Q(m.Compose([this](int row) { return std::string(window_.Texts().Text(row)); })));
  for (const std::string& sound : end.Sounds) window_.SoundsOut().PlayEffect(sound, false);
  if (OnlineClub* online = window_.Online())
    online->ReportSeries(
        {seat == 1 ? online::SeriesKind::TournamentSeat1 : online::SeriesKind::TournamentOther, 1,
         input.TournamentScoreChange, false});
  playing_ = false;
  Drop();
  window_.ShowMenu();
  OpenLobby();
}

}  // namespace tarvel
