/*
 * The Qt widget of the table. It paints straight from the engine's game state and keeps only its
 * own view state: the cards laid this bout, the speeches, the markers, the hint, the refusal
 * shake, the log and the result. LayoutTable recomputes the scale factors, the card geometry and
 * the child widgets' places on every resize, and all painting and hit testing use those factors. A
 * flight or a touch burst paints the scene once into a snapshot and then repaints synchronously
 * with short sleeps, while paintEvent shows only the snapshot and the moving pictures. Mouse and
 * keys reach CardClick, which checks for refusals before calling PlayStep. Events that leave the
 * widget go through optional callbacks.
 */
#include "table/table_screen.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/bout_phase.h"
#include "settings/text_rows.h"
#include "table/account_star.h"
#include "table/font_substitutes.h"
#include "table/qt_text.h"

namespace tarvel {

namespace {

QRect ToQ(const Rect& r) {
  return QRect(r.left, r.top, r.width, r.height);
}

// Where the two buttons lie in the 760 x 500 design: beside the user's bubble, and under the second
// team table.
constexpr Rect kMainButton{470, 357, 125, 30};
constexpr Rect kExitButton{615, 474, 130, 24};
constexpr Rect kHintButton{165, 357, 120,
                           30};  // left of the user's bubble, as the main button is right of it

// The refused card's sideways offsets, in design pixels, one per 35 ms step.
constexpr int kRefuseShake[] = {0, -5, 5, -4, 4, -3, 3, -2, 2, -1, 1, 0};
// Twelve steps at 35 ms each, so a shake lasts 420 ms.
constexpr int kRefuseSteps = static_cast<int>(std::size(kRefuseShake));

// The painted bubble colours used when no bubble picture is found, keyed by the same codes as
// BubbleColourCode.
QColor BubbleColour(int code) {
  switch (code) {
    case 114:
      return QColor(205, 40, 40);
    case 103:
      return QColor(40, 150, 60);
    case 98:
      return QColor(40, 80, 205);
    case 111:
      return QColor(130, 60, 170);
    default:
      return QColor(225, 190, 30);
  }
}

}  // namespace

TableScreen::TableScreen(Game& game, Options& options, const TextTable& texts, PictureSource& pictures,
                         QWidget* parent)
    : QWidget(parent), game_(game), options_(options), texts_(texts), pictures_(pictures) {
  // Every paint covers the whole widget, either with the background or with the snapshot, so Qt
  // need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  main_ = new TKexCardsButton(this);
  exit_ = new TKexCardsButton(this);
  hintButton_ = new TKexCardsButton(this);
  hintButton_->setObjectName(QStringLiteral("HintButton"));
  hintButton_->hide();
  connect(hintButton_, &QPushButton::clicked, this, [this] {
    if (hintRequested) hintRequested();
  });
  // The shortcut acts only while the hint button is visible and enabled, just as a click on the
  // button would.
  auto* hintKey = new QShortcut(QKeySequence(Qt::Key_H), this);
  hintKey->setContext(Qt::WindowShortcut);
  connect(hintKey, &QShortcut::activated, this, [this] {
    if (hintButton_->isVisible() && hintButton_->isEnabled() && hintRequested) hintRequested();
  });
  // The table keeps the keys: Space presses the lit button from there.
  main_->setFocusPolicy(Qt::NoFocus);
  exit_->setFocusPolicy(Qt::NoFocus);
  hintButton_->setFocusPolicy(Qt::NoFocus);
  resultPicture_ = new QLabel(this);
  resultPicture_->setScaledContents(true);
  resultPicture_->hide();
  logEntry_ = new QLineEdit(this);
  logButton_ = new QPushButton(QStringLiteral("\u2709"), this);
  main_->hide();
  exit_->hide();
  logEntry_->setMaxLength(15);
  connect(main_, &QPushButton::clicked, this, [this] { MainButtonPressed(); });
  connect(exit_, &QPushButton::clicked, this, [this] { ExitButtonPressed(); });
  connect(logButton_, &QPushButton::clicked, this, [this] {
    if (!logEntry_->text().isEmpty()) AddLogLine(logEntry_->text());
    logEntry_->clear();
  });
  // Every bubble starts by showing its seat's name.
  for (int s = 1; s <= 4; ++s) speech_[s] = Speech::Name;
  // The local table has no use for a typed line: the message log shows only what the game writes.
  logEntry_->hide();
  logButton_->hide();
  refuseTimer_ = new QTimer(this);
  refuseTimer_->setInterval(35);
  // Each tick moves the shake one step and repaints the hand, widened by 8 design pixels on each
  // side because the card swings up to 5 to the side. After the last step the timer stops and the
  // slot is cleared, so the red mark goes.
  connect(refuseTimer_, &QTimer::timeout, this, [this] {
    const QRect hand = RectOf(HandOf(kUserSeat)).adjusted(-Scaled(8, factors_), 0, Scaled(8, factors_), 0);
    if (++refuseStep_ >= kRefuseSteps) {
      refuseTimer_->stop();
      refusedSlot_ = 0;
    }
    update(hand);
  });
}

QRect TableScreen::RectOf(Component c) const {
  return ToQ(ComponentRect(c, factors_, card_.height));
}

void TableScreen::LayoutTable() {
  // The order matters: the card geometry depends on the factors, and the picture source prepares
  // its pictures at that card size.
  factors_ = FactorsFor(options_.WindowSize, width(), height());
  card_ = CardGeometryFor(options_.CardSet, factors_);
  pictures_.Prepare(card_.width, card_.height, width(), height());
  // Red with white text on the ordinary table, the cards colour on the special design.
  for (TKexCardsButton* b : {main_, exit_, hintButton_}) {
    b->SetColorSB(options_.TableDesign == 1 ? TColorSB::DCards : TColorSB::DRed);
    b->SetFramed(options_.NewButtons);
    b->SetFontColor(options_.TableDesign == 1 ? QColor(40, 30, 10) : QColor(Qt::white));
    b->SetGrayDis(true);  // a disabled button shows a grey caption
  }
  // The artwork height is chosen first: it sets the button's native height, which the place then overrides,
  // so that a button never reaches past its place (the exit button sits 2 pixels above the bottom edge).
  for (auto [b, base] :
       {std::pair{main_, kMainButton}, std::pair{exit_, kExitButton}, std::pair{hintButton_, kHintButton}}) {
    const QRect r = ToQ(PlaceRect(base, factors_));
    // The artwork height follows the placed height: up to 37 pixels gives D30, up to 52 gives D45,
    // and above that D60. The 30-pixel main button at s 1.5 is 45 high, so it gets D45.
    b->SetHeightSB(r.height() <= 37 ? THeightSB::D30 : r.height() <= 52 ? THeightSB::D45 : THeightSB::D60);
    b->setGeometry(r);
  }
  const Rect memo = ComponentRect(Component::Memo, factors_, card_.height);
  logEntry_->setGeometry(ToQ(MemoEntryRect(memo, factors_)));
  logButton_->setGeometry(ToQ(MemoButtonRect(memo, factors_)));
  PlaceResultPicture();
  // This font is computed before FitCaptions, and it is used only for the log entry.
  QFont f = Font(14, false);
  // FitCaptions comes after setGeometry, because it measures each caption against the button's new
  // width.
  FitCaptions();
  logEntry_->setFont(f);
  update();
}

void TableScreen::resizeEvent(QResizeEvent*) {
  LayoutTable();
}

QFont TableScreen::Font(int base, bool bold) const {
  QFont f(Q(options_.FontSmall));
  // Scaled to the window first and then to the font percent, and never below 6 pixels.
  f.setPixelSize(std::max(6, FontHeight(Scaled(base, factors_), options_.ScaleSmall)));
  f.setBold(bold);
  return f;
}

void TableScreen::SetSpeech(int seat, Speech s) {
  if (seat < 1 || seat > 4) return;
  speech_[seat] = s;
  // A new speech drops any thinking text, so a bubble later set to Blank starts empty.
  thinking_[seat].clear();
  update(RectOf(BubbleOf(seat)));
}

void TableScreen::SetThinking(int seat, const QString& text) {
  if (seat < 1 || seat > 4) return;
  thinking_[seat] = text;
  repaint(RectOf(BubbleOf(seat)));  // the search holds the thread: paint at once
}

void TableScreen::SetFaceUp(int seat, bool faceUp) {
  if (seat < 1 || seat > 4) return;
  faceUp_[seat] = faceUp;
  // The low trump's seat is dropped once the engine no longer shows a low trump.
  if (game_.st.LowTrumpShown.IsEmpty()) lowTrumpSeat_ = 0;
  update();
}

void TableScreen::SetLowTrump(int seat, TStr2 card) {
  lowTrumpSeat_ = seat;
  lowTrump_ = card;
  update();
}

void TableScreen::CardLaid(int seat, TStr2 card, MoveKind kind, int attackNumber) {
  (void)seat;
  table_.push_back({card, kind == MoveKind::Cover, attackNumber});
  update();
}

void TableScreen::TableChanged() {
  // The list built by CardLaid is cleared only when the engine counts no cards on the table.
  if (game_.st.KolCardsStol == 0) table_.clear();
  update();
}

void TableScreen::SetSeatMarker(int seat) {
  seatMarker_ = seat;
  update();
}

void TableScreen::SetFirstBoutMarker(bool shown) {
  firstBoutMarker_ = shown;
  update();
}

void TableScreen::SetResult(const DealResultLook* result) {
  showResult_ = result != nullptr;
  // The look is copied, so the caller's object need not outlive this call.
  if (result) result_ = *result;
  // The result's animated picture, 240 x 110 under the table: running from frame 0 up to its stop frame
  // with animations on, standing at its still frame with them off.
  delete resultMovie_;
  resultMovie_ = nullptr;
  resultPicture_->hide();
  const QString path = result
                           ? pictures_.AnimationPath(QString::fromLatin1(
                                 result->animation.data(), static_cast<qsizetype>(result->animation.size())))
                           : QString();
  if (!path.isEmpty()) {
    resultMovie_ = new QMovie(path, QByteArray(), this);
    PlaceResultPicture();
    resultPicture_->setMovie(resultMovie_);
    const int stop = result->stopFrame;
    if (options_.GifAnimation) {
      connect(resultMovie_, &QMovie::frameChanged, resultMovie_, [movie = resultMovie_, stop](int frame) {
        // A negative stop frame lets the animation run on without pausing.
        if (stop >= 0 && frame >= stop) movie->setPaused(true);
      });
      resultMovie_->start();
    } else {
      // The still frame is clamped to the last frame. A movie that reports no frames jumps to
      // frame 0.
      resultMovie_->jumpToFrame(std::min(result->stillFrame, std::max(0, resultMovie_->frameCount() - 1)));
    }
    resultPicture_->show();
    resultPicture_->raise();
  }
  update();
}

QRect TableScreen::ResultPictureRect() const {
  return ToQ(ResultPicturePlace(factors_));
}

void TableScreen::PlaceResultPicture() {
  resultPicture_->setGeometry(ResultPictureRect());
}

void TableScreen::ApplyControls(const TableControls& c) {
  auto apply = [&](QPushButton* b, const Button& state) {
    b->setEnabled(state.enabled);
    b->setVisible(state.visible);
  };
  mainCaption_ = c.main.caption;
  exitCaption_ = c.exit.caption;
  apply(main_, c.main);
  apply(exit_, c.exit);
  FitCaptions();
}

void TableScreen::FitCaptions() {
  // The captions are kept as rows, not texts, so that a language switch relabels the buttons at once.
  const auto text = [this](Caption c) {
    // Ok is a fixed word; every other caption's value is its text row.
    return c == Caption::Ok ? QStringLiteral("Ok") : Q(texts_.Text(static_cast<int>(c)));
  };
  main_->setText(text(mainCaption_));
  exit_->setText(text(exitCaption_));
  hintButton_->setText(Q(texts_.Text(text_row::kHint)));
  // The caption's font steps down until the text fits the button ("Играем дальше!" is long).
  for (auto [b, base] : {std::pair{main_, 15}, std::pair{exit_, 13}, std::pair{hintButton_, 15}}) {
    QFont f = Font(base, true);
    for (int size = base; size >= 9; --size) {
      f = CoveringFont(Font(size, true), b->text());
      if (QFontMetrics(f).horizontalAdvance(b->text()) <= b->width() - Scaled(14, factors_)) break;
    }
    b->setFont(f);
  }
}

void TableScreen::AddLogLine(const QString& line) {
  log_.push_back(line);
  // Only the last five lines are kept.
  if (log_.size() > 5) log_.erase(log_.begin());
  update(RectOf(Component::Memo));
}

// --- Geometry of cards ---------------------------------------------------------------------------

QPoint TableScreen::HandCardPosition(int seat, int slot) const {
  const QRect hand = RectOf(HandOf(seat));
  // The spread is computed from 0 and then moved to the hand's left edge. A slot outside the hand
  // falls back to the hand's centre.
  const std::vector<int> xs = SpreadCards(0, hand.width(), game_.st.KolCards[seat], card_.width);
  if (slot < 1 || slot > static_cast<int>(xs.size())) return HandCentre(seat);
  return {hand.left() + xs[slot - 1], hand.top()};
}

QPoint TableScreen::HandCentre(int seat) const {
  const QRect hand = RectOf(HandOf(seat));
  return {hand.left() + (hand.width() - card_.width) / 2, hand.top()};
}

QPoint TableScreen::StockPosition() const {
  const QRect stock = RectOf(Component::Stock);
  return {stock.left(), stock.top() + Scaled(40, factors_)};
}

QPoint TableScreen::TablePlace(bool cover, int attackNumber) const {
  const QRect t = RectOf(Component::Table);
  const Point p = cover ? CoverPlace(attackNumber, factors_) : AttackPlace(attackNumber, factors_);
  return {t.left() + p.x, t.top() + p.y};
}

std::vector<std::pair<QPoint, TStr2>> TableScreen::TableCards() const {
  std::vector<std::pair<QPoint, TStr2>> out;
  for (const TableCard& c : table_) out.push_back({TablePlace(c.cover, c.attackNumber), c.card});
  return out;
}

void TableScreen::ClearTableCards() {
  table_.clear();
  update();
}

int TableScreen::SlotAt(int seat, QPoint p) const {
  // The hinted card is drawn lifted over its neighbours: a point on it is on it.
  if (seat == kUserSeat && HintedCardRect().contains(p)) return hint_.slot;
  const QRect hand = RectOf(HandOf(seat));
  const std::vector<int> xs = SpreadCards(0, hand.width(), game_.st.KolCards[seat], card_.width);
  // Later cards lie over earlier ones: the topmost card under the point wins.
  for (int k = static_cast<int>(xs.size()); k >= 1; --k)
    if (QRect(hand.left() + xs[k - 1], hand.top(), card_.width, card_.height).contains(p)) return k;
  return 0;
}

int TableScreen::TableSlotAt(QPoint p) const {
  // Cards are painted in the order they were laid, so the search runs backwards to find the
  // topmost card. The result is a 1-based index into table_, and 0 means none.
  for (int i = static_cast<int>(table_.size()); i >= 1; --i) {
    const QPoint at = TablePlace(table_[i - 1].cover, table_[i - 1].attackNumber);
    if (QRect(at, QSize(card_.width, card_.height)).contains(p)) return i;
  }
  return 0;
}

// --- Painting ------------------------------------------------------------------------------------

void TableScreen::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.setClipRegion(event->region());
  // During a flight or a burst, only the snapshot, the moving cards (an empty code shows the back)
  // and the burst frame are drawn.
  if (!clean_.isNull()) {
    p.drawPixmap(0, 0, clean_);
    for (const auto& [at, card] : sprites_)
      p.drawPixmap(at, card.IsEmpty() ? pictures_.DeckBack() : pictures_.CardFace(card));
    if (!burst_.isNull()) p.drawPixmap(burstAt_, burst_);
    return;
  }
  PaintScene(p, true);
}

void TableScreen::PaintScene(QPainter& p, bool withCards) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The plain picture is used only when it exists; otherwise the ordinary background is used.
  const QPixmap plain = plainBackground_ ? pictures_.Named(QStringLiteral("GIFBackGr")) : QPixmap();
  p.drawPixmap(rect(), plain.isNull() ? pictures_.Background() : plain);
  PaintPanels(p);
  PaintStock(p);
  if (withCards) PaintTable(p);
  // Each seat's bubble is painted after its hand. The hint, the user's line, the result and the
  // waiting notice come last, over everything else.
  for (int s = 1; s <= 4; ++s) {
    PaintHand(p, s);
    PaintBubble(p, s);
  }
  PaintHint(p);
  PaintUserLine(p);
  PaintResult(p);
  PaintWaitingNotice(p);
}

// Right above the player's own plate, between it and the cards on the table, where nothing else is
// drawn: every player sees at once that the game waits, for whom and how long.
void TableScreen::PaintWaitingNotice(QPainter& p) {
  if (waitingNotice_.isEmpty()) return;
  const QRect table = RectOf(Component::Table);
  const int pad = Scaled(8, factors_);
  const QFont font =
      FittingFont(CoveringFont(Font(15, true), waitingNotice_), waitingNotice_, table.width() - 4 * pad);
  const QFontMetrics metrics(font);
  const int width = std::min(table.width(), metrics.horizontalAdvance(waitingNotice_) + 2 * pad);
  const int height = metrics.height() + pad;
  // Centred on the table and standing just above the user's bubble (seat 4); its width never
  // exceeds the table's.
  const QRect box(table.center().x() - width / 2, RectOf(BubbleOf(4)).top() - pad / 2 - height, width,
                  height);
  p.save();
  p.setBrush(QColor(0, 0, 0, 170));
  p.setPen(QPen(QColor(255, 215, 0), std::max(1, Scaled(2, factors_))));
  p.drawRoundedRect(box, Scaled(6, factors_), Scaled(6, factors_));
  p.setFont(font);
  p.setPen(QColor(255, 235, 120));
  p.drawText(box, Qt::AlignCenter, waitingNotice_);
  p.restore();
}

void TableScreen::SetWaitingNotice(const QString& text) {
  if (waitingNotice_ == text) return;
  waitingNotice_ = text;
  update();
}

void TableScreen::ShowHint(int slot, int chancePercent) {
  // The hint is tied to the position it was asked for: HintShown compares keys, so any change in
  // the position hides the hint without clearing it.
  hint_ = {slot, chancePercent, PositionKey()};
  // Two lines: the log is narrow, and "Шанс на победу" alone fills it at the smallest size.
  AddLogLine(Q(texts_.Text(text_row::kChanceToWin)) + QStringLiteral(":"));
  AddLogLine(QStringLiteral("%1 %").arg(chancePercent));
  update();
}

bool TableScreen::HintShown() const {
  // A negative slot means no hint; slot 0 points at the main button.
  return hint_.slot >= 0 && hint_.position == PositionKey();
}

void TableScreen::SetHintAvailable(bool available) {
  // Nothing happens when the visibility already matches. Otherwise the captions are fitted again.
  if (!hintButton_->isHidden() == available) return;
  hintButton_->setVisible(available);
  FitCaptions();
}

QRect TableScreen::HintedCardRect() const {
  // The hinted card is lifted 14 design pixels above its place in the hand.
  if (!HintShown() || hint_.slot < 1 || hint_.slot > game_.st.KolCards[kUserSeat]) return {};
  const QPoint at = HandCardPosition(kUserSeat, hint_.slot) - QPoint(0, Scaled(14, factors_));
  return QRect(at, QSize(card_.width, card_.height));
}

void TableScreen::PaintHint(QPainter& p) {
  if (!HintShown()) return;
  const QColor ring(255, 215, 0);
  p.setPen(QPen(ring, std::max(2, Scaled(3, factors_))));
  p.setBrush(Qt::NoBrush);
  QRect target;
  if (hint_.slot > 0) {
    // The lifted card is drawn again over its neighbours, ringed.
    target = HintedCardRect();
    p.drawPixmap(target.topLeft(), pictures_.CardFace(game_.st.CardsI[kUserSeat][hint_.slot]));
  } else {
    // Slot 0 rings the main button instead of a card.
    target = main_->geometry();
  }
  p.drawRoundedRect(target.adjusted(-2, -2, 2, 2), Scaled(4, factors_), Scaled(4, factors_));
  // The chance on a dark plate: over the foot of the lifted card, or under the lit button (the buttons
  // are drawn over the table, so nothing may go above them).
  const QString chance = QStringLiteral("%1 %").arg(hint_.chance);
  p.setFont(Font(13, true));
  const QFontMetrics m(p.font());
  const int w = m.horizontalAdvance(chance) + Scaled(8, factors_);
  // On a card, the plate sits inside the card's foot; under the button, it sits 3 pixels below.
  const int y = hint_.slot > 0 ? target.bottom() - m.height() - Scaled(3, factors_) : target.bottom() + 3;
  const QRect plate(target.center().x() - w / 2, y, w, m.height());
  p.fillRect(plate, QColor(0, 0, 0, 170));
  p.setPen(ring);
  p.drawText(plate, Qt::AlignCenter, chance);
}

void TableScreen::PaintHand(QPainter& p, int seat) {
  const QRect hand = RectOf(HandOf(seat));
  const GameState& st = game_.st;
  const std::vector<int> xs = SpreadCards(0, hand.width(), st.KolCards[seat], card_.width);
  // Seat 4's cards are always face up; the others are face up when turned, when all hands are
  // shown, or once the deal is over.
  const bool up = seat == 4 || faceUp_[seat] || st.ShowAllHands || st.DealOver;
  std::optional<int> chosenX;
  for (int k = 1; k <= static_cast<int>(xs.size()); ++k) {
    QPixmap pic = up ? pictures_.CardFace(st.CardsI[seat][k]) : pictures_.DeckBack();
    // The lowest trump shown at the start of a deal lies face up as the hand's sixth card.
    if (!up && seat == lowTrumpSeat_ && !st.LowTrumpShown.IsEmpty() && k == static_cast<int>(xs.size()))
      pic = pictures_.CardFace(lowTrump_);
    const bool refused = seat == kUserSeat && k == refusedSlot_;
    const int x = hand.left() + xs[k - 1] + (refused ? Scaled(kRefuseShake[refuseStep_], factors_) : 0);
    p.drawPixmap(x, hand.top(), pic);
    if (seat == kUserSeat && k == ChosenSlot()) chosenX = x;
    if (refused) {
      const QRect card(x, hand.top(), card_.width, card_.height);
      p.fillRect(card, QColor(230, 0, 0, 90));
      p.setPen(QPen(QColor(230, 0, 0), std::max(2, Scaled(3, factors_))));
      p.setBrush(Qt::NoBrush);
      p.drawRect(card.adjusted(1, 1, -1, -1));
    }
  }
  // The keyboard frame is drawn only while the table has focus.
  if (chosenX && hasFocus()) {
    // The card chosen from the keyboard: a yellow frame, over the cards that overlap it.
    const int w = std::max(2, Scaled(3, factors_));
    p.save();
    p.setPen(QPen(QColor(255, 220, 0), w));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(
        QRect(*chosenX, hand.top(), card_.width, card_.height).adjusted(w / 2, w / 2, -w / 2, -w / 2), w * 2,
        w * 2);
    p.restore();
  }
  // The note shows only once that seat's hand is empty.
  if (!handNote_[seat].isEmpty() && st.KolCards[seat] == 0) {
    p.setFont(Font(16, true));
    p.setPen(QColor(255, 255, 0));
    p.drawText(hand, Qt::AlignCenter | Qt::TextWordWrap, handNote_[seat]);
  }
  if (seat == seatMarker_ && !st.DealOver) {
    p.setPen(QPen(QColor(255, 215, 0), std::max(2, Scaled(3, factors_))));
    // The top hand (seat 2) gets its marker line under the cards; every other seat gets it above.
    const int y =
        seat == 2 ? hand.top() + card_.height + Scaled(4, factors_) : hand.top() - Scaled(5, factors_);
    p.drawLine(hand.left() + Scaled(20, factors_), y, hand.right() - Scaled(20, factors_), y);
  }
}

void TableScreen::PaintBubble(QPainter& p, int seat) {
  const QRect r = RectOf(BubbleOf(seat));
  const Speech s = speech_[seat];
  QString text;
  if (s == Speech::Name)
    text = QString::fromStdString(game_.st.SeatName[seat]);
  else if (s == Speech::Blank)
    text = thinking_[seat];
  else
    text = Q(texts_.Text(static_cast<int>(s)));
  // The ring is painted before the bubble, so the bubble covers its inner part.
  if (seat == AwaitedSeat()) {
    // The ring round the bubble of the seat the bout waits for; the empty bubble of a seat that has
    // nothing to say yet is drawn so that the ring has something to go round.
    p.save();
    p.setPen(QPen(QColor(255, 255, 160), std::max(2, Scaled(3, factors_))));
    p.setBrush(QColor(255, 240, 120, 70));
    const int m = Scaled(4, factors_);
    p.drawRoundedRect(r.adjusted(-m, -m, m, m), r.height() / 2.0 + m, r.height() / 2.0 + m);
    p.restore();
  }
  // A name speech with an empty name draws nothing, but a Blank speech still draws an empty
  // bubble.
  if (text.isEmpty() && s != Speech::Blank) return;
  const int code = BubbleColourCode(s);
  const QPixmap pic = pictures_.Named(QString::fromLatin1(BubblePicture(code).data()) +
                                      (options_.WindowSize == 1 ? "" : "B"));
  if (!pic.isNull()) {
    p.drawPixmap(r, pic);
  } else {
    QPainterPath path;
    path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2.0, r.height() / 2.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, BubbleColour(code).lighter(135));
    g.setColorAt(1, BubbleColour(code));
    p.fillPath(path, g);
    p.setPen(QPen(BubbleColour(code).darker(150), 1));
    p.drawPath(path);
  }
  if (text.isEmpty()) return;
  // 18, then 16, then 14 when the text is wider than the bubble's text room.
  QFont f = Font(18, true);
  // Tries 18, 16 and 14 against 150 design pixels. If none fits, 14 stays and the clip keeps the
  // text inside the bubble.
  for (int base : {18, 16, 14}) {
    f = CoveringFont(Font(base, true), text);
    if (QFontMetrics(f).horizontalAdvance(text) <= Scaled(150, factors_)) break;
  }
  p.save();
  p.setClipRect(r);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, text);
  p.restore();
}

void TableScreen::PaintStock(QPainter& p) {
  const GameState& st = game_.st;
  // A trump code of '#' draws no stock at all.
  if (st.Koz == '#') return;
  const QRect stock = RectOf(Component::Stock);
  const int n = StockCount(st);
  const int shift = DeckShift(options_.CardSet, options_.WindowSize, factors_);
  p.save();
  p.translate(stock.topLeft());
  if (n > 0) {
    const QRect plate(Scaled(20, factors_), Scaled(1, factors_), Scaled(58, factors_), Scaled(25, factors_));
    const QPixmap platePic = pictures_.Named(options_.WindowSize == 1 ? "GKolodaSmall" : "GKolodaSmallB");
    if (!platePic.isNull())
      p.drawPixmap(plate, platePic);
    else {
      p.setBrush(QColor(250, 245, 225));
      p.setPen(QPen(QColor(120, 90, 40), 1));
      p.drawRoundedRect(plate, 4, 4);
    }
    // The trump card lies face up under the pile, turned across.
    p.drawPixmap(Scaled(12, factors_) + shift, Scaled(70, factors_), pictures_.CardFace(st.KolodaI[36]));
    QTransform turn;
    turn.rotate(90);
    const QPixmap across = pictures_.DeckBack().transformed(turn, Qt::SmoothTransformation);
    // One back turned a quarter, drawn once per layer from StockPileLayers.
    for (int y : StockPileLayers(n, factors_)) p.drawPixmap(0, y, across);
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPixelSize(std::max(8, Scaled(20, factors_)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 255));
    p.drawText(QRect(Scaled(20, factors_), plate.top(), Scaled(59, factors_), plate.height()),
               Qt::AlignCenter, QString::number(n));
  } else {
    // An empty stock shows the large plate (or a painted circle) with the trump suit's sign. Signs
    // 1 and 2 are drawn red and the others black; index 0 is blank.
    const QRect empty(Scaled(20, factors_), Scaled(54, factors_), Scaled(60, factors_), Scaled(60, factors_));
    const QPixmap pic = pictures_.Named(options_.WindowSize == 1 ? "GKolodaLarge" : "GKolodaLargeB");
    if (!pic.isNull())
      p.drawPixmap(empty, pic);
    else {
      p.setBrush(QColor(250, 245, 225, 200));
      p.setPen(QPen(QColor(120, 90, 40), 1));
      p.drawEllipse(empty);
    }
    static const char16_t kSymbol[5] = {0, u'\u2665', u'\u2666', u'\u2663', u'\u2660'};
    const int suit = SuitNumber(st.Koz);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(8, Scaled(40, factors_)));
    p.setFont(f);
    p.setPen(suit <= 2 ? QColor(200, 20, 30) : QColor(20, 20, 20));
    p.drawText(empty, Qt::AlignCenter, QString(QChar(kSymbol[suit])));
  }
  p.restore();
}

void TableScreen::PaintTable(QPainter& p) {
  for (const TableCard& c : table_)
    p.drawPixmap(TablePlace(c.cover, c.attackNumber), pictures_.CardFace(c.card));
}

QString TableScreen::RatedMark() const {
  // Shown only in a rated online game while a game is on.
  return game_.ratedOnline && game_.st.GameOn ? Q(texts_.Text(text_row::kRatedGame)) : QString();
}

void TableScreen::PaintPanels(QPainter& p) {
  const GameState& st = game_.st;
  if (!st.GameOn) return;
  auto panel = [&](Component c, const QString& text) {
    const QRect r = RectOf(c);
    p.setBrush(QColor(0, 0, 0, 70));
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.drawRoundedRect(r, Scaled(8, factors_), Scaled(8, factors_));
    p.setFont(Font(16, true));
    p.setPen(QColor(255, 250, 220));
    p.drawText(r, Qt::AlignCenter, text);
  };
  // Counts the deals played since this game started.
  const QString deals = Q(texts_.Text(text_row::kGame)) + ": " + QString::number(st.KonAll - st.KonAtStart);
  if (const QString rated = RatedMark(); !rated.isEmpty()) {
    // A game for the account's rating: the deal counter above, the account's green star and the mark below.
    panel(Component::DealPanel, QString());
    const QRect r = RectOf(Component::DealPanel);
    // The panel is split in halves: the deal count goes in the upper half, and the star and the
    // mark in the lower.
    const QRect upper(r.left(), r.top(), r.width(), r.height() / 2),
        lower(r.left(), upper.bottom(), r.width(), r.height() - upper.height());
    p.setFont(Font(15, true));
    p.setPen(QColor(255, 250, 220));
    p.drawText(upper.adjusted(0, Scaled(4, factors_), 0, 0), Qt::AlignCenter, deals);
    const int star = Scaled(16, factors_);
    const QFont markFont =
        FittingFont(CoveringFont(Font(13, true), rated), rated, r.width() - star - Scaled(14, factors_));
    const int textWidth = QFontMetrics(markFont).horizontalAdvance(rated);
    // The star, a 4-pixel gap and the text are centred together as one group.
    const int left = r.center().x() - (star + Scaled(4, factors_) + textWidth) / 2;
    DrawAccountStar(p, QRectF(left, lower.center().y() - star / 2.0 - Scaled(2, factors_), star, star), 3);
    p.setFont(markFont);
    p.setPen(QColor(170, 255, 170));
    p.drawText(QRect(left + star + Scaled(4, factors_), lower.top(), textWidth + 2,
                     lower.height() - Scaled(4, factors_)),
               Qt::AlignLeft | Qt::AlignVCenter, rated);
  } else {
    panel(Component::DealPanel, deals);
  }
  panel(Component::Tab1, Q(texts_.Text(text_row::kVictories)) + QString::number(st.TeamWins[0]));
  panel(Component::Tab2, Q(texts_.Text(text_row::kVictories)) + QString::number(st.TeamWins[1]));
  if (firstBoutMarker_) {
    const QRect help = RectOf(Component::Help);
    p.setBrush(QColor(255, 215, 0, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(help.center(), help.width() / 3, help.width() / 3);
    p.setPen(QColor(60, 40, 0));
    p.setFont(Font(18, true));
    p.drawText(help, Qt::AlignCenter, QStringLiteral("5"));
  }
  if (log_.empty()) return;  // an empty log takes no room on the table
  const QRect memo = RectOf(Component::Memo);
  p.setBrush(QColor(0, 0, 0, 60));
  p.setPen(QPen(QColor(255, 255, 255, 90), 1));
  p.drawRoundedRect(memo, Scaled(6, factors_), Scaled(6, factors_));
  p.setFont(Font(13, false));
  p.setPen(QColor(240, 240, 240));
  // Lines start 4 design pixels from the top and are 16 apart.
  for (std::size_t i = 0; i < log_.size(); ++i)
    p.drawText(memo.adjusted(Scaled(6, factors_),
                             Scaled(4, factors_) + static_cast<int>(i) * Scaled(16, factors_), 0, 0),
               Qt::AlignLeft | Qt::AlignTop, log_[i]);
}

void TableScreen::PaintResult(QPainter& p) {
  if (!showResult_) return;
  const QString text = Q(texts_.Text(result_.textRow));
  const QRect line = ToQ(ResultLinePlace(factors_));
  // 26, or smaller steps when a language's result line is wider than its place.
  QFont f = Font(26, true);
  // Six sizes from 26 down to 16. If none fits, 16 stays.
  for (int base = 26; base >= 16; base -= 2) {
    f = CoveringFont(Font(base, true), text);
    if (QFontMetrics(f).horizontalAdvance(text) <= line.width()) break;
  }
  p.setFont(f);
  p.setPen(QColor(0, 0, 0, 160));
  // A dark shadow 2 pixels down and to the right, under the coloured line.
  p.drawText(line.translated(2, 2), Qt::AlignCenter, text);
  p.setPen(QColor(result_.red, result_.green, result_.blue));
  p.drawText(line, Qt::AlignCenter, text);
}

// --- Flights -------------------------------------------------------------------------------------

void TableScreen::FlyCard(QPoint from, QPoint to, TStr2 card) {
  StepFlight({from}, {to}, {card});
}

void TableScreen::FlyCards(const std::vector<std::pair<QPoint, TStr2>>& cards, QPoint to) {
  std::vector<QPoint> from, target;
  std::vector<TStr2> codes;
  for (const auto& [at, card] : cards) {
    // Empty codes are left out of a group flight. A single FlyCard with an empty code flies a
    // back.
    if (card.IsEmpty()) continue;
    from.push_back(at);
    target.push_back(to);
    codes.push_back(card);
  }
  StepFlight(from, target, codes);
}

void TableScreen::StepFlight(const std::vector<QPoint>& from, const std::vector<QPoint>& to,
                             const std::vector<TStr2>& cards) {
  if (!options_.FlyCards || from.empty() || !isVisible()) return;
  // The snapshot includes table_, so cards must leave table_ before they fly and be added after
  // they land.
  clean_ = QPixmap(size());
  {
    QPainter p(&clean_);
    PaintScene(p, true);
  }
  sprites_.clear();
  for (std::size_t i = 0; i < from.size(); ++i) sprites_.push_back({from[i], cards[i]});
  // One pixel per step along each card's longer axis, all cards stepping together.
  int steps = 0;
  for (std::size_t i = 0; i < from.size(); ++i)
    steps = std::max({steps, std::abs(to[i].x() - from[i].x()), std::abs(to[i].y() - from[i].y())});
  const QSize cardSize(card_.width, card_.height);
  for (int step = 1; step <= steps; ++step) {
    QRegion dirty;
    for (std::size_t i = 0; i < from.size(); ++i) {
      const QPoint a = from[i], b = to[i];
      const int dx = b.x() - a.x(), dy = b.y() - a.y();
      const int length = std::max(std::abs(dx), std::abs(dy));
      // A card with a shorter way stops at its target while the others go on.
      const int k = std::min(step, length);
      QPoint next;
      if (std::abs(dx) >= std::abs(dy)) {
        const int cx = a.x() + (dx > 0 ? k : -k);
        // The longer axis moves one pixel per step and the other is interpolated. From (100, 40)
        // to (400, 100) at step 150: x 250, y 40 + 60 * 150 / 300 = 70.
        next = {cx, RoundHalfEven(dx ? double(dy) * (cx - a.x()) / dx + a.y() : a.y())};
      } else {
        const int cy = a.y() + (dy > 0 ? k : -k);
        next = {RoundHalfEven(double(dx) * (cy - a.y()) / dy + a.x()), cy};
      }
      // The old and the new place are both repainted, with 2 pixels of margin.
      dirty += QRect(sprites_[i].first, cardSize).adjusted(-2, -2, 2, 2);
      sprites_[i].first = next;
      dirty += QRect(next, cardSize).adjusted(-2, -2, 2, 2);
    }
    // The repaint is synchronous, because the event loop does not run during this loop.
    repaint(dirty);
    if (flightStep) flightStep();
    // Speed 1 sleeps 2 ms a step, speed 2 sleeps 1 ms, speed 3 sleeps on every second step, speed
    // 4 on every third, and any other speed never sleeps. The counter carries over from one flight
    // to the next.
    switch (options_.Speed) {
      case 1:
        QThread::msleep(2);
        break;
      case 2:
        QThread::msleep(1);
        break;
      case 3:
        if (++pauseCounter_ % 2 == 0) QThread::msleep(1);
        break;
      case 4:
        if (++pauseCounter_ % 3 == 0) QThread::msleep(1);
        break;
      default:
        break;
    }
  }
  // With the snapshot gone, paintEvent paints the full scene again.
  clean_ = QPixmap();
  sprites_.clear();
  repaint();
}

void TableScreen::SetPlainBackground(bool plain) {
  if (plain == plainBackground_) return;
  plainBackground_ = plain;
  update();
}

void TableScreen::TouchBurst(QPoint at) {
  const QPixmap strip = pictures_.Named(QStringLiteral("GTouch"));
  if (strip.isNull() || !isVisible()) return;
  clean_ = QPixmap(size());
  {
    QPainter p(&clean_);
    PaintScene(p, true);
  }
  // A 100 x 100 frame centred on the point.
  burstAt_ = at - QPoint(50, 50);
  const QRect area(burstAt_, QSize(100, 100));
  // One frame per 100-pixel slice of the strip, at most 30, shown 12 ms each.
  const int frames = std::min(30, strip.width() / 100);
  for (int i = 1; i <= frames; ++i) {
    burst_ = strip.copy((i - 1) * 100, 0, 100, 100);
    repaint(area);
    if (flightStep) flightStep();
    QThread::msleep(12);
  }
  burst_ = QPixmap();
  clean_ = QPixmap();
  repaint(area);
}

// --- The user's moves ----------------------------------------------------------------------------

void TableScreen::mousePressEvent(QMouseEvent* event) {
  const GameState& st = game_.st;
  // Each press starts from an empty record; a press is recorded only while a game is on.
  press_ = {};
  if (st.GameOn) {
    press_.at = event->position().toPoint();
    press_.slot = SlotAt(kUserSeat, press_.at);
    if (press_.slot) press_.card = st.CardsI[kUserSeat][press_.slot];
  }
  QWidget::mousePressEvent(event);
}

void TableScreen::mouseReleaseEvent(QMouseEvent* event) {
  const GameState& st = game_.st;
  // The press is taken and cleared at once, so a release without its own press finds nothing.
  const Press press = std::exchange(press_, {});
  if (!st.GameOn) return;
  const QPoint p = event->position().toPoint();
  const Qt::MouseButton button = event->button();
  if (const int slot = SlotAt(kUserSeat, p); slot || press.slot) {
    // A card of the hand is the card pressed. The visible strip of a card in a full hand is narrow: a
    // hand that moves a pixel or two on its way up may release over a neighbour, which is not chosen
    // for that. A press elsewhere, a release far from the press, or a hand that changed meanwhile
    // chooses nothing.
    const bool near = (p - press.at).manhattanLength() <= QApplication::startDragDistance();
    // The card must still be at that slot: a changed hand or count chooses nothing.
    if (press.slot && (slot == press.slot || near) && press.slot <= st.KolCards[kUserSeat] &&
        st.CardsI[kUserSeat][press.slot] == press.card)
      CardClick(press.slot, button);
    return;
  }
  // A right click outside the user's hand can still speak a table card, the trump, or a card of
  // another seat.
  if (button != Qt::RightButton || !speakCard) return;
  if (const int t = TableSlotAt(p)) {
    speakCard(table_[t - 1].card);
    return;
  }
  // The trump's rectangle, at the same 12, 70 design-pixel offset from the stock's corner that
  // PaintStock uses.
  const QRect trump(RectOf(Component::Stock).topLeft() + QPoint(Scaled(12, factors_), Scaled(70, factors_)),
                    QSize(card_.width, card_.height));
  if (StockCount(st) > 0 && trump.contains(p)) {
    speakCard(st.KolodaI[36]);
    return;
  }
  for (int seat = 1; seat <= 3; ++seat) {
    const int slot = SlotAt(seat, p);
    if (!slot) continue;
    // After the deal every card is spoken; before that, only the low trump shown as the seat's
    // last card.
    if (st.DealOver)
      speakCard(st.CardsI[seat][slot]);
    else if (seat == lowTrumpSeat_ && !st.LowTrumpShown.IsEmpty() && slot == st.KolCards[seat])
      speakCard(st.LowTrumpShown);
    return;
  }
}

int TableScreen::ChosenSlot() const {
  const GameState& st = game_.st;
  const int cards = st.KolCards[kUserSeat];
  if (keySlot_ < 1 || cards < 1) return 0;
  // The chosen card stays chosen while the hand is sorted anew around it (a card played with the mouse,
  // cards taken or drawn); once it has left the hand, the card now at its place is.
  for (int k = 1; k <= cards; ++k)
    if (st.CardsI[kUserSeat][k] == keyCard_) return k;
  // Example: keySlot_ 6 in a hand now holding 4 cards gives 4.
  return std::min(keySlot_, cards);
}

void TableScreen::keyPressEvent(QKeyEvent* event) {
  const GameState& st = game_.st;
  const int cards = st.GameOn ? st.KolCards[kUserSeat] : 0;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
      if (cards == 0) break;
      // With no chosen card, the first arrow press picks an end: Left starts at 1 and wraps to the
      // last card, and Right starts at the last and wraps to 1.
      const int from = ChosenSlot() ? ChosenSlot() : (event->key() == Qt::Key_Left ? 1 : cards);
      keySlot_ =
          event->key() == Qt::Key_Left ? (from == 1 ? cards : from - 1) : (from == cards ? 1 : from + 1);
      keyCard_ = st.CardsI[kUserSeat][keySlot_];
      update(RectOf(HandOf(kUserSeat))
                 .adjusted(-Scaled(8, factors_), -Scaled(8, factors_), Scaled(8, factors_),
                           Scaled(8, factors_)));
      return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
      // Plays the chosen card as a left click would.
      if (const int slot = ChosenSlot()) CardClick(slot, Qt::LeftButton);
      return;
    case Qt::Key_T:
      // Take: the main button's answer while the user defends.
      if (UserMoveKind(st).allowed && UserMoveKind(st).kind == MoveKind::Cover && main_->isEnabled())
        main_->click();
      return;
    case Qt::Key_Space:
      // Space presses the main button when it is usable, otherwise the exit button.
      if (main_->isVisible() && main_->isEnabled())
        main_->click();
      else if (exit_->isVisible() && exit_->isEnabled())
        exit_->click();
      return;
    case Qt::Key_Escape:
      if (openMenu) openMenu();
      return;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

void TableScreen::CardClick(int slot, Qt::MouseButton button) {
  GameState& st = game_.st;
  if (!st.GameOn || slot < 1 || slot > st.KolCards[kUserSeat]) return;
  if (button == Qt::RightButton) {
    if (speakCard) speakCard(st.CardsI[kUserSeat][slot]);
    return;
  }
  if (button != Qt::LeftButton) return;
  const UserMove m = UserMoveKind(st);
  if (!m.allowed) return;
  if (m.kind != MoveKind::Lead) {
    const TStr2 card = st.CardsI[kUserSeat][slot];
    // Only a card that is not a lead is checked.
    const Refusal reason = RefusalOf(st, card, st.CardsJ[kUserSeat][slot], m.kind);
    if (reason != Refusal::None) {
      refusal_ = {reason, card};
      // The refusal line is tied to this position, so it disappears with the next change in the
      // position.
      userLineAt_ = PositionKey();
      update();
    }
    // A wrong card is shown and heard; a limit only says why nothing happened.
    if (reason == Refusal::DoesNotBeat || reason == Refusal::RankNotOnTable) {
      RefuseCard(slot);
      if (wrongCard) wrongCard();
      return;
    }
    // BoutFull and DefenderHasNoRoom only show the line; the card neither shakes nor sounds.
    if (reason != Refusal::None) return;
  }
  // While PlayStep runs, FlyToTable starts the card's flight from this place; the place is cleared
  // afterwards.
  flyFrom_ = HandCardPosition(kUserSeat, slot);
  if (options_.SaluteCards) TouchBurst(mapFromGlobal(QCursor::pos()));
  PlayStep(game_, StepAnswer::Card(slot));
  flyFrom_.reset();
  update();
  if (userActed) userActed();
}

void TableScreen::RefuseCard(int slot) {
  refusedSlot_ = slot;
  // A new refusal restarts the shake from its first step.
  refuseStep_ = 0;
  // At once: the refusal sound may hold the thread for a moment.
  repaint(RectOf(HandOf(kUserSeat)).adjusted(-Scaled(8, factors_), 0, Scaled(8, factors_), 0));
  refuseTimer_->start();
}

std::array<int, 9> TableScreen::PositionKey() const {
  const GameState& st = game_.st;
  // Any change in these nine values hides the hint and the refusal line.
  return {st.GameOn ? 1 : 0,      st.KonAll,          st.Step, st.Hod, st.KolCardsStol, st.KolHods, st.Och,
          st.KolCards[kUserSeat], st.DealOver ? 1 : 0};
}

QString TableScreen::UserLine() const {
  // Composed when drawn, so that it follows a language switch at once.
  if (userLineAt_ == PositionKey() && refusal_.reason != Refusal::None)
    return RefusalText(refusal_.reason, refusal_.card);
  return PromptLine();
}

QString TableScreen::PromptLine() const {
  const GameState& st = game_.st;
  if (AwaitedSeat() != kUserSeat) return {};
  // The main button's caption as the line quotes it, without its trailing dots.
  QString button = main_->text().trimmed();
  while (button.endsWith(QLatin1Char('.')) || button.endsWith(QChar(0x2026))) button.chop(1);
  const UserMove m = UserMoveKind(st);
  // When no card may be played, the line asks for the main button by its caption.
  if (!m.allowed) return Q(texts_.Text(text_row::kPromptClose)).arg(button);
  switch (m.kind) {
    case MoveKind::Lead:
      return Q(texts_.Text(text_row::kPromptLead));
    case MoveKind::Cover:
      return Q(texts_.Text(text_row::kPromptCover)).arg(CardLabel(st.KartaHod));
    case MoveKind::Add:
      return Q(texts_.Text(text_row::kPromptThrowIn)).arg(button);
    case MoveKind::AddToTaker:
      return Q(texts_.Text(text_row::kPromptToTaker)).arg(button);
  }
  return {};
}

QString TableScreen::CardLabel(TStr2 card) const {
  static const char16_t kSymbol[5] = {0, u'\u2665', u'\u2666', u'\u2663', u'\u2660'};
  const int level = LevelOfRank(card.Rank());
  // The rank letters come from one comma-separated text row, in level order. An unknown level
  // gives an empty rank, and an unknown suit no sign.
  const QStringList ranks = Q(texts_.Text(text_row::kRankLetters)).split(QLatin1Char(','));
  const QString rank = level >= 1 && level <= ranks.size() ? ranks[level - 1] : QString();
  const int suit = SuitNumber(card.Suit());
  return suit >= 1 && suit <= 4 ? rank + QChar(kSymbol[suit]) : rank;
}

QString TableScreen::RefusalText(Refusal reason, TStr2 card) const {
  const GameState& st = game_.st;
  switch (reason) {
    case Refusal::DoesNotBeat:
      return Q(texts_.Text(text_row::kCardDoesNotBeat)).arg(CardLabel(card), CardLabel(st.KartaHod));
    case Refusal::RankNotOnTable: {
      const QString label = CardLabel(card);
      // The rank alone: the label without its suit sign.
      return Q(texts_.Text(text_row::kNoRankOnTable)).arg(label.left(label.size() - 1));
    }
    case Refusal::BoutFull:
      return Q(texts_.Text(text_row::kBoutCardLimit)).arg(st.BoutMax);
    case Refusal::DefenderHasNoRoom:
      return Q(texts_.Text(text_row::kDefenderHasNoRoom));
    case Refusal::None:
      break;
  }
  return {};
}

void TableScreen::PaintUserLine(QPainter& p) {
  const QString line = UserLine();
  if (line.isEmpty()) return;
  // The colour is chosen by comparing the line with the prompt.
  const bool prompt = line == PromptLine();
  // Centred over the user's hand, just above his bubble: between the table and the hand.
  const QRect hand = RectOf(HandOf(kUserSeat));
  const QRect bubble = RectOf(BubbleOf(kUserSeat));
  QFont f = Font(12, true);
  p.setFont(f);
  const QFontMetrics metrics(f);
  const int pad = std::max(4, Scaled(8, factors_));
  const int w = std::min(width(), metrics.horizontalAdvance(line) + 2 * pad);
  const int h = metrics.height() + pad / 2;
  // Kept inside the widget even when the hand's centre is near an edge.
  const int x = std::clamp(hand.center().x() - w / 2, 0, std::max(0, width() - w));
  const QRect box(x, bubble.top() - h - std::max(2, Scaled(3, factors_)), w, h);
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 170));
  p.drawRoundedRect(box, h / 2.0, h / 2.0);
  // A refusal in a warm red, the prompt in the bubbles' light yellow.
  p.setPen(prompt ? QColor(255, 240, 170) : QColor(255, 190, 160));
  p.drawText(box, Qt::AlignCenter, line);
  p.restore();
}

int TableScreen::AwaitedSeat() const {
  const GameState& st = game_.st;
  // A seat is awaited only while a game is on, the start phase is 2, and the deal is not over.
  if (!st.GameOn || st.StartPhase != 2 || st.DealOver) return 0;
  if (const int actor = Actor(st)) return actor;
  // A closing phase has no acting seat: it waits for the user's press of the lit main button.
  const bool twoSeat = RolesOf(st).twoSeat;
  const bool closing = twoSeat ? st.Step == kCloseDiscard2 || st.Step == kCloseTake2
                               : st.Step == kCloseTake4 || st.Step == kCloseDiscard4;
  // A closing step waits for the user only while the main button is lit.
  return closing && main_->isEnabled() && main_->isVisible() ? kUserSeat : 0;
}

void TableScreen::NoteAwaitedSeat() {
  // The user's line changes with the position: the strip above his bubble is drawn again.
  const QString line = UserLine();
  // Only a changed line repaints its strip, three bubble heights above the user's bubble.
  if (line != shownLine_) {
    shownLine_ = line;
    const QRect bubble = RectOf(BubbleOf(kUserSeat));
    update(QRect(0, bubble.top() - 3 * bubble.height(), width(), 3 * bubble.height()));
  }
  const int seat = AwaitedSeat();
  if (seat == ringedSeat_) return;
  const int m = Scaled(8, factors_);
  // The old and the new ring are both repainted; the margin covers the ring's 4-pixel reach and
  // its pen.
  for (int s : {ringedSeat_, seat})
    if (s >= 1 && s <= 4) update(RectOf(BubbleOf(s)).adjusted(-m, -m, m, m));
  ringedSeat_ = seat;
}

void TableScreen::SetHandNote(int seat, const QString& text) {
  if (seat < 1 || seat > 4) return;
  handNote_[seat] = text;
  update();
}

void TableScreen::MainButtonPressed() {
  if (options_.SaluteButtons) TouchBurst(main_->geometry().center());
  tarvel::MainButton(game_);
  update();
  if (userActed) userActed();
}

void TableScreen::ExitButtonPressed() {
  // The exit button does nothing until the deal has been shown.
  if (!game_.st.DealShown) return;
  const SeriesOutcome outcome = LeaveAfterDeal(game_);
  // The result and the table's cards are cleared here before seriesEnded hears the outcome.
  showResult_ = false;
  table_.clear();
  update();
  if (seriesEnded) seriesEnded(outcome);
}

}  // namespace tarvel
