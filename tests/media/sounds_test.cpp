/*
 * Tests Sounds with effects and spoken card names, driven by a ManualClock so that waits are
 * counted instead of slept. Sounds is built from Options, the shared audio output and a
 * VoiceLibrary from the build tree. Tests change Options between calls, then read Sounding for
 * what is playing and clock.waited for how long a waited call blocked.
 */
#include "media/sounds.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "media/effect_names.h"
#include "media/voice_library.h"
#include "media/voice_names.h"
#include "media/wav_data.h"
#include "media_test_support.h"

namespace tarvel {
namespace {

using std::chrono::milliseconds;

// The length comes from the effect's WAV header, so the name must be a built-in effect whose
// header reads.
long long DurationMs(const char* effect) {
  const QByteArray wav = test::EffectWav(effect);
  return ReadWavInfo({wav.constData(), static_cast<std::size_t>(wav.size())})->DurationMs();
}

// A clock that moves only when a sound is waited for, or when the test moves it.
class ManualClock : public SoundClock {
 public:
  Time Now() const override { return now_; }
  // Jumps straight to until and adds the gap to waited; a time already passed adds nothing.
  void SleepUntil(Time until) override {
    if (until > now_) {
      waited += std::chrono::duration_cast<milliseconds>(until - now_).count();
      now_ = until;
    }
  }
  // Moves time on without counting a wait, so an unwaited sound can run out.
  void Advance(long long ms) { now_ += milliseconds(ms); }
  long long waited = 0;

 private:
  Time now_{};
};

class SoundsTest : public testing::Test {
 protected:
  Options options;
  ManualClock clock;
  VoiceLibrary voices{QFileInfo(test::VoiceLibraryPath()).absolutePath()};
  // Declared after options, clock and voices, so those members exist before Sounds is built from
  // them.
  Sounds sounds{options, test::SharedAudioOut(), voices, &clock};
};

TEST_F(SoundsTest, SoundOffPlaysNothingSaysNothingAndNeverWaits) {
  options.SoundOn = false;
  for (std::string_view name : effect::kAll) {
    sounds.PlayEffect(name, true);
    EXPECT_EQ(sounds.Sounding(), "");
  }
  // With sound off, the card is not spoken and SayCard returns false.
  EXPECT_FALSE(sounds.SayCard(CardOfOrder(1), true));
  EXPECT_EQ(sounds.Sounding(), "");
  EXPECT_EQ(clock.waited, 0);
}

// Without an audio device (this machine, CI) the wait is the same as with one: the sound's own length.
TEST_F(SoundsTest, AWaitedEffectBlocksForTheLengthOfTheSound) {
  RecordProperty("audio_device", test::SharedAudioOut().HasDevice() ? "yes" : "no");
  for (const char* name : {"WHodsDo", "WDing_1", "WKoloNo"}) {
    SCOPED_TRACE(name);
    const long long before = clock.waited;
    sounds.PlayEffect(name, true);
    // The whole wait equals the WAV duration to the millisecond, whether or not there is a device.
    EXPECT_EQ(clock.waited - before, DurationMs(name));
    EXPECT_EQ(sounds.Sounding(), "");  // over when the call returns
  }
}

TEST_F(SoundsTest, AnUnwaitedEffectReturnsAtOnceAndTheNextOneCutsIt) {
  sounds.PlayEffect("WFiBest", false);  // almost two seconds long
  EXPECT_EQ(clock.waited, 0);
  EXPECT_EQ(sounds.Sounding(), "WFiBest");
  sounds.PlayEffect("wtomenk", false);  // names are found without regard to case
  EXPECT_EQ(sounds.Sounding(), "WToMenK");
  clock.Advance(DurationMs("WToMenK") + 1);
  EXPECT_EQ(sounds.Sounding(), "") << "the first effect went on after the second had cut it";
}

TEST_F(SoundsTest, AnUnknownEffectPlaysNothingAndCutsNothing) {
  sounds.PlayEffect("WFiGood", false);
  // An unknown name, even when waited for, neither waits nor stops WFiGood.
  sounds.PlayEffect("WNoSuchSound", true);
  EXPECT_EQ(clock.waited, 0);
  EXPECT_EQ(sounds.Sounding(), "WFiGood");
}

TEST_F(SoundsTest, SwitchingSoundOffSilencesTheEffectAtOnce) {
  sounds.PlayEffect("WFiBads", false);
  options.SoundOn = false;
  // SoundOptionChanged tells Sounds of the change, and the running effect stops at once.
  sounds.SoundOptionChanged();
  EXPECT_EQ(sounds.Sounding(), "");
}

TEST_F(SoundsTest, ACardIsSpokenInTheCurrentLanguage) {
  const TStr2 queenOfSpades = MakeCard(7, 4);
  for (int language = 0; language < 10; ++language) {
    options.Language = static_cast<std::uint8_t>(language);
    EXPECT_TRUE(sounds.SayCard(queenOfSpades, false));
    // The sound name is the card's voice name followed by the language's suffix from kVoiceSuffix,
    // for each of languages 0 to 9.
    EXPECT_EQ(sounds.Sounding(), "Pi3QVoice" + std::string(kVoiceSuffix[language]));
  }
  options.Language = 9;
  EXPECT_TRUE(sounds.SayCard(queenOfSpades, false));
  EXPECT_EQ(sounds.Sounding(), "Pi3QVoiceKor");
  // kNoCard has no voice, so nothing is said.
  EXPECT_FALSE(sounds.SayCard(kNoCard, false));
}

TEST_F(SoundsTest, AWaitedCardNameBlocksForItsLength) {
  options.Language = 1;
  ASSERT_TRUE(sounds.SayCard(MakeCard(9, 1), true));  // "туз червей"
  // At least 300 ms; the exact length comes from the voice in the library.
  EXPECT_GE(clock.waited, 300);
  EXPECT_EQ(sounds.Sounding(), "");
}

TEST(SoundsWithoutVoices, NoLibraryMeansNoCardIsSpoken) {
  Options options;
  VoiceLibrary none(QStringLiteral("/nonexistent/tarvel/program"));
  // No clock is passed here, so the constructor's default is used.
  Sounds sounds(options, test::SharedAudioOut(), none);
  EXPECT_FALSE(sounds.SayCard(MakeCard(1, 1), true));
  EXPECT_EQ(sounds.Sounding(), "");
  sounds.PlayEffect("WHodsDo", false);  // the effects do not need the library
  EXPECT_EQ(sounds.Sounding(), "WHodsDo");
}

}  // namespace
}  // namespace tarvel
