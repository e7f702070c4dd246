/*
 * Turns the engine's reports into calls on the TableScreen. Most reports only store a value on the
 * screen or ask for a repaint, because the screen paints from the game state itself. The flight
 * reports run their animation in the calling thread and then pause, so the engine goes on only
 * once the cards have landed. Sound, the step timer, network announcements and the deal notices go
 * through std::function hooks, which are called only when they have been set.
 */
#include "table/table_presenter.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "settings/text_rows.h"
#include "settings/text_table.h"
#include "table/deal_result_look.h"
#include "table/qt_text.h"
#include "table/table_screen.h"

namespace tarvel {

namespace {

// The pause after each card drawn or taken and after the flight to the discard pile.
void FlightPause(const TableScreen& screen, const Options& options) {
  // 200 ms after each flight, but only when flights are switched on and the screen is visible, the
  // same conditions under which StepFlight animates at all.
  if (options.FlyCards && screen.isVisible()) QThread::msleep(200);
}
}  // namespace

// Clears the result, the seat marker and the low trump, drops the table's cards when the engine
// counts none, and then leaves only the user's hand face up.
void TablePresenter::ResetTable() {
  screen_.SetResult(nullptr);
  screen_.SetSeatMarker(0);
  screen_.SetLowTrump(0, kNoCard);
  screen_.TableChanged();
  for (int s = 1; s <= 4; ++s) screen_.SetFaceUp(s, s == kUserSeat);
}

void TablePresenter::DrawHand(int seat, bool faceUp) {
  screen_.SetFaceUp(seat, faceUp);
}
void TablePresenter::ShowLowTrump(int seat, TStr2 card) {
  screen_.SetLowTrump(seat, card);
}
// The count and the trump are not used: PaintStock reads both from the game state, so a repaint is
// enough.
void TablePresenter::DrawStock(int, TStr2) {
  screen_.update();
}
void TablePresenter::DrawTable() {
  screen_.TableChanged();
}
void TablePresenter::DrawDealPanel(int) {
  screen_.update();
}
void TablePresenter::DrawTeamPanel(int, int) {
  screen_.update();
}
void TablePresenter::SetSeatMarker(int seat) {
  screen_.SetSeatMarker(seat);
}
void TablePresenter::ShowFirstBoutMarker(bool shown) {
  screen_.SetFirstBoutMarker(shown);
}
void TablePresenter::Say(int seat, Speech what) {
  screen_.SetSpeech(seat, what);
}
void TablePresenter::ShowResult(DealOutcome outcome) {
  const DealResultLook& look = LookOf(outcome);
  screen_.SetResult(&look);
  PlaySound(look.sound, false);
  // The sound is started without waiting, so dealEnded runs while it plays.
  if (dealEnded) dealEnded();
}
void TablePresenter::SetDealHints(int, int) {
  // The hint numbers are not used; this report serves only as the signal that a new deal has been
  // laid out.
  if (dealLaidOut) dealLaidOut();
}
void TablePresenter::HideTableForMenu() {
  screen_.SetResult(nullptr);
}

void TablePresenter::FlyToTable(int seat, TStr2 card, MoveKind kind, int attackNumber) {
  // A card the user clicked starts from its own place in the hand, which CardClick sets for the
  // length of PlayStep; any other card starts from the centre of its hand.
  const QPoint from = seat == kUserSeat && screen_.FlyFrom() ? *screen_.FlyFrom() : screen_.HandCentre(seat);
  screen_.FlyCard(from, screen_.TablePlace(kind == MoveKind::Cover, attackNumber), card);
  // The card is added to the table only after its flight, because StepFlight's snapshot would
  // otherwise already show it at its destination.
  screen_.CardLaid(seat, card, kind, attackNumber);
}

void TablePresenter::FlyTableToHand(int seat, int) {
  // The table's cards fly one by one to the taker, in the order they were laid.
  const std::vector<std::pair<QPoint, TStr2>> cards = screen_.TableCards();
  screen_.ClearTableCards();
  for (const auto& [at, card] : cards) {
    screen_.FlyCard(at, screen_.HandCentre(seat), card);
    FlightPause(screen_, screen_.Opts());
  }
}

void TablePresenter::FlyTableToDiscard(int) {
  const std::vector<std::pair<QPoint, TStr2>> cards = screen_.TableCards();
  screen_.ClearTableCards();
  // Every card flies together to a point just off the window's lower-left corner: x is minus one
  // card width and y is the window height.
  screen_.FlyCards(cards, QPoint(-screen_.Card().width, screen_.height()));
  FlightPause(screen_, screen_.Opts());
}

void TablePresenter::FlyStockToHand(int seat, TStr2) {
  // A drawn card flies face down: only its owner will see it in the hand.
  screen_.FlyCard(screen_.StockPosition(), screen_.HandCentre(seat), kNoCard);
  FlightPause(screen_, screen_.Opts());
}

void TablePresenter::PlaySound(std::string_view name, bool wait) {
  if (playSound) playSound(name, wait);
}

void TablePresenter::ControlsChanged(const TableControls& controls) {
  screen_.ApplyControls(controls);
}

void TablePresenter::SetStepInterval(int ms) {
  if (setStepInterval) setStepInterval(ms);
}

void TablePresenter::SetStepTimer(bool running) {
  if (setStepTimer) setStepTimer(running);
}

int TablePresenter::AskFirstMove() {
  // Only 2 (partner) and 4 (me) are answered without a dialog. A dialog closed without a button
  // press returns 4.
  if (firstMoveAnswer == 2 || firstMoveAnswer == 4) return firstMoveAnswer;
  QDialog dialog(&screen_);
  dialog.setWindowTitle(Q(texts_.Text(text_row::kFirstMove)));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(Q(texts_.Text(text_row::kWhoMovesFirst))));
  auto* buttons = new QHBoxLayout;
  auto* me = new QPushButton(Q(texts_.Text(text_row::kMe)));
  auto* partner = new QPushButton(Q(texts_.Text(text_row::kMyPartner)));
  buttons->addWidget(me);
  buttons->addWidget(partner);
  layout->addLayout(buttons);
  int answer = 4;
  QObject::connect(me, &QPushButton::clicked, &dialog, [&] {
    answer = 4;
    dialog.accept();
  });
  QObject::connect(partner, &QPushButton::clicked, &dialog, [&] {
    answer = 2;
    dialog.accept();
  });
  dialog.exec();
  return answer;
}

void TablePresenter::ThinkingText(int seat, const std::string& text) {
  screen_.SetThinking(seat, QString::fromStdString(text));
}

}  // namespace tarvel
