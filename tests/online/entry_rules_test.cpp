/*
 * Grades texts with the nick, city, password and e-mail checkers and compares each grade with the
 * expected one.
 */
#include "online/entry_rules.h"

#include <gtest/gtest.h>

#include "settings/cp1251.h"

namespace tarvel::online {
namespace {

// Cyrillic is tested as Windows-1251 bytes. A nick grades ValidCyrillic only when GradeNick's
// second argument is true, a city does so without it, and a password never does. A 13-letter nick
// fails, and a city passes at 15 characters but fails at 16. Lambdas wrap GradeNick because its
// default argument is not part of its type.
TEST(EntryRules, GradesTheFourEntries) {
  using G = EntryGrade;
  const std::string cyr = Utf8ToCp1251("Ёлка");
  const struct {
    EntryGrade (*grade)(std::string_view);
    std::string text;
    EntryGrade expected;
  } cases[] = {
      {[](std::string_view t) { return GradeNick(t); }, "Ivan_2000", G::Valid},
      {[](std::string_view t) { return GradeNick(t); }, "I", G::Invalid},
      {[](std::string_view t) { return GradeNick(t); }, "ABCDEFGHIJKLM", G::Invalid},
      {[](std::string_view t) { return GradeNick(t); }, cyr, G::Invalid},
      {[](std::string_view t) { return GradeNick(t, true); }, cyr, G::ValidCyrillic},
      {[](std::string_view t) { return GradeNick(t); }, "a b", G::Invalid},
      {[](std::string_view t) { return GradeNick(t); }, "a$b", G::Invalid},
      {[](std::string_view t) { return GradeNick(t); }, "a#b", G::Invalid},
      {[](std::string_view t) { return GradeNick(t); }, "", G::Invalid},
      {GradeCity, cyr, G::ValidCyrillic},
      {GradeCity, "Saint-Petersbur", G::Valid},
      {GradeCity, "Saint-Petersburg", G::Invalid},
      {GradeCity, "a*b", G::Invalid},
      {GradePassword, "abc", G::Invalid},
      {GradePassword, "abcd", G::Valid},
      {GradePassword, cyr, G::Invalid},
      {GradeEMail, "a@b", G::Valid},
      {GradeEMail, "@ab", G::Invalid},
      {GradeEMail, "ab@", G::Invalid},
      {GradeEMail, "abc", G::Invalid},
      {GradeEMail, "a~b@c", G::Invalid},
  };
  for (const auto& c : cases) EXPECT_EQ(c.grade(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace tarvel::online
