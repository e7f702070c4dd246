/*
 * Shows a small chat panel for a network game: a framed area of kRows coloured text rows above an
 * entry field and a send button. Every size and position passes through Sc, so SetScale must run
 * before layout and painting take their final form. SetScale then resizes the panel, and
 * resizeEvent places the entry and the button. ShowChatLine shortens an incoming line to the row
 * width and adds it below the others, scrolling the oldest out when all rows are full. Send hands
 * the entry text to the `send` callback. Digits typed while the button has focus are collected,
 * and a match with kHandsSwitch calls `toggleHands`.
 */
#include "windows/lan_chat_panel.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "table/font_substitutes.h"
#include "table/kex_cards_button.h"

namespace tarvel {

namespace {
// Serves both as the entry's length limit and as the cut Send applies to the text it hands on.
constexpr int kMaxEntry = 15;
// Row width in design pixels before scaling; a line wider than Sc(kRowWidth) is shortened.
constexpr double kRowWidth = 85;
// At most this many characters are chopped, so a very long line may still end up wider than the
// row.
constexpr int kMaxCuts = 12;
}  // namespace

// The chat starts switched off until SetChatEnabled(true), and the filter on the button catches
// its digit keys and its loss of focus.
LanChatPanel::LanChatPanel(PictureSource& pictures, QWidget* parent) : QWidget(parent), pictures_(pictures) {
  entry_ = new QLineEdit(this);
  entry_->setMaxLength(kMaxEntry);
  button_ = new TKexCardsButton(this);
  // White on the red button, as on the table's own buttons; switched off, the caption turns grey.
  button_->SetFontColor(Qt::white);
  button_->SetGrayDis(true);
  button_->installEventFilter(this);
  // Enter and a click both go through Send, which applies the empty and disabled checks in one
  // place.
  connect(entry_, &QLineEdit::returnPressed, this, [this] { Send(); });
  connect(button_, &QPushButton::clicked, this, [this] { Send(); });
  SetChatEnabled(false);
}

// Scales a design value and rounds it; with s_ = 1.5, Sc(14) = 21 and Sc(85) = 128.
int LanChatPanel::Sc(double v) const {
  return qRound(v * s_);
}

// Seats 1 to 3 get their own colours; any other value, 0 or 4 included, gets olive.
QColor LanChatPanel::SeatColour(int seat) {
  switch (seat) {
    case 1:
      return QColor(128, 0, 0);
    case 2:
      return QColor(0, 0, 128);
    case 3:
      return QColor(0, 128, 0);
    default:
      return QColor(128, 128, 0);
  }
}

QFont LanChatPanel::RowFont() const {
  QFont f = font();
  // Keeps the pixel size at least 1 even when a tiny scale would round Sc(14) down to 0.
  f.setPixelSize(std::max(1, Sc(14)));
  return f;
}

void LanChatPanel::SetScale(double s, bool smallest) {
  // A zero or negative scale falls back to 1.0, so Sc never collapses every size to 0.
  s_ = s > 0 ? s : 1.0;
  smallest_ = smallest;
  // Resizing to the scaled 130 x 95 fires resizeEvent, which lays out the entry and the button for
  // the new scale.
  resize(Sc(130), Sc(95));
  update();
}

void LanChatPanel::ShowChatLine(int seat, const QString& text) {
  const QFontMetrics metrics(RowFont());
  QString line = text;
  int cuts = 0;
  // Chops one character at a time while the text is wider than the row. The "..." added afterwards
  // is not measured, so the final line can run slightly past the row width.
  while (cuts < kMaxCuts && !line.isEmpty() && metrics.horizontalAdvance(line) > Sc(kRowWidth)) {
    line.chop(1);
    ++cuts;
  }
  if (cuts > 0) line += QStringLiteral("...");
  int row = 0;
  while (row < kRows && !rows_[row].text.isEmpty()) ++row;
  // With every row taken, the rows shift up one place, dropping row 0, and the new line goes into
  // the last row.
  if (row == kRows) {
    for (int j = 1; j < kRows; ++j) rows_[j - 1] = rows_[j];
    row = kRows - 1;
  }
  rows_[row] = {line, SeatColour(seat)};
  update();
}

void LanChatPanel::Clear() {
  rows_ = {};
  entry_->clear();
  update();
}

void LanChatPanel::SetChatEnabled(bool enabled) {
  entry_->setEnabled(enabled);
  button_->setEnabled(enabled);
}

void LanChatPanel::Send() {
  const QString text = entry_->text();
  // Ignores an empty entry, and also a disabled one even when Send is reached through Enter or a
  // click.
  if (text.isEmpty() || !entry_->isEnabled()) return;
  if (send) send(text.left(kMaxEntry));
  // The entry is cleared even when no `send` callback is set.
  entry_->clear();
}

void LanChatPanel::DigitOnButton(QChar digit) {
  if (!digit.isDigit()) return;
  digits_ += digit;
  // Keeps only the last five digits; after 123456 the buffer holds 23456.
  if (digits_.size() > 5) digits_.remove(0, digits_.size() - 5);
  if (digits_ == QLatin1String(kHandsSwitch)) {
    // Clearing the buffer on a match means the next toggle needs five fresh digits.
    digits_.clear();
    if (toggleHands) toggleHands();
  }
}

bool LanChatPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == button_) {
    if (event->type() == QEvent::KeyPress) {
      const QString t = static_cast<QKeyEvent*>(event)->text();
      // Only a key whose text is a single digit counts; modifiers and other keys are ignored.
      if (t.size() == 1 && t[0].isDigit()) DigitOnButton(t[0]);
    } else if (event->type() == QEvent::FocusOut) {
      ButtonLostFocus();
    }
  }
  // The event always goes on to the base filter, so the button still handles its own keys and
  // focus.
  return QWidget::eventFilter(watched, event);
}

void LanChatPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // "Отправить" and its kind are longer than the usual button: the button takes what its caption needs at
  // a small size, from the entry's width, within limits, and the caption's font steps down to fit.
  QFont caption = font();
  caption.setPixelSize(std::max(8, Sc(12)));
  caption.setBold(true);
  caption = CoveringFont(caption, sendCaption);
  QFont least = caption;
  least.setPixelSize(std::max(7, Sc(10)));
  // The button width is measured with the caption at its smallest allowed size, plus Sc(8) of
  // margin.
  const int needed = QFontMetrics(least).horizontalAdvance(sendCaption) + Sc(8);
  // At scale 1, a needed width of 50 gives a button spanning x 78 to 128 and an entry at x 5 that
  // is 71 wide.
  const int buttonWidth = std::clamp(needed, Sc(36), Sc(60));
  const int buttonLeft = Sc(128) - buttonWidth;
  entry_->setGeometry(Sc(5), Sc(68), buttonLeft - Sc(2) - Sc(5), Sc(22));
  button_->setGeometry(buttonLeft, Sc(66), buttonWidth, Sc(26));
  button_->setText(sendCaption);
  button_->setFont(FittingFont(caption, sendCaption, buttonWidth - Sc(6)));
}

void LanChatPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Chooses the small or the large frame picture according to the flag SetScale stored.
  const QPixmap frame =
      pictures_.Named(smallest_ ? QStringLiteral("RamkaERSm") : QStringLiteral("RamkaERBg"));
  const QRect area(0, 0, width(), Sc(62));
  if (!frame.isNull()) {
    p.drawPixmap(area, frame);
  } else {
    p.fillRect(area, QColor(250, 245, 230));
    p.setPen(QColor(90, 60, 30));
    p.drawRect(area.adjusted(0, 0, -1, -1));
  }
  p.setFont(RowFont());
  for (int j = 0; j < kRows; ++j) {
    const Row& r = rows_[j];
    if (r.text.isEmpty()) continue;
    p.setPen(r.colour);
    // Row j (from 0) at scaled y = 14 j + 3, scaled x = 20.
    p.drawText(QRect(Sc(20), Sc(14 * j + 3), width() - Sc(20), Sc(14)), Qt::AlignLeft | Qt::AlignVCenter,
               r.text);
  }
}

}  // namespace tarvel
