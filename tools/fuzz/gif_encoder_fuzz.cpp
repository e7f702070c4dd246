// The GIF encoder with frames made of the fuzz bytes: a header picks the size, the number of frames, the
// pixel layout and dithering, the rest are the pixels (repeated as needed). The file must decode to the
// same frames: equal neighbours merged, every transparent pixel where the source has one, and the
// colours exact whenever there are few enough of them.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "gif/gif_decoder.h"
#include "gif/gif_encoder.h"

using tarvel::gif::FrameView;
using tarvel::gif::PixelLayout;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  const int width = 1 + data[0] % 48, height = 1 + data[1] % 48, count = 1 + data[2] % 5;
  const PixelLayout layout = data[3] % 3 == 0   ? PixelLayout::Rgba
                             : data[3] % 3 == 1 ? PixelLayout::Rgb
                                                : PixelLayout::Bgra;
  tarvel::gif::EncoderOptions options;
  options.dither = (data[4] & 1) != 0;
  if (data[4] & 2) options.exactColours = {0x0A6E32, 0xFFFFFF};
  const int delay = data[5] * 20;
  const std::uint8_t* pixels = data + 6;
  const std::size_t available = size - 6;
  if (available == 0) return 0;

  const int bytesPerPixel = layout == PixelLayout::Rgb ? 3 : 4;
  const std::size_t frameBytes = static_cast<std::size_t>(width) * height * bytesPerPixel;
  std::vector<std::vector<std::uint8_t>> frames(static_cast<std::size_t>(count));
  std::vector<std::vector<std::uint32_t>> expected;  // normalised 0xAARRGGBB, equal neighbours merged
  std::set<std::uint32_t> colours;
  std::size_t at = 0;
  for (auto& frame : frames) {
    frame.resize(frameBytes);
    for (std::uint8_t& b : frame) b = pixels[at++ % available];
    std::vector<std::uint32_t> argb;
    for (std::size_t i = 0; i < frameBytes; i += bytesPerPixel) {
      std::uint32_t r = frame[i], g = frame[i + 1], b = frame[i + 2],
                    a = bytesPerPixel == 4 ? frame[i + 3] : 255;
      if (layout == PixelLayout::Bgra) std::swap(r, b);
      const std::uint32_t px = a < 128 ? 0 : (0xFF000000u | r << 16 | g << 8 | b);
      argb.push_back(px);
      if (px) colours.insert(px);
    }
    if (expected.empty() || expected.back() != argb) expected.push_back(std::move(argb));
  }
  std::vector<FrameView> views;
  for (const auto& frame : frames) views.push_back({frame.data(), width, height, 0, layout, delay});
  const std::vector<std::uint8_t> bytes = tarvel::gif::EncodeGif(views, options);
  if (bytes.empty()) __builtin_trap();
  const auto gif = tarvel::gif::DecodeGif(bytes);
  if (!gif || gif->width != width || gif->height != height || gif->loopCount != 0 ||
      gif->frames.size() != expected.size())
    __builtin_trap();
  for (std::size_t f = 0; f < expected.size(); ++f) {
    const auto& got = gif->frames[f].argb;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if ((got[i] >> 24) != (expected[f][i] >> 24)) __builtin_trap();
      if (colours.size() <= 255 && got[i] != expected[f][i]) __builtin_trap();
    }
  }
  return 0;
}
