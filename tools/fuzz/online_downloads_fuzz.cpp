// The names a download request carries and the playlist text: whatever the bytes, a name that passes is
// a plain name of its folder, and the playlist reader keeps its bounds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/downloads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // No separator, no NUL; the file names (not the nick, which a ".jpg" follows) are not hidden ones.
  auto separator_free = [](std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
  };
  auto plain = [&](std::string_view name) { return separator_free(name) && name[0] != '.'; };
  if (tarvel::online::ResourceFileName(text) && !plain(text)) std::abort();
  if (tarvel::online::SongFileName(text) && !plain(text)) std::abort();
  if (const auto nick = tarvel::online::PictureNick(text); nick && !separator_free(*nick)) std::abort();
  const auto songs = tarvel::online::ReadPlaylist(text, 50);
  if (songs.size() > 50) std::abort();
  for (const auto& s : songs) {
    if (s.Path.rfind(tarvel::online::kMusicPath, 0) != 0) std::abort();
  }
  return 0;
}
