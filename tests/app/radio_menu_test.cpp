// The radio on the main window: the radio that played at the last exit starts when the intro is clicked
// away and the background song stops; the widget shows at scale 1.6 and more with its lamp and hint; a
// radio without its station list says what is missing; the pop-up menu's Radio is there; the choice is
// kept at exit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "records/club_file.h"
#include "records/shipped_club.h"
#include "settings/address_cipher.h"

namespace tarvel {
namespace {

// A program directory "game" inside a parent of its own, where the radio keeps its files.
class RadioOnTheMainWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath("game"));
    programDir = root.filePath("game").toStdString();
    for (ClubKind kind : {ClubKind::Local, ClubKind::Lan}) {
      QFile out(QString::fromStdString(ClubFilePath(programDir, kind).string()));
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(QByteArray::fromStdString(ShippedClubFile(kind)));
    }
    ASSERT_TRUE(QFile::link(TARVEL_BUILD_ROOT "/KexRadio02.dll", root.filePath("game/KexRadio02.dll")));
    options.WindowSize = 4;  // scale 1.7
    options.RadioListFromServer = false;
    options.MusicOn = true;
    options.SoundOn = false;
  }
  void Write(const QString& name, const QByteArray& bytes) {
    QFile f(root.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static void ClickIntroAway(MainWindow& w) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w.Intro(), &release);
  }

  QTemporaryDir root;
  std::filesystem::path programDir;
  Options options;
  ClubState club;
};

constexpr char kList[] =
    "RUS#TRV0001#Tarvel Club Radio 1#Russian Federation#/radio/1#RRADIO_LOGO_TARVEL\r\n"
    "RUS#TRV0002#Tarvel Club Radio 2#Russian Federation#/radio/2#RRADIO_LOGO_TARVEL\r\n";

TEST_F(RadioOnTheMainWindow, ARadioThatWasPlayingStartsAtTheIntrosClickAndTheSongStops) {
  Write("KexRadio.rad", kList);
  Write("KexRadio.ini",
        "Tarvel Club Radio 2\r\n/radio/2\r\nRussian Federation\r\nRRADIO_LOGO_TARVEL\r\n1\r\n70\r\n0\r\n");
  {
    MainWindow w(options, club, programDir, std::make_unique<DrawnPictures>());
    w.show();
    w.StartIntro();
    ClickIntroAway(w);
    EXPECT_FALSE(options.MusicOn) << "the song gives way to the radio";
    EXPECT_FALSE(w.Music().Playing());
    const TRadio& radio = w.RadioMusic().RadioOf().State();
    EXPECT_TRUE(radio.CanUse);
    EXPECT_TRUE(radio.Enabled);
    EXPECT_EQ(radio.Volume, 70);
    EXPECT_TRUE(w.RadioMusic().Widget()->isVisible());
    EXPECT_EQ(w.RadioMusic().Widget()->toolTip(), "Radio: Tarvel Club Radio 2");
    EXPECT_TRUE(w.PopupAction(PopupItem::Radio)->isEnabled());
    // A left press on the widget turns the radio off.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w.RadioMusic().Widget(), &press);
    EXPECT_FALSE(radio.Enabled);
  }
  QFile ini(root.filePath("KexRadio.ini"));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_EQ(
      ini.readAll(),
      "Tarvel Club Radio 2\r\n/radio/2\r\nRussian Federation\r\nRRADIO_LOGO_TARVEL\r\n0\r\n70\r\n0\r\n");
}

TEST_F(RadioOnTheMainWindow, TheRadioAndTheOnlineMusicNeverPlayTogether) {
  Write("KexRadio.rad", kList);
  Write("KexRadio.ini",
        "Tarvel Club Radio 2\r\n/radio/2\r\nRussian Federation\r\nRRADIO_LOGO_TARVEL\r\n1\r\n70\r\n0\r\n");
  MainWindow w(options, club, programDir, std::make_unique<DrawnPictures>());
  w.show();
  w.StartIntro();
  ClickIntroAway(w);
  RadioAndMusic& rm = w.RadioMusic();
  const TRadio& radio = rm.RadioOf().State();
  ASSERT_TRUE(radio.Enabled);
  std::string playlist;
  for (int i = 1; i <= 6; ++i)
    playlist += "Artist_" + std::to_string(i) + "~Song_" + std::to_string(i) + ".mp3\r\n";
  rm.Music().InitMusic(playlist);
  ASSERT_TRUE(rm.Music().State().Create);
  const auto click = [](QWidget* button) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QCoreApplication::sendEvent(button, &release);
  };
  // Play: the radio goes off, its lamp with it.
  click(rm.Button(0));
  EXPECT_TRUE(rm.Music().State().Play);
  EXPECT_FALSE(radio.Enabled);
  // The radio again: the music pauses.
  rm.ToggleRadio();
  EXPECT_TRUE(radio.Enabled);
  EXPECT_FALSE(rm.Music().State().Play);
  // "Next" starts a song as well.
  click(rm.Button(1));
  EXPECT_TRUE(rm.Music().State().Play);
  EXPECT_FALSE(radio.Enabled);
}

TEST_F(RadioOnTheMainWindow, ARadioThatWasOffLeavesTheSongAndSmallWindowsHaveNoWidget) {
  Write("KexRadio.rad", kList);
  Write("KexRadio.ini",
        "Tarvel Club Radio 1\r\n/radio/1\r\nRussian Federation\r\nRRADIO_LOGO_TARVEL\r\n0\r\n30\r\n0\r\n");
  options.WindowSize = 3;  // scale 1.3
  MainWindow w(options, club, programDir, std::make_unique<DrawnPictures>());
  w.show();
  w.StartIntro();
  ClickIntroAway(w);
  EXPECT_TRUE(options.MusicOn);
  EXPECT_FALSE(w.RadioMusic().RadioOf().State().Enabled);
  EXPECT_FALSE(w.RadioMusic().Widget()->isVisible());
}

TEST_F(RadioOnTheMainWindow, ARadioThatCannotBeUsedKeepsTheSettingsOfTheLastRun) {
  const QByteArray kept = "Club Radio One\r\n/radio/1\r\nUSA\r\nRRADIO_LOGO_CLUB\r\n1\r\n60\r\n12\r\n";
  Write("KexRadio.ini", kept);
  options.RadioListFromServer = true;  // and the server does not answer
  options.AccountServiceAddress = EncipherAddress("http://127.0.0.1:1/accounts");
  {
    MainWindow w(options, club, programDir, std::make_unique<DrawnPictures>());
    w.StartIntro();
    EXPECT_FALSE(w.RadioMusic().RadioOf().State().CanUse);
  }
  QFile ini(root.filePath("KexRadio.ini"));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_EQ(ini.readAll(), kept);
}

TEST_F(RadioOnTheMainWindow, WithoutItsStationListTheRadioSaysWhatIsMissing) {
  MainWindow w(options, club, programDir, std::make_unique<DrawnPictures>());
  QString said;
  w.RadioMusic().message = [&](const QString& text) { said = text; };
  w.show();
  w.StartIntro();
  ClickIntroAway(w);
  EXPECT_FALSE(w.RadioMusic().RadioOf().State().CanUse);
  EXPECT_TRUE(options.MusicOn);
  w.RadioMusic().ToggleRadio();
  EXPECT_EQ(said, "Can`t find KexRadio.rad + KexRadio02.dll");
  EXPECT_FALSE(w.RadioMusic().RadioOf().State().Enabled);
  // The station list arrives (fetched in the options): the radio can be used at once.
  Write("KexRadio.rad", kList);
  w.RadioMusic().ReloadStationList();
  EXPECT_TRUE(w.RadioMusic().RadioOf().State().CanUse);
  EXPECT_EQ(w.RadioMusic().Widget()->toolTip(), "Radio: Tarvel Club Radio 1");
}

}  // namespace
}  // namespace tarvel
