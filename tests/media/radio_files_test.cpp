// The radio's files without Qt: the station list, KexRadio.ini with its range checks, the volume picture.
#include "media/radio_files.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

// The cases show one picture per started ten: 1 and 10 give 01, 11 gives 02, 30 gives 03, 91 and
// 100 give 10, and only 0 gives 00.
TEST(RadioFiles, VolumePictureAndSteps) {
  const std::pair<int, const char*> pictures[] = {
      {0, "RRADIO_VOLUME00"},  {1, "RRADIO_VOLUME01"},  {10, "RRADIO_VOLUME01"}, {11, "RRADIO_VOLUME02"},
      {30, "RRADIO_VOLUME03"}, {91, "RRADIO_VOLUME10"}, {100, "RRADIO_VOLUME10"}};
  for (const auto& [volume, picture] : pictures) EXPECT_EQ(VolumePicture(volume), picture) << volume;
  // VolumeStep moves by ten and stays within 0..100, so going down from 0 or up from 100 leaves
  // the value as it was.
  EXPECT_EQ(VolumeStep(0, false), 0);
  EXPECT_EQ(VolumeStep(100, true), 100);
  EXPECT_EQ(VolumeStep(30, true), 40);
  EXPECT_EQ(VolumeStep(30, false), 20);
}

TEST(RadioFiles, StationListKeepsWellFormedStationLinesInFileOrder) {
  // Every line begins with '#', so even a well-formed record behind a '#' counts as a comment and
  // the list is empty.
  EXPECT_TRUE(ReadStationList("# only\r\n#comments\r\n#RUS#TRV0001#Name#Country#/radio/1#LOGO\r\n").empty());
  // Lines ending in CR LF, in LF alone or in nothing at all are read, and the blank line is
  // dropped.
  const auto stations = ReadStationList(
      "# club stations\r\n"
      "RUS#TRV0001#Tarvel Club Radio 1#Russian Federation#/radio/1#RRADIO_LOGO_TARVEL\r\n"
      "FRA#TRV0104#Radio du Club#France#http://radio.example/stream#\n"
      "USA#TRV0005#No address#USA##LOGO\r\n"     // no address: passed over
      "US#TRV0006#Short code#USA#/radio/2#\r\n"  // a two-letter code: passed over
      "\r\n"
      "UK0#TRV0007#Last line without an end#United Kingdom#/radio/3");
  // Three remain: the RUS, FRA and UK0 lines, in that order.
  ASSERT_EQ(stations.size(), 3u);
  EXPECT_EQ(stations[0].Code, "RUS");
  EXPECT_EQ(stations[0].Id, "TRV0001");
  EXPECT_EQ(stations[0].Name, "Tarvel Club Radio 1");
  EXPECT_EQ(stations[0].Country, "Russian Federation");
  EXPECT_EQ(stations[0].URL, "/radio/1");
  EXPECT_EQ(stations[0].Resurs, "RRADIO_LOGO_TARVEL");
  // A full http address is kept as written, just as the path /radio/1 is.
  EXPECT_EQ(stations[1].URL, "http://radio.example/stream");
  EXPECT_EQ(stations[1].Resurs, "");
  // The last line has only five fields and no line end, yet it is kept, and its missing logo field
  // reads as empty.
  EXPECT_EQ(stations[2].Name, "Last line without an end");
  EXPECT_EQ(stations[2].Resurs, "");
}

TEST(RadioFiles, SettingsFileReadWithRangeChecks) {
  struct Case {
    const char* text;
    bool enabled;
    int volume, country;
  };
  // Field order is name, address, country, logo, on flag, volume, country index. 100 and 27 are
  // accepted; 255 and 28 fall back to 30 and 0, and so do -10 and the non-number 7x. The text yes
  // leaves the radio off.
  const Case cases[] = {
      {"A\r\n/radio/2\r\nUkraine\r\nLOGO\r\n1\r\n70\r\n1\r\n", true, 70, 1},
      {"A\r\n/radio/2\r\nUkraine\r\nLOGO\r\n0\r\n100\r\n27\r\n", false, 100, 27},
      {"A\r\n/radio/2\r\nUkraine\r\nLOGO\r\n1\r\n255\r\n28\r\n", true, 30, 0},  // both out of range
      {"A\r\n/radio/2\r\nUkraine\r\nLOGO\r\nyes\r\n-10\r\n7x\r\n", false, 30, 0},
      {"A\r\n/radio/2\r\nUkraine\r\nLOGO\r\n1\r\n", true, 30, 0},  // missing lines keep the defaults
  };
  for (const Case& c : cases) {
    TRadio radio;
    // The 30 and 0 expected for missing or rejected lines are the values these defaults give.
    SetRadioDefaults(radio);
    ReadRadioIni(c.text, radio);
    EXPECT_EQ(radio.Name, "A") << c.text;
    EXPECT_EQ(radio.URL, "/radio/2") << c.text;
    EXPECT_EQ(radio.Enabled, c.enabled) << c.text;
    EXPECT_EQ(radio.Volume, c.volume) << c.text;
    EXPECT_EQ(radio.KakStations, c.country) << c.text;
  }
}

TEST(RadioFiles, SettingsFileWrittenAsSevenLinesWithDefaultsForEmptyTexts) {
  TRadio radio;
  SetRadioDefaults(radio);
  // The CR LF inside the name is written as two spaces, so the name stays on one line of the file.
  radio.Name = "Club\r\nRadio";
  radio.Enabled = true;
  radio.Volume = 60;
  radio.KakStations = 12;
  // Seven CR LF-ended lines: the address, country and logo are the ones SetRadioDefaults put in.
  EXPECT_EQ(WriteRadioIni(radio),
            "Club  Radio\r\n/radio/1\r\nRussian Federation\r\nRRADIO_LOGO_TARVEL\r\n1\r\n60\r\n12\r\n");
  radio.Resurs.clear();  // an empty text puts the default station back, keeping the rest
  // The custom name is replaced by the default station's name too, while the on flag, 60 and 12
  // are kept.
  EXPECT_EQ(
      WriteRadioIni(radio),
      "Tarvel Club Radio 1\r\n/radio/1\r\nRussian Federation\r\nRRADIO_LOGO_TARVEL\r\n1\r\n60\r\n12\r\n");
}

}  // namespace
}  // namespace tarvel
