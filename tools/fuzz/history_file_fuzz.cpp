// A history file as found on disk, checked and read into the history window's rows.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/history_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvel::HistoryRowsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
