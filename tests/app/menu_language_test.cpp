// The start menu and the table follow a change of language made while they are shown: the sirens' hints
// and the table's buttons too.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include "app/main_window.h"
#include "engine/bout_phase.h"
#include "settings/text_rows.h"
#include "table/library_pictures.h"
#include "table/qt_text.h"
#include "table/window_texts.h"
#include "tests/app/program_dir_fixture.h"

namespace tarvel {
namespace {

TEST(MenuLanguage, TheNewsAndChatHintsFollowASwitchOfLanguage) {
  Options options;
  options.SoundOn = false;
  options.MusicOn = false;
  options.WindowSize = 4;  // both sirens stand on the shelf
  ProgramDirFixture dir;
  ClubState club;
  MainWindow w(options, club, dir.path, std::make_unique<DrawnPictures>());
  w.show();
  w.StartIntro();
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w.Intro(), &release);
  ASSERT_TRUE(w.Menu().MenuShown());
  auto* news = w.Menu().findChild<QLabel*>(QStringLiteral("newsSiren"));
  auto* chat = w.Menu().findChild<QLabel*>(QStringLiteral("chatSiren"));
  ASSERT_TRUE(news && chat);
  EXPECT_EQ(news->toolTip(), WindowTextOf(WindowText::KexNews, 0));
  for (int language : {1, 8}) {
    options.Language = static_cast<std::uint8_t>(language);
    w.OptionsChanged();
    EXPECT_EQ(news->toolTip(), WindowTextOf(WindowText::KexNews, language)) << language;
    EXPECT_EQ(chat->toolTip(), WindowTextOf(WindowText::KexChat, language)) << language;
  }
  EXPECT_NE(news->toolTip(), WindowTextOf(WindowText::KexNews, 0));
}

// The buttons keep their caption's row, not its text: a switch relabels them at once, not at the next step.
TEST(TableLanguage, TheButtonsFollowASwitchOfLanguage) {
  Options options;
  options.SoundOn = false;
  options.MusicOn = false;
  options.FlyCards = false;
  ProgramDirFixture dir;
  ClubState club;
  MainWindow w(options, club, dir.path, std::make_unique<DrawnPictures>());
  w.show();
  w.StartSeries();
  w.StepTimer().stop();
  const auto caption = [&] { return w.Screen().MainButton()->text(); };
  const auto row = [&](int r) { return Q(w.Texts().Text(r)); };
  ASSERT_EQ(caption(), row(text_row::kToBegin));
  GameState& st = w.GameOf().st;
  st.Hod = 3;  // seat 3 attacks the user
  w.Screen().MainButton()->click();
  Tick(w.GameOf());
  ASSERT_EQ(st.Step, kDCover);
  const QString english = caption();
  ASSERT_EQ(english, row(text_row::kITake));
  for (int language : {1, 8, 0}) {
    options.Language = static_cast<std::uint8_t>(language);
    w.OptionsChanged();
    EXPECT_EQ(caption(), row(text_row::kITake)) << language;
    EXPECT_EQ(caption() == english, language == 0) << language;
  }
}

}  // namespace
}  // namespace tarvel
