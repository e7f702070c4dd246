/*
 * Scales the size of check-box and radio-button indicators, and their label spacing, by a fixed
 * factor, leaving every other metric at the base style's value.
 */
#include "windows/scaled_indicator_style.h"

#include <cmath>

namespace tarvel {

// A zero or negative factor falls back to 1.0.
ScaledIndicatorStyle::ScaledIndicatorStyle(double factor) : factor_(factor > 0 ? factor : 1.0) {}

int ScaledIndicatorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                      const QWidget* widget) const {
  const int native = QProxyStyle::pixelMetric(metric, option, widget);
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
      // Rounded to the nearest pixel: native 13 at factor 1.5 gives 19.5, which becomes 20.
      return static_cast<int>(std::lround(native * factor_));
    default:
      return native;
  }
}

}  // namespace tarvel
