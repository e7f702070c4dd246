// A resource library (cards, backgrounds, graphics, calendar, radio, voices) as downloaded or found on disk:
// the check that stands before Qt is given the bytes must itself read nothing outside them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/resource_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvel::IsWellFormedResourceFile(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
