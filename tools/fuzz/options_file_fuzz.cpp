// The options file as a user's disk may hold it: decoded over the defaults, then written back; what is
// written must load completely again, and from then on saving and loading change nothing (the first save
// may settle a value the record had never set, such as who leads after a won deal).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/options_file.h"

namespace {

std::string SavedAndLoaded(const std::string& text, tarvel::Options& into) {
  const tarvel::OptionsLoadResult load = tarvel::DecodeOptionsText(text, into);
  if (load.LinesRead != tarvel::kOptionsFileLines || load.StoppedAtLine != 0) __builtin_trap();
  return tarvel::OptionsFileText(into);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel;
  Options options;
  DecodeOptionsText(std::string_view(reinterpret_cast<const char*>(data), size), options);
  Options once, twice;
  const std::string first = SavedAndLoaded(OptionsFileText(options), once);
  if (SavedAndLoaded(first, twice) != first) __builtin_trap();
  return 0;
}
