// What a web request brings and what a page shows: whatever the bytes, the Accept-Language header and the
// query give one of the ten languages, and escaped text is well-formed UTF-8 that holds no markup.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/html_text.h"
#include "server/page_language.h"
#include "settings/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int language = tarvel::services::LanguageOfHeader(text);
  if (language < 0 || language > 9) std::abort();
  if (const auto chosen = tarvel::services::LanguageOfQuery(text); chosen && (*chosen < 0 || *chosen > 9))
    std::abort();
  const std::string shown = tarvel::services::HtmlEscaped(text);
  if (!tarvel::IsValidUtf8(shown) || shown.find_first_of("<>\"'") != std::string::npos) std::abort();
  for (const char c : shown) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\t' && b != '\n') || b == 0x7F) std::abort();
  }
  const std::string encoded = tarvel::services::PercentEncoded(text);
  if (encoded.find_first_of("/?#&<>\"' ") != std::string::npos) std::abort();
  return 0;
}
