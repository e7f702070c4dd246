// The radio and the online music against the real tarvel-services on loopback, heard through a private
// PulseAudio null sink (the run under with_pulse_server.sh): a station plays and is heard, another station
// is heard after the switch, the volume is heard, a song that ends is followed by another, and an address
// that does not answer plays nothing and reports nothing. Skipped in the plain run, which has no device.
#include <QDir>
#include <QTcpServer>
#include <QTimer>

#include "../server/server_process.h"
#include "media/online_music.h"
#include "media/radio.h"
#include "media_test_support.h"
#include "online/mp3_frames.h"
#include "recording.h"

namespace tarvel {
namespace {

using std::chrono::milliseconds;

class RadioSound : public ServerProcess {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("TARVEL_PRIVATE_PULSE_SERVER"))
      GTEST_SKIP() << "run by with_pulse_server.sh";
    ASSERT_TRUE(dir_.isValid());
    // Five songs of about four seconds each, cut from the club's songs at frame boundaries.
    const QStringList songs = QDir(TARVEL_MUSIC_DIR).entryList({"*.mp3"}, QDir::Files, QDir::Name);
    ASSERT_GE(songs.size(), 5);
    for (int i = 0; i < 5; ++i) {
      const QByteArray song = test::ReadFile(QDir(TARVEL_MUSIC_DIR).filePath(songs[i]));
      const auto frames =
          online::Mp3Frames(std::string_view(song.constData(), static_cast<std::size_t>(song.size())));
      ASSERT_GT(frames.size(), 400u);
      const auto& from = frames[200];  // past the intro's first notes
      const auto& to = frames[350];
      Put("music", QString("Test_Band~Short_%1.mp3").arg(i + 1),
          song.mid(static_cast<qsizetype>(from.offset), static_cast<qsizetype>(to.offset - from.offset)));
    }
    extra_args_ = {"--music", dir_.filePath("music")};
    Start();
    ASSERT_TRUE(QDir(dir_.path()).mkpath("game"));
    Put(".", "KexRadio.rad",
        "RUS#TRV0001#Tarvel Club Radio 1#Russian Federation#/radio/1#RRADIO_LOGO_TARVEL\r\n"
        "RUS#TRV0002#Tarvel Club Radio 2#Russian Federation#/radio/2#RRADIO_LOGO_TARVEL\r\n");
  }
  QString Server() const { return QString("http://127.0.0.1:%1").arg(port_); }
  QString ProgramDir() const { return dir_.filePath("game"); }
  static bool WaitUntilSounding(StreamPlayer& player) {
    return test::WaitFor([&] { return player.Sounding(); });
  }
  // Records until `seconds` of what is heard are loud, the event loop running meanwhile; false if the
  // wait's limit came first.
  bool Heard(double seconds) {
    test::Recording recording(dir_.filePath("heard.raw"));
    EXPECT_TRUE(recording.Started());
    const bool heard = recording.WaitUntilLoud(seconds);
    recording.Abort();
    return heard;
  }
  // Records `ms` of what is heard, the event loop running meanwhile (for what must not be heard, and to
  // compare levels).
  QByteArray Hear(int ms) {
    test::Recording recording(dir_.filePath("heard.raw"));
    EXPECT_TRUE(recording.Started());
    test::WaitFor([] { return false; }, milliseconds(ms));
    return recording.Stop();
  }
};

TEST_F(RadioSound, AStationIsHeardAndSoIsTheNextOneChosen) {
  Radio radio(ProgramDir(), Server());
  radio.InitRadio(true, false, {});
  ASSERT_TRUE(radio.State().CanUse);
  radio.ToggleRadio();
  ASSERT_TRUE(WaitUntilSounding(radio.Player()));
  EXPECT_TRUE(Heard(1.5));

  radio.ChooseStation(radio.StationsOf(0)[1]);
  EXPECT_EQ(radio.StreamUrl(), QUrl(Server() + "/radio/2"));
  ASSERT_TRUE(WaitUntilSounding(radio.Player()));
  EXPECT_TRUE(Heard(1.5));

  radio.ToggleRadio();  // off
  ASSERT_TRUE(test::WaitFor([&] { return !radio.Player().Sounding(); }));
  EXPECT_LT(test::Recording::LoudSecondsOf(Hear(1500)), 0.3);
}

TEST_F(RadioSound, TheVolumeIsHeard) {
  Radio radio(ProgramDir(), Server());
  radio.InitRadio(true, false, {});
  for (int i = 0; i < 7; ++i) radio.ChangeVolume(true);
  ASSERT_EQ(radio.State().Volume, 100);
  radio.ToggleRadio();
  ASSERT_TRUE(WaitUntilSounding(radio.Player()));
  const double loud = test::Recording::RmsOf(Hear(4000));
  for (int i = 0; i < 9; ++i) radio.ChangeVolume(false);
  ASSERT_EQ(radio.State().Volume, 10);
  const double quiet = test::Recording::RmsOf(Hear(4000));
  EXPECT_GT(loud, 0.01);
  EXPECT_LT(quiet, loud * 0.4) << "at 100: " << loud << ", at 10: " << quiet;
}

TEST_F(RadioSound, TheOnlineMusicGoesOnToAnotherSongAtTheEnd) {
  const Reply playlist = Get("musik/_playlist.html");
  ASSERT_EQ(playlist.status, 200);
  OnlineMusic music(Server());
  int changes = 0;
  music.changed = [&] { ++changes; };
  music.InitMusic(playlist.body);
  ASSERT_TRUE(music.State().Create);
  ASSERT_EQ(music.State().Max, 5);
  music.PlayPause();
  ASSERT_TRUE(WaitUntilSounding(music.Player()));
  EXPECT_TRUE(Heard(0.7)) << "the first song";
  // Each song lasts about four seconds: the 500 ms timer goes on to another one.
  // The pause between two songs is not measured: it is the next song's download and start, which a
  // busy machine stretches.
  ASSERT_TRUE(test::WaitFor([&] { return changes >= 2; }));
  EXPECT_TRUE(music.State().Play);
  ASSERT_TRUE(WaitUntilSounding(music.Player()));
  EXPECT_TRUE(Heard(0.7)) << "the song after the change";
}

TEST_F(RadioSound, AnAddressThatDoesNotAnswerPlaysNothingAndReportsNothing) {
  QTcpServer silent;  // takes the connection and never says a word
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  for (const QString& address : {QString("http://127.0.0.1:%1/radio/1").arg(silent.serverPort()),
                                 QString("http://127.0.0.1:1/radio/1"), QString("not an address")}) {
    Radio radio(ProgramDir(), Server());
    radio.InitRadio(true, false, {});
    RadioStation dead{"RUS", "TRV0009", "Dead", "Russian Federation", address.toStdString(), ""};
    radio.ChooseStation(dead);
    // The stream is asked for and the call returns: no event loop of its own runs meanwhile, as one would
    // if the user-interface thread waited for the address to answer.
    bool eventsRan = false;
    QTimer::singleShot(0, [&] { eventsRan = true; });
    radio.ToggleRadio();
    EXPECT_FALSE(eventsRan) << "the user-interface thread waited for " << address.toStdString();
    EXPECT_TRUE(radio.State().Enabled);
    EXPECT_LT(test::Recording::LoudSecondsOf(Hear(2500)), 0.05) << address.toStdString();
    EXPECT_FALSE(radio.Player().Sounding()) << address.toStdString();
  }
}

}  // namespace
}  // namespace tarvel
