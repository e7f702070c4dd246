/*
 * HtmlEscaped decodes the text one code point at a time and replaces anything HTML cannot hold.
 * PercentEscaped serves both URL functions, which differ only in the bytes they keep.
 */
#include "server/html_text.h"

#include "settings/utf8.h"

namespace tarvel::services {
namespace {

// Characters HTML does not allow in text, even escaped.
bool Disallowed(char32_t c) {
  // Only tab and line feed pass among C0 controls; a carriage return (0x0D) becomes U+FFFD.
  if (c < 0x20) return c != '\t' && c != '\n';
  if (c >= 0x7F && c <= 0x9F) return true;
  if (c >= 0xFDD0 && c <= 0xFDEF) return true;
  // Catches the last two code points of every plane. For example, 0x1FFFF & 0xFFFE gives 0xFFFE.
  return (c & 0xFFFE) == 0xFFFE;
}

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<char32_t> c = DecodeUtf8(text, pos);
    if (!c || Disallowed(*c)) {
      AppendUtf8(out, 0xFFFD);
      continue;
    }
    switch (*c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        AppendUtf8(out, *c);
    }
  }
  return out;
}

namespace {
// Every byte that is not a letter, a digit or one of `kept` as %XX.
std::string PercentEscaped(std::string_view text, std::string_view kept) {
  std::string out;
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
        kept.find(ch) != std::string_view::npos) {
      out += ch;
    } else {
      out += '%';
      // High nibble, then low. A space (0x20) becomes "%20"; é's bytes 0xC3 0xA9 become "%C3%A9".
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}
}  // namespace

std::string UrlEscaped(std::string_view url) {
  // "%" is kept, so an address already holding "%20" is not escaped a second time.
  return PercentEscaped(url, "-._~:/?#[]@!$&'()*+,;=%");
}

std::string PercentEncoded(std::string_view text) {
  return PercentEscaped(text, "-._~");
}

}  // namespace tarvel::services
