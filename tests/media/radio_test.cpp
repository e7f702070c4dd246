// The radio and the online music as the program drives them, with their files in a temporary program
// directory; without an audio device (the plain run), every stream call is accepted in silence.
#include "media/radio.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "media/online_music.h"
#include "media_test_support.h"

namespace tarvel {
namespace {

// Three stations, two under RUS and one under USA. The second has an empty logo field; the third
// has a full address, used as written rather than joined to the server.
constexpr char kList[] =
    "# club\r\nRUS#TRV0001#Tarvel Club Radio 1#Russian Federation#/radio/1#RRADIO_LOGO_TARVEL\r\n"
    "RUS#TRV0002#Tarvel Club Radio 2#Russian Federation#/radio/2#\r\n"
    "USA#TRV0101#Club Radio One#USA#http://127.0.0.1:1/x#RRADIO_LOGO_CLUB\r\n";

// Each test gets a fresh temporary directory whose game subdirectory is the program directory; the
// station list and its fetched copy are looked for in the parent, beside it.
class RadioFilesInPlace : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("game"));
  }
  QString Parent(const QString& name) const { return dir.filePath(name); }
  QString ProgramDir() const { return dir.filePath("game"); }
  QTemporaryDir dir;
};

// CanUse needs both the library flag, the first InitRadio argument, and a readable station list.
TEST_F(RadioFilesInPlace, CanUseNeedsTheLibraryAndAStationList) {
  Radio radio(ProgramDir(), "http://127.0.0.1:9");
  radio.InitRadio(true, false, {});
  EXPECT_FALSE(radio.State().CanUse) << "no KexRadio.rad";
  // Toggling a radio that cannot be used does not switch it on.
  radio.ToggleRadio();
  EXPECT_FALSE(radio.State().Enabled);

  ASSERT_TRUE(test::WriteFile(Parent("KexRadio.rad"), kList));
  // With the library flag false, the station list alone is not enough.
  radio.InitRadio(false, false, {});
  EXPECT_FALSE(radio.State().CanUse) << "no library";
  radio.InitRadio(true, false, {});
  EXPECT_TRUE(radio.State().CanUse);
  EXPECT_EQ(radio.StationListPath(), Parent("KexRadio.rad"));

  // From the server: the fetched copy is used, and a failed fetch leaves the radio unusable.
  radio.InitRadio(true, true, [](const QString&) { return false; });
  // With the second argument true, the callback is asked to fetch the list; when it returns false,
  // CanUse stays false even though KexRadio.rad is present.
  EXPECT_FALSE(radio.State().CanUse);
  // The fetched KexRadio.ser beside the program directory replaces the local list, so only its one
  // station is read.
  radio.InitRadio(true, true, [&](const QString& target) {
    EXPECT_EQ(target, Parent("KexRadio.ser"));
    return test::WriteFile(target, "RUS#TRV0009#Fetched#Russian Federation#/radio/4#\r\n");
  });
  EXPECT_TRUE(radio.State().CanUse);
  ASSERT_EQ(radio.Stations().size(), 1u);
  EXPECT_EQ(radio.Stations()[0].Name, "Fetched");
}

TEST_F(RadioFilesInPlace, ChoiceVolumeAndStateSurviveARestart) {
  ASSERT_TRUE(test::WriteFile(Parent("KexRadio.rad"), kList));
  {
    Radio radio(ProgramDir(), "http://127.0.0.1:9");
    radio.InitRadio(true, false, {});
    // With no saved settings, the first station of the list and volume 30 are the starting state.
    EXPECT_EQ(radio.State().Name, "Tarvel Club Radio 1");
    EXPECT_EQ(radio.State().Volume, 30);
    // A path address is joined to the server given to the constructor.
    EXPECT_EQ(radio.StreamUrl(), QUrl("http://127.0.0.1:9/radio/1"));
    // Country index 12 holds the one USA station of kList.
    radio.ChooseCountry(12);
    const auto usa = radio.StationsOf(12);
    ASSERT_EQ(usa.size(), 1u);
    radio.ChooseStation(usa[0]);
    radio.ToggleRadio();
    // Twelve steps up from 30 would reach 150, but the volume stops at 100.
    for (int i = 0; i < 12; ++i) radio.ChangeVolume(true);
    EXPECT_EQ(radio.State().Volume, 100);
    EXPECT_EQ(radio.StreamUrl(), QUrl("http://127.0.0.1:1/x"));
    const auto russian = radio.StationsOf(0);
    ASSERT_EQ(russian.size(), 2u);
    EXPECT_EQ(russian[1].Resurs, "");
    // SaveRadio writes the settings that the second Radio below reads back.
    ASSERT_TRUE(radio.SaveRadio());
  }
  // A new Radio on the same directory restores the station, logo, on state, volume and country
  // index.
  Radio again(ProgramDir(), "http://127.0.0.1:9");
  again.InitRadio(true, false, {});
  EXPECT_EQ(again.State().Name, "Club Radio One");
  EXPECT_EQ(again.State().Resurs, "RRADIO_LOGO_CLUB");
  EXPECT_TRUE(again.State().Enabled);
  EXPECT_EQ(again.State().Volume, 100);
  EXPECT_EQ(again.State().KakStations, 12);
  // Autostart is true because the radio was left on when it was saved.
  EXPECT_TRUE(again.Autostart());
}

TEST_F(RadioFilesInPlace, AStationWithoutALogoShowsTheUnknownLogo) {
  ASSERT_TRUE(test::WriteFile(Parent("KexRadio.rad"), kList));
  Radio radio(ProgramDir(), "http://127.0.0.1:9");
  radio.InitRadio(true, false, {});
  // The second RUS station has an empty logo field, so the state shows RRADIO_LOGO_RADIOUN
  // instead.
  radio.ChooseStation(radio.StationsOf(0)[1]);
  EXPECT_EQ(radio.State().Resurs, "RRADIO_LOGO_RADIOUN");
  EXPECT_FALSE(radio.Autostart()) << "the radio was off";
}

// Builds a playlist of lines Artist_i~Song_i.mp3, with i running from 1 to songs.
std::string Playlist(int songs) {
  std::string text;
  for (int i = 1; i <= songs; ++i)
    text += "Artist_" + std::to_string(i) + "~Song_" + std::to_string(i) + ".mp3\n";
  return text;
}

TEST(OnlineMusicPlaylist, ThePlayerNeedsMoreThanFourSongsAndKeepsAtMostAThousand) {
  struct Case {
    std::optional<std::string> playlist;
    bool create;
    int max;
  };
  // No playlist gives Max 0. Four songs are counted but no player is made. Five songs are enough,
  // and 1001 songs are cut to 1000.
  const Case cases[] = {{std::nullopt, false, 0},
                        {Playlist(4), false, 4},
                        {Playlist(5), true, 5},
                        {Playlist(1001), true, 1000}};
  for (const Case& c : cases) {
    OnlineMusic music("http://127.0.0.1:9");
    music.SeedRandom(7);
    music.InitMusic(c.playlist);
    EXPECT_EQ(music.State().Create, c.create) << c.max;
    EXPECT_EQ(music.State().Max, c.max);
    if (!c.create) continue;
    // Two hundred Next calls must keep N within 1..Max, the 1000-song case included.
    for (int i = 0; i < 200; ++i) {
      music.Next();
      ASSERT_GE(music.State().N, 1);
      ASSERT_LE(music.State().N, music.State().Max);
    }
  }
  OnlineMusic music("http://127.0.0.1:9");
  music.InitMusic(Playlist(6));
  EXPECT_FALSE(music.State().Play);
  // The volume starts at 50 and is clamped: twelve steps up stop at 100, and twenty-five steps
  // down stop at 0.
  EXPECT_EQ(music.State().Volume, 50);
  for (int i = 0; i < 12; ++i) music.ChangeVolume(true);
  EXPECT_EQ(music.State().Volume, 100);
  for (int i = 0; i < 25; ++i) music.ChangeVolume(false);
  EXPECT_EQ(music.State().Volume, 0);
  // PlayPause starts play; Current then returns the song numbered N.
  music.PlayPause();
  EXPECT_TRUE(music.State().Play);
  const auto* song = music.Current();
  ASSERT_NE(song, nullptr);
  // The artist is taken from the file name with the underscore as a space: Artist_3 gives "Artist
  // 3".
  EXPECT_EQ(song->Artist, "Artist " + std::to_string(music.State().N));
}

}  // namespace
}  // namespace tarvel
