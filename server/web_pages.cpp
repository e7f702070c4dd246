/*
 * Renders the club's HTML pages from Storage. RenderWebPage picks a page by its exact path or by
 * the "/player/" prefix, and each page function appends its body to a Writer, then calls
 * Writer::Page last to wrap that body in the head, the menu and the language switch. Texts from
 * the database are Windows-1251 and pass through Shown or ShownName, which convert them to UTF-8
 * and escape them; texts of the table pass through E. The helpers for rankings, figures and news
 * build fragments that several pages share, and one Writer serves one request.
 */
#include "server/web_pages.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "online/countries.h"
#include "online/requests.h"
#include "online/wire_text.h"
#include "online/world_records.h"
#include "records/rating_format.h"
#include "server/html_text.h"
#include "server/page_language.h"
#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "settings/text_table.h"

namespace tarvel::services {
namespace {

namespace row = text_row;

// Highest news number taken from the settings; with the %05d in NewsPage it keeps the news marker
// to five digits.
constexpr int kLastNews = 99999;

// A text of the database (Windows-1251) as page text.
std::string Shown(std::string_view cp1251) {
  return HtmlEscaped(Cp1251ToUtf8(cp1251));
}
// A name field as it travels ("#" empty).
std::string ShownName(std::string_view token) {
  return Shown(online::DecodeNameToken(token));
}

// One page being written in one language.
class Writer {
 public:
  // The path is compared with the menu items and reused for the language links, so it must be the
  // path as requested.
  Writer(const PageOptions& options, std::string_view path) : options_(options), path_(path) {}

  // A text of the table as page text (the table is ours, but a translation may hold "&" or "<").
  std::string E(int text_row) const { return HtmlEscaped(Trimmed(Text(text_row, options_.language))); }
  // A link to one of the pages, in this page's language.
  std::string Href(std::string_view path) const {
    // Every internal link carries the language, e.g. "/news" for a language whose code is "xx"
    // becomes "/news?lang=xx".
    return std::string(path) + "?lang=" + std::string(LanguageCode(options_.language));
  }
  std::string PlayerLink(std::string_view cp1251_nick) const {
    // The nick is percent-encoded for the path and then escaped for the attribute, while the link
    // text is only escaped. The input is Windows-1251, so a caller holding a travelling token
    // decodes it first, as RecordTopTen does.
    const std::string nick = Cp1251ToUtf8(cp1251_nick);
    return "<a href=\"" + HtmlEscaped(Href("/player/" + PercentEncoded(nick))) + "\">" + HtmlEscaped(nick) +
           "</a>";
  }

  // Appends to the body; Page copies the body at the moment it is called, so anything added
  // afterwards is not in that page.
  void Add(std::string_view html) { out_ += html; }

  // The page around `body`: head, the club's name with the card art, the menu and the language switch.
  std::string Page(std::string_view title, std::string_view marker = {}) const {
    // `title` goes into <title> and <h1> as given, so callers pass text that is already escaped
    // (through E or Shown).
    std::string page = "<!DOCTYPE html>\n";
    // The game's news check reads the first marker of the page: nothing of the database comes before it.
    if (!marker.empty()) page += "<!-- " + std::string(marker) + " -->\n";
    page += "<html lang=\"" + std::string(LanguageCode(options_.language)) +
            "\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
            std::string(title) + " — " + HtmlEscaped(ProductName(options_.language)) +
            "</title>\n<link rel=\"stylesheet\" href=\"" + std::string(kStylesheetPath) + "\">\n";
    page += "<link rel=\"icon\" type=\"image/svg+xml\" href=\"" + std::string(kIconPath) +
            "\">\n</head>\n<body>\n";
    page += "<header>\n<a class=\"club\" href=\"" + Href("/") + "\">";
    // The aces appear only when the options say the art is served; otherwise the header carries
    // just the name and the motto.
    if (options_.card_art) {
      page += "<span class=\"fan\">";
      for (std::string_view card : kCardArtNames)
        page += "<img src=\"" + std::string(kCardArtPath) + std::string(card) +
                ".png\" alt=\"\" width=\"46\" height=\"62\">";
      page += "</span>";
    }
    page += "<span class=\"name\">" + HtmlEscaped(ProductName(options_.language)) +
            "</span><span class=\"motto\">" + E(row::kWebMotto) + "</span></a>\n<nav>";
    struct Item {
      std::string_view path;
      int text;
    };
    // An item is marked current only when the path matches it exactly, so a player page marks no
    // item.
    for (const Item& item : {Item{"/", row::kWebClub}, Item{"/news", row::kWebNews},
                             Item{"/top", row::kWebTopTens}, Item{"/tournament", row::kWebTournament}}) {
      page += "<a href=\"" + Href(item.path) + "\"";
      if (path_ == item.path) page += " class=\"current\"";
      page += ">" + E(item.text) + "</a>";
    }
    page += "</nav>\n</header>\n<main>\n<h1>" + std::string(title) + "</h1>\n" + out_ +
            "</main>\n<footer>\n<nav class=\"languages\" aria-label=\"" + E(row::kWebLanguage) + "\">";
    // The switch keeps the visitor on the same page; a path of two slashes would name another host.
    const bool local = path_.size() >= 1 && path_[0] == '/' && (path_.size() == 1 || path_[1] != '/');
    // E.g. "/top" stays "/top", while "//host" or an empty path falls back to "/"; a player path
    // keeps its slashes and has each segment encoded again.
    const std::string here = local ? HtmlEscaped(PercentEncodedPath(path_)) : std::string("/");
    for (int language = 0; language < kLanguageCount; ++language) {
      const std::string code(LanguageCode(language));
      page += "<a href=\"" + here + "?lang=" + code + "\" hreflang=\"" + code + "\" lang=\"" + code + "\"";
      if (language == options_.language) page += " class=\"current\"";
      page += ">" + HtmlEscaped(LanguageName(language)) + "</a>";
    }
    page += "</nav>\n</footer>\n</body>\n</html>\n";
    return page;
  }

  const PageOptions& Options() const { return options_; }

 private:
  // Strips trailing spaces and colons and leading spaces, so a form label such as " City: " shows
  // as "City" in a heading or a column.
  static std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
  }
  // The path with each segment percent-encoded and its slashes kept.
  static std::string PercentEncodedPath(std::string_view path) {
    std::string out;
    while (!path.empty()) {
      // Trace of "/top/": an empty first segment, then "/", "top", "/", and the loop ends on the
      // empty rest, which gives "/top/".
      const std::size_t slash = path.find('/');
      out += PercentEncoded(path.substr(0, slash));
      if (slash == std::string_view::npos) break;
      out += '/';
      path.remove_prefix(slash + 1);
    }
    return out;
  }

  PageOptions options_;
  std::string path_;
  // The body written so far; Page places it inside <main>.
  std::string out_;
};

std::string Number(long long n) {
  return std::to_string(n);
}

// A rating as the game shows it: two decimals with a comma.
std::string ShownRating(double rating) {
  // A NaN or an infinite rating shows as "0,00" and never reaches the formatter.
  return std::isfinite(rating) ? FormatRating2(rating, 0) : "0,00";
}

// A country as a record or an account keeps it, by its name in the page's language: a country code
// ("1-001"), as the records of the game's passport carry, or an account's short name ("Bosnia_Herz.",
// "#" empty); the value as kept when the country list has no such country.
std::string CountryName(std::string_view kept, const PageOptions& options) {
  const auto named = [&](const online::Country& c) {
    std::string shown;
    // A flag is shown only when the options carry a flag test, the country has an ISO code and the
    // test accepts that code.
    if (options.has_flag && c.Iso[0] != '\0' && options.has_flag(c.Iso))
      shown = "<img class=\"flag\" src=\"" + std::string(kFlagPath) + c.Iso +
              ".png\" alt=\"\" width=\"16\" height=\"11\"> ";
    return shown + HtmlEscaped(options.language == kRussian ? c.Russian : c.English);
  };
  // A country code is tried first and indexes its continent's list directly; any other value is
  // treated as a short name.
  if (const std::optional<online::CountryPlace> place = online::ParseCountryCode(kept))
    return named(online::CountriesOf(place->Continent)[static_cast<std::size_t>(place->Index)]);
  const std::string short_name = online::DecodeNameToken(kept);
  // An empty name skips the search, so "#" shows as empty text instead of matching a country.
  // Continents are searched in order and the first match wins.
  for (int continent = 1; continent <= online::kContinents && !short_name.empty(); ++continent) {
    for (const online::Country& c : online::CountriesOf(continent)) {
      if (online::ShortName(c) == short_name) return named(c);
    }
  }
  return Shown(short_name);
}

// ---- the parts of the pages ----

// The head of a ranking: place, nick, city, the country (left out on narrow screens) when `country`, and
// the value ranked by.
std::string RankingHead(const Writer& w, bool country, int value) {
  // Returns the head together with the opening <tbody>; callers close the tbody and the table
  // themselves.
  std::string head = "<thead><tr><th scope=\"col\" class=\"n\">" + w.E(row::kAccountPlace) +
                     "</th><th scope=\"col\">" + w.E(row::kPassportNick) + "</th><th scope=\"col\">" +
                     w.E(row::kPassportCity) + "</th>";
  if (country) head += "<th scope=\"col\" class=\"c\">" + w.E(row::kPassportCountry) + "</th>";
  return head + "<th scope=\"col\" class=\"n\">" + w.E(value) + "</th></tr></thead>\n<tbody>\n";
}

// One row of a ranking; the texts are page text already. `country` empty: no country column.
std::string RankingRow(int place, const std::string& nick, const std::string& city,
                       const std::string* country, const std::string& value) {
  // Only `place` is formatted here; it is a number, so it needs no escaping.
  std::string row =
      "<tr><td class=\"n\">" + Number(place) + "</td><td>" + nick + "</td><td>" + city + "</td>";
  if (country) row += "<td class=\"c\">" + *country + "</td>";
  return row + "<td class=\"n\">" + value + "</td></tr>\n";
}

std::string Empty(const Writer& w, int columns) {
  // One row spanning `columns` cells: 5 for the rankings with a country column, 4 for those
  // without.
  return "<tr><td colspan=\"" + Number(columns) + "\" class=\"none\">" + w.E(row::kWebNoResultsYet) +
         "</td></tr>\n";
}

// A record table's top ten with its count of games. Only the account table's nicks are accounts, with
// pages of their own.
void RecordTopTen(Writer& w, Storage& storage, int table, int title) {
  w.Add("<section>\n<h2>" + w.E(title) + "</h2>\n<table>\n" + RankingHead(w, true, row::kScore));
  int shown = 0;
  for (const online::KexRecord& r : storage.RecordTop(table, 10)) {
    // Empty records are skipped and not counted, so ten empty slots give the no-results row. Each
    // place shown is the record's own, so skipped rows leave gaps in the numbering.
    if (r.Empty()) continue;
    ++shown;
    const std::string country = CountryName(r.Country, w.Options());
    w.Add(RankingRow(
        r.Place,
        table == online::kAccountTable ? w.PlayerLink(online::DecodeNameToken(r.Nick)) : ShownName(r.Nick),
        ShownName(r.City), &country, Number(r.Score)));
  }
  if (shown == 0) w.Add(Empty(w, 5));
  // The count covers the whole table, not only the rows shown above it.
  w.Add("</tbody>\n</table>\n<p class=\"count\">" + w.E(row::kRecordCount) + ": " +
        Number(storage.RecordCount(table)) + "</p>\n</section>\n");
}

void RatingTopTen(Writer& w, Storage& storage) {
  w.Add("<section>\n<h2>" + w.E(row::kWebViewAccountRating) + "</h2>\n<table>\n" +
        RankingHead(w, true, row::kAccountRating));
  int place = 0;
  for (const RatingEntry& e : storage.RatingTop(online::kGameKey, 10)) {
    const std::string country = CountryName(e.Country1, w.Options());
    // Here the places are counted by this loop, 1 to 10 in the order RatingTop returns them.
    w.Add(RankingRow(++place, w.PlayerLink(e.Nick), Shown(e.City), &country, ShownRating(e.Rating)));
  }
  if (place == 0) w.Add(Empty(w, 5));
  w.Add("</tbody>\n</table>\n</section>\n");
}

// The tournament's three rankings side by side.
void TournamentRankings(Writer& w, Storage& storage, int heading) {
  w.Add("<section>\n<h2>" + w.E(heading) + "</h2>\n<div class=\"rankings\">\n");
  struct Ranked {
    Ranking ranking;
    int title, column;
  };
  // Storage takes each ranking as a one-letter code, 's' for score, 'r' for rating and 'k' for
  // deals; Player passes the same codes.
  for (const Ranked& r :
       {Ranked{'s', row::kWebByScore, row::kScore}, Ranked{'r', row::kWebByRating, row::kAccountRating},
        Ranked{'k', row::kWebByDeals, row::kWebDeals}}) {
    w.Add("<table>\n<caption>" + w.E(r.title) + "</caption>\n" + RankingHead(w, false, r.column));
    const std::vector<online::TournamentRow> rows = storage.TournamentTop(r.ranking, 10);
    for (const online::TournamentRow& t : rows)
      w.Add(RankingRow(t.Place, w.PlayerLink(t.Nick), ShownName(t.City), nullptr, Number(t.Score)));
    // Each of the three tables gets its own no-results row, four cells wide because it has no
    // country column.
    if (rows.empty()) w.Add(Empty(w, 4));
    w.Add("</tbody>\n</table>\n");
  }
  w.Add("</div>\n</section>\n");
}

struct News {
  // 0 means there is no news.
  int number = 0;
  std::string text;  // Windows-1251
};

News LatestNews(Storage& storage) {
  News news;
  const auto number = storage.Setting("news.number");
  const auto value = number ? online::ParseInt(*number) : std::nullopt;
  // A missing, unreadable or out-of-range number becomes 0, which NewsSection treats as no news,
  // e.g. "100000" or "-1" give 0 while "42" gives 42.
  news.number = value && *value >= 0 && *value <= kLastNews ? *value : 0;
  news.text = storage.Setting("news.text").value_or("");
  return news;
}

void NewsSection(Writer& w, const News& news) {
  w.Add("<section class=\"news\">\n");
  // News needs both a number and a text; when either is missing, the no-news line is shown
  // instead.
  if (news.number == 0 || news.text.empty()) {
    w.Add("<p class=\"none\">" + w.E(row::kWebNoNews) + "</p>\n");
  } else {
    w.Add("<article><h2>" + w.E(row::kWebNews) + " " + Number(news.number) + "</h2>\n<p class=\"text\">" +
          Shown(news.text) + "</p></article>\n");
  }
  w.Add("</section>\n");
}

// A list of labelled figures; `wide`: of long labels, in fewer columns.
void Figures(Writer& w, const std::vector<std::pair<std::string, std::string>>& figures, bool wide = false) {
  // Nothing at all is written for an empty list. Labels and values are inserted as given, so
  // callers pass page text.
  if (figures.empty()) return;
  w.Add(wide ? "<ul class=\"figures wide\">\n" : "<ul class=\"figures\">\n");
  for (const auto& [label, value] : figures)
    w.Add("<li><span class=\"label\">" + label + "</span> <span class=\"value\">" + value + "</span></li>\n");
  w.Add("</ul>\n");
}

// The first row of a record table as the menu shows it: nick, city and score; "—" when empty.
std::string BestOf(Storage& storage, int table) {
  // Only one record is fetched, so an empty first row gives "—" even when later rows hold records.
  for (const online::KexRecord& r : storage.RecordTop(table, 1)) {
    if (!r.Empty()) return ShownName(r.Nick) + " (" + ShownName(r.City) + "), " + Number(r.Score);
  }
  return "—";
}

WebPage Home(Storage& storage, Writer& w) {
  NewsSection(w, LatestNews(storage));

  w.Add("<section>\n<h2>" + w.E(row::kWebServer) + "</h2>\n");
  // The tournament counts as open only when the setting is exactly "1"; a missing setting or any
  // other value means closed.
  const bool open = storage.Setting("tournament.on").value_or("") == "1";
  const std::string message = storage.Setting("tournament.message").value_or("");
  w.Add("<p class=\"state " + std::string(open ? "on" : "off") + "\">" +
        w.E(open ? row::kWebTournamentOpen : row::kWebTournamentClosed) + "</p>\n");
  if (!message.empty()) w.Add("<p class=\"message\">" + Shown(message) + "</p>\n");
  Figures(w, {{w.E(row::kWebClubMembers), Number(storage.CountAccounts())},
              {w.E(row::kWebPlayersAtTables), Number(static_cast<long long>(storage.Seats().size()))}});
  w.Add("</section>\n");

  const online::KexStat s = storage.Statistics(online::kGameKind);
  const long long won = s.StatX[3], lost = s.StatX[4];
  const long long iq =
      won + lost == 0 ? 0 : std::llround(100.0 * static_cast<double>(lost) / static_cast<double>(won + lost));
  w.Add("<section>\n<h2>" + w.E(row::kStatistics) + "</h2>\n");
  Figures(w,
          {{w.E(row::kHintDynamicIq), Number(iq)},
           {w.E(row::kHintBestWindowsPlayer), BestOf(storage, online::kSystemTable)},
           {w.E(row::kHintBestAndroidPlayer), BestOf(storage, online::kMobileTable)},
           {w.E(row::kHintBestAccountPlayer), BestOf(storage, online::kAccountTable)}},
          true);
  // The four start counts use consecutive text rows from kNumberOfStarts; Stat4 is a name token
  // and shows as "—" when it is empty.
  std::vector<std::pair<std::string, std::string>> counts = {
      {w.E(row::kNumberOfStarts), Number(s.Stat1)},
      {w.E(row::kNumberOfStarts + 1), Number(s.Stat2)},
      {w.E(row::kNumberOfStarts + 2), Number(s.Stat3)},
      {w.E(row::kNumberOfStarts + 3), s.Stat4.empty() ? "—" : ShownName(s.Stat4)}};
  // StatX[1] to StatX[6] pair with six consecutive text rows from kGamesPlayedWithPc, so those
  // rows must keep that order.
  for (int i = 1; i <= 6; ++i) counts.push_back({w.E(row::kGamesPlayedWithPc + i - 1), Number(s.StatX[i])});
  Figures(w, counts);
  w.Add("</section>\n");
  return {200, w.Page(w.E(row::kWebClub))};
}

WebPage NewsPage(Storage& storage, Writer& w) {
  const News news = LatestNews(storage);
  NewsSection(w, news);
  char marker[16];
  // "KexNews" plus five zero-padded digits makes 12 characters, which fits the 16-byte buffer
  // because the number is capped at kLastNews; e.g. 42 gives "KexNews00042", and no news gives
  // "KexNews00000".
  std::snprintf(marker, sizeof marker, "KexNews%05d", news.number);
  return {200, w.Page(w.E(row::kWebNews), marker)};
}

WebPage TopTens(Storage& storage, Writer& w) {
  RatingTopTen(w, storage);
  RecordTopTen(w, storage, online::kAccountTable, row::kWebViewAccountCycle);
  RecordTopTen(w, storage, online::kSystemTable, row::kWebViewSystemCycle);
  RecordTopTen(w, storage, online::kMobileTable, row::kWebViewMobileCycle);
  TournamentRankings(w, storage, row::kWebViewTournament);
  return {200, w.Page(w.E(row::kWebTopTens))};
}

WebPage Tournament(Storage& storage, Writer& w) {
  const bool open = storage.Setting("tournament.on").value_or("") == "1";
  w.Add("<p class=\"state " + std::string(open ? "on" : "off") + "\">" +
        w.E(open ? row::kWebTournamentOpen : row::kWebTournamentClosed) + "</p>\n");
  // Indexed by table and seat from 1, so row 0 and column 0 stay empty. Entries outside the range
  // are dropped, and a later entry for a seat replaces an earlier one.
  std::optional<online::KexClient> seats[kTournamentTables + 1][kTournamentSeats + 1];
  for (const SeatEntry& e : storage.Seats()) {
    if (e.Table >= 1 && e.Table <= kTournamentTables && e.Seat >= 1 && e.Seat <= kTournamentSeats)
      seats[e.Table][e.Seat] = e.Client;
  }
  // Seats 1 and 2 are partners and sit opposite, as do 3 and 4. Addresses are never shown.
  w.Add("<div class=\"tables\">\n");
  for (int t = 1; t <= kTournamentTables; ++t) {
    w.Add("<section class=\"felt\">\n<h2>" + w.E(row::kTable) + " " + Number(t) + "</h2>\n");
    for (int s = 1; s <= kTournamentSeats; ++s) {
      // Classes s1 to s4, plus team1 for seats 1 and 2 and team2 for seats 3 and 4, let the
      // stylesheet place the seats around the felt.
      w.Add("<p class=\"seat s" + Number(s) + (s <= 2 ? " team1" : " team2") + "\">");
      if (const auto& c = seats[t][s]) {
        w.Add(w.PlayerLink(c->Nick) + "<small>" + ShownName(c->City) + " · " + w.E(row::kAccountRating) +
              " " + Number(c->Rating) + "</small>");
      } else {
        w.Add("<span class=\"free\">" + w.E(row::kFreeSeat) + "</span>");
      }
      w.Add("</p>\n");
    }
    w.Add("</section>\n");
  }
  w.Add("</div>\n");
  TournamentRankings(w, storage, row::kWebStandings);
  return {200, w.Page(w.E(row::kWebTournament))};
}

// `text` is the message that varies by caller: no such page or no such player.
WebPage NotFound(Writer& w, int text) {
  w.Add("<p class=\"none\">" + w.E(text) + "</p>\n<p><a href=\"" + w.Href("/") + "\">" + w.E(row::kWebClub) +
        "</a></p>\n");
  return {404, w.Page(w.E(row::kWebNotFound))};
}

WebPage Player(Storage& storage, Writer& w, std::string_view utf8_nick) {
  // The path arrives as UTF-8 while accounts are kept in Windows-1251; a nick that comes out empty
  // skips the lookup and gives the 404 page.
  const std::string nick = Utf8ToCp1251(utf8_nick);
  const std::optional<Account> account = nick.empty() ? std::nullopt : storage.FindAccount(nick);
  if (!account) return NotFound(w, row::kWebNoSuchPlayer);
  const std::string shown_nick = Shown(account->Nick);
  const std::string utf8 = Cp1251ToUtf8(account->Nick);

  // The picture path is the UTF-8 nick, percent-encoded and then escaped for the attribute.
  w.Add("<div class=\"player\">\n<img class=\"picture\" src=\"/pictures/" +
        HtmlEscaped(PercentEncoded(utf8)) + ".jpg\" alt=\"" + shown_nick +
        "\" width=\"128\" height=\"128\">\n");
  // What every player may see of another in the game: never the e-mail, the balance or the password.
  Figures(w, {{w.E(row::kPassportCity), Shown(account->City)},
              {w.E(row::kPassportCountry), CountryName(account->Country1, w.Options())},
              {w.E(row::kPassportSex), w.E(account->Sex == 'W' ? row::kFemale : row::kMale)}});
  w.Add("</div>\n");

  if (const std::optional<online::ContactPage> page = storage.ReadContactPage(account->Nick)) {
    std::vector<std::pair<std::string, std::string>> fields;
    // The two names are joined with a space only when both are present, e.g. "Ann" and "" give
    // "Ann".
    const std::string name = page->Name1.empty() || page->Name2.empty() ? page->Name1 + page->Name2
                                                                        : page->Name1 + " " + page->Name2;
    if (!name.empty()) fields.push_back({w.E(row::kWebName), Shown(name)});
    if (!page->WebSite.empty()) {
      // A link only to a web address; anything else stays text.
      const std::string site = Cp1251ToUtf8(page->WebSite);
      const bool web = site.rfind("http://", 0) == 0 || site.rfind("https://", 0) == 0;
      fields.push_back({w.E(row::kWebSite), web ? "<a rel=\"nofollow ugc noopener noreferrer\" href=\"" +
                                                      HtmlEscaped(UrlEscaped(site)) + "\">" +
                                                      HtmlEscaped(site) + "</a>"
                                                : HtmlEscaped(site)});
    }
    // The telephone and the e-mail stay in the game, among players: the web is open to address harvesters.
    struct Contact {
      const char* name;
      // A reference into *page, which lives for this whole block and so outlasts the loop.
      const std::string& value;
    };
    for (const Contact& c :
         {Contact{"Skype", page->Skype}, Contact{"Telegram", page->Telegram}, Contact{"VK", page->VK},
          Contact{"OK", page->OK}, Contact{"Facebook", page->FaceBook}, Contact{"Twitter", page->Twitter},
          Contact{"Instagram", page->Instagramm}, Contact{"YouTube", page->YouTube}}) {
      if (!c.value.empty()) fields.push_back({c.name, Shown(c.value)});
    }
    // The section is written only when there is at least one field or an about text.
    if (!fields.empty() || !page->About.empty()) {
      w.Add("<section>\n<h2>" + w.E(row::kWebContact) + "</h2>\n");
      Figures(w, fields);
      if (!page->About.empty())
        w.Add("<h2>" + w.E(row::kAboutMe) + "</h2>\n<p class=\"text\">" + Shown(page->About) + "</p>\n");
      w.Add("</section>\n");
    }
  }

  w.Add("<section>\n<h2>" + w.E(row::kWebResults) + "</h2>\n");
  if (const std::optional<online::GameResults> r = storage.Results(account->Nick, online::kGameKey)) {
    // The place is looked up from the rating value, not from the nick.
    Figures(w, {{w.E(row::kAccountRating), ShownRating(r->Rating)},
                {w.E(row::kAccountPlace), Number(storage.RatingPlace(online::kGameKey, r->Rating))},
                {w.E(row::kPlayedGames), Number(r->Kon)},
                {w.E(row::kWebBestScore), Number(r->Best)},
                {w.E(row::kScore), Number(r->Score)}});
  } else {
    w.Add("<p class=\"none\">" + w.E(row::kWebNoResultsYet) + "</p>\n");
  }
  w.Add("</section>\n");

  const std::optional<online::Standing> standing = storage.TournamentStanding(account->Nick);
  // The section appears only for a player with at least one tournament deal.
  if (standing && standing->Kon > 0) {
    w.Add("<section>\n<h2>" + w.E(row::kWebTournament) + "</h2>\n");
    // Each value is followed by its place in that ranking, looked up from the value itself.
    const auto placed = [&](Ranking ranking, int value) {
      return Number(value) + " <small>(" + w.E(row::kAccountPlace) + " " +
             Number(storage.TournamentPlace(ranking, value)) + ")</small>";
    };
    Figures(w, {{w.E(row::kScore), placed('s', standing->Score)},
                {w.E(row::kAccountRating), placed('r', standing->Rating)},
                {w.E(row::kWebDeals), placed('k', standing->Kon)}});
    w.Add("</section>\n");
  }
  // The title is the escaped nick, since Page inserts the title as given.
  return {200, w.Page(shown_nick)};
}

}  // namespace

// Exact paths come first; anything under "/player/" passes the rest on as the nick, so a bare
// "/player/" gives the 404 page. Every other path gives nothing, and the caller answers with
// NotFoundPage.
std::optional<WebPage> RenderWebPage(Storage& storage, std::string_view path, const PageOptions& options) {
  Writer w(options, path);
  if (path == "/") return Home(storage, w);
  if (path == "/news") return NewsPage(storage, w);
  if (path == "/top") return TopTens(storage, w);
  if (path == "/tournament") return Tournament(storage, w);
  constexpr std::string_view kPlayer = "/player/";
  if (path.substr(0, kPlayer.size()) == kPlayer) return Player(storage, w, path.substr(kPlayer.size()));
  return std::nullopt;
}

// A Writer of its own, so that the language links lead back to `path`.
WebPage NotFoundPage(const PageOptions& options, std::string_view path) {
  Writer w(options, path);
  return NotFound(w, row::kWebNoSuchPage);
}

// Uses no Storage, so it can still be written while the database does not answer.
WebPage UnavailablePage(const PageOptions& options, std::string_view path) {
  Writer w(options, path);
  w.Add("<p class=\"none\">" + w.E(row::kWebDatabaseAway) + "</p>\n");
  return {503, w.Page(w.E(row::kWebClub))};
}

}  // namespace tarvel::services
