// The club's web pages written from a database of each backend, and the pieces they are made of: the
// escaping of every stored value and the choice of the visitor's language.
#include "server/web_pages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "online/requests.h"
#include "online/world_records.h"
#include "server/html_text.h"
#include "server/page_language.h"
#include "settings/text_rows.h"
#include "settings/text_table.h"
#include "settings/utf8.h"
#include "storage_fixture.h"

namespace tarvel::services {
namespace {

TEST(HtmlEscaped, LeavesNothingABrowserWouldReadAsMarkup) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain Ivan", "plain Ivan"},
      {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
      {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
      {"Tom & Jerry &amp;", "Tom &amp; Jerry &amp;amp;"},
      {"Москва", "Москва"},
      {"tab\tand\nline", "tab\tand\nline"},
      // Controls, a C1 control, a non-character and malformed UTF-8 are not allowed in a page at all.
      {std::string("a\x01"
                   "b\x1b"
                   "c\x7f"
                   "d\r"),
       "a\uFFFDb\uFFFDc\uFFFDd\uFFFD"},
      {"\xC2\x85", "\uFFFD"},
      {"\xEF\xBF\xBF", "\uFFFD"},
      {"\xC3\x28", "\uFFFD("},
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {std::string("nul\0byte", 8), "nul\uFFFDbyte"},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlEscaped(c.in), c.out) << c.in;
}

TEST(PercentEncoded, KeepsOnlyWhatAUrlMayHold) {
  EXPECT_EQ(PercentEncoded("Ivan_2-x.y~z"), "Ivan_2-x.y~z");
  EXPECT_EQ(PercentEncoded("a b/c?d#e\"<"), "a%20b%2Fc%3Fd%23e%22%3C");
  EXPECT_EQ(PercentEncoded("Ж"), "%D0%96");
  EXPECT_EQ(UrlEscaped("https://club.example/a b?x=1&y=\"<Ж>\"#top"),
            "https://club.example/a%20b?x=1&y=%22%3C%D0%96%3E%22#top");
}

TEST(PageLanguage, TheVisitorsChoiceThenTheBrowsersBestThenEnglish) {
  struct Case {
    const char* header;
    int language;
  };
  const Case cases[] = {
      {"", kEnglish},
      {"ru-RU,ru;q=0.9,en-US;q=0.8,en;q=0.7", kRussian},
      {"pt-BR, de;q=0.5, fr;q=0.6", kFrench},  // the highest weight the game speaks
      {"de;q=0.5, cs;q=0.5", kGerman},         // of equal weights the earlier
      {"ja;q=0, ko", kKorean},                 // weight 0 refuses
      {"zh-Hans-CN", kChinese},
      {"*;q=0.3, it;q=0.2", kEnglish},  // "*" is English
      {"IT", kItalian},
      {"es;q=abc, fr;q=1.5, cs;q=0.9", kCzech},  // malformed weights are passed over
      {"en-GB;q=0.1, ,;;, q=1, xx", kEnglish},
      {"russian, ru", kRussian},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageOfHeader(c.header), c.language) << c.header;

  EXPECT_EQ(LanguageOfQuery("lang=ru"), kRussian);
  EXPECT_EQ(LanguageOfQuery("x=1&lang=ko"), kKorean);
  EXPECT_EQ(LanguageOfQuery("lang=xx"), std::nullopt);
  EXPECT_EQ(LanguageOfQuery("lang=russian"), std::nullopt);
  EXPECT_EQ(LanguageOfQuery("language=ru"), std::nullopt);
  for (int language = 0; language < kLanguageCount; ++language)
    EXPECT_EQ(LanguageOfCode(LanguageCode(language)), language);
}

// The elements the pages are written with: anything else in a page came from the database.
const std::set<std::string> kOwnElements = {
    "!doctype", "!--",   "html", "head", "meta", "title",   "link",    "body",  "header", "a",  "span",
    "img",      "nav",   "main", "h1",   "h2",   "section", "article", "p",     "ul",     "li", "table",
    "thead",    "tbody", "tr",   "th",   "td",   "caption", "div",     "small", "footer"};

// Every element and attribute of a page: an element not of our own, an event attribute or a script URL
// means a stored value was read as markup.
void ExpectNothingInterpreted(const std::string& html, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_TRUE(IsValidUtf8(html));
  for (const char c : html) {
    const auto b = static_cast<unsigned char>(c);
    ASSERT_TRUE(b >= 0x20 || b == '\n' || b == '\t') << "control byte " << int(b);
    ASSERT_NE(b, 0x7F);
  }
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    std::size_t end = at + 1;
    if (end < html.size() && html[end] == '/') ++end;
    std::string name;
    while (end < html.size() && html[end] != ' ' && html[end] != '>' && html[end] != '\n')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[end++])));
    if (name.rfind("!--", 0) == 0) name = "!--";
    EXPECT_TRUE(kOwnElements.contains(name)) << "element <" << name << "> at " << html.substr(at, 60);
    const std::size_t close = html.find('>', at);
    ASSERT_NE(close, std::string::npos);
    std::string tag = html.substr(at, close - at);
    for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Attributes are written name="value": an event handler would be " on…=" outside a value.
    bool quoted = false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
      if (tag[i] == '"') quoted = !quoted;
      if (!quoted && tag[i] == ' ' && tag.compare(i + 1, 2, "on") == 0)
        ADD_FAILURE() << "event attribute: " << tag;
    }
    EXPECT_EQ(tag.find("javascript:"), std::string::npos) << tag;
  }
}

// Pages in `language`; `decorated`: with the card art and every flag.
PageOptions In(int language, bool decorated = false) {
  PageOptions options;
  options.language = language;
  options.card_art = decorated;
  if (decorated) options.has_flag = [](std::string_view) { return true; };
  return options;
}

class WebPagesTest : public StorageTest {
 protected:
  std::vector<std::pair<std::string, WebPage>> EveryPage(const std::string& player_path) {
    std::vector<std::pair<std::string, WebPage>> pages;
    for (int language : {kEnglish, kRussian}) {
      for (const std::string path : {"/", "/news", "/top", "/tournament", player_path.c_str()}) {
        const std::optional<WebPage> page = RenderWebPage(*storage_, path, In(language, true));
        EXPECT_TRUE(page) << path;
        if (page) pages.push_back({path + " " + std::to_string(language), *page});
      }
    }
    return pages;
  }
};

TEST_P(WebPagesTest, HostileValuesInTheDatabaseAreShownAsTextAndNothingPrivateIsShown) {
  // Values a club's database could come to hold by another server, an older version or an administrator's
  // hand: no request of the services takes most of them.
  const std::string nick = "<script>alert(1)</script>";
  Account a;
  a.Nick = nick;
  a.PasswordHash = "x";
  a.City = "\"><img src=x onerror=alert(2)>\x01\x1b\x98";
  a.Country1 = "<u>Land</u>";
  a.Country2 = "1-001";
  a.EMail = "private@mail.example";
  a.Balance = 987654;
  ASSERT_TRUE(storage_->CreateAccount(a));
  online::ContactPage contact;
  contact.Name1 = "<b>Ivan";
  contact.About = "</p><script>alert(3)</script>\r\nline two &amp;";
  contact.Telephone = "+7 900 1234567";
  contact.EMailO = "shown-in-game@mail.example";
  contact.WebSite = "javascript:alert(4)";
  contact.Skype = "\" onmouseover=\"alert(5)";
  storage_->SaveContactPage(nick, contact);
  online::GameResults results;
  results.Kon = 120;
  results.Rating = 2.5;
  storage_->SaveResults(nick, online::kGameKey, results);

  for (int table : {online::kSystemTable, online::kMobileTable, online::kAccountTable}) {
    RecordEntry e;
    e.Table = table;
    e.Score = 210;
    e.Nick = table == online::kAccountTable ? nick : "<b>bold</b>";
    e.Country = "<i>1-001";
    e.City = "<svg onload=alert(6)>";
    e.R07 = "M";
    e.R08 = "5.7f";
    e.R09 = e.R10 = "#";
    storage_->SubmitRecord(e, nullptr);
  }
  online::KexClient client;
  client.Nick = nick;
  client.City = "<iframe src=//evil>";
  client.Country = "<u>";
  client.IP = "10.1.2.3";
  ASSERT_TRUE(storage_->TakeSeat(3, 1, client));
  Storage::GameStanding standing;
  standing.Nick = nick;
  standing.ScoreChange = 20;
  storage_->RecordTournamentGame({standing});
  storage_->ReportLike(online::kGameKind, "<marquee>");
  storage_->SetSetting("tournament.on", "1");
  storage_->SetSetting("tournament.message", "<blink>Final</blink>");
  storage_->SetSetting("news.number", "7");
  storage_->SetSetting("news.text", "<script>KexNews99999</script>");

  const std::string player = "/player/" + nick;
  for (const auto& [where, page] : EveryPage(player)) {
    EXPECT_EQ(page.status, 200) << where;
    ExpectNothingInterpreted(page.html, where);
    for (const char* hidden : {"10.1.2.3", "private@mail.example", "987654", "+7 900", "shown-in-game@"})
      EXPECT_EQ(page.html.find(hidden), std::string::npos) << where << " shows " << hidden;
  }
  const std::string html = RenderWebPage(*storage_, player, In(kEnglish))->html;
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("&lt;/p&gt;&lt;script&gt;alert(3)"), std::string::npos);
  EXPECT_NE(html.find("&quot; onmouseover=&quot;alert(5)"), std::string::npos);
  EXPECT_NE(html.find("javascript:alert(4)"), std::string::npos);  // as text: only web addresses are links
  EXPECT_NE(html.find("2,50"), std::string::npos);                 // the rating, as the game writes it

  // The game's news check reads the first marker: the page's own, whatever the news says.
  const std::string news = RenderWebPage(*storage_, "/news", In(kEnglish))->html;
  EXPECT_EQ(news.find("KexNews"), news.find("KexNews00007"));
  const std::string tournament = RenderWebPage(*storage_, "/tournament", In(kEnglish))->html;
  EXPECT_NE(tournament.find("&lt;iframe src=//evil&gt;"), std::string::npos);
}

TEST_P(WebPagesTest, AnUnknownPlayerOrPathIsNotFoundInTheVisitorsLanguage) {
  for (const char* path : {"/player/Nobody", "/player/", "/player/%"}) {
    const std::optional<WebPage> page = RenderWebPage(*storage_, path, In(kRussian));
    ASSERT_TRUE(page) << path;
    EXPECT_EQ(page->status, 404) << path;
    EXPECT_NE(page->html.find(HtmlEscaped(Text(text_row::kWebNoSuchPlayer, kRussian))), std::string::npos);
    ExpectNothingInterpreted(page->html, path);
  }
  EXPECT_FALSE(RenderWebPage(*storage_, "/players", In(kEnglish)));
  const WebPage missing = NotFoundPage(In(kGerman), "/<x>\"y");
  EXPECT_EQ(missing.status, 404);
  ExpectNothingInterpreted(missing.html, "not found");
  EXPECT_NE(missing.html.find("<html lang=\"de\">"), std::string::npos);
  // The language switch stays on this server whatever the path.
  EXPECT_EQ(NotFoundPage(In(kEnglish), "//evil.example/x").html.find("href=\"//"), std::string::npos);
}

TEST_P(WebPagesTest, TheTopTensShowTheGamesViewsInOrder) {
  for (int i = 1; i <= 12; ++i) {
    RecordEntry e;
    e.Table = online::kSystemTable;
    e.Score = i * 10;
    e.Nick = "p" + std::to_string(i);
    e.Country = "1-043";
    e.City = "Omsk";
    e.R07 = "M";
    e.R08 = "5.7f";
    e.R09 = e.R10 = "#";
    storage_->SubmitRecord(e, nullptr);
  }
  const std::string html = RenderWebPage(*storage_, "/top", In(kRussian))->html;
  std::size_t last = 0;
  for (int title :
       {text_row::kWebViewAccountRating, text_row::kWebViewAccountCycle, text_row::kWebViewSystemCycle,
        text_row::kWebViewMobileCycle, text_row::kWebViewTournament, text_row::kWebByScore,
        text_row::kWebByRating, text_row::kWebByDeals}) {
    const std::size_t at = html.find(HtmlEscaped(Text(title, kRussian)), last);
    ASSERT_NE(at, std::string::npos) << Text(title, kEnglish);
    last = at;
  }
  // Ten rows of the twelve, best first, the country by its Russian name, and the count of all twelve.
  EXPECT_NE(html.find(">p12<"), std::string::npos);
  EXPECT_NE(html.find(">p3<"), std::string::npos);
  EXPECT_EQ(html.find(">p2<"), std::string::npos);
  EXPECT_LT(html.find(">p12<"), html.find(">p11<"));
  EXPECT_NE(html.find("Испания"), std::string::npos);
  const std::string flagged = RenderWebPage(*storage_, "/top", In(kEnglish, true))->html;
  EXPECT_NE(
      flagged.find("<img class=\"flag\" src=\"/flags/es.png\" alt=\"\" width=\"16\" height=\"11\"> Spain"),
      std::string::npos);
  EXPECT_NE(html.find(": 12</p>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, WebPagesTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

}  // namespace
}  // namespace tarvel::services
