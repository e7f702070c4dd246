/*
 * Splits posted bodies into name=value pairs and converts values between the list form and
 * Windows-1251. SplitForm only cuts the body into views, leaving values undecoded. The caller then
 * picks DecodeListValue or DecodeBodyValue by form, and EncodeListValue goes the other way for
 * list-form values.
 */
#include "online/form_codec.h"

#include "settings/cp1251.h"
#include "settings/utf8.h"

namespace tarvel::online {
namespace {

bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::vector<FormPair>> SplitForm(std::string_view body) {
  std::vector<FormPair> pairs;
  // An empty body gives an empty list, but "a&" fails, since its last piece has an empty name.
  if (body.empty()) return pairs;
  std::size_t start = 0;
  while (true) {
    const std::size_t amp = body.find('&', start);
    const std::string_view piece =
        body.substr(start, amp == std::string_view::npos ? body.npos : amp - start);
    const std::size_t eq = piece.find('=');
    // Only the first "=" splits: "a=b=c" gives name a with value "b=c".
    FormPair pair{piece.substr(0, eq),
                  eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1)};
    if (pair.name.empty()) return std::nullopt;
    for (char c : pair.name) {
      if (!NameChar(c)) return std::nullopt;
    }
    pairs.push_back(pair);
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  return pairs;
}

std::optional<std::string> DecodeListValue(std::string_view sent) {
  std::string bytes;
  bytes.reserve(sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const char c = sent[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%') {
      // Both hex digits must lie inside the text: "%4" at the end fails, as does "%G1".
      if (i + 2 >= sent.size()) return std::nullopt;
      const int hi = HexDigit(sent[i + 1]);
      const int lo = HexDigit(sent[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // Percent bytes are taken raw and checked as UTF-8 only once the whole value is decoded, so
      // one character may arrive as several escapes.
      bytes += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      bytes += c;
    }
  }
  if (!IsValidUtf8(bytes)) return std::nullopt;
  std::string cp1251 = Utf8ToCp1251(bytes);
  for (char c : cp1251) {
    // Every converted byte must pass StorableCp1251; one failing byte refuses the whole value.
    if (!StorableCp1251(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return cp1251;
}

std::optional<std::string> DecodeBodyValue(std::string_view sent) {
  for (char c : sent) {
    // The value is taken as is, so "%" and "+" stay themselves.
    if (!StorableCp1251(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return std::string(sent);
}

std::string EncodeListValue(std::string_view cp1251) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string utf8 = Cp1251ToUtf8(cp1251);
  std::string out;
  // Reserves the worst case of three output bytes per input byte.
  out.reserve(utf8.size() * 3);
  for (char c : utf8) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += c;
    } else {
      const auto b = static_cast<unsigned char>(c);
      out += '%';
      // High nibble first, in upper-case hex: byte 0xD0 becomes "%D0" and a space "%20", never
      // "+".
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

}  // namespace tarvel::online
