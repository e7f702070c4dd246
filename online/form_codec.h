#pragma once
// The two forms of a posted request. Both are name=value pairs joined by "&":
//   list form  each value percent-encoded from UTF-8 ("+" for a space as well), as an HTML form is sent;
//   body form  each value raw Windows-1251, no percent-encoding: "%" and "+" stand for themselves.
// Names are ASCII in both (letters, digits, "_").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::online {

struct FormPair {
  std::string_view name;
  std::string_view value;  // as sent, not decoded
};

// The pairs of a body in order; a piece without "=" has an empty value ("a&b=1" gives a="" and b="1");
// nothing when a name is empty or holds anything but letters, digits and "_". An empty body has no pairs.
std::optional<std::vector<FormPair>> SplitForm(std::string_view body);

// A list-form value decoded to Windows-1251; nothing when a "%" is not followed by two hex digits or the
// decoded bytes are not UTF-8.
std::optional<std::string> DecodeListValue(std::string_view sent);
// A body-form value checked: nothing when it holds a control byte or the undefined 0x98.
std::optional<std::string> DecodeBodyValue(std::string_view sent);

// A Windows-1251 value as the list form sends it: converted to UTF-8, everything but letters, digits and
// "-", ".", "_", "~" percent-encoded.
std::string EncodeListValue(std::string_view cp1251);

}  // namespace tarvel::online
