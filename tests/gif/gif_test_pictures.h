#pragma once
// Pictures for the GIF tests and the benchmark: a card table, photographs with thousands of colours, and
// the measures that compare a decoded frame with its source.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "gif/gif_encoder.h"

namespace tarvel::gif::test {

// 0xAARRGGBB words; as bytes in memory (little-endian) they are B, G, R, A.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;

  Picture(int w, int h, std::uint32_t fill)
      : width(w), height(h), argb(static_cast<std::size_t>(w) * h, fill) {}
  std::uint32_t& At(int x, int y) { return argb[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
  FrameView View(int delayMs) const {
    return {reinterpret_cast<const std::uint8_t*>(argb.data()), width, height, 0, PixelLayout::Bgra, delayMs};
  }
};

inline std::uint32_t Blend(std::uint32_t under, std::uint32_t over, double a) {
  const auto ch = [&](int shift) {
    const double u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
    return static_cast<std::uint32_t>(std::lround(u + (o - u) * a)) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// A filled rectangle with rounded, smoothed corners (a card, a button).
inline void Card(Picture& p, double x0, double y0, double w, double h, std::uint32_t colour,
                 double radius = 4) {
  for (int y = std::max(0, static_cast<int>(y0)); y < std::min(p.height, static_cast<int>(y0 + h) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(x0)); x < std::min(p.width, static_cast<int>(x0 + w) + 1);
         ++x) {
      const double cx = std::clamp(x + 0.5, x0 + radius, x0 + w - radius);
      const double cy = std::clamp(y + 0.5, y0 + radius, y0 + h - radius);
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
      const double a = std::clamp(0.5 - d, 0.0, 1.0);
      if (a > 0) p.At(x, y) = Blend(p.At(x, y), colour, a);
    }
}

// A disc with a smoothed edge (a suit pip, a chip).
inline void Disc(Picture& p, double cx, double cy, double r, std::uint32_t colour) {
  for (int y = std::max(0, static_cast<int>(cy - r - 1));
       y < std::min(p.height, static_cast<int>(cy + r + 2)); ++y)
    for (int x = std::max(0, static_cast<int>(cx - r - 1));
         x < std::min(p.width, static_cast<int>(cx + r + 2)); ++x) {
      const double a = std::clamp(r + 0.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy), 0.0, 1.0);
      if (a > 0) p.At(x, y) = Blend(p.At(x, y), colour, a);
    }
}

inline constexpr std::uint32_t kCloth = 0xFF0A6E32, kCardWhite = 0xFFFDFDF8, kRed = 0xFFC81E1E,
                               kInk = 0xFF141414;

// The table at a moment of a deal: cloth, a border shading into it, the hands, and a card `t` of the way
// along its flight.
inline Picture TablePicture(int w, int h, double t) {
  Picture p(w, h, kCloth);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 12 && x < w; ++x) p.At(x, y) = Blend(0xFF04401C, kCloth, x / 12.0);
  for (int i = 0; i < 6; ++i) {
    Card(p, 120 + i * 40, h - 110, 71, 96, kCardWhite);
    Disc(p, 140 + i * 40, h - 90, 6, i % 2 ? kRed : kInk);
  }
  const double fx = 80 + t * (w - 240), fy = 40 + t * (h - 260);
  Card(p, fx, fy, 71, 96, kCardWhite);
  Disc(p, fx + 35, fy + 48, 14, kRed);
  return p;
}

// A photograph-like picture: smooth shading in many hues with fine grain, tens of thousands of colours.
inline Picture Photograph(int w, int h, double shift) {
  Picture p(w, h, 0);
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const double grain = static_cast<double>(seed >> 24) / 255.0 * 8 - 4;
      const double u = (x + shift) / w, v = static_cast<double>(y) / h;
      const double r = 128 + 100 * std::sin(6 * u + 2 * v) + grain;
      const double g = 120 + 90 * std::cos(5 * v - 3 * u * v) + grain;
      const double b = 110 + 100 * std::sin(4 * (u + v) + 1) + grain;
      const auto ch = [](double c) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(c), 0L, 255L));
      };
      p.At(x, y) = 0xFF000000u | ch(r) << 16 | ch(g) << 8 | ch(b);
    }
  return p;
}

// Peak signal-to-noise ratio over the colour channels of two pictures of one size, the pixels that are
// transparent in the source `a` left out; infinity when equal.
inline double Psnr(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int shift : {16, 8, 0}) {
      if ((a[i] >> 24) < 128) continue;
      const double d =
          static_cast<double>((a[i] >> shift) & 0xFF) - static_cast<double>((b[i] >> shift) & 0xFF);
      sum += d * d;
    }
  if (sum == 0) return std::numeric_limits<double>::infinity();
  const double mse = sum / (3.0 * static_cast<double>(a.size()));
  return 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace tarvel::gif::test
