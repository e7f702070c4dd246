#pragma once
// Fixed-width decimal fields of the program's own text formats (the calendar's rules, the network's
// messages): checked first, then read.
#include <string_view>

namespace tarvel {

// True when `s` is not empty and holds only the digits 0-9.
inline bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of a short field that AllDigits accepted.
inline int DigitsValue(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

}  // namespace tarvel
