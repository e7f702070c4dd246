// The MPEG audio frames of a song a radio station sends: whatever the bytes, every frame lies inside the
// file, frames follow each other without overlapping, and all have the first frame's sample rate.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/mp3_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const auto frames = tarvel::online::Mp3Frames(file);
  std::size_t end = 0;
  for (const auto& f : frames) {
    if (f.offset < end || f.size < 4 || f.offset + f.size > size) std::abort();
    if (f.sampleRate != frames.front().sampleRate || f.samples <= 0) std::abort();
    end = f.offset + f.size;
  }
  return 0;
}
