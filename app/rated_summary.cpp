#include "app/rated_summary.h"

#include <QStringList>

#include "settings/text_rows.h"
#include "table/qt_text.h"

namespace tarvel {

namespace {
// As the account window shows a rating: five decimals.
QString Rating(double value) {
  return QString::number(value, 'f', 5);
}
}  // namespace

QString RatedGameSummary(const TextTable& texts, const online::TKexGame& before,
                         const online::TKexGame& after, int points, bool settled) {
  const auto tr = [&](int row) { return Q(texts.Text(row)); };
  QStringList lines{tr(text_row::kRatedGameOver).arg(points)};
  if (!settled) {
    lines << tr(text_row::kRatedResultNotSent);
    return lines.join(QLatin1Char('\n'));
  }
  const double change = after.Rating - before.Rating;
  // A change too small to show at five decimals is no change, not "-0.00000".
  const QString shownChange = Rating(change) == Rating(0.0) || Rating(change) == Rating(-0.0)
                                  ? Rating(0.0)
                                  : (change > 0 ? QStringLiteral("+") : QString()) + Rating(change);
  lines << tr(text_row::kRatingMoved).arg(Rating(before.Rating), Rating(after.Rating), shownChange);
  // A completed cycle starts again at 0: its reward and the account table say the rest.
  if (after.KonL > 0) lines << tr(text_row::kRatedCycleDeals).arg(after.KonL);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace tarvel
