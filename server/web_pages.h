#pragma once
// The club's pages for any browser, written on the server from the same database the game reads: the
// club's home "/" (news, the server's state, the statistics of the game's menu), the world top tens
// "/top", the tournament's tables and standings "/tournament", a player's page "/player/NICK" and the news
// "/news" that the game's news check reads and opens. Read-only and without scripts; one stylesheet
// "/style.css". Every value from the database goes through HtmlEscaped. Plain functions over Storage; a
// database failure is the caller's (StorageFailure passes through).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/storage.h"

namespace tarvel::services {

inline constexpr std::string_view kStylesheetPath = "/style.css";
// The pages' icon, a spade on the table's green (SVG).
inline constexpr std::string_view kIconPath = "/favicon.svg";
// The four aces of the game's card art in the pages' head: kCardArtPath + "Pi5A.png" and so on.
inline constexpr std::string_view kCardArtPath = "/cards/";
inline constexpr std::string_view kCardArtNames[] = {"Pi5A", "Ch5A", "Bu5A", "Kr5A"};

struct WebPage {
  int status = 200;
  std::string html;  // UTF-8
};

// The flags of the countries: kFlagPath + the country's two-letter ISO code + ".png".
inline constexpr std::string_view kFlagPath = "/flags/";

struct PageOptions {
  int language = 0;       // the text table's column
  bool card_art = false;  // the aces can be had at kCardArtPath
  // Whether the flag of an ISO code can be had at kFlagPath; none shown when empty.
  std::function<bool(std::string_view iso)> has_flag;
};

// The page at `path` (decoded, without the query); nothing when `path` is none of the pages. A player
// the club does not know gets the 404 page.
std::optional<WebPage> RenderWebPage(Storage& storage, std::string_view path, const PageOptions& options);

// The 404 page of a path that is none of the pages, and the page shown when the database does not answer
// (status 503); `path` is where the language switch leads.
WebPage NotFoundPage(const PageOptions& options, std::string_view path);
WebPage UnavailablePage(const PageOptions& options, std::string_view path);

// The stylesheet of every page, and the icon.
std::string_view WebStylesheet();
std::string_view WebIcon();

}  // namespace tarvel::services
