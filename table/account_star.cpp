/*
 * Paints the account star as a ten-vertex path, in one of three colours chosen by state.
 */
#include "table/account_star.h"

#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace tarvel {

// Only 2 and 3 have colours of their own; 1, 0 and any other state are red.
QColor AccountStarColour(int state) {
  switch (state) {
    case 2:
      return QColor(255, 214, 0);
    case 3:
      return QColor(40, 200, 60);
    default:
      return QColor(225, 30, 30);
  }
}

void DrawAccountStar(QPainter& p, const QRectF& r, int state) {
  const QPointF c = r.center();
  const double outer = std::min(r.width(), r.height()) / 2.0, inner = outer * 0.42;
  QPainterPath star;
  // Vertices alternate between the outer and inner radius every 36 degrees, starting straight up,
  // and the whole star sits 8% of the outer radius low; a 20 by 20 rect gives radii 10 and 4.2.
  for (int i = 0; i < 10; ++i) {
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double radius = i % 2 == 0 ? outer : inner;
    const QPointF at(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a) + outer * 0.08);
    if (i == 0)
      star.moveTo(at);
    else
      star.lineTo(at);
  }
  star.closeSubpath();
  // save and restore leave the caller's pen, brush and render hints as they were.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 30, 20), std::max(1.0, outer / 10)));
  p.setBrush(AccountStarColour(state));
  p.drawPath(star);
  p.restore();
}

}  // namespace tarvel
