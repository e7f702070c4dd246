/*
 * Checks three things: splitting forms into name/value pairs, decoding list values from
 * percent-encoded UTF-8 into Windows-1251, and decoding body values that arrive as raw
 * Windows-1251.
 */
#include "online/form_codec.h"

#include <gtest/gtest.h>

#include "settings/cp1251.h"

namespace tarvel::online {
namespace {

// Only the first "=" splits a pair. A bare name gets an empty value, and empty text gives an empty
// list. An empty name or pair, or a "%", "-" or space in a name, refuses the whole form.
TEST(FormCodec, SplitsPairsAndRefusesBadNames) {
  const auto pairs = SplitForm("a=1&b=&c&d=x=y");
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->size(), 4u);
  EXPECT_EQ((*pairs)[1].value, "");
  EXPECT_EQ((*pairs)[2].name, "c");
  EXPECT_EQ((*pairs)[3].value, "x=y");
  EXPECT_TRUE(SplitForm("")->empty());
  for (const char* bad : {"=1", "a=1&", "a=1&&b=2", "a b=1", "%61=1", "a-b=1"})
    EXPECT_FALSE(SplitForm(bad)) << bad;
}

// "+" is a space, hex may be lower case, and a character outside the code page becomes "?". Bad
// escapes, non-UTF-8 bytes, overlong forms, NUL and DEL refuse the value.
TEST(FormCodec, ListValuesArePercentEncodedUtf8) {
  const struct {
    const char* sent;
    std::optional<std::string> value;
  } cases[] = {
      {"plain", "plain"},
      {"two+words", "two words"},
      {"a%2Bb%26c%3D", "a+b&c="},
      {"%D0%81%D0%B6", Utf8ToCp1251("Ёж")},
      {"%d0%81", Utf8ToCp1251("Ё")},
      {"%E2%82%AC", "\x88"},  // the euro sign has a byte in the code page
      {"%E4%B8%AD", "?"},     // a character it lacks
      {"%", std::nullopt},
      {"%4", std::nullopt},
      {"%zz", std::nullopt},
      {"%FF", std::nullopt},     // not UTF-8
      {"%C0%80", std::nullopt},  // overlong
      {"a%00b", std::nullopt},
      {"a%7Fb", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeListValue(c.sent), c.value) << c.sent;
  const std::string every = Utf8ToCp1251("Tarvel Тарвел №1 !()~");
  EXPECT_EQ(DecodeListValue(EncodeListValue(every)), every);
}

// Bytes pass through unchanged; CR, NUL and 0x98, which Windows-1251 leaves unassigned, refuse the
// value.
TEST(FormCodec, BodyValuesAreRawWindows1251) {
  const std::string hedgehog = Utf8ToCp1251("Ёжик");
  EXPECT_EQ(DecodeBodyValue(hedgehog), hedgehog);
  EXPECT_EQ(DecodeBodyValue("50%+5"), "50%+5");  // no percent-decoding
  EXPECT_EQ(DecodeBodyValue("a\rb"), std::nullopt);
  EXPECT_EQ(DecodeBodyValue(std::string("a\0b", 3)), std::nullopt);
  EXPECT_EQ(DecodeBodyValue("\x98"), std::nullopt);
}

}  // namespace
}  // namespace tarvel::online
