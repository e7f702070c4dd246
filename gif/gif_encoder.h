#pragma once
// An animated-GIF encoder: frames in, the bytes of a GIF file out.
//
// One palette serves the whole animation. It is chosen from the colours the frames really show: when
// there are no more than fit, every colour is kept exactly; otherwise the colours that cover a good part
// of the picture (a table's cloth, a card's white, the text) keep exact entries and median cut shares the
// other entries among the rest. Error diffusion is used only on pixels whose colour has no entry of its
// own, so flat areas stay clean while gradients and photographs do not band. Each frame after the first
// is written as the rectangle that changed, its unchanged pixels transparent; an animation with
// transparent pixels of its own is written as whole frames cleared after showing instead. The
// animation loops forever.
#include <cstdint>
#include <memory>
#include <vector>

namespace tarvel::gif {

// How the pixels of a frame lie in memory, one byte per channel.
enum class PixelLayout {
  Rgba,  // R, G, B, A
  Rgb,   // R, G, B
  Bgra,  // B, G, R, A: a little-endian 0xAARRGGBB word (Qt's ARGB32 and RGB32)
};

// A frame as the caller holds it. Pixels whose alpha is below 128 are transparent; the others are opaque.
struct FrameView {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int strideBytes = 0;  // 0: rows follow each other without a gap
  PixelLayout layout = PixelLayout::Rgba;
  int delayMs = 100;  // kept to the hundredth of a second the format counts in
};

struct EncoderOptions {
  // Colours (0xRRGGBB) that keep an exact palette entry whenever they appear in the frames.
  std::vector<std::uint32_t> exactColours;
  // Error diffusion on the pixels that have no exact palette entry.
  bool dither = true;
};

// The largest frame taken, in pixels (and at most 65535 on a side, the format's own limit).
inline constexpr std::int64_t kMaxFramePixels = 4096LL * 4096;

class Encoder {
 public:
  explicit Encoder(EncoderOptions options = {});
  ~Encoder();
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  // Takes a frame; only what changed since the previous frame is kept. A frame equal to the previous one
  // lengthens the previous one's delay instead. False, and nothing taken, for a frame without pixels, one
  // larger than kMaxFramePixels or one whose size differs from the first frame's.
  bool AddFrame(const FrameView& frame);
  // Sets the delay of the last frame taken (a recording holds its final position longer).
  void SetLastDelay(int delayMs);
  // Frames the file will have (equal neighbours merged).
  int FrameCount() const;
  // Chooses the palette and writes the file; empty when no frame was taken. The encoder is empty after.
  std::vector<std::uint8_t> Finish();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// All at once; empty when a frame is refused (see AddFrame) or there are none.
std::vector<std::uint8_t> EncodeGif(const std::vector<FrameView>& frames, const EncoderOptions& options = {});

// Delays in milliseconds as the file stores them (hundredths of a second, rounded, 0-655350).
int StoredDelayMs(int delayMs);

}  // namespace tarvel::gif
