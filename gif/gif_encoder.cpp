/*
 * Builds a looping GIF from frames given one by one, keeping each as full ARGB words. Every frame
 * after the first is stored only as the bounding rectangle of the pixels that changed, with a mask
 * that marks which of them did, and the changed opaque pixels are counted in a colour histogram.
 * Finish chooses one global palette from that histogram, adds an index after the last colour for
 * transparency when later frames or transparent pixels need it, writes the file through giflib
 * into a byte vector, and maps each frame to palette indices, dithered if asked. When any source
 * pixel was transparent, each frame is instead written as the whole picture over a cleared
 * background. Finish leaves the encoder empty, with its options kept, ready for new frames.
 */
#include "gif/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "gif/palette.h"

namespace tarvel::gif {
namespace {

constexpr std::uint32_t kClear = 0;  // a transparent pixel, whatever its colour was
// The largest value of the 16-bit GIF delay field.
constexpr int kMaxCentiseconds = 65535;

// Rounds to the nearest hundredth: 14 ms gives 1 and 15 ms gives 2; negative delays count as 0.
int Centiseconds(int delayMs) {
  return std::clamp((std::max(delayMs, 0) + 5) / 10, 0, kMaxCentiseconds);
}

// One row of a frame as 0xAARRGGBB words, alpha 0 or 255.
void ReadRow(const FrameView& f, int y, std::uint32_t* out) {
  // Rgb has 3 bytes a pixel and the other layouts 4; a stride of 0 means rows packed without gaps.
  const int bytes = f.layout == PixelLayout::Rgb ? 3 : 4;
  const int stride = f.strideBytes > 0 ? f.strideBytes : f.width * bytes;
  const std::uint8_t* p = f.pixels + static_cast<std::ptrdiff_t>(y) * stride;
  for (int x = 0; x < f.width; ++x, p += bytes) {
    std::uint32_t r = p[0], g = p[1], b = p[2], a = 255;
    if (f.layout == PixelLayout::Bgra) std::swap(r, b);
    if (bytes == 4) a = p[3];
    // An alpha below 128 makes the pixel transparent and drops its colour, so any two transparent
    // pixels compare equal.
    out[x] = a < 128 ? kClear : (0xFF000000u | r << 16 | g << 8 | b);
  }
}

// After ReadRow alpha is only 0 or 255, so any nonzero alpha means opaque.
bool Opaque(std::uint32_t p) {
  return (p >> 24) != 0;
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct StoredFrame {
  // In canvas coordinates.
  Rect rect;
  std::vector<std::uint32_t> pixels;  // rect.w x rect.h
  std::vector<std::uint8_t> changed;  // 1 where the pixel differs from the frame before
  int delayCs = 0;
};

// Appends to the vector given to EGifOpen and always reports the whole length as written.
int WriteBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// Palette indices of a rectangle of pixels. Pixels not to be drawn (draw[i] == 0) and transparent ones
// get `transparent`. Colours without an exact entry are spread by Floyd-Steinberg error diffusion (rows
// in alternating directions) when `dither` is set; an error only passes between such pixels, so colours
// with entries of their own never speckle.
std::vector<GifPixelType> MapPixels(const std::vector<std::uint32_t>& px,
                                    const std::vector<std::uint8_t>* draw, int w, int h, PaletteMap& map,
                                    bool dither, int transparent) {
  // Every pixel starts as the transparent index (0 if there is none), so skipped pixels need no
  // write.
  std::vector<GifPixelType> out(px.size(), static_cast<GifPixelType>(std::max(transparent, 0)));
  // Errors of this row and the next, three channels, one spare pixel each side; the two rows take turns
  // in one buffer.
  const std::size_t rowSize = static_cast<std::size_t>(w + 2) * 3;
  // Errors are summed in sixteenths and divided by 16 when used, because the weights 7, 3, 5 and 1
  // add up to 16.
  std::vector<int> rows(2 * rowSize, 0);
  for (int y = 0; y < h; ++y) {
    const bool leftToRight = y % 2 == 0;
    // Even rows run left to right and use the first half for their own errors, odd rows the
    // second; the other half is cleared and collects the next row's errors.
    int* cur = rows.data() + (leftToRight ? 0 : rowSize);
    int* next = rows.data() + (leftToRight ? rowSize : 0);
    std::fill(next, next + rowSize, 0);
    for (int step = 0; step < w; ++step) {
      const int x = leftToRight ? step : w - 1 - step;
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      const std::uint32_t p = px[i];
      // A pixel that is not drawn or is transparent neither uses the error waiting on it nor
      // passes any on.
      if ((draw && !(*draw)[i]) || !Opaque(p)) continue;
      // A colour with its own entry takes it and ignores any error sent to it, so it never
      // speckles.
      if (const int exact = map.Exact(p); exact >= 0) {
        out[i] = static_cast<GifPixelType>(exact);
        continue;
      }
      int c[3] = {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                  static_cast<int>(p & 0xFF)};
      // x + 1 skips the spare slot at the left edge.
      int* e = &cur[static_cast<std::size_t>(x + 1) * 3];
      if (dither)
        for (int k = 0; k < 3; ++k) c[k] = std::clamp(c[k] + e[k] / 16, 0, 255);
      const int index = map.Nearest(c[0], c[1], c[2]);
      out[i] = static_cast<GifPixelType>(index);
      if (!dither) continue;
      const std::uint32_t q = map.Colour(index);
      const int got[3] = {static_cast<int>((q >> 16) & 0xFF), static_cast<int>((q >> 8) & 0xFF),
                          static_cast<int>(q & 0xFF)};
      // dir points ahead in the scan, so the 7/16 share goes to the next pixel in this row
      // whichever way it runs.
      const int dir = leftToRight ? 1 : -1;
      for (int k = 0; k < 3; ++k) {
        // A bounded error: a wide gap between a colour and its entry is not worth a trail of dots.
        const int err = std::clamp(c[k] - got[k], -48, 48);
        cur[static_cast<std::size_t>(x + 1 + dir) * 3 + static_cast<std::size_t>(k)] += err * 7;
        next[static_cast<std::size_t>(x + 1 - dir) * 3 + static_cast<std::size_t>(k)] += err * 3;
        next[static_cast<std::size_t>(x + 1) * 3 + static_cast<std::size_t>(k)] += err * 5;
        next[static_cast<std::size_t>(x + 1 + dir) * 3 + static_cast<std::size_t>(k)] += err * 1;
      }
    }
  }
  return out;
}

}  // namespace

// width and height are fixed by the first frame, and every later frame must match them.
struct Encoder::State {
  EncoderOptions options;
  int width = 0, height = 0;
  std::vector<std::uint32_t> current;  // the last frame taken, whole
  std::vector<StoredFrame> frames;
  ColourHistogram histogram;
  // Set when any changed pixel is transparent, the first frame's included.
  bool transparentPixels = false;
};

Encoder::Encoder(EncoderOptions options) : s_(std::make_unique<State>()) {
  s_->options = std::move(options);
}
Encoder::~Encoder() = default;

// The delay a frame actually gets, e.g. 33 ms is stored as 3 hundredths and reads back as 30 ms.
int StoredDelayMs(int delayMs) {
  return Centiseconds(delayMs) * 10;
}

bool Encoder::AddFrame(const FrameView& f) {
  if (!f.pixels || f.width <= 0 || f.height <= 0 || f.width > 65535 || f.height > 65535 ||
      static_cast<std::int64_t>(f.width) * f.height > kMaxFramePixels)
    return false;
  const int bytes = f.layout == PixelLayout::Rgb ? 3 : 4;
  if (f.strideBytes != 0 && f.strideBytes < f.width * bytes) return false;
  State& s = *s_;
  // A size change after the first frame is refused and nothing is stored.
  if (!s.frames.empty() && (f.width != s.width || f.height != s.height)) return false;
  const std::size_t w = static_cast<std::size_t>(f.width);
  std::vector<std::uint32_t> next(w * static_cast<std::size_t>(f.height));
  for (int y = 0; y < f.height; ++y) ReadRow(f, y, &next[static_cast<std::size_t>(y) * w]);

  StoredFrame stored;
  stored.delayCs = Centiseconds(f.delayMs);
  if (s.frames.empty()) {
    s.width = f.width;
    s.height = f.height;
    stored.rect = {0, 0, f.width, f.height};
    stored.pixels = next;
    stored.changed.assign(next.size(), 1);
  } else {
    // While searching, x and y hold the smallest changed column and row and w and h one past the
    // largest; the start values let the first change set them.
    Rect r{f.width, f.height, 0, 0};  // as x0, y0, x1, y1 while searching
    for (int y = 0; y < f.height; ++y) {
      const std::uint32_t* a = &s.current[static_cast<std::size_t>(y) * w];
      const std::uint32_t* b = &next[static_cast<std::size_t>(y) * w];
      if (std::memcmp(a, b, w * sizeof(std::uint32_t)) == 0) continue;
      int x0 = 0, x1 = f.width - 1;
      while (a[x0] == b[x0]) ++x0;
      while (a[x1] == b[x1]) --x1;
      r.x = std::min(r.x, x0);
      r.w = std::max(r.w, x1 + 1);
      r.y = std::min(r.y, y);
      // Rows are visited in order, so the last differing row sets the bottom.
      r.h = y + 1;
    }
    // w stays 0 only when no row differed; the delays are added, capped at the 16-bit limit.
    if (r.w == 0) {  // nothing changed: the picture stays up longer
      s.frames.back().delayCs = std::min(kMaxCentiseconds, s.frames.back().delayCs + stored.delayCs);
      return true;
    }
    // Example: a change only at pixel (5, 2) leaves x 5, y 2, w 6, h 3, which becomes a 1x1
    // rectangle at (5, 2).
    stored.rect = {r.x, r.y, r.w - r.x, r.h - r.y};
    const std::size_t n = static_cast<std::size_t>(stored.rect.w) * static_cast<std::size_t>(stored.rect.h);
    stored.pixels.resize(n);
    stored.changed.resize(n);
    for (int y = 0; y < stored.rect.h; ++y)
      for (int x = 0; x < stored.rect.w; ++x) {
        const std::size_t at =
            static_cast<std::size_t>(y + stored.rect.y) * w + static_cast<std::size_t>(x + stored.rect.x);
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(stored.rect.w) +
                              static_cast<std::size_t>(x);
        stored.pixels[i] = next[at];
        // Unchanged pixels inside the rectangle are marked 0 so Finish can write them as
        // transparent and let the frame below show.
        stored.changed[i] = next[at] != s.current[at];
      }
  }
  // Only changed pixels count towards the palette and the transparency flag.
  for (std::size_t i = 0; i < stored.pixels.size(); ++i) {
    if (!stored.changed[i]) continue;
    if (Opaque(stored.pixels[i]))
      s.histogram.Add(stored.pixels[i]);
    else
      s.transparentPixels = true;
  }
  // The new picture becomes current; the old one goes out with next.
  s.current.swap(next);
  s.frames.push_back(std::move(stored));
  return true;
}

void Encoder::SetLastDelay(int delayMs) {
  // Replaces the delay outright, including time added by merged unchanged frames.
  if (!s_->frames.empty()) s_->frames.back().delayCs = Centiseconds(delayMs);
}

int Encoder::FrameCount() const {
  return static_cast<int>(s_->frames.size());
}

std::vector<std::uint8_t> Encoder::Finish() {
  // Hands the collected state to this call and leaves a fresh one with the same options.
  std::unique_ptr<State> s = std::exchange(s_, std::make_unique<State>());
  s_->options = s->options;
  // No frames gives an empty vector, the same as a failure.
  if (s->frames.empty()) return {};

  // A transparent entry is needed for the unchanged pixels of later frames and for transparent pixels.
  const bool needTransparent = s->frames.size() > 1 || s->transparentPixels;
  std::vector<std::uint32_t> palette =
      ChoosePalette(s->histogram, needTransparent ? 255 : 256, s->options.exactColours);
  if (palette.empty()) palette.push_back(0);  // a frame of transparent pixels only
  // The transparent index follows the last colour, e.g. 200 colours make index 200 transparent.
  const int transparent = needTransparent ? static_cast<int>(palette.size()) : -1;
  int bits = 1;
  while ((1 << bits) < static_cast<int>(palette.size()) + (needTransparent ? 1 : 0)) ++bits;
  PaletteMap map(palette);
  // Slots past the palette, up to the power of two, stay black.
  std::vector<GifColorType> colours(static_cast<std::size_t>(1) << bits, GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < palette.size(); ++i)
    colours[i] = {static_cast<GifByteType>(palette[i] >> 16), static_cast<GifByteType>(palette[i] >> 8),
                  static_cast<GifByteType>(palette[i])};

  std::vector<std::uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteBytes, &error);
  if (!gif) return {};
  ColorMapObject* colourMap = GifMakeMapObject(1 << bits, colours.data());
  bool ok = colourMap != nullptr;
  // Selects GIF89, which the extensions written below need.
  EGifSetGifVersion(gif, true);
  // Colour resolution 8 and background index 0, with the global map.
  ok = ok && EGifPutScreenDesc(gif, s->width, s->height, 8, 0, colourMap) == GIF_OK;
  // Endless looping.
  static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  // Sub-block id 1, then a loop count of 0, low byte first, which means looping forever.
  static const GifByteType kLoopForever[] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, sizeof kNetscape, kNetscape) == GIF_OK &&
       EGifPutExtensionBlock(gif, sizeof kLoopForever, kLoopForever) == GIF_OK &&
       EGifPutExtensionTrailer(gif) == GIF_OK;

  // With transparent pixels of its own an animation cannot show a later frame over an earlier one: each
  // frame is whole (cut to its opaque part) and cleared after showing.
  const bool wholeFrames = s->transparentPixels;
  std::vector<std::uint32_t> canvas;
  const std::size_t w = static_cast<std::size_t>(s->width);
  for (std::size_t f = 0; ok && f < s->frames.size(); ++f) {
    StoredFrame& frame = s->frames[f];
    Rect rect = frame.rect;
    std::vector<GifPixelType> indices;
    if (wholeFrames) {
      // Built once and reused by every frame, starting fully transparent.
      if (canvas.empty()) canvas.assign(w * static_cast<std::size_t>(s->height), kClear);
      // Pasting the stored rectangle rebuilds the whole picture, since pixels outside it did not
      // change from the frame before.
      for (int y = 0; y < rect.h; ++y)
        for (int x = 0; x < rect.w; ++x)
          canvas[static_cast<std::size_t>(y + rect.y) * w + static_cast<std::size_t>(x + rect.x)] =
              frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(rect.w) +
                           static_cast<std::size_t>(x)];
      // The bounding box of the opaque pixels; x1 stays -1 when there are none.
      int x0 = s->width, y0 = s->height, x1 = -1, y1 = -1;
      for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x)
          if (Opaque(canvas[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)])) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
          }
      // A frame with no opaque pixel is written as one pixel at the origin, which maps to the
      // transparent index.
      rect = x1 < 0 ? Rect{0, 0, 1, 1} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
      std::vector<std::uint32_t> part(static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h));
      for (int y = 0; y < rect.h; ++y)
        std::copy_n(&canvas[static_cast<std::size_t>(y + rect.y) * w + static_cast<std::size_t>(rect.x)],
                    rect.w, &part[static_cast<std::size_t>(y) * static_cast<std::size_t>(rect.w)]);
      // No mask here: every opaque pixel of the part is written.
      indices = MapPixels(part, nullptr, rect.w, rect.h, map, s->options.dither, transparent);
    } else {
      // With the mask, unchanged pixels become transparent and the earlier frame, left in place by
      // DISPOSE_DO_NOT, shows through them.
      indices = MapPixels(frame.pixels, &frame.changed, rect.w, rect.h, map, s->options.dither, transparent);
    }
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = wholeFrames ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = frame.delayCs;
    // -1, used when a single frame has no transparent pixels, writes no transparent colour.
    gcb.TransparentColor = transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&gcb, extension);
    // Not interlaced and without a local palette, so the global map applies; all rows go in one
    // call.
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
         EGifPutImageDesc(gif, rect.x, rect.y, rect.w, rect.h, false, nullptr) == GIF_OK &&
         EGifPutLine(gif, indices.data(), static_cast<int>(indices.size())) == GIF_OK;
    // Frees the frame's pixels as soon as it is written.
    frame = StoredFrame{};  // done with it
  }
  // Close runs even after an error; it flushes the file and releases the giflib handle.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  GifFreeMapObject(colourMap);
  if (!ok) return {};
  return out;
}

// Any refused frame gives an empty result with nothing encoded.
std::vector<std::uint8_t> EncodeGif(const std::vector<FrameView>& frames, const EncoderOptions& options) {
  Encoder encoder(options);
  for (const FrameView& f : frames)
    if (!encoder.AddFrame(f)) return {};
  return encoder.Finish();
}

}  // namespace tarvel::gif
