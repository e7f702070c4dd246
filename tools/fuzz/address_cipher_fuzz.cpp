// An enciphered service address as the options file or the remote text holds it: whatever deciphers must
// encipher back to the same text (written in upper case; either case is read).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/address_cipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (const auto plain = DecipherAddress(input)) {
    const std::string again = EncipherAddress(*plain);
    if (again.size() != input.size()) __builtin_trap();
    for (std::size_t i = 0; i < input.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(input[i])) != again[i]) __builtin_trap();
    }
  }
  return 0;
}
