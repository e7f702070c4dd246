// The news page turned into what the news window shows: its declared code page honoured, a broken or
// unknown one never reaching the screen as anything but valid UTF-8.
#include "online/news_page.h"

#include <gtest/gtest.h>

#include "settings/utf8.h"

namespace tarvel::online {
namespace {

// Each case checks the code page DeclaredCharset finds, the text NewsPageAsUtf8 makes of the page,
// and that this text is valid UTF-8.
TEST(NewsPage, TheDeclaredCodePageIsHonoured) {
  struct Case {
    const char* what;
    std::string page;
    PageCharset charset;
    std::string shown;
  };
  const Case cases[] = {
      {"no declaration", "<p>caf\xC3\xA9</p>", PageCharset::Utf8, "<p>caf\xC3\xA9</p>"},
      {"meta charset", "<meta charset=\"utf-8\"><p>\xC3\xA9</p>", PageCharset::Utf8,
       "<meta charset=\"utf-8\"><p>\xC3\xA9</p>"},
      {"http-equiv, Windows-1251, upper case",
       "<META http-equiv=Content-Type content=\"text/html; "
       "CHARSET=Windows-1251\">\xCD\xEE\xE2\xEE\xF1\xF2\xE8",
       PageCharset::Windows1251,
       "<META http-equiv=Content-Type content=\"text/html; CHARSET=Windows-1251\">"
       "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8"},
      {"Latin-1, unquoted", "<meta charset=iso-8859-1>\xE9", PageCharset::Latin1,
       "<meta charset=iso-8859-1>\xC3\xA9"},
      {"a byte order mark wins over the declaration", "\xEF\xBB\xBF<meta charset=windows-1251>\xC3\xA9",
       PageCharset::Utf8, "<meta charset=windows-1251>\xC3\xA9"},
      {"\"charset\" in the text, not a declaration", "<p>charset is a word</p>", PageCharset::Utf8,
       "<p>charset is a word</p>"},
      {"an unknown code page is read as UTF-8", "<meta charset=koi8-r>\xFF", PageCharset::Utf8,
       "<meta charset=koi8-r>\xEF\xBF\xBD"},
      {"malformed UTF-8 becomes the replacement character", "a\xE2\x82 b\xED\xA0\x80", PageCharset::Utf8,
       "a\xEF\xBF\xBD b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"empty", "", PageCharset::Utf8, ""},
  };
  for (const Case& c : cases) {
    // Names the failing case in the test output, since all cases run in one loop.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DeclaredCharset(c.page), c.charset);
    const std::string shown = NewsPageAsUtf8(c.page);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(IsValidUtf8(shown));
  }
}

// 1000 bytes over the limit are dropped, so the text shown is exactly kNewsPageLimit bytes.
TEST(NewsPage, AHugePageIsCut) {
  const std::string page(kNewsPageLimit + 1000, 'x');
  EXPECT_EQ(NewsPageAsUtf8(page).size(), kNewsPageLimit);
}

}  // namespace
}  // namespace tarvel::online
