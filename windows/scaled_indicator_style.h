#pragma once
// The application's style with the marks of check boxes and round choices scaled by a factor, so that in a
// window laid out for a larger size they grow with the text beside them instead of staying at their
// native dozen pixels.
#include <QProxyStyle>

namespace tarvel {

class ScaledIndicatorStyle : public QProxyStyle {
 public:
  explicit ScaledIndicatorStyle(double factor);

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;

 private:
  double factor_;
};

}  // namespace tarvel
