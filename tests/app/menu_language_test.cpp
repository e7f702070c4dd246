// The start menu follows a change of language made while it is shown: the sirens' hints too.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include "app/main_window.h"
#include "table/library_pictures.h"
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

}  // namespace
}  // namespace tarvel
