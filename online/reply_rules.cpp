/*
 * Reads the parts of a service reply by scanning for its "$", "*" and "#" delimiters, and writes
 * replies in the shapes those readers expect. Every reader returns views into the caller's reply,
 * so that text must outlive the result. The writers join tokens with single spaces and encode
 * nothing themselves.
 */
#include "online/reply_rules.h"

namespace tarvel::online {

// Every two-character window of the head is tried from the left, so the earliest marker wins: in
// "xxnook" the window "no" comes before "ok", which gives Refused.
Marker ReadMarker(std::string_view reply) {
  const std::string_view head = reply.substr(0, reply.find('$'));
  for (std::size_t i = 0; i + 1 < head.size(); ++i) {
    const std::string_view pair = head.substr(i, 2);
    if (pair == "ok") return Marker::Ok;
    if (pair == "is") return Marker::Exists;
    if (pair == "no") return Marker::Refused;
  }
  return Marker::None;
}

// The record runs to the second "$" or to the end, so "ok$A B$tail" gives "A B". A lone "$" gives
// an empty record, which is still a value and not nothing.
std::optional<std::string_view> ReadRecord(std::string_view reply) {
  const std::size_t open = reply.find('$');
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view rest = reply.substr(open + 1);
  return rest.substr(0, rest.find('$'));
}

// Each "$" opens a record that ends only at the next "*", even one beyond a later "$". So "$a$b*"
// gives "a$b" and then "b", until `most` records are taken.
std::vector<std::string_view> ReadList(std::string_view reply, std::size_t most) {
  std::vector<std::string_view> records;
  for (std::size_t open = reply.find('$'); open != std::string_view::npos && records.size() < most;
       open = reply.find('$', open + 1)) {
    const std::string_view rest = reply.substr(open + 1);
    records.push_back(rest.substr(0, rest.find('*')));
  }
  return records;
}

std::optional<int> ReadNumber(std::string_view reply) {
  const std::size_t last = reply.rfind('$');
  if (last == std::string_view::npos) return std::nullopt;
  // Only digits count: a "-" after the "$" is no number, so "$-3" falls back to the caller's default
  // instead of passing for a place, a count or a size of -3.
  const std::string_view rest = reply.substr(last + 1);
  std::size_t end = 0;
  while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
  // At most ten digits are accumulated, so the long long cannot overflow before the range check.
  // "$2147483648" passes here and fails below. Text after the digits is ignored: "$12abc" gives
  // 12, and "$007" gives 7.
  if (end == 0 || end > 10) return std::nullopt;
  long long value = 0;
  for (std::size_t i = 0; i < end; ++i) value = value * 10 + (rest[i] - '0');
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<int>(value);
}

// The text after the last "$" is cut at its first "#", and its second and third characters must be
// "ok". "$ ok#" passes, "$ok#" fails (only two characters), and "$xok more" passes.
bool ReadAcknowledgement(std::string_view reply) {
  const std::size_t last = reply.rfind('$');
  if (last == std::string_view::npos) return false;
  std::string_view rest = reply.substr(last + 1);
  rest = rest.substr(0, rest.find('#'));
  return rest.size() >= 3 && rest.substr(1, 2) == "ok";
}

std::string WriteMarker(Marker marker) {
  switch (marker) {
    case Marker::Ok:
      return "ok";
    case Marker::Exists:
      return "is";
    case Marker::Refused:
      return "no";
    // None writes an empty marker, so WriteMarkedRecord with None sends the bare record.
    case Marker::None:
      break;
  }
  return {};
}

namespace {
// An empty token list joins to an empty string, so WriteRecord({}) is "$$". Tokens that hold "$",
// "*" or spaces are joined as they stand.
std::string Joined(const std::vector<std::string>& tokens) {
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) out += ' ';
    out += tokens[i];
  }
  return out;
}
}  // namespace

std::string WriteMarkedRecord(Marker marker, const std::vector<std::string>& tokens) {
  return WriteMarker(marker) + WriteRecord(tokens);
}

std::string WriteRecord(const std::vector<std::string>& tokens) {
  return "$" + Joined(tokens) + "$";
}

std::string WriteList(const std::vector<std::vector<std::string>>& records) {
  std::string out;
  // Each record is closed by "*" rather than "$", which is what ReadList stops at. An empty list
  // writes an empty reply, which ReadList reads as no records.
  for (const auto& r : records) out += "$" + Joined(r) + "*";
  return out;
}

std::string WriteNumber(long long value) {
  // A negative value is written as "$-3", which ReadNumber refuses.
  return "$" + std::to_string(value);
}

std::string WriteAcknowledgement(bool ok) {
  return ok ? "$ ok#" : "$ no#";
}

}  // namespace tarvel::online
