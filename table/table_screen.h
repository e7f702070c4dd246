#pragma once
// The game table: the main window's client area drawn from the game state, with the two buttons below
// the table, the message log, flying cards and the user's clicks.
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/game.h"
#include "settings/options.h"
#include "settings/text_table.h"
#include "table/deal_result_look.h"
#include "table/kex_cards_button.h"
#include "table/picture_source.h"
#include "table/table_layout.h"

class QLabel;
class QLineEdit;
class QMovie;
class QTimer;

namespace tarvel {

class TableScreen : public QWidget {
 public:
  TableScreen(Game& game, Options& options, const TextTable& texts, PictureSource& pictures,
              QWidget* parent = nullptr);

  // Places everything for the current window size; called when the table is shown and on resize.
  void LayoutTable();
  WindowFactors Factors() const { return factors_; }
  CardGeometry Card() const { return card_; }

  // What the presenter tells the table.
  void SetSpeech(int seat, Speech s);
  void SetFaceUp(int seat, bool faceUp);
  void SetLowTrump(int seat, TStr2 card);
  void CardLaid(int seat, TStr2 card, MoveKind kind, int attackNumber);
  void TableChanged();
  void SetSeatMarker(int seat);
  void SetFirstBoutMarker(bool shown);
  void SetResult(const DealResultLook* result);
  void ApplyControls(const TableControls& controls);
  void AddLogLine(const QString& line);
  void SetThinking(int seat, const QString& text);

  // Flights: they run inside the step and return when the card has landed.
  void FlyCard(QPoint from, QPoint to, TStr2 card);
  void FlyCards(const std::vector<std::pair<QPoint, TStr2>>& cards, QPoint to);
  QPoint HandCardPosition(int seat, int slot) const;
  QPoint HandCentre(int seat) const;
  QPoint StockPosition() const;
  QPoint TablePlace(bool cover, int attackNumber) const;
  // The cards on the table with their places, in the order they were laid; and emptying that list.
  std::vector<std::pair<QPoint, TStr2>> TableCards() const;
  void ClearTableCards();
  const Options& Opts() const { return options_; }

  // The touch burst at a point of the table: 30 frames of the "GTouch" strip, 12 ms each; nothing
  // when the graphics library has no strip.
  void TouchBurst(QPoint at);

  // The user's moves.
  void CardClick(int slot, Qt::MouseButton button);
  void MainButtonPressed();
  void ExitButtonPressed();
  // A refused card of the user's hand: it flashes red and shakes for a moment, so that a player who
  // hears no sound sees the refusal too.
  void RefuseCard(int slot);
  int RefusedSlot() const { return refusedSlot_; }
  // The line by the user's hand: why his last card was refused, for the position it was given at;
  // else his prompt while the bout waits for him. Empty when neither is shown.
  QString UserLine() const;
  // The mark of a game played for the online account's rating, shown under the deal counter; empty in
  // any other game.
  QString RatedMark() const;
  // The user's prompt while the bout waits for him ("Cover the 10♥ or take"); empty otherwise.
  QString PromptLine() const;
  // The reason for a refused card in the user's language ("The Q♥ does not beat the K♥").
  QString RefusalText(Refusal reason, TStr2 card) const;
  // A card as the line names it: the rank letter of the user's language and the suit's sign.
  QString CardLabel(TStr2 card) const;
  // The seat whose answer the bout waits for: its bubble is ringed. 0 between bouts and after a deal.
  int AwaitedSeat() const;
  // Repaints the rings when the awaited seat has changed since the last call (after every step).
  void NoteAwaitedSeat();
  // The hint for the user's move: the card to play lifted and ringed (slot 0: the main button lit for
  // "I take" or "That's all") with the team's estimated chance to win. It holds while the position does.
  void ShowHint(int slot, int chancePercent);
  bool HintShown() const;
  int HintSlot() const { return HintShown() ? hint_.slot : -1; }
  // Shown with the hint button in local games only.
  void SetHintAvailable(bool available);
  QPushButton* HintButton() { return hintButton_; }
  // Asked by the hint button and the key H.
  std::function<void()> hintRequested;

  // Which slot of seat 4's hand, which table slot, or which card of another hand lies under a point.
  int SlotAt(int seat, QPoint p) const;
  int TableSlotAt(QPoint p) const;

  // The cards on the table as drawn, in the order they were laid.
  struct TableCard {
    TStr2 card;
    bool cover = false;
    int attackNumber = 1;
  };
  const std::vector<TableCard>& LaidCards() const { return table_; }

  // Keyboard play: ←/→ choose a card of the user's hand (framed while the table has the focus),
  // Enter or ↑ play it, T take, Space the lit button, Esc the pop-up menu. 0: none chosen yet.
  int ChosenSlot() const;
  // The pop-up menu asked for from the keyboard.
  std::function<void()> openMenu;

  // Where a card of seat 4 flies from: its place in the hand before it was played.
  std::optional<QPoint> FlyFrom() const { return flyFrom_; }

  bool ResultShown() const { return showResult_; }
  // Where the result's animated picture lies (also while none is shown).
  QRect ResultPictureRect() const;
  QLabel* ResultPicture() const { return resultPicture_; }
  QPushButton* MainButton() { return main_; }
  QPushButton* ExitButton() { return exit_; }

  // Called for a card to be spoken (right button); the media layer fills it in.
  std::function<void(TStr2)> speakCard;
  // Called when the user leaves the table after a deal, with the series' numbers.
  std::function<void(const SeriesOutcome&)> seriesEnded;
  // The sound of a refused card.
  std::function<void()> wrongCard;
  // After the user's card or main button has been taken (a network game sends and answers then).
  std::function<void()> userActed;
  // A text written over a seat's hand while it holds no cards yet ("Expectation of the server...").
  void SetHandNote(int seat, const QString& text);
  const QString& HandNote(int seat) const { return handNote_[static_cast<std::size_t>(seat)]; }
  // A notice across the top of the table while a network seat is held for its player ("Waiting for
  // Olga — 57 s"); an empty text takes it away.
  void SetWaitingNotice(const QString& text);
  const QString& WaitingNotice() const { return waitingNotice_; }
  // The plain "GIFBackGr" picture instead of the chosen background, while deals are recorded.
  void SetPlainBackground(bool plain);
  bool PlainBackground() const { return plainBackground_; }
  // After each step of a flight or a burst has been drawn (the step timer does not run meanwhile).
  std::function<void()> flightStep;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PaintScene(QPainter& p, bool withCards);
  void PaintHand(QPainter& p, int seat);
  void PaintBubble(QPainter& p, int seat);
  void PaintStock(QPainter& p);
  void PaintTable(QPainter& p);
  void PaintPanels(QPainter& p);
  void PaintResult(QPainter& p);
  void PaintHint(QPainter& p);
  // Where the hinted card is drawn, lifted over its neighbours; empty while no card is hinted.
  QRect HintedCardRect() const;
  void PaintWaitingNotice(QPainter& p);
  QRect RectOf(Component c) const;
  void PlaceResultPicture();
  // Labels the buttons in the current language and fits each caption's font to its button.
  void FitCaptions();
  QFont Font(int base, bool bold) const;
  void StepFlight(const std::vector<QPoint>& from, const std::vector<QPoint>& to,
                  const std::vector<TStr2>& cards);

  Game& game_;
  Options& options_;
  const TextTable& texts_;
  PictureSource& pictures_;
  WindowFactors factors_;
  CardGeometry card_;
  std::array<Speech, 5> speech_{};
  std::array<QString, 5> thinking_{};
  std::array<QString, 5> handNote_{};
  QString waitingNotice_;
  std::array<bool, 5> faceUp_{};
  int lowTrumpSeat_ = 0;
  TStr2 lowTrump_{};
  std::vector<TableCard> table_;
  int seatMarker_ = 0;
  bool firstBoutMarker_ = false;
  bool showResult_ = false;
  DealResultLook result_;
  std::vector<QString> log_;
  TKexCardsButton* main_;
  TKexCardsButton* exit_;
  Caption mainCaption_ = Caption::Ok;
  Caption exitCaption_ = Caption::Ok;
  QLabel* resultPicture_;
  QMovie* resultMovie_ = nullptr;
  QLineEdit* logEntry_;
  QPushButton* logButton_;

  // A running flight: the scene without the flying cards, and the cards at their current places.
  QPixmap clean_;
  QPixmap burst_;  // the burst frame drawn over the clean copy while a burst runs
  QPoint burstAt_;
  std::vector<std::pair<QPoint, TStr2>> sprites_;
  int pauseCounter_ = 0;
  int refusedSlot_ = 0;
  // Why the user's last card was refused, and the position the line belongs to.
  struct {
    Refusal reason = Refusal::None;
    TStr2 card;
  } refusal_;
  std::array<int, 9> userLineAt_{};
  QString shownLine_;  // the line as last drawn, to repaint it when it changes
  int keySlot_ = 0;    // the card chosen from the keyboard: its slot when chosen, and the card
  TStr2 keyCard_;
  // The last press of a mouse button: where, and the card of the user's hand under it (slot 0: none).
  struct Press {
    QPoint at;
    int slot = 0;
    TStr2 card;
  } press_;
  // What tells that the table has moved on: a line or a hint shown for an older key is stale.
  std::array<int, 9> PositionKey() const;
  void PaintUserLine(QPainter& p);
  int refuseStep_ = 0;
  QTimer* refuseTimer_;
  int ringedSeat_ = 0;
  bool plainBackground_ = false;
  std::optional<QPoint> flyFrom_;
  TKexCardsButton* hintButton_;
  // The hint and the position it was given for.
  struct Hint {
    int slot = -1;  // -1: none
    int chance = 0;
    std::array<int, 9> position{};
  } hint_;
};

}  // namespace tarvel
