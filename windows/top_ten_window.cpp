/*
 * Shows the top ten rows of a club file on a drawn parchment. The constructor builds the table,
 * renders the parchment once at the window scale and places the two siren animations.
 * PaintContents then draws the parchment, the title, the headings and the ten rows in design
 * coordinates on each repaint.
 */
#include "windows/top_ten_window.h"

#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include "settings/text_rows.h"
#include "table/font_substitutes.h"
#include "table/qt_text.h"

namespace tarvel {

namespace {
const QColor kMaroon(128, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);

// Old paper with darkened, slightly torn edges and a few stains; the same sheet every time.
QPixmap DrawParchment(QSize size, double scale) {
  // The pixmap is scale times the design size, and the painter is scaled back, so all drawing
  // below uses design units but stays sharp on screen.
  QPixmap pm(size * scale);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  const QRectF r(0, 0, size.width(), size.height());
  // A fixed seed gives the same sequence of random numbers, and so the same edge and stains, every
  // time.
  QRandomGenerator rng(1016);
  QPainterPath edge;
  // Each side runs 48 segments, 6 pixels in from the border, with each point moved by up to ±2.5.
  // On the 442-wide sheet each top segment is (442 − 12) / 48 ≈ 8.96 wide.
  const int steps = 48;
  auto jitter = [&rng] { return rng.bounded(5.0) - 2.5; };
  edge.moveTo(6, 6);
  for (int i = 1; i <= steps; ++i) edge.lineTo(6 + (r.width() - 12) * i / steps, 6 + jitter());
  for (int i = 1; i <= steps; ++i) edge.lineTo(r.width() - 6 + jitter(), 6 + (r.height() - 12) * i / steps);
  for (int i = 1; i <= steps; ++i)
    edge.lineTo(r.width() - 6 - (r.width() - 12) * i / steps, r.height() - 6 + jitter());
  for (int i = 1; i <= steps; ++i) edge.lineTo(6 + jitter(), r.height() - 6 - (r.height() - 12) * i / steps);
  edge.closeSubpath();
  // The shadow is the same outline shifted 3 right and 4 down, drawn first so the paper covers all
  // of it except the offset.
  p.fillPath(edge.translated(3, 4), QColor(0, 0, 0, 60));
  QRadialGradient g(r.center(), r.width() * 0.75);
  g.setColorAt(0, QColor(250, 238, 200));
  g.setColorAt(0.7, QColor(236, 212, 160));
  g.setColorAt(1, QColor(196, 156, 96));
  p.fillPath(edge, g);
  // Stains are clipped to the torn outline so none spill past the edge; clipping is turned off
  // again before the edge is stroked.
  p.setClipPath(edge);
  for (int i = 0; i < 14; ++i) {
    const QPointF c(rng.bounded(r.width()), rng.bounded(r.height()));
    // Radii run from 10 up to 50, and each stain fades from faint brown to transparent.
    const double rad = 10 + rng.bounded(40.0);
    QRadialGradient stain(c, rad);
    stain.setColorAt(0, QColor(180, 130, 60, 34));
    stain.setColorAt(1, QColor(180, 130, 60, 0));
    p.fillRect(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), stain);
  }
  p.setClipping(false);
  p.setPen(QPen(QColor(140, 96, 40), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(edge);
  // A double rule frames the list.
  p.setPen(QPen(QColor(150, 100, 50, 160), 1));
  p.drawRect(r.adjusted(22, 22, -22, -22));
  p.drawRect(r.adjusted(26, 26, -26, -26));  // TFormTopTen::kFrameInside
  return pm;
}
}  // namespace

QColor TFormTopTen::RowColour(const TopTenRow& row) {
  return row.Red ? kRed : kNavy;
}

TFormTopTen::TFormTopTen(WindowContext& context, const ClubLines& club, ClubKind kind, QWidget* parent)
    : AuxWindow(context, parent), table_(TopTenTable(club, kind)), kind_(kind) {
  setWindowTitle(context.Tr(text_row::kTopTen));
  SetClientSize(kClientWidth, kClientHeight);
  // Rendered once at construction, at the current scale; PaintContents only stretches it into
  // kParchment.
  parchment_ = DrawParchment(kParchment.size(), S());
  // The two sirens beside the title; they stand still while animations are off.
  const QString names[2] = {QStringLiteral("GSirenaR"), QStringLiteral("GSirenaB")};
  const QRect places[2] = {kLeftSiren, kRightSiren};
  QMovie** movies[2] = {&left_, &right_};
  for (int i = 0; i < 2; ++i) {
    const QString path = context.pictures.AnimationPath(names[i]);
    // With no animation file, no label is made and the movie pointer stays null.
    if (path.isEmpty()) continue;
    auto* label = new QLabel(this);
    label->setObjectName(i == 0 ? QStringLiteral("animationLeft") : QStringLiteral("animationRight"));
    auto* movie = new QMovie(path, QByteArray(), label);
    movie->setScaledSize(Sc(places[i]).size());
    label->setMovie(movie);
    label->setAttribute(Qt::WA_TranslucentBackground);
    Place(label, places[i]);
    // With animations off, the first frame is shown as a still picture.
    if (context.options.GifAnimation)
      movie->start();
    else
      movie->jumpToFrame(0);
    *movies[i] = movie;
  }
  TKexCardsButton* ok = AddButton(QStringLiteral("Ok"), QRect(185, 494, 100, 32), "ok");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormTopTen::PaintContents(QPainter& p) {
  p.drawPixmap(QRectF(kParchment), parchment_, QRectF(parchment_.rect()));
  // The title between the sirens; a longer one ("LOKALE SPIELE GEGEN DEN PC") takes a smaller font.
  const QString title = WorldViewTitleOf(kind_ == ClubKind::Local ? 6 : 7, Context().options.Language);
  // The font is fitted to the width between the sirens, so a longer title shrinks rather than
  // running under them.
  p.setFont(FittingFont(CoveringFont(DesignFont(16, true, true), title), title, kTitlePlace.width()));
  p.setPen(kMaroon);
  p.drawText(kTitlePlace, Qt::AlignHCenter | Qt::AlignTop, title);
  p.setFont(DesignFont(15, true));
  p.setPen(QColor(90, 50, 20));
  p.drawText(QRect(70, 120, 160, 22), Qt::AlignHCenter | Qt::AlignTop, Context().Tr(text_row::kTopTen));
  p.drawText(QRect(250, 120, 150, 22), Qt::AlignHCenter | Qt::AlignTop, Context().Tr(text_row::kScore));
  p.setPen(QPen(QColor(150, 100, 50, 160), 1));
  p.drawLine(60, 143, 410, 143);
  p.setFont(DesignFont(16, false));
  for (int place = 1; place <= kTopTenPlaces; ++place) {
    // Rows are indexed by place, 1 through kTopTenPlaces.
    const TopTenRow& row = table_.Rows[place];
    // Place 10 starts at 150 + 30 × 9 = 420 and ends at 444, above the inner frame's bottom at 14
    // + 466 − 26 = 454.
    const int y = RowY(place);
    p.setPen(RowColour(row));
    p.drawText(QRect(70, y, 25, kRowHeight), Qt::AlignLeft | Qt::AlignTop,
               QString::number(place) + QStringLiteral("."));
    // The row font is saved and restored around the name, so a covering font chosen for one name
    // never reaches the score or the next row.
    const QFont font = p.font();
    p.setFont(CoveringFont(font, Q(row.Name)));
    p.drawText(QRect(95, y, 220, kRowHeight), Qt::AlignLeft | Qt::AlignTop, Q(row.Name));
    p.setFont(font);
    p.drawText(QRect(300, y, 80, kRowHeight), Qt::AlignRight | Qt::AlignTop, Q(row.Score));
  }
}

}  // namespace tarvel
