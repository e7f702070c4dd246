/*
 * Shows the tournament lobby's ten tables and side panel and keeps them in step with a
 * tournament::Lobby held by reference. The constructor lays out the widgets, hooks the lobby's
 * sound and notice events to this window, reads the standing and refreshes once, then starts the
 * two timers. Every seat press, refresh and timer tick ends in Update, which rebuilds the seat
 * captions, enabled states, server picture, message and results from the lobby's current answers.
 * The destructor unhooks the events, and reject stops both timers once the lobby allows the window
 * to close.
 */
#include "windows/tournament_lobby_window.h"

#include <QLabel>

#include "settings/cp1251.h"
#include "settings/text_rows.h"

namespace tarvel {

namespace {

// Nicks and server messages come from the lobby as CP1251 bytes, so they are converted to UTF-8
// before becoming a QString.
QString Shown(const std::string& cp1251) {
  return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

constexpr int kTableWidth = 240;
constexpr int kTableHeight = 98;
// Two columns of tables end at 15 + 250 + 240 = 505, so the panel starts just to the right of
// them.
constexpr int kPanelLeft = 515;

}  // namespace

TournamentLobbyWindow::TournamentLobbyWindow(WindowContext& context, tournament::Lobby& lobby,
                                             QWidget* parent)
    : AuxWindow(context, parent), lobby_(lobby) {
  // Five rows of tables end at 15 + 4 × 102 + 98 = 521, inside the 530-pixel height, and the panel
  // ends at 515 + 250 = 765, inside the 780-pixel width.
  SetClientSize(780, 530);
  setWindowTitle(context.Own(WindowText::OnlineTournament));
  const QString rules = context.Tr(text_row::kFirstBoutFiveCards) + ": " + context.Tr(text_row::kYes) + "\n" +
                        context.Tr(text_row::kNoFiveOfASuit) + ": " + context.Tr(text_row::kYes);
  for (int t = 1; t <= tournament::kTables; ++t) {
    // Tables fill a column of five before moving right. Table 7 gets column 1 and row 1, so x = 15
    // + 250 = 265 and y = 15 + 102 = 117.
    const int x = 15 + ((t - 1) / 5) * (kTableWidth + 10);
    const int y = 15 + ((t - 1) % 5) * (kTableHeight + 4);
    titles_[t] = AddLabel(context.Tr(text_row::kTable) + QString::fromUtf8(" № ") + QString::number(t),
                          QRect(x, y, kTableWidth, 20), 10, true);
    titles_[t]->setToolTip(context.Tr(text_row::kRules) + "\n" + rules);
    for (int s = 1; s <= 4; ++s) {
      // Seats form a 2 × 2 grid under the 20-pixel title. Seat 3 sits in column 0, row 1, at (x, y
      // + 60).
      const QRect place(x + ((s - 1) % 2) * 120, y + 22 + ((s - 1) / 2) * 38, 116, 34);
      TKexCardsButton* b = AddButton(QString(), place, "seat");
      b->setToolTip(context.Tr(text_row::kRules) + "\n" + rules);
      // The table and seat are captured by value. seats_ is indexed from 1, so index 0 of both
      // dimensions holds no button.
      connect(b, &QPushButton::clicked, this, [this, t, s] { PressSeat(t, s); });
      seats_[t][s] = b;
    }
  }
  picture_ = new QLabel(this);
  picture_->setScaledContents(true);
  picture_->setAlignment(Qt::AlignCenter);
  Place(picture_, QRect(kPanelLeft + 65, 15, 120, 90));
  message_ = AddLabel(QString(), QRect(kPanelLeft, 110, 250, 90), 12, true, Qt::AlignCenter);
  message_->setWordWrap(true);
  AddHeading(context.Tr(text_row::kMyResults), QRect(kPanelLeft, 205, 250, 26), 11);
  for (int i = 0; i < 6; ++i)
    results_[i] = AddLabel(QString(), QRect(kPanelLeft + 5, 235 + i * 25, 245, 22), 10, false);
  refresh_ = AddButton(context.Tr(text_row::kRefresh), QRect(kPanelLeft, 400, 122, 34), "refresh");
  close_ = AddButton(context.Tr(text_row::kCloseButton), QRect(kPanelLeft + 128, 400, 122, 34), "close");
  topTen_ = AddButton(context.Own(WindowText::TopTenButton), QRect(kPanelLeft, 442, 250, 34), "topTen");
  topTen_->hide();
  connect(refresh_, &QPushButton::clicked, this, [this] { PressRefresh(); });
  connect(close_, &QPushButton::clicked, this, [this] { reject(); });
  connect(topTen_, &QPushButton::clicked, this, [this] {
    if (openTopTen_) openTopTen_();
  });

  lobby_.events.playEffect = [this](const std::string& name) { Context().Play(name); };
  lobby_.events.notice = [this](tournament::LobbyNotice n) {
    ShowMessage(QMessageBox::Warning,
                Context().Tr(n == tournament::LobbyNotice::SameAddress ? text_row::kSameAddressTable
                                                                       : text_row::kServerConnectionError));
  };
  // The first standing and refresh run before the timers start, so the window opens with the
  // lobby's current state instead of waiting ten seconds.
  lobby_.ReadStanding();
  lobby_.Refresh();
  Update();
  tenSeconds_.setInterval(10000);
  connect(&tenSeconds_, &QTimer::timeout, this, [this] { TenSeconds(); });
  tenSeconds_.start();
  oneSecond_.setInterval(1000);
  connect(&oneSecond_, &QTimer::timeout, this, [this] { OneSecond(); });
  oneSecond_.start();
}

TournamentLobbyWindow::~TournamentLobbyWindow() {
  // The lobby is only referenced, not owned, so it can outlive the window. Clearing the hooks
  // keeps it from calling lambdas that capture a destroyed this.
  lobby_.events.playEffect = nullptr;
  lobby_.events.notice = nullptr;
}

// An empty function hides the Top 10 button. Update follows so the button's enabled state matches
// the lobby's.
void TournamentLobbyWindow::SetTopTen(std::function<void()> open) {
  openTopTen_ = std::move(open);
  topTen_->setVisible(static_cast<bool>(openTopTen_));
  Update();
}

void TournamentLobbyWindow::Update() {
  const WindowContext& c = Context();
  for (int t = 1; t <= tournament::kTables; ++t) {
    for (int s = 1; s <= 4; ++s) {
      const tournament::SeatButton b = lobby_.Button(t, s);
      QString caption;
      switch (b.look) {
        case tournament::SeatLook::LogOff:
          caption = c.Tr(text_row::kLogOff);
          break;
        case tournament::SeatLook::Occupied:
          caption = Shown(b.nick) + " : " + QString::number(b.score);
          break;
        case tournament::SeatLook::Take:
          caption = c.Tr(text_row::kTakeThePlace);
          break;
        case tournament::SeatLook::Free:
          caption = c.Tr(text_row::kFreeSeat);
          break;
        case tournament::SeatLook::ServerOff:
          caption = Context().Own(WindowText::ServerOff);
          break;
        case tournament::SeatLook::BackToTable:
          caption = c.Tr(text_row::kBackToTheTable);
          break;
      }
      TKexCardsButton* button = seats_[t][s];
      // Update runs every second, so the font fitting and setText happen only when a caption
      // actually changes.
      if (button->text() != caption) {
        // "Take the place of" and a long nick with its score are wider than a seat in some languages: the
        // caption's font steps down until it fits between the button's rounded ends.
        button->setFont(
            FittingFont(CoveringFont(WidgetFont(13, true), caption), caption, button->width() - Sc(12)));
        button->setText(caption);
      }
      button->setEnabled(b.enabled);
    }
  }
  const bool on = lobby_.ServerOn();
  picture_->setPixmap(c.pictures.Named(on ? QStringLiteral("GTourOn") : QStringLiteral("GTourOff")));
  picture_->setToolTip(Context().Own(on ? WindowText::ServerOn : WindowText::ServerOff));
  const QString text = lobby_.StateRead() ? Shown(lobby_.Message()) : Context().Own(WindowText::NoConnect);
  // Longer messages start from a smaller size: 10 above 54 characters, 12 from 40 to 54, otherwise
  // 14. A 45-character message starts at 12.
  QFont font = WidgetFont(text.size() > 54 ? 10 : text.size() > 39 ? 12 : 14, true);
  message_->setFont(CoveringFont(font, text));
  message_->setText(text);
  // Refresh, Close and Top 10 share one enabled state, taken from the lobby's state and the server
  // status. Top 10 is set even while it is hidden.
  const bool buttons = tournament::LobbyButtonsEnabled(lobby_.State(), on);
  refresh_->setEnabled(buttons);
  close_->setEnabled(buttons);
  topTen_->setEnabled(buttons);
  ShowResults();
}

void TournamentLobbyWindow::ShowResults() {
  const WindowContext& c = Context();
  const online::KexClient& own = lobby_.Own();
  // A negative place from the lobby is shown as the no-connection text instead of a number.
  const QString place =
      lobby_.Place() >= 0 ? QString::number(lobby_.Place()) : Context().Own(WindowText::NoConnect);
  const std::pair<int, QString> lines[6] = {
      {text_row::kPassportNick, Shown(own.Nick)},
      {text_row::kYourScore, QString::number(own.Score)},
      {text_row::kYourPlace, place},
      {text_row::kAccountRating, QString::number(own.Rating)},
      {text_row::kGame, QString::number(own.Kon)},
      {text_row::kPassportCity, Shown(own.City)},
  };
  // Trimming the row's text keeps stray spaces around the row from showing before the colon.
  for (int i = 0; i < 6; ++i) results_[i]->setText(c.Tr(lines[i].first).trimmed() + ": " + lines[i].second);
}

// These read back from the widgets. table must be 1 to kTables and seat 1 to 4, since index 0
// holds a null pointer.
QString TournamentLobbyWindow::SeatCaption(int table, int seat) const {
  return seats_[table][seat]->text();
}
bool TournamentLobbyWindow::SeatEnabled(int table, int seat) const {
  return seats_[table][seat]->isEnabled();
}
QString TournamentLobbyWindow::MessageText() const {
  return message_->text();
}
QString TournamentLobbyWindow::ResultLine(int line) const {
  return results_[line]->text();
}
bool TournamentLobbyWindow::RefreshEnabled() const {
  return refresh_->isEnabled();
}

void TournamentLobbyWindow::PressSeat(int table, int seat) {
  lobby_.Click(table, seat);
  Update();
}

void TournamentLobbyWindow::PressRefresh() {
  // The check matters when the call does not come from the button, because a disabled button emits
  // no click.
  if (!refresh_->isEnabled()) return;
  lobby_.Refresh();
  Update();
}

void TournamentLobbyWindow::TenSeconds() {
  lobby_.ReadStanding();
  lobby_.Refresh();
  Update();
}

void TournamentLobbyWindow::OneSecond() {
  lobby_.CheckErrors();
  Update();
}

void TournamentLobbyWindow::reject() {
  // Both the Close button and Escape reach here. While the lobby refuses to close, the dialog
  // stays open and the timers keep running.
  if (!tournament::CanCloseLobby(lobby_.State())) return;
  // The timers stop before the dialog closes, so no tick refreshes the lobby or redraws a hidden
  // window.
  tenSeconds_.stop();
  oneSecond_.stop();
  QDialog::reject();
}

}  // namespace tarvel
