/*
 * Drawing helpers that each paint one element onto a caller's QPainter, saving and restoring the
 * painter around the work so the caller's pen, brush and hints are kept. NewImage makes the
 * canvases they paint on.
 */
#include "assets/pictures/drawing.h"

#include <QFont>
#include <QPainterPath>
#include <cmath>

namespace tarvel::assets {

QImage NewImage(int width, int height, QColor fill) {
  // Premultiplied ARGB keeps an alpha channel, so the default transparent fill shows through
  // wherever nothing is painted.
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

void GlossyPlate(QPainter& p, const QRectF& r, QColor colour, double radius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, colour.lighter(165));
  // The stops at 0.48 and 0.52 make a near-sharp step from the lighter upper half to the plain
  // colour, which gives the plate its gloss line.
  g.setColorAt(0.48, colour.lighter(120));
  g.setColorAt(0.52, colour);
  g.setColorAt(1, colour.darker(135));
  // The rim width follows the plate height, with one pixel at least: an 80-high plate gets a rim
  // about 2.7 wide.
  p.setPen(QPen(colour.darker(220), std::max(1.0, r.height() / 30)));
  p.setBrush(g);
  // Inset by half a pixel so a one-pixel rim stays inside r and is not cut off at its edge.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  p.restore();
}

void OutlinedText(QPainter& p, const QRectF& r, const QString& text, int pixelHeight, QColor colour,
                  const QString& family, bool bold) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QFont font(family);
  // The font is clamped to 6 pixels at least, but the outline width below uses the unclamped
  // pixelHeight.
  font.setPixelSize(std::max(6, pixelHeight));
  font.setBold(bold);
  QPainterPath path;
  const QFontMetricsF fm(font);
  const double w = fm.horizontalAdvance(text);
  // Centres the text horizontally by its advance, and vertically by placing the baseline half of
  // (ascent - descent) below the centre.
  path.addText(r.center().x() - w / 2, r.center().y() + (fm.ascent() - fm.descent()) / 2, font, text);
  p.setPen(QPen(QColor(0, 0, 0, 170), std::max(1.0, pixelHeight / 12.0)));
  p.setBrush(colour);
  p.drawPath(path);
  p.restore();
}

QLinearGradient GoldGradient(double left, double right) {
  QLinearGradient gold(QPointF(left, 0), QPointF(right, 0));
  gold.setColorAt(0, QColor(200, 140, 20));
  gold.setColorAt(0.5, QColor(255, 230, 110));
  gold.setColorAt(1, QColor(190, 130, 15));
  return gold;
}

void DrawStar(QPainter& p, QPointF c, double outer, QColor colour) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    // Ten vertices 36 degrees apart, starting straight up at -90 degrees, alternate between the
    // outer radius and an inner radius of 0.42 of it.
    const double a = M_PI * i / 5 - M_PI / 2, r = i % 2 ? outer * 0.42 : outer;
    const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    i == 0 ? path.moveTo(q) : path.lineTo(q);
  }
  path.closeSubpath();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour.darker(160), std::max(0.8, outer / 10)));
  p.setBrush(colour);
  p.drawPath(path);
  p.restore();
}

}  // namespace tarvel::assets
