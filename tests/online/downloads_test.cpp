// The names a download request may carry: only plain names of their kind, never a way out of a folder.
#include "online/downloads.h"

#include <gtest/gtest.h>

namespace tarvel::online {
namespace {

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
      {"Kino~Gruppa_krovi.mp3", false, true},
      {"Кино~Группа_крови.mp3", false, true},
      {"Kino~Gruppa krovi.mp3", false, false},  // a space travels as "_"
      {"Kino.mp3", false, false},               // no artist
      {"~Song.mp3", false, false},
      {"Kino~.mp3", false, false},
      {"a~b~c.mp3", false, false},
      {"Kino~../x.mp3", false, false},
      {"Kino~song.ogg", false, false},
      {"Kino~\xC0\xAF.mp3", false, false},  // an overlong "/" in UTF-8
      {"Kino~\xED\xA0\x80.mp3", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResourceFileName(c.name), c.resource) << c.name;
    EXPECT_EQ(SongFileName(c.name), c.song) << c.name;
  }
  EXPECT_EQ(PictureNick("Snowman.jpg"), "Snowman");
  EXPECT_FALSE(PictureNick("Snow man.jpg"));
  EXPECT_FALSE(PictureNick("../etc.jpg"));
  EXPECT_FALSE(PictureNick("Snowman.png"));
  EXPECT_FALSE(PictureNick(".jpg"));
}

TEST(Downloads, ThePlaylistReadsBackAsWritten) {
  const std::string text = WritePlaylist({"Kino~Gruppa_krovi.mp3", "Aria~Bespechnyj_angel.mp3"});
  EXPECT_EQ(text, "Kino~Gruppa_krovi.mp3\nAria~Bespechnyj_angel.mp3\n");
  const std::vector<PlaylistSong> songs = ReadPlaylist(text + "no tilde here\r\nLast~One.mp3\r\n");
  ASSERT_EQ(songs.size(), 3u);
  EXPECT_EQ(songs[0].Artist, "Kino");
  EXPECT_EQ(songs[0].Title, "Gruppa krovi");
  EXPECT_EQ(songs[0].Path, "/musik/Kino~Gruppa_krovi.mp3");
  EXPECT_EQ(songs[2].Path, "/musik/Last~One.mp3");
  EXPECT_EQ(ReadPlaylist(text, 1).size(), 1u);
}

}  // namespace
}  // namespace tarvel::online
