// The local account file KexUser.kex: whatever reads must hold a nick and a password without the reply
// separators, and must read back the same after being written again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/account.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel::online;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto file = ReadKexUserFile(input);
  if (!file) return 0;
  if (file->Nick.empty() || file->Password.find_first_of(" #$") != std::string_view::npos) __builtin_trap();
  const auto again = ReadKexUserFile(WriteKexUserFile(file->Nick, EncipherPassword(file->Password)));
  if (!again || again->Password != file->Password) __builtin_trap();
  return 0;
}
