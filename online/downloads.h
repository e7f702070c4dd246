#pragma once
// The files a services server hands out by GET, as the game asks for them: resource files under
// kResourcePath, the music playlist and its songs under kMusicPath, and players' pictures under
// kPicturePath. Only plain names are ever taken from a path, so no request reaches outside its folder.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::online {

inline constexpr std::string_view kResourcePath = "/downloads/progr/cards/";
inline constexpr std::string_view kMusicPath = "/musik/";
inline constexpr std::string_view kPlaylistName = "_playlist.html";
inline constexpr std::string_view kPicturePath = "/pictures/";
// The club's radio stations: kRadioPath + the station's number.
inline constexpr std::string_view kRadioPath = "/radio/";

// A resource file's name: 1-64 ASCII letters, digits, ".", "_" and "-", not beginning with ".", ending
// in ".dll" or ".rad" (any letter case).
bool ResourceFileName(std::string_view name);

// A song's file name: "artist~title.mp3" in UTF-8 with "_" for every space, exactly one "~" with text on
// both sides, no "/", "\", space, control byte or leading ".", at most 255 bytes.
bool SongFileName(std::string_view name);

// The nick of a picture's name "<nick>.jpg", when the nick keeps the account entry rules.
std::optional<std::string> PictureNick(std::string_view name);

// The playlist: one song file name a line, ending in "\n".
std::string WritePlaylist(const std::vector<std::string>& song_files);

// One playlist line as the game reads it: the artist before "~", the title after it without ".mp3",
// "_" read as spaces in both, and the song's path kMusicPath + the unchanged line.
struct PlaylistSong {
  std::string Artist, Title, Path;
};
// At most `most` songs; lines without "~" are passed over, "\r" before "\n" is dropped.
std::vector<PlaylistSong> ReadPlaylist(std::string_view text, std::size_t most = 1000);

}  // namespace tarvel::online
