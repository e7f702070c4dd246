#pragma once
// The entry rules of the account and passport fields, shared by the game's entries and by the server,
// which refuses any field that breaks them. Texts are Windows-1251. None of the reply separators ("$",
// "#", "*", "~", space) passes any of these rules.
#include <string_view>

namespace tarvel::online {

enum class EntryGrade { Invalid, Valid, ValidCyrillic };

// Latin letters, digits and the eight signs ! ( ) , - . @ _
bool NickCharacter(char c);
// А-Я, а-я, Ё, ё in Windows-1251.
bool CyrillicLetter(char c);

// 2-12 characters of the nick set; with `cyrillic` (the records' passport) Cyrillic letters too.
EntryGrade GradeNick(std::string_view text, bool cyrillic = false);
// 2-15 characters of the nick set or Cyrillic letters.
EntryGrade GradeCity(std::string_view text);
// 4-12 characters of the nick set.
EntryGrade GradePassword(std::string_view text);
// 2-30 characters of the nick set holding "@", neither first nor last.
EntryGrade GradeEMail(std::string_view text);

inline bool Valid(EntryGrade g) {
  return g != EntryGrade::Invalid;
}

}  // namespace tarvel::online
