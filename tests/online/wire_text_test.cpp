/*
 * Tests the text helpers of the online wire format. These helpers split a line into
 * space-separated tokens numbered from 1, and turn free texts and names into single tokens. They
 * also write reals that read back to the same double, read reals with any decimal separator, and
 * read integers in the 32-bit range.
 */
#include "online/wire_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvel::online {
namespace {

// Splitting happens at every single space, so "a  b" has three tokens with an empty second one.
// Index 0 and any index past the last token give nullopt. An empty line still holds one empty
// token.
TEST(WireText, TokensCountFromOneAndDoubleSpacesMakeEmptyTokens) {
  const auto four = SplitTokens("one two three four");
  EXPECT_EQ(TokenAt(four, 1), "one");
  EXPECT_EQ(TokenAt(four, 4), "four");
  EXPECT_EQ(TokenAt(four, 5), std::nullopt);
  EXPECT_EQ(TokenAt(four, 0), std::nullopt);
  const auto gap = SplitTokens("a  b");
  EXPECT_EQ(TokenAt(gap, 2), "");
  EXPECT_EQ(TokenAt(gap, 3), "b");
  EXPECT_EQ(TokenAt(SplitTokens(""), 1), "");
}

TEST(WireText, FreeTextsAndNamesTravelAsOneToken) {
  // Spaces become underscores, and an empty text becomes "#", so that the token can never vanish
  // from a space-split line.
  EXPECT_EQ(EncodeFreeText("Game over now"), "Game_over_now");
  EXPECT_EQ(EncodeFreeText(""), "#");
  EXPECT_EQ(DecodeFreeText("Game_over_now"), "Game over now");
  EXPECT_EQ(DecodeFreeText("#"), "");
  // A name also travels as "#" when it is empty. Unlike free text, its underscores are not turned
  // back into spaces.
  EXPECT_EQ(EncodeNameToken(""), "#");
  EXPECT_EQ(DecodeNameToken("big_fish"), "big_fish");  // "_" is a character of a nick
  EXPECT_TRUE(FreeTextTravels("Hello, world!"));
  for (const char* bad : {"a$b", "a*b", "a~b", "a#b", "a\nb", "a\tb"})
    EXPECT_FALSE(FreeTextTravels(bad)) << bad;
}

TEST(WireText, RealsReadBackExactly) {
  const double values[] = {0,
                           1.1,
                           0.1,
                           -0.5,
                           33.0 / 30 + 30.0 / 33,  // a settlement of the global rating
                           (30 * (2 - 1.0) - 30) / 33 + 33.0 / 30,
                           1e-7,
                           -2.2204460492503131e-16,
                           123456789.123456789,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max()};
  // Each value makes a full round trip. The text may hold no exponent and no comma, and it must
  // read back as the identical double, including the smallest denormal and the largest double.
  for (double v : values) {
    const std::string text = FormatReal(v);
    EXPECT_EQ(text.find_first_of("eE,"), std::string::npos) << text;
    const auto back = ParseReal(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, v) << text;
  }
  EXPECT_EQ(FormatReal(1.1), "1.1");
  EXPECT_EQ(FormatReal(-3), "-3");
  // NaN and negative zero both come out as "0".
  EXPECT_EQ(FormatReal(std::nan("")), "0");
  EXPECT_EQ(FormatReal(-0.0), "0");
}

// Dot, comma and semicolon all work as the decimal point, and spaces around the number are
// ignored. A second separator, a lone sign or an empty text gives nullopt.
TEST(WireText, RealsAreReadWithAnySeparator) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"2.5", 2.5},       {"2,5", 2.5},        {"-0,25", -0.25},        {" 7 ", 7.0},        {"1;5", 1.5},
      {"", std::nullopt}, {"-", std::nullopt}, {"1.2.3", std::nullopt}, {"x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseReal(c.text), c.value) << c.text;
}

// 2147483648 is one past the int32 maximum and fails. A leading '+' or a trailing letter also
// fails.
TEST(WireText, IntegersOfThe32BitRange) {
  EXPECT_EQ(ParseInt("-1"), -1);
  EXPECT_EQ(ParseInt("2147483647"), 2147483647);
  EXPECT_EQ(ParseInt("2147483648"), std::nullopt);
  EXPECT_EQ(ParseInt("12a"), std::nullopt);
  EXPECT_EQ(ParseInt(""), std::nullopt);
  EXPECT_EQ(ParseInt("+5"), std::nullopt);
}

}  // namespace
}  // namespace tarvel::online
