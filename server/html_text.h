#pragma once
// Texts set into the club's web pages. Everything a page shows that came from a player or a database goes
// through HtmlEscaped, so that no value can be read by a browser as markup; no Qt.
#include <string>
#include <string_view>

namespace tarvel::services {

// `text` (UTF-8) as HTML text or attribute value: & < > " ' as character references; a malformed UTF-8
// piece, a control character (but tab and line feed), a C1 control, a non-character and a lone surrogate
// become U+FFFD, so that the page stays well-formed whatever the database holds.
std::string HtmlEscaped(std::string_view text);

// `text` (UTF-8) as one segment of a URL path: every byte but the unreserved ASCII letters, digits,
// "-", ".", "_" and "~" as %XX.
std::string PercentEncoded(std::string_view text);

// A web address a player typed, for a link: every byte that a URL may not hold (controls, space, quotes,
// "<", ">", "\\", "^", "`", "{", "|", "}", anything beyond ASCII) as %XX; the rest is kept.
std::string UrlEscaped(std::string_view url);

}  // namespace tarvel::services
