#pragma once
// The pieces every service reply and request is made of: tokens of a record (split at single spaces, "_"
// for a space inside a free text, "#" for an empty field) and real numbers (written with ".", read with any
// separator). Texts are Windows-1251 bytes, as on the wire.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::online {

// The tokens of a record: a space is added at both ends and the text is split at every single space, so
// the record's first word is element 1 and two spaces in a row make an empty token. Element 0 is always
// the empty text before the added space.
std::vector<std::string_view> SplitTokens(std::string_view record);

// Token `index` (1-based) or nothing when the record is shorter.
std::optional<std::string_view> TokenAt(const std::vector<std::string_view>& tokens, std::size_t index);

// A free text (a server message, a chat line, a contact field) as one token: every space becomes "_",
// an empty text becomes "#".
std::string EncodeFreeText(std::string_view text);
// The reverse: "#" alone is the empty text, every "_" a space.
std::string DecodeFreeText(std::string_view token);

// A field that names something (nick, city, country, e-mail) as one token: "#" when empty, otherwise the
// text itself; the entry rules keep spaces and separators out of such fields.
std::string EncodeNameToken(std::string_view text);
// "#" alone is the empty text; anything else is kept as it is ("_" is a legal character of a nick).
std::string DecodeNameToken(std::string_view token);

// True when `text` holds none of the reply separators "$", "*", "~", "#" and no control byte, so that
// it can stand in a reply as a free text (after EncodeFreeText) without changing how the reply is read.
bool FreeTextTravels(std::string_view text);

// A real written with "." and as many digits as it takes for ParseReal to give back exactly the same
// value ("2.0090909090909093", "-0.5", "3"); never an exponent. A value that is not finite is written "0".
std::string FormatReal(double value);
// A real written with any one decimal separator: digits, spaces and "-" are kept, the first other
// character is the separator. Nothing for empty or malformed text.
std::optional<double> ParseReal(std::string_view text);

// A decimal integer token of the 32-bit range with an optional leading "-"; nothing otherwise.
std::optional<int> ParseInt(std::string_view token);

}  // namespace tarvel::online
