#include "table/calendar_leaves.h"

#include <QFontMetrics>
#include <QPainter>

#include "settings/calendar_texts.h"
#include "table/picture_library.h"
#include "table/picture_names.h"
#include "table/qt_text.h"

namespace tarvel {
namespace {

// A fresh leaf: the blank leaf over whatever the caller put under it.
void StartLeaf(QImage& leaf, PictureLibraries& library, QPainter& p) {
  if (leaf.size() != QSize(kCalendarLeafWidth, kCalendarLeafHeight)) {
    leaf = QImage(kCalendarLeafWidth, kCalendarLeafHeight, QImage::Format_ARGB32_Premultiplied);
    leaf.fill(Qt::transparent);
  }
  p.begin(&leaf);
  p.drawImage(0, 0, library.Picture(kCalendarLibrary, QStringLiteral("R_BASE")));
}

// A picture of the library at its own size; one the library lacks is left out and the leaf keeps its hint.
void DrawPicture(QPainter& p, PictureLibraries& library, std::string_view name, QPoint at) {
  const QImage picture = library.Picture(kCalendarLibrary, Q(name));
  if (!picture.isNull()) p.drawImage(at, picture);
}

// Text centred across the leaf with its top at `y`.
void CentredText(QPainter& p, const QString& text, int y) {
  const QFontMetrics fm(p.font());
  p.drawText((kCalendarLeafWidth - fm.horizontalAdvance(text)) / 2, y + fm.ascent(), text);
}

}  // namespace

bool BuildCalendarLeaves(const QString& programDir, const CalendarDate& today, const QString& fontName,
                         int dayFontSize, int monthFontSize, TInfoCal& leaves, int& count, int language) {
  PictureLibraries library(programDir);  // released when the build ends
  if (programDir.isEmpty() || !library.Open(kCalendarLibrary)) return false;
  const std::vector<TInfoX> holidays = HolidaysOf(today);

  {  // Leaf 1: the date and the sign.
    QPainter p;
    StartLeaf(leaves.TB[1], library, p);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Weekday(today) == 1 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    QFont font(fontName);
    font.setPointSize(dayFontSize > 0 ? dayFontSize : 12);
    p.setFont(font);
    CentredText(p, QString::number(today.day), 22);
    const std::string_view month = MonthName(today.month, language);
    font.setPointSize(MonthPointSize(month, monthFontSize > 0 ? monthFontSize : 8));
    p.setFont(font);
    CentredText(p, Q(month), 42);
    const int sign = ZodiacSign(today.day, today.month);
    DrawPicture(p, library, SignPicture(sign), QPoint(17, 65));
    leaves.Hint[1] = Q(SignName(sign, language));
  }
  {  // Leaf 2: the animal of the year.
    QPainter p;
    StartLeaf(leaves.TB[2], library, p);
    const int animal = EasternAnimal(today.year);
    DrawPicture(p, library, AnimalPicture(animal), QPoint(3, 27));
    leaves.Hint[2] = Q(AnimalYearName(animal, language));
  }
  for (std::size_t i = 0; i < holidays.size(); ++i) {
    QPainter p;
    StartLeaf(leaves.TB[3 + i], library, p);
    DrawPicture(p, library, holidays[i].Picture, QPoint(3, 27));
    leaves.Hint[3 + i] = Q(HolidayHint(holidays[i], today.year, language));
  }
  count = 2 + static_cast<int>(holidays.size());
  return true;
}

}  // namespace tarvel
