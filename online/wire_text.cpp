#include "online/wire_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "records/rating_format.h"

namespace tarvel::online {

std::vector<std::string_view> SplitTokens(std::string_view record) {
  // " " + record + " " split at spaces: an empty element 0, the words, an empty last element.
  std::vector<std::string_view> tokens{std::string_view()};
  std::size_t start = 0;
  while (true) {
    const std::size_t space = record.find(' ', start);
    if (space == std::string_view::npos) {
      tokens.push_back(record.substr(start));
      break;
    }
    tokens.push_back(record.substr(start, space - start));
    start = space + 1;
  }
  tokens.push_back(std::string_view());
  return tokens;
}

std::optional<std::string_view> TokenAt(const std::vector<std::string_view>& tokens, std::size_t index) {
  // The last element is the empty text after the added space: a token only when a word precedes it.
  if (index == 0 || index + 1 >= tokens.size()) return std::nullopt;
  return tokens[index];
}

std::string EncodeFreeText(std::string_view text) {
  if (text.empty()) return "#";
  std::string out(text);
  for (char& c : out) {
    if (c == ' ') c = '_';
  }
  return out;
}

std::string DecodeFreeText(std::string_view token) {
  if (token == "#") return {};
  std::string out(token);
  for (char& c : out) {
    if (c == '_') c = ' ';
  }
  return out;
}

std::string EncodeNameToken(std::string_view text) {
  return text.empty() ? std::string("#") : std::string(text);
}

std::string DecodeNameToken(std::string_view token) {
  return token == "#" ? std::string() : std::string(token);
}

bool FreeTextTravels(std::string_view text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '$' || c == '*' || c == '~' || c == '#') return false;
  }
  return true;
}

std::string FormatReal(double value) {
  if (!std::isfinite(value) || value == 0) return "0";
  // Fixed notation without a precision is the shortest text that reads back as the same double.
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

std::optional<double> ParseReal(std::string_view text) {
  // The shortest fixed text of a tiny real is long ("0.000…0005" has over 300 digits), so the common
  // reader's bound on length does not apply; the reader of the club files is reused for shorter texts.
  if (text.size() <= 64) return ParseRating(text);
  if (text.size() > 400) return std::nullopt;
  std::string normal;
  bool separator = false;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') normal += text[at++];
  bool digit = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      normal += c;
      digit = true;
    } else if (!separator && c != ' ' && c != '-') {
      separator = true;
      normal += '.';
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  const char* first = normal.data();
  const bool negative = *first == '-';
  if (negative) ++first;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(first, normal.data() + normal.size(), value);
  if (ec != std::errc() || ptr != normal.data() + normal.size()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<int> ParseInt(std::string_view token) {
  if (token.empty() || token.size() > 11) return std::nullopt;
  long long value = 0;
  const char* first = token.data();
  const char* last = token.data() + token.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace tarvel::online
