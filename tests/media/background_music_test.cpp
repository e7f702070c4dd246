/*
 * Checks BackgroundMusic against a temporary directory. PrepareMusic writes the song file,
 * SetInMenu, Music and MusicOptionChanged start and stop playback, and DeleteSongFile removes the
 * file. Reports go to a callback whose texts the fixture collects, so tests can count them and
 * check their language. A song of one short note shows the restart in the menu, and a file already
 * present, a folder that cannot be written or bytes that are not MIDI leave the music off.
 */
#include "media/background_music.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "assets/song/midi_writer.h"
#include "media/media_assets.h"
#include "media_test_support.h"

namespace tarvel {
namespace {

using std::chrono::milliseconds;

// A song of 0.4 seconds, so that the repeat can be watched.
QByteArray ShortSong() {
  assets::MidiFile song;
  // At tempo 150 one quarter note lasts 60 / 150 = 0.4 seconds, the length the comment above
  // gives.
  song.Tempo(0, 150);
  song.AddTrack("lead", 0).Note(0, assets::kTicksPerQuarter, 69, 100);
  const std::string bytes = song.Bytes(assets::kTicksPerQuarter);
  // Passing the size copies every byte, including any zero bytes inside the MIDI data.
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

class BackgroundMusicTest : public testing::Test {
 protected:
  // An empty song and an empty directory mean the defaults: the temporary directory, and an empty
  // song, which the first test shows leads to the built-in resource being written.
  std::unique_ptr<BackgroundMusic> Make(QByteArray song = {}, QString dir = {}) {
    return std::make_unique<BackgroundMusic>(options, texts, test::SharedAudioOut(),
                                             dir.isEmpty() ? temp.path() : dir, song,
                                             [this](const QString& text) { reports << text; });
  }
  QString SongFile() const { return temp.filePath(BackgroundMusic::kSongFileName); }

  QTemporaryDir temp;
  Options options;
  TextTable texts{options};
  QStringList reports;
};

TEST_F(BackgroundMusicTest, WritesTheSongAndPlaysItInTheMenu) {
  auto music = Make();
  EXPECT_EQ(music->SongFilePath(), SongFile());
  EXPECT_TRUE(music->PrepareMusic());
  InitMediaAssets();
  // InitMediaAssets is called before the resource is read, and the written file must match it byte
  // for byte.
  EXPECT_EQ(test::ReadFile(SongFile()), test::ReadFile(QString::fromLatin1(kSongResource)));
  EXPECT_FALSE(music->Playing());

  music->SetInMenu(true);  // the splash screen, with MusicOn set at start-up
  EXPECT_TRUE(music->Playing());
  music->SetInMenu(false);  // a deal starts
  EXPECT_FALSE(music->Playing());
  music->SetInMenu(true);  // back to the menu
  EXPECT_TRUE(music->Playing());
  EXPECT_TRUE(reports.isEmpty());

  music->DeleteSongFile();  // at exit
  EXPECT_FALSE(music->Playing());
  EXPECT_FALSE(QFile::exists(SongFile()));
}

TEST_F(BackgroundMusicTest, AFileLeftByAnotherRunMeansNoMusicUntilItIsDeleted) {
  // A file already at the song path makes PrepareMusic fail without overwriting it or reporting
  // anything.
  ASSERT_TRUE(test::WriteFile(SongFile(), "left over"));
  auto first = Make();
  EXPECT_FALSE(first->PrepareMusic());
  EXPECT_EQ(test::ReadFile(SongFile()), "left over");  // not overwritten
  first->SetInMenu(true);
  first->Music(true);
  EXPECT_FALSE(first->Playing());
  EXPECT_TRUE(reports.isEmpty());
  // DeleteSongFile removes even a file this instance did not write, which is what lets the next
  // instance play.
  first->DeleteSongFile();
  EXPECT_FALSE(QFile::exists(SongFile()));

  auto next = Make();  // the next run plays again
  EXPECT_TRUE(next->PrepareMusic());
  next->SetInMenu(true);
  EXPECT_TRUE(next->Playing());
}

TEST_F(BackgroundMusicTest, AFileThatCannotBeWrittenIsReportedOnce) {
  auto music = Make({}, temp.filePath("no/such/directory"));
  EXPECT_FALSE(music->PrepareMusic());
  // The unwritable folder gives exactly one report in English, the default language here.
  EXPECT_EQ(reports, QStringList{"Can`t create music file!"});
  music->SetInMenu(true);
  music->Music(true);
  EXPECT_FALSE(music->Playing());
  // Waiting 1.3 s shows that no timer starts playback or adds a second report.
  EXPECT_FALSE(test::WaitFor([&] { return music->Playing(); }, milliseconds(1300)));
  EXPECT_EQ(reports.size(), 1);
}

TEST_F(BackgroundMusicTest, TheReportIsInTheCurrentLanguage) {
  options.Language = 1;
  auto music = Make({}, temp.filePath("missing"));
  music->PrepareMusic();
  EXPECT_EQ(reports, QStringList{"Не удаётся создать файл музыки!"});
}

TEST_F(BackgroundMusicTest, InTheMenuTheSongStartsAgainWhenItHasEnded) {
  auto music = Make(ShortSong());
  ASSERT_TRUE(music->PrepareMusic());
  music->SetInMenu(true);
  ASSERT_TRUE(music->Playing());
  // The 0.4-second song ends by itself, and the repeat must then start it again.
  ASSERT_TRUE(test::WaitFor([&] { return !music->Playing(); }));
  EXPECT_TRUE(test::WaitFor([&] { return music->Playing(); })) << "the repeat timer did not restart it";

  music->SetInMenu(false);  // at the table the song stays off
  EXPECT_FALSE(music->Playing());
  // At the table no timer brings the song back, even after 1.5 s.
  EXPECT_FALSE(test::WaitFor([&] { return music->Playing(); }, milliseconds(1500)));
}

TEST_F(BackgroundMusicTest, MusicOnTakesEffectAtOnce) {
  options.MusicOn = false;
  auto music = Make(ShortSong());
  ASSERT_TRUE(music->PrepareMusic());
  music->SetInMenu(true);
  EXPECT_FALSE(music->Playing());
  // With MusicOn false, entering the menu starts nothing, now or by timer.
  EXPECT_FALSE(test::WaitFor([&] { return music->Playing(); }, milliseconds(1300)));  // nor by the timer

  options.MusicOn = true;
  music->MusicOptionChanged();
  // MusicOptionChanged applies the option at once, both on and off, with no wait for a timer.
  EXPECT_TRUE(music->Playing());
  options.MusicOn = false;
  music->MusicOptionChanged();
  EXPECT_FALSE(music->Playing());
}

TEST_F(BackgroundMusicTest, ASongThatIsNoMidiFileIsNotPlayed) {
  auto music = Make(QByteArray("MThd but not really a song"));
  // Bytes that are not a MIDI file make PrepareMusic fail, and Music(true) then plays nothing.
  EXPECT_FALSE(music->PrepareMusic());
  music->Music(true);
  EXPECT_FALSE(music->Playing());
}

}  // namespace
}  // namespace tarvel
