// A Standard MIDI file's playing time, as the background song or online music is measured.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "media/midi_length.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto seconds =
      tarvel::MidiDurationSeconds(std::string_view(reinterpret_cast<const char*>(data), size));
  if (seconds && !(std::isfinite(*seconds) && *seconds >= 0)) __builtin_trap();
  return 0;
}
