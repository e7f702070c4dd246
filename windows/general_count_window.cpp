/*
 * Game-information window for one player. It shows seven label/value pairs from a TCount, an
 * account picture with a coloured state lamp, and a small animation chosen by the sign of the
 * current score. Values are painted as stored, only trimmed. The labels in kLabelRows must stay in
 * the same order as the values array in PaintContents, so the two change together.
 */
#include "windows/general_count_window.h"

#include <QLabel>
#include <QMovie>
#include <QPainter>

#include "settings/text_rows.h"
#include "table/qt_text.h"

namespace tarvel {

namespace {
// The labels in the order of the TCount texts.
constexpr int kLabelRows[7] = {text_row::kGeneralNumberOfGames, text_row::kRoundInCycle,
                               text_row::kInitialScore,         text_row::kCurrentScore,
                               text_row::kTheGeneralScore,      text_row::kInitialRating,
                               text_row::kCurrentRating};
constexpr int kWidth = 580;
constexpr int kHeight = 400;
const QRect kAccount(478, 58, 64, 64);
const QRect kAnimation(450, 170, 120, 55);

}  // namespace

QString TFormCount::AnimationFor(const TCount& count) {
  bool ok = false;
  // Example: " 12" gives GKonGood, "-3" gives GKonBads, and "0" or a non-number gives GKonNich.
  const int score = QString::fromStdString(count.Count_ScoCur).trimmed().toInt(&ok);
  if (ok && score > 0) return QStringLiteral("GKonGood");
  if (ok && score < 0) return QStringLiteral("GKonBads");
  return QStringLiteral("GKonNich");
}

QColor TFormCount::LampColour(int accountState) {
  // State 2 is yellow and 3 is green; every other value, including unknown ones, is red.
  switch (accountState) {
    case 2:
      return QColor(255, 220, 0);
    case 3:
      return QColor(30, 210, 40);
    default:
      return QColor(230, 20, 20);
  }
}

TFormCount::TFormCount(WindowContext& context, const TCount& count, const QString& playerName,
                       int accountState, QWidget* parent)
    : AuxWindow(context, parent), count_(count), accountState_(accountState) {
  setWindowTitle(context.Tr(text_row::kPlayer) + QStringLiteral(":  ") + playerName);
  SetClientSize(kWidth, kHeight);
  account_ = context.pictures.Named(QStringLiteral("Account48"));
  const QString path = context.pictures.AnimationPath(AnimationFor(count_));
  movie_ = AddAnimation(path, kAnimation);
  if (movie_) {
    // With GIF animation off, only the first frame is shown.
    if (context.options.GifAnimation)
      movie_->start();
    else
      movie_->jumpToFrame(0);
  }
  TKexCardsButton* ok = AddButton(QStringLiteral("Ok"), QRect(240, 350, 100, 32), "ok");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormCount::PaintContents(QPainter& p) {
  p.setFont(DesignFont(20, true, true));
  p.setPen(Look().Accent);
  p.drawText(QRect(0, 10, kWidth, 32), Qt::AlignCenter, Context().Tr(text_row::kInformationAboutGame));
  const std::string* values[7] = {&count_.Count_KonAll, &count_.Count_KonCur, &count_.Count_ScoBeg,
                                  &count_.Count_ScoCur, &count_.Count_ScoAll, &count_.Count_ReiBeg,
                                  &count_.Count_ReiCur};
  for (int i = 0; i < 7; ++i) {
    // Example: the seventh pair (i = 6) sits at y = 58 + 228 = 286.
    const int y = 58 + 38 * i;
    // A soft band under every other pair keeps the long labels readable against their values.
    if (i % 2 == 0)
      p.fillRect(QRect(16, y - 3, 420, 32), QColor(255, 255, 255, Look().Text.lightness() > 128 ? 24 : 90));
    p.setPen(Look().Text);
    p.setFont(DesignFont(14, false));
    p.drawText(QRect(24, y, 310, 26), Qt::AlignLeft | Qt::AlignVCenter, Context().Tr(kLabelRows[i]));
    p.setFont(DesignFont(15, true));
    p.setPen(Look().Accent);
    p.drawText(QRect(334, y, 96, 26), Qt::AlignRight | Qt::AlignVCenter, Q(*values[i]).trimmed());
  }
  // The account picture with its lamp.
  if (!account_.isNull()) {
    p.drawPixmap(kAccount, account_);
  } else {
    p.setPen(QPen(Look().Text, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kAccount.center(), 14, 14);
    // The fallback figure is a circle for the head and an upper-half arc (0 to 180 degrees) for
    // the shoulders.
    p.drawArc(QRect(kAccount.x() + 8, kAccount.center().y() + 12, 48, 40), 0, 180 * 16);
  }
  const QColor lamp = LampColour(accountState_);
  // The lamp is centred 4 px inside the picture's bottom-right corner, at (541 - 4, 121 - 4) =
  // (537, 117).
  QRadialGradient g(QPointF(kAccount.right() - 4, kAccount.bottom() - 4), 10);
  g.setColorAt(0, lamp.lighter(160));
  g.setColorAt(1, lamp.darker(120));
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(g);
  p.drawEllipse(QPointF(kAccount.right() - 4, kAccount.bottom() - 4), 9, 9);
}

}  // namespace tarvel
