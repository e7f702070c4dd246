#pragma once
// The peak signal-to-noise ratio of a decoded GIF frame against the picture it was made from, over the
// three colour channels: the figure by which both benchmarks judge the encoder's quality.
#include <QImage>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tarvel {

inline double Psnr(const QImage& source, const std::vector<std::uint32_t>& decoded) {
  double sum = 0;
  const QImage s = source.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const QRgb a = s.pixel(x, y);
      const std::uint32_t b = decoded[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width()) + x];
      const double dr = qRed(a) - double((b >> 16) & 0xFF), dg = qGreen(a) - double((b >> 8) & 0xFF),
                   db = qBlue(a) - double(b & 0xFF);
      sum += dr * dr + dg * dg + db * db;
    }
  if (sum == 0) return INFINITY;
  return 10 * std::log10(255.0 * 255.0 * 3 * s.width() * s.height() / sum);
}

}  // namespace tarvel
