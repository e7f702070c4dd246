// With an audio device (the test run under with_pulse_server.sh gives one: a null sink whose monitor is
// recorded): what the program plays reaches the device, and a new effect cuts the one before it. Skipped
// in the plain run, which has no device.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <thread>

#include "media/background_music.h"
#include "media/sounds.h"
#include "media/voice_library.h"
#include "media_test_support.h"
#include "recording.h"

namespace tarvel {
namespace {

using std::chrono::milliseconds;

class AudioDevice : public testing::Test {
 protected:
  void SetUp() override {
    // Only the private server is recorded, never a desktop's own sound.
    if (qEnvironmentVariableIsEmpty("TARVEL_PRIVATE_PULSE_SERVER"))
      GTEST_SKIP() << "run by with_pulse_server.sh";
    ASSERT_TRUE(test::SharedAudioOut().HasDevice()) << "the private PulseAudio server offers no output";
    ASSERT_TRUE(dir.isValid());
  }
  QTemporaryDir dir;
  Options options;
  VoiceLibrary voices{QFileInfo(test::VoiceLibraryPath()).absolutePath()};
  Sounds sounds{options, test::SharedAudioOut(), voices};
};

TEST_F(AudioDevice, EffectsAndNamesAreHeardAndANewEffectCutsTheOldOne) {
  test::Recording whole(dir.filePath("whole.raw"));
  ASSERT_TRUE(whole.Started());
  sounds.PlayEffect("WFiBest", true);  // 1.9 seconds
  const double heard = whole.LoudSeconds();
  EXPECT_GT(heard, 1.2);
  EXPECT_LT(heard, 2.5);

  test::Recording cut(dir.filePath("cut.raw"));
  ASSERT_TRUE(cut.Started());
  sounds.PlayEffect("WFiBest", false);
  ASSERT_TRUE(cut.WaitUntilLoud(0.1)) << "the first effect";
  sounds.PlayEffect("STimerA", false);  // 50 ms
  const double beforeCut = test::Recording::LoudSecondsOf(cut.SoFar());
  const double cutHeard = cut.LoudSeconds();
  // What follows the cut is the second effect and what was on its way to the device: not the rest of the
  // first effect's 1.9 seconds.
  EXPECT_GT(cutHeard, beforeCut);
  EXPECT_LT(cutHeard - beforeCut, 0.6) << "the first effect went on after the second had cut it";

  test::Recording spoken(dir.filePath("spoken.raw"));
  ASSERT_TRUE(spoken.Started());
  options.Language = 2;
  ASSERT_TRUE(sounds.SayCard(MakeCard(9, 1), true));  // "Herz Ass"
  EXPECT_GT(spoken.LoudSeconds(), 0.3);
}

// Each new sound replaces a sink that is still starting or playing; the output keeps working after it.
TEST_F(AudioDevice, SoundsInQuickSuccessionCutEachOtherSafely) {
  for (int i = 0; i < 60; ++i) {
    options.Language = static_cast<std::uint8_t>(i % 10);
    if (i % 3)
      sounds.PlayEffect(i % 2 ? "WHodsDo" : "WToMenK", false);
    else
      sounds.SayCard(CardOfOrder(1 + i % 36), false);
    std::this_thread::sleep_for(milliseconds(i % 4));
  }
  test::Recording after(dir.filePath("after.raw"));
  ASSERT_TRUE(after.Started());
  sounds.PlayEffect("WFiBest", true);
  EXPECT_GT(after.LoudSeconds(), 1.2);
}

TEST_F(AudioDevice, TheSongIsHeardUntilItIsStopped) {
  TextTable texts(options);
  BackgroundMusic music(options, texts, test::SharedAudioOut(), dir.path(), {}, [](const QString&) {});
  ASSERT_TRUE(music.PrepareMusic());
  test::Recording playing(dir.filePath("song.raw"));
  ASSERT_TRUE(playing.Started());
  music.SetInMenu(true);
  ASSERT_TRUE(playing.WaitUntilLoud(1.0)) << "the song";
  music.SetInMenu(false);
  const double beforeStop = test::Recording::LoudSecondsOf(playing.SoFar());
  // The recording goes on for 2.5 s of sound after the stop: what is heard of them is only what was on
  // its way to the device.
  EXPECT_LT(playing.LoudSeconds() - beforeStop, 1.5) << "the song went on after it was stopped";
}

}  // namespace
}  // namespace tarvel
