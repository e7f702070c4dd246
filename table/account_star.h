#pragma once
// The star that shows the state of the online account: red logged out (1), yellow logged in (2), green
// logged in and playing for the global rating (3).
#include <QColor>
#include <QPainter>
#include <QRectF>

namespace tarvel {

QColor AccountStarColour(int state);
// A five-pointed star of the state's colour with a dark rim, filling `r`.
void DrawAccountStar(QPainter& p, const QRectF& r, int state);

}  // namespace tarvel
