/*
 * A modal dialog with a slider from 1 to 6 for the speed option, scaled to the parent window's
 * size. Moving the slider writes the option at once. Choose runs the dialog and returns the option
 * as it stands when the dialog closes.
 */
#include "windows/speed_chooser.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "settings/text_rows.h"
#include "table/kex_cards_button.h"
#include "table/window_scale.h"

namespace tarvel {

namespace {
constexpr int kSlowest = 1;
constexpr int kFastest = 6;
}  // namespace

SpeedChooser::SpeedChooser(const WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("SpeedChooser"));
  setWindowTitle(context.Tr(text_row::kChoiceOfSpeed));
  setModal(true);
  // Scaled like the other windows: by the main window's factor as it stands (full screen included).
  const QWidget* main = parent ? parent->window() : nullptr;
  // With a sized parent, the factor comes from its current window size, so a full-screen main
  // window scales the dialog too; otherwise it comes from the configured size alone.
  const double scale = main && main->width() > 0
                           ? FactorsFor(context.options.WindowSize, main->width(), main->height()).s
                           : FactorsFor(context.options.WindowSize).s;
  // Rounds half up. At scale 1.25, sc(13) is 16.25 + 0.5, truncated to 16.
  const auto sc = [scale](int v) { return static_cast<int>(v * scale + 0.5); };
  QFont font = this->font();
  font.setPixelSize(sc(13));
  setFont(font);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(sc(11), sc(11), sc(11), sc(11));
  layout->setSpacing(sc(6));
  auto* prompt = new QLabel(context.Tr(text_row::kSelectFlightSpeed), this);
  layout->addWidget(prompt);

  trackBar_ = new QSlider(Qt::Horizontal, this);
  trackBar_->setObjectName(QStringLiteral("SpeedTrackBar"));
  trackBar_->setRange(kSlowest, kFastest);
  trackBar_->setPageStep(1);
  trackBar_->setTickPosition(QSlider::TicksBelow);
  trackBar_->setTickInterval(1);
  // A stored speed outside 1..6 is shown at the nearest end of the slider.
  trackBar_->setValue(std::clamp(context.options.Speed, kSlowest, kFastest));
  trackBar_->setMinimumWidth(sc(240));
  layout->addWidget(trackBar_);

  // The labels 1 to 6 under the ticks.
  auto* labels = new QGridLayout;
  for (int speed = kSlowest; speed <= kFastest; ++speed) {
    auto* label = new QLabel(QString::number(speed), this);
    // Each label gets an equal-stretch column; the end labels hug the left and right edges so they
    // sit under the end ticks.
    const int column = speed - kSlowest;
    label->setAlignment(speed == kSlowest   ? Qt::AlignLeft
                        : speed == kFastest ? Qt::AlignRight
                                            : Qt::AlignHCenter);
    labels->addWidget(label, 0, column);
    labels->setColumnStretch(column, 1);
  }
  layout->addLayout(labels);

  ok_ = new TKexCardsButton(this);
  ok_->setObjectName(QStringLiteral("SpeedOk"));
  ok_->setText(QStringLiteral("OK"));
  ok_->setFixedSize(sc(90), sc(30));
  ok_->SetFramed(context.options.NewButtons);
  ok_->setDefault(true);
  layout->addWidget(ok_, 0, Qt::AlignHCenter);

  // The option changes as the slider moves, so it keeps the new value however the dialog is
  // closed.
  connect(trackBar_, &QSlider::valueChanged, this, [this](int value) { context_.options.Speed = value; });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

int SpeedChooser::Choose(const WindowContext& context, QWidget* parent) {
  SpeedChooser chooser(context, parent);
  chooser.exec();
  // The result is read back from the option rather than from exec(), which is why closing without
  // OK still returns the chosen speed.
  return context.options.Speed;
}

}  // namespace tarvel
