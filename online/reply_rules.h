#pragma once
// The ways a service reply is read, and the writers the server uses so that every reply it sends is read
// back as meant. Texts are Windows-1251 bytes.
//
//   marker           "ok" done, "is" refused (already there), "no" refused; looked for only before the
//                    first "$", so a record that follows (a city "Krasnodar", a nick "Ivanov") never
//                    counts. The server always puts its marker first.
//   record           the first "$" opens a record up to the next "$" or the end; tokens as SplitTokens.
//   list             every "$" opens a record up to the next "*" or the end; a caller takes at most ten.
//   number           the digits right after the last "$"; a "-" there is no number (the caller's default).
//   text             the reply whole.
//   acknowledgement  after the last "$", up to the first "#": "ok" as its second and third characters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::online {

enum class Marker { None, Ok, Exists, Refused };

// The first of "ok", "is", "no" in the text before the first "$" (the whole reply when it has none).
Marker ReadMarker(std::string_view reply);

// The record after the first "$", or nothing when the reply holds no "$".
std::optional<std::string_view> ReadRecord(std::string_view reply);

// Up to `most` records, each from a "$" to the next "*" or the end.
std::vector<std::string_view> ReadList(std::string_view reply, std::size_t most);

// The number after the last "$"; nothing when there is no "$", no digit follows it (a "-" included) or it
// is out of range.
std::optional<int> ReadNumber(std::string_view reply);

// True when the reply acknowledges ("$ ok#").
bool ReadAcknowledgement(std::string_view reply);

// Writers. Tokens are written as given, joined by single spaces; the caller encodes them (wire_text.h).
std::string WriteMarker(Marker marker);
// A marker followed by a record: "ok$City Russia …$".
std::string WriteMarkedRecord(Marker marker, const std::vector<std::string>& tokens);
// "$" tokens "$".
std::string WriteRecord(const std::vector<std::string>& tokens);
// "$" tokens "*" for each record.
std::string WriteList(const std::vector<std::vector<std::string>>& records);
// "$" and the decimal value.
std::string WriteNumber(long long value);
// "$ ok#" or "$ no#".
std::string WriteAcknowledgement(bool ok);

}  // namespace tarvel::online
