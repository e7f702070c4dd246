/*
 * Checks the file names that the download paths accept, and turns the music playlist to and from
 * text. Resource, song and picture names each have their own rules, with a case-folded suffix test
 * and a UTF-8 check as shared helpers. WritePlaylist and ReadPlaylist define the playlist format.
 * The second splits each line at its first "~" and builds the song's path from kMusicPath.
 */
#include "online/downloads.h"

#include "online/entry_rules.h"

namespace tarvel::online {
namespace {

// Compares the last suffix.size() bytes with ASCII capitals lowered, so the suffix must be given
// in lower case: "SONG.MP3" matches ".mp3", but a suffix ".MP3" would never match.
bool EndsWithFolded(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// Well-formed UTF-8 without overlong forms or surrogates.
bool Utf8(std::string_view text) {
  // The lead byte sets the number n of continuation bytes. 0xC0 and 0xC1 are refused because they
  // only start overlong two-byte forms, and 0xF5 and above would exceed U+10FFFF.
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    unsigned int code = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      n = 1;
      code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2;
      code = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 3;
      code = b & 0x07;
    } else {
      return false;
    }
    for (std::size_t k = 1; k <= n; ++k) {
      // Every continuation byte must lie inside the text, so a sequence cut off at the end fails.
      if (i + k >= text.size()) return false;
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3F);
    }
    // Two-byte forms need no test here, because their lead range already rules out values below
    // 0x80. Three-byte values below 0x800 are overlong (E0 80 80 gives 0), and D800-DFFF are
    // surrogates.
    if ((n == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (n == 3 && (code < 0x10000 || code > 0x10FFFF)))
      return false;
    i += n + 1;
  }
  return true;
}

std::string Spaced(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '_') c = ' ';
  }
  return out;
}

}  // namespace

bool ResourceFileName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
          c == '_' || c == '-'))
      return false;
  }
  return EndsWithFolded(name, ".dll") || EndsWithFolded(name, ".rad");
}

bool SongFileName(std::string_view name) {
  // Utf8 runs before the byte loop, so bytes 0x80 and above pass only as parts of well-formed
  // sequences.
  if (name.size() > 255 || name.empty() || name[0] == '.' || !EndsWithFolded(name, ".mp3") || !Utf8(name))
    return false;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ' ' || b < 0x20 || b == 0x7F) return false;
  }
  // Exactly one "~", not first, and at least one title byte before ".mp3". For "a~b.mp3" (size 7)
  // tilde is 1 and 2 < 3 holds; "a~.mp3" gives 2 < 2 and fails.
  const std::size_t tilde = name.find('~');
  return tilde != std::string_view::npos && tilde > 0 &&
         name.find('~', tilde + 1) == std::string_view::npos && tilde + 1 < name.size() - 4;
}

std::optional<std::string> PictureNick(std::string_view name) {
  // Only a lower-case ".jpg" is taken here, unlike the case-folded suffix tests. The nick before
  // it is graded without Cyrillic letters.
  if (name.size() < 4 || name.substr(name.size() - 4) != ".jpg") return std::nullopt;
  const std::string_view nick = name.substr(0, name.size() - 4);
  if (!Valid(GradeNick(nick))) return std::nullopt;
  return std::string(nick);
}

std::string WritePlaylist(const std::vector<std::string>& song_files) {
  std::string out;
  // Every name, the last included, is followed by "\n"; the names are not checked here.
  for (const std::string& f : song_files) out += f + "\n";
  return out;
}

std::vector<PlaylistSong> ReadPlaylist(std::string_view text, std::size_t most) {
  std::vector<PlaylistSong> songs;
  // Stops once `most` songs are kept; skipped lines do not count toward the limit.
  while (!text.empty() && songs.size() < most) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a further "\n" the rest is the last line, and text becomes empty, which ends the
    // loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tilde = line.find('~');
    if (tilde == std::string_view::npos) continue;
    // Only the first "~" splits the line, so any later "~" stays in the title.
    std::string_view title = line.substr(tilde + 1);
    // ".mp3" is dropped, in any case, from the title only. The Path keeps the line as written,
    // minus its "\r".
    if (EndsWithFolded(title, ".mp3")) title.remove_suffix(4);
    songs.push_back(
        {Spaced(line.substr(0, tilde)), Spaced(title), std::string(kMusicPath) + std::string(line)});
  }
  return songs;
}

}  // namespace tarvel::online
