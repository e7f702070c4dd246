/*
 * Grades account and passport fields by length and character set. One shared helper tests the
 * length bounds, then lets each byte through when it is a nick character or, where allowed, a
 * Cyrillic letter. It reports whether any Cyrillic letter was seen, so callers can tell the two
 * valid grades apart.
 */
#include "online/entry_rules.h"

namespace tarvel::online {
namespace {

EntryGrade Grade(std::string_view text, std::size_t shortest, std::size_t longest, bool cyrillic) {
  // Lengths count bytes, which in Windows-1251 are characters.
  if (text.size() < shortest || text.size() > longest) return EntryGrade::Invalid;
  bool any_cyrillic = false;
  for (char c : text) {
    if (NickCharacter(c)) continue;
    if (!cyrillic || !CyrillicLetter(c)) return EntryGrade::Invalid;
    any_cyrillic = true;
  }
  return any_cyrillic ? EntryGrade::ValidCyrillic : EntryGrade::Valid;
}

}  // namespace

bool NickCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!(),-.@_").find(c) != std::string_view::npos;
}

bool CyrillicLetter(char c) {
  const auto b = static_cast<unsigned char>(c);
  // Windows-1251 puts А-я at 0xC0-0xFF, Ё at 0xA8 and ё at 0xB8.
  return b >= 0xC0 || b == 0xA8 || b == 0xB8;
}

EntryGrade GradeNick(std::string_view text, bool cyrillic) {
  return Grade(text, 2, 12, cyrillic);
}

EntryGrade GradeCity(std::string_view text) {
  return Grade(text, 2, 15, true);
}

EntryGrade GradePassword(std::string_view text) {
  return Grade(text, 4, 12, false);
}

EntryGrade GradeEMail(std::string_view text) {
  const EntryGrade g = Grade(text, 2, 30, false);
  const std::size_t at = text.find('@');
  // Grade runs first, so every character must already be in the nick set. Then "a@" and "@a" fail
  // while "a@b" passes.
  if (g == EntryGrade::Invalid || at == std::string_view::npos || text.front() == '@' || text.back() == '@')
    return EntryGrade::Invalid;
  return g;
}

}  // namespace tarvel::online
