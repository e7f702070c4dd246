#pragma once
// A player's picture when the club has none of its own: the nick's initials in white on a colour that
// the nick chooses, as a JPEG. Drawn without fonts, so it needs no display and no font files.
#include <QByteArray>
#include <string>
#include <string_view>

namespace tarvel::services {

inline constexpr int kAvatarSize = 128;

// Up to two initials: the nick's first letter or digit, and the first letter or digit after a sign or a
// lower-case letter followed by a capital ("IvanPetrov", "ivan_petrov" -> "IP"). Upper case.
std::string NickInitials(std::string_view nick);

// The picture of `nick` as JPEG data.
QByteArray InitialsPicture(std::string_view nick);

}  // namespace tarvel::services
