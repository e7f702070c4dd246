// Any bytes given to the GIF reader the tests and the benchmark use: it must refuse or decode them
// within its pixel budget, never read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gif/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto gif = tarvel::gif::DecodeGif(std::span(data, size), std::size_t{1} << 22);
  if (gif)
    for (const auto& frame : gif->frames)
      if (frame.argb.size() != static_cast<std::size_t>(gif->width) * static_cast<std::size_t>(gif->height))
        __builtin_trap();
  return 0;
}
