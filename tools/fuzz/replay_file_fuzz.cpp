// A replay file as found on disk: read, and every deal in it played through on the engine, as the replay
// window and `tarvel-sim replay` do.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/replay_file.h"
#include "records/replay_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tarvel::ReplayFileContents contents =
      tarvel::ReplaysOf(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const tarvel::DealReplay& deal : contents.Deals) tarvel::CheckReplay(deal);
  return 0;
}
