// A WAV file's header as the voice library or an effect holds it: the samples it points at must lie inside
// the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "media/wav_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto info = tarvel::ReadWavInfo(std::string_view(reinterpret_cast<const char*>(data), size));
  if (info && (info->dataOffset > size || info->dataSize > size - info->dataOffset)) __builtin_trap();
  if (info) info->DurationMs();
  return 0;
}
