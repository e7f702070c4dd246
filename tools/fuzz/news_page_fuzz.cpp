// The news page as any server may send it: whatever code page it declares, the window is given valid
// UTF-8 of bounded size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/news_page.h"
#include "settings/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel;
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const std::string shown = online::NewsPageAsUtf8(page);
  if (!IsValidUtf8(shown)) __builtin_trap();
  // No byte grows to more than the three bytes of U+FFFD or of a Cyrillic letter.
  if (shown.size() > 3 * std::min(size, online::kNewsPageLimit)) __builtin_trap();
  online::DeclaredCharset(page);
  return 0;
}
