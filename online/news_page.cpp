/*
 * Turns a fetched news page into UTF-8. DeclaredCharset takes a byte order mark, or else the first
 * "charset=" among the page's first 4096 bytes, in lowercase. NewsPageAsUtf8 cuts the page to
 * kNewsPageLimit and then converts it: windows-1251 through Cp1251ToUtf8, Latin1 by taking each
 * byte as a code point, and UTF-8 by copying valid sequences and putting U+FFFD in place of bad
 * ones.
 */
#include "online/news_page.h"

#include <algorithm>
#include <cctype>

#include "settings/cp1251.h"
#include "settings/utf8.h"

namespace tarvel::online {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // Each char is cast to unsigned char because std::tolower is defined only for values in that
  // range.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The name after "charset=" at `at`: letters, digits, '-', '_' and ':', quotes skipped.
std::string CharsetNameAt(const std::string& head, std::size_t at) {
  while (at < head.size() && (head[at] == ' ' || head[at] == '"' || head[at] == '\'')) ++at;
  std::string name;
  // Stops after 40 characters or at the first character outside the set, so a closing quote, ';'
  // or '>' ends the name.
  while (at < head.size() && name.size() < 40) {
    const unsigned char c = static_cast<unsigned char>(head[at]);
    if (!std::isalnum(c) && c != '-' && c != '_' && c != ':') break;
    name += static_cast<char>(c);
    ++at;
  }
  return name;
}

}  // namespace

PageCharset DeclaredCharset(std::string_view page) {
  if (page.substr(0, 3) == "\xEF\xBB\xBF") return PageCharset::Utf8;
  const std::string head = Lower(page.substr(0, 4096));
  // Each "charset" is tried in turn. One not followed by '=' (after optional spaces) is passed
  // over, such as the word in running text.
  for (std::size_t at = head.find("charset"); at != std::string::npos; at = head.find("charset", at + 1)) {
    std::size_t p = at + 7;
    while (p < head.size() && head[p] == ' ') ++p;
    if (p >= head.size() || head[p] != '=') continue;
    const std::string name = CharsetNameAt(head, p + 1);
    if (name == "utf-8" || name == "utf8") return PageCharset::Utf8;
    if (name == "windows-1251" || name == "cp1251" || name == "x-cp1251") return PageCharset::Windows1251;
    if (name == "iso-8859-1" || name == "latin1" || name == "us-ascii" || name == "windows-1252")
      return PageCharset::Latin1;
    // The first "charset=" decides: an unknown name gives UTF-8 without looking at later
    // declarations.
    return PageCharset::Utf8;
  }
  return PageCharset::Utf8;
}

std::string NewsPageAsUtf8(std::string_view page) {
  page = page.substr(0, kNewsPageLimit);
  switch (DeclaredCharset(page)) {
    case PageCharset::Windows1251:
      return Cp1251ToUtf8(page);
    case PageCharset::Latin1: {
      std::string out;
      out.reserve(page.size());
      // Each byte value becomes its own code point, so 0xE9 comes out as U+00E9.
      for (const char c : page) AppendUtf8(out, static_cast<unsigned char>(c));
      return out;
    }
    case PageCharset::Utf8:
      break;
  }
  // The mark is removed only on the UTF-8 path; the other paths have already returned.
  if (page.substr(0, 3) == "\xEF\xBB\xBF") page.remove_prefix(3);
  std::string out;
  out.reserve(page.size());
  for (std::size_t pos = 0; pos < page.size();) {
    const std::size_t start = pos;
    // When DecodeUtf8 accepts a sequence, its bytes are copied unchanged; otherwise one U+FFFD is
    // appended.
    if (const auto c = DecodeUtf8(page, pos))
      out.append(page.substr(start, pos - start));
    else
      AppendUtf8(out, 0xFFFD);
  }
  return out;
}

}  // namespace tarvel::online
