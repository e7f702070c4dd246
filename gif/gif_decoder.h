#pragma once
// Reads a GIF file back into the pictures a viewer shows, frame by frame (the disposal of each frame
// applied), for the tests, the benchmark and the fuzzers to compare with what was encoded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarvel::gif {

struct DecodedFrame {
  // The whole picture after this frame was drawn, 0xAARRGGBB (alpha 0 or 255), width x height.
  std::vector<std::uint32_t> argb;
  int delayMs = 0;
  // The rectangle the frame itself covers.
  int left = 0, top = 0, width = 0, height = 0;
  int disposal = 0;
  bool hasTransparency = false;
};

struct DecodedGif {
  int width = 0;
  int height = 0;
  int loopCount = -1;  // -1: no looping extension; 0: forever
  int globalColours = 0;
  std::vector<DecodedFrame> frames;
};

// Nothing for bytes that are not a whole GIF file, or whose pictures would need more than maxPixels
// pixels in all (the screen size times the frames).
std::optional<DecodedGif> DecodeGif(std::span<const std::uint8_t> bytes,
                                    std::size_t maxPixels = std::size_t{1} << 26);

}  // namespace tarvel::gif
