#pragma once
// The club's news page as the game shows it: whatever HTML the news address returns, turned into UTF-8
// for the news window. A page may declare its code page ("charset=windows-1251" in a meta tag, as the
// club's older pages do) or none; bytes that are not valid in the page's code page never reach the screen
// as anything but the replacement character.
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvel::online {

// A page is read up to this many bytes; the rest is left off.
inline constexpr std::size_t kNewsPageLimit = 2 * 1024 * 1024;

enum class PageCharset { Utf8, Windows1251, Latin1 };

// The code page a page declares in its first 4096 bytes ("charset=..." in a meta tag, quoted or not,
// any case); UTF-8 when it declares none or one this reader does not know. A byte order mark wins.
PageCharset DeclaredCharset(std::string_view page);

// The page as UTF-8, cut to kNewsPageLimit bytes; malformed sequences become U+FFFD.
std::string NewsPageAsUtf8(std::string_view page);

}  // namespace tarvel::online
