/*
 * A full-window intro: a fan of eight cards and the product name over the background. Start resets
 * the step and shows the widget; each IntroTick, called from elsewhere, advances one step and
 * repaints until kSteps is reached, and then Finish runs. A click or a key ends it early. Finish
 * hides the widget and calls `finished` just once per Start.
 */
#include "table/intro_screen.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "engine/cards.h"

namespace tarvel {

namespace {
// The fan: the four aces and the four kings, one card landing every eight steps.
constexpr const char* kFan[] = {"AS", "AH", "AD", "AC", "KS", "KH", "KD", "KC"};
}  // namespace

IntroScreen::IntroScreen(const TextTable& texts, PictureSource& pictures, QWidget* parent)
    : QWidget(parent), texts_(texts), pictures_(pictures) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  hide();
}

void IntroScreen::Start() {
  step_ = 0;
  running_ = true;
  // The pictures are prepared for the widget's current size, so the widget should be sized before
  // Start.
  pictures_.Prepare(71, 96, width(), height());
  show();
  raise();
  setFocus();
  update();
}

void IntroScreen::IntroTick() {
  if (!running_) return;
  // The last step finishes the intro instead of painting it.
  if (++step_ >= kSteps) return Finish();
  update();
}

void IntroScreen::Finish() {
  // The guard keeps a click arriving after the last tick from calling `finished` a second time.
  if (!running_) return;
  running_ = false;
  hide();
  if (finished) finished();
}

void IntroScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QPixmap background = pictures_.Background();
  if (background.isNull())
    p.fillRect(rect(), QColor(0, 80, 30));
  else
    p.drawPixmap(rect(), background);

  // The scale fits a 760 x 500 layout into the widget, taking the smaller of the two ratios.
  const double s = std::min(width() / 760.0, height() / 500.0);
  const QPointF pivot(width() / 2.0, height() * 0.78);
  // One more card appears every eight steps, up to eight: step 17 shows three.
  const int shown = std::min<int>(std::size(kFan), step_ / 8 + 1);
  for (int i = 0; i < shown; ++i) {
    const QPixmap face = pictures_.CardFace(CardFromAscii(kFan[i]));
    if (face.isNull()) continue;
    p.save();
    p.translate(pivot);
    // The cards turn about a pivot low in the window, 12 degrees apart from -42, so eight cards
    // span -42 to +42.
    p.rotate(-42 + i * 12);
    const QSizeF size(71 * s * 1.2, 96 * s * 1.2);
    // Each card stands above the pivot, its bottom edge 0.9 card heights above it.
    p.drawPixmap(QRectF(QPointF(-size.width() / 2, -size.height() * 1.9), size).toRect(), face);
    p.restore();
  }

  // The name fades in over the first second.
  const double alpha = std::min(1.0, step_ / 50.0);
  QFont f(QStringLiteral("Comic Sans MS"));
  f.setBold(true);
  f.setPixelSize(std::max(12, static_cast<int>(std::lround(72 * s))));
  p.setFont(f);
  const QString name = QString::fromUtf8(texts_.ProductNameCapitals().data(),
                                         static_cast<qsizetype>(texts_.ProductNameCapitals().size()));
  const QRect band(0, static_cast<int>(height() * 0.10), width(), static_cast<int>(110 * s));
  p.setPen(QColor(0, 0, 0, static_cast<int>(160 * alpha)));
  // The shadow is drawn first, offset by 4 * s and at most 160 of 255 opaque, so the gold name
  // lies on top of it.
  p.drawText(band.translated(static_cast<int>(4 * s), static_cast<int>(4 * s)), Qt::AlignCenter, name);
  p.setPen(QColor(255, 215, 60, static_cast<int>(255 * alpha)));
  p.drawText(band, Qt::AlignCenter, name);
}

void IntroScreen::mouseReleaseEvent(QMouseEvent*) {
  Finish();
}
void IntroScreen::keyPressEvent(QKeyEvent*) {
  Finish();
}

}  // namespace tarvel
