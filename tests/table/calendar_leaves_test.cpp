// The calendar leaves drawn from the built calendar library, and the menu that shows and turns them.
#include "table/calendar_leaves.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "settings/calendar_texts.h"
#include "table/menu_screen.h"
#include "table/picture_library.h"
#include "table/picture_names.h"
#include "table/picture_source.h"
#include "table/qt_text.h"

namespace tarvel {
namespace {

const QString kBuilt = QStringLiteral(TARVEL_LIBRARY_DIR);
const QString kFont = QStringLiteral("Comic Sans MS");

struct Built {
  TInfoCal leaves;
  int count = -1;
  bool ok = false;
};

Built Build(const CalendarDate& date, int language = kEnglish, const QString& dir = kBuilt) {
  Built b;
  b.ok = BuildCalendarLeaves(dir, date, kFont, 0, 0, b.leaves, b.count, language);
  return b;
}

// Strongly red pixels in the day number's and the month's rows, below the leaf's red binding.
int RedTextPixels(const QImage& leaf) {
  int red = 0;
  for (int y = 22; y < 60; ++y)
    for (int x = 0; x < leaf.width(); ++x) {
      const QColor c = leaf.pixelColor(x, y);
      if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++red;
    }
  return red;
}

TEST(CalendarLeaves, LeavesAndHintsOfADay) {
  const Built may9 = Build({9, 5, 2022});
  ASSERT_TRUE(may9.ok);
  ASSERT_EQ(may9.count, 3);
  EXPECT_EQ(may9.leaves.Hint[1], "Taurus");
  EXPECT_EQ(may9.leaves.Hint[2], "Year Of The Tiger");
  EXPECT_EQ(may9.leaves.Hint[3], "Victory day in Great Patriotic war (77-th anniversary, Russian Festival)");
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(may9.leaves.TB[static_cast<std::size_t>(i)].size(), QSize(60, 100)) << i;

  const Built russian = Build({9, 5, 2022}, kRussian);
  EXPECT_EQ(russian.leaves.Hint[1], "Телец");
  EXPECT_EQ(russian.leaves.Hint[3],
            "День Победы в Великой Отечественной войне (77-я годовщина, Российский праздник)");

  // Different days draw different leaves: the picture of the day differs from that of another day.
  EXPECT_NE(Build({1, 1, 2022}).leaves.TB[3], Build({8, 3, 2022}).leaves.TB[3]);
  EXPECT_NE(Build({9, 5, 2022}).leaves.TB[1], Build({10, 5, 2022}).leaves.TB[1]);
}

TEST(CalendarLeaves, SundayInRed) {
  const Built sunday = Build({20, 9, 2026});
  const Built monday = Build({21, 9, 2026});
  ASSERT_TRUE(sunday.ok && monday.ok);
  EXPECT_GT(RedTextPixels(sunday.leaves.TB[1]), 20);
  EXPECT_EQ(RedTextPixels(monday.leaves.TB[1]), 0);
}

TEST(CalendarLeaves, LibraryFromTheParentDirectoryOrNone) {
  QTemporaryDir root;
  const QString prog = root.filePath("prog");
  QDir().mkpath(prog);
  Built none = Build({9, 5, 2022}, kEnglish, prog);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.count, -1);
  EXPECT_TRUE(none.leaves.TB[1].isNull());
  EXPECT_FALSE(Build({9, 5, 2022}, kEnglish, QString()).ok);

  ASSERT_TRUE(QFile::link(kBuilt + "/KexCalendar01.dll", root.filePath("KexCalendar01.dll")));
  EXPECT_TRUE(Build({9, 5, 2022}, kEnglish, prog).ok);

  // A damaged library does not open: no calendar rather than a crash.
  QTemporaryDir broken;
  QFile f(broken.filePath("KexCalendar01.dll"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("qres\0\0\0\3", 8) + QByteArray(56, '\xff'));
  f.close();
  EXPECT_FALSE(Build({9, 5, 2022}, kEnglish, broken.path()).ok);
}

TEST(CalendarLeaves, LibraryHoldsEveryPictureNamed) {
  PictureLibraries library(kBuilt);
  ASSERT_TRUE(library.Open(kCalendarLibrary));
  const auto has = [&](std::string_view name, QSize size) {
    const QImage picture = library.Picture(kCalendarLibrary, QString::fromStdString(std::string(name)));
    EXPECT_EQ(picture.size(), size) << name;
  };
  has("R_BASE", QSize(60, 100));
  for (int sign = 1; sign <= 12; ++sign) has(SignPicture(sign), QSize(26, 26));
  for (int animal = 0; animal < 12; ++animal) has(AnimalPicture(animal), QSize(54, 70));
  for (std::string_view row : kHolidayTable) {
    TInfoX h;
    ASSERT_TRUE(ParseHolidayRow(row, h)) << row;
    has(h.Picture, QSize(54, 70));
  }
}

// Every day of a leap and an ordinary year builds its leaves, each with a picture on it and a hint.
TEST(CalendarLeaves, EveryDayOfTwoYearsBuilds) {
  for (int year : {2024, 2026}) {
    for (int n = 1; n <= (IsLeapYear(year) ? 366 : 365); ++n) {
      const CalendarDate date = DateOfYearDay(year, n);
      const Built b = Build(date, n % kLanguageCount);
      ASSERT_TRUE(b.ok);
      ASSERT_GE(b.count, 2);
      ASSERT_LE(b.count, kCalendarLeaves);
      for (int i = 1; i <= b.count; ++i) {
        const auto leaf = static_cast<std::size_t>(i);
        ASSERT_EQ(b.leaves.TB[leaf].size(), QSize(60, 100)) << n << " " << i;
        ASSERT_FALSE(b.leaves.Hint[leaf].isEmpty()) << n << " " << i;
      }
    }
  }
}

// Drawn pictures, but the calendar library from the build tree.
class CalendarPictures : public DrawnPictures {
 public:
  QString ResourceDir() const override { return kBuilt; }
};

TEST(CalendarMenu, LeavesShownTurnedAndRebuiltForANewDay) {
  Options options;
  TextTable texts(options);
  CalendarPictures pictures;
  MenuScreen menu(options, texts, pictures);
  menu.resize(760, 500);
  QDateTime t(QDate(2026, 2, 2), QTime(23, 59, 50));  // Stalingrad and Candlemas: four leaves
  menu.now = [&] { return t; };
  menu.ShowMenu();
  ASSERT_TRUE(menu.CalendarShown());
  EXPECT_EQ(menu.Layout().scrollLeft.left, 40);  // the scrolls make room
  EXPECT_EQ(menu.Layout().calendarLeft, (Rect{150, 95, 60, 100}));
  EXPECT_TRUE(menu.CalendarTimer()->isActive());
  EXPECT_EQ(menu.CalendarTimer()->interval(), 10000);
  ASSERT_EQ(menu.CalendarLeafCount(), 4);
  std::vector<int> shown{menu.RightLeaf()};
  for (int i = 0; i < 4; ++i) {
    menu.CalendarTick();
    shown.push_back(menu.RightLeaf());
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 2, 3}));
  // What the screen shows at the leaves' places is the leaves.
  const QImage screen = menu.grab().toImage();
  EXPECT_EQ(screen.pixelColor(150 + 30, 95 + 50), menu.CalendarLeaves().TB[1].pixelColor(30, 50));
  EXPECT_EQ(screen.pixelColor(550 + 27, 95 + 60), menu.CalendarLeaves().TB[3].pixelColor(27, 60));

  // Past midnight the next tick draws the new day's leaves and starts again at the animal.
  t = QDateTime(QDate(2026, 2, 3), QTime(0, 0, 5));
  menu.CalendarTick();
  EXPECT_EQ(menu.CalendarLeafCount(), 2);
  EXPECT_EQ(menu.RightLeaf(), 2);
  EXPECT_EQ(menu.CalendarLeaves().Hint[1], "Aquarius");

  // A change of language draws the leaves in the new language when the menu is shown again.
  options.Language = kChinese;
  menu.ShowMenu();
  EXPECT_EQ(menu.CalendarLeaves().Hint[2], Q(AnimalYearName(EasternAnimal(2026), kChinese)));

  menu.HideMenu();
  EXPECT_FALSE(menu.CalendarTimer()->isActive());
}

TEST(CalendarMenu, NoLibraryNoLeaves) {
  Options options;
  TextTable texts(options);
  DrawnPictures pictures;  // reads no resource files
  MenuScreen menu(options, texts, pictures);
  menu.resize(760, 500);
  menu.ShowMenu();
  EXPECT_FALSE(menu.CalendarShown());
  EXPECT_FALSE(menu.CalendarTimer()->isActive());
  EXPECT_EQ(menu.Layout().scrollLeft.left, 60);
}

}  // namespace
}  // namespace tarvel
