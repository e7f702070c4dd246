// Every control of the menu and the table inside the client area at every window size and in full screen
// at three screen sizes, and the result of a deal covering nothing the player needs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "app/autoplay.h"
#include "table/table_layout.h"
#include "tests/app/test_window.h"

namespace tarvel {
namespace {

struct Case {
  int option, width, height;  // width and height for the full screen (option 2) only
  int language = 0;
};
// Every size in English; the smallest and a full screen also in Russian (the longest captions) and
// Japanese.
constexpr Case kCases[] = {{1, 0, 0},       {3, 0, 0},       {4, 0, 0},    {5, 0, 0},         {2, 1280, 800},
                           {2, 1920, 1080}, {2, 2560, 1440}, {1, 0, 0, 1}, {2, 1280, 800, 1}, {1, 0, 0, 8}};

std::string Describe(const Case& c) {
  return "window size " + std::to_string(c.option) +
         (c.width ? " at " + std::to_string(c.width) + "x" + std::to_string(c.height) : "") + ", language " +
         std::to_string(c.language);
}

// Every visible child widget of `screen` lies wholly inside it.
void ExpectChildrenInside(const QWidget& screen, const std::string& where) {
  const QRect client(QPoint(0, 0), screen.size());
  for (const QWidget* child : screen.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isVisibleTo(&screen)) continue;
    EXPECT_TRUE(client.contains(child->geometry()))
        << where << ": " << child->metaObject()->className() << " '" << child->objectName().toStdString()
        << "' at " << child->geometry().x() << "," << child->geometry().y() << " " << child->width() << "x"
        << child->height() << " outside " << client.width() << "x" << client.height();
  }
}

QRect ToQ(const Rect& r) {
  return QRect(r.left, r.top, r.width, r.height);
}

TEST(WindowLayout, EveryControlInsideAndTheResultCoversNothingNeeded) {
  for (const Case& c : kCases) {
    const std::string where = Describe(c);
    Options options = QuietOptions();
    options.WindowSize = c.option;
    options.Language = static_cast<std::uint8_t>(c.language);
    TestWindow t(options);
    MainWindow& w = t.w;
    w.Presenter().firstMoveAnswer = 4;
    w.show();
    if (c.width) {
      // Full screen on a screen of this size: the window is the whole screen.
      w.setWindowState(Qt::WindowNoState);
      w.resize(c.width, c.height);
    }
    w.StepTimer().stop();
    w.ShowMenu();
    w.StepTimer().stop();
    ASSERT_EQ(w.Menu().size(), w.size()) << where;
    ExpectChildrenInside(w.Menu(), where + ", menu");

    w.StartSeries();
    w.StepTimer().stop();
    DealRandom random(7);
    for (int step = 0; step < 20000 && !w.GameOf().st.DealShown; ++step)
      ASSERT_EQ(AutoplayStep(w, random), "") << where;
    ASSERT_TRUE(w.Screen().ResultShown()) << where;
    TableScreen& table = w.Screen();
    ASSERT_EQ(table.size(), w.size()) << where;
    ExpectChildrenInside(table, where + ", table");
    EXPECT_TRUE(table.ExitButton()->isVisible()) << where;
    // The two buttons show their whole captions.
    for (const QPushButton* b : {table.MainButton(), table.ExitButton()})
      EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), b->width())
          << where << ": " << b->text().toStdString();
    // Nothing of the local game's message log is on show while it has nothing to show.
    for (const QLineEdit* entry : table.findChildren<QLineEdit*>()) EXPECT_FALSE(entry->isVisible()) << where;

    const QRect client(QPoint(0, 0), table.size());
    const WindowFactors f = table.Factors();
    const int cardHeight = table.Card().height;
    for (Component part :
         {Component::Hand1, Component::Hand2, Component::Hand3, Component::Hand4, Component::Say1,
          Component::Say2, Component::Say3, Component::Say4, Component::Tab1, Component::Tab2,
          Component::Stock, Component::Table, Component::DealPanel})
      EXPECT_TRUE(client.contains(ToQ(ComponentRect(part, f, cardHeight))))
          << where << ": component " << static_cast<int>(part);

    // The result's picture and its line stay clear of every hand, bubble and button.
    const QRect picture = table.ResultPictureRect();
    EXPECT_EQ(table.ResultPicture()->geometry(), picture) << where;
    const QRect line = ToQ(ResultLinePlace(f));
    for (const QRect& result : {picture, line}) {
      EXPECT_TRUE(client.contains(result)) << where;
      for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_FALSE(result.intersects(ToQ(ComponentRect(HandOf(seat), f, cardHeight))))
            << where << ": over the hand of seat " << seat;
        EXPECT_FALSE(result.intersects(ToQ(ComponentRect(BubbleOf(seat), f, cardHeight))))
            << where << ": over the bubble of seat " << seat;
      }
      EXPECT_FALSE(result.intersects(table.MainButton()->geometry())) << where;
      EXPECT_FALSE(result.intersects(table.ExitButton()->geometry())) << where;
    }
  }
}

// A player without a club name still has a word on the bubble of their seat, in every language.
TEST(WindowLayout, AnUnnamedPlayerIsNamedInEveryLanguage) {
  for (int language = 0; language < 10; ++language) {
    Options options = QuietOptions();
    options.Language = static_cast<std::uint8_t>(language);
    TestWindow t(options);
    t.w.show();
    t.w.StartSeries();
    t.w.StepTimer().stop();
    EXPECT_FALSE(t.w.GameOf().userName.empty()) << "language " << language;
  }
}

TEST(WindowLayout, FullScreenIsTheWindowManagersStateAtOnce) {
  TestWindow t;
  MainWindow& w = t.w;
  w.show();
  w.StepTimer().stop();
  EXPECT_FALSE(w.isFullScreen());
  EXPECT_EQ(w.size(), QSize(760, 500));
  // Chosen in the options while the program runs: no restart needed.
  t.options.WindowSize = 2;
  w.OptionsChanged();
  QApplication::processEvents();
  EXPECT_TRUE(w.isFullScreen());
  EXPECT_EQ(w.geometry(), w.screen()->geometry());
  EXPECT_EQ(w.Menu().size(), w.size());
  // And back to a fixed size.
  t.options.WindowSize = 3;
  w.OptionsChanged();
  QApplication::processEvents();
  EXPECT_FALSE(w.isFullScreen());
  EXPECT_EQ(w.size(), QSize(990, 650));
  w.StepTimer().stop();
}

}  // namespace
}  // namespace tarvel
