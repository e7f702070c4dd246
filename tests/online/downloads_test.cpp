// The names a download request may carry: only plain names of their kind, never a way out of a folder.
#include "online/downloads.h"

#include <gtest/gtest.h>

namespace tarvel::online {
namespace {

// A resource name passes only with its kind's extension, in any case, and with no folder part,
// leading dot, control character or empty text. A song needs artist~title.mp3 with exactly one
// tilde, both sides non-empty, no space and well-formed UTF-8. Cyrillic passes; malformed byte
// sequences do not.
TEST(Downloads, OnlyPlainNamesOfTheirKindPass) {
  const struct {
    std::string_view name;
    bool resource, song;
  } cases[] = {
      {"KexCGraph1.dll", true, false},
      {"KexRadio.rad", true, false},
      {"KEXCARDS06A.DLL", true, false},
      {"../KexCGraph1.dll", false, false},
      {"..", false, false},
      {".hidden.dll", false, false},
      {"a/b.dll", false, false},
      {"CMakeCache.txt", false, false},
      {"KexCGraph1.dll\n", false, false},
      {"", false, false},
      {"Lesnaya~Vecherniy_pereulok.mp3", false, true},
      {"Кино~Группа_крови.mp3", false, true},
      {"Lesnaya~Vecherniy pereulok.mp3", false, false},  // a space travels as "_"
      {"Lesnaya.mp3", false, false},                     // no artist
      {"~Song.mp3", false, false},
      {"Lesnaya~.mp3", false, false},
      {"a~b~c.mp3", false, false},
      {"Lesnaya~../x.mp3", false, false},
      {"Lesnaya~song.ogg", false, false},
      {"Lesnaya~\xC0\xAF.mp3", false, false},  // an overlong "/" in UTF-8
      {"Lesnaya~\xED\xA0\x80.mp3", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResourceFileName(c.name), c.resource) << c.name;
    EXPECT_EQ(SongFileName(c.name), c.song) << c.name;
  }
  // A picture name yields its nick only for a .jpg whose stem is a plain nick.
  EXPECT_EQ(PictureNick("Snowman.jpg"), "Snowman");
  EXPECT_FALSE(PictureNick("Snow man.jpg"));
  EXPECT_FALSE(PictureNick("../etc.jpg"));
  EXPECT_FALSE(PictureNick("Snowman.png"));
  EXPECT_FALSE(PictureNick(".jpg"));
}

// Writing ends each name with "\n". Reading also accepts "\r\n", skips any line without a tilde,
// shows "_" in the title as a space, prefixes "/musik/", and stops at the count given as the
// second argument.
TEST(Downloads, ThePlaylistReadsBackAsWritten) {
  const std::string text = WritePlaylist({"Lesnaya~Vecherniy_pereulok.mp3", "Polyana~Tikhiy_bereg.mp3"});
  EXPECT_EQ(text, "Lesnaya~Vecherniy_pereulok.mp3\nPolyana~Tikhiy_bereg.mp3\n");
  const std::vector<PlaylistSong> songs = ReadPlaylist(text + "no tilde here\r\nLast~One.mp3\r\n");
  ASSERT_EQ(songs.size(), 3u);
  EXPECT_EQ(songs[0].Artist, "Lesnaya");
  EXPECT_EQ(songs[0].Title, "Vecherniy pereulok");
  EXPECT_EQ(songs[0].Path, "/musik/Lesnaya~Vecherniy_pereulok.mp3");
  EXPECT_EQ(songs[2].Path, "/musik/Last~One.mp3");
  EXPECT_EQ(ReadPlaylist(text, 1).size(), 1u);
}

}  // namespace
}  // namespace tarvel::online
