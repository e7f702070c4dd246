#pragma once
// The menu's calendar leaves drawn for a day: leaf 1 the day, the month and the zodiac sign; leaf 2 the
// animal of the year; leaves 3 and up one holiday each (at most six). Each leaf has a hint in the interface
// language. The pictures come from the calendar library, opened for the build and released after it.
#include <QImage>
#include <QString>
#include <array>

#include "settings/calendar.h"

namespace tarvel {

inline constexpr int kCalendarLeafWidth = 60, kCalendarLeafHeight = 100;
inline constexpr int kCalendarLeaves = 2 + kMaxHolidays;

// The built leaves, indexed from 1.
struct TInfoCal {
  std::array<QImage, kCalendarLeaves + 1> TB;
  std::array<QString, kCalendarLeaves + 1> Hint;
};

// Builds `today`'s leaves into `leaves` and sets `count` (2 + the number of holidays). A leaf the caller has
// filled with a 60 x 100 picture (the menu's background under it) is drawn over; any other starts
// transparent. `dayFontSize` and `monthFontSize` are in points, 0 for 12 and 8. False, with nothing drawn,
// when the calendar library is neither in `programDir` nor in its parent.
bool BuildCalendarLeaves(const QString& programDir, const CalendarDate& today, const QString& fontName,
                         int dayFontSize, int monthFontSize, TInfoCal& leaves, int& count, int language);

}  // namespace tarvel
