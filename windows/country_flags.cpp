/*
 * Builds 16 x 11 flag pixmaps from PNG files in a fixed system folder, keyed by ISO name. A
 * missing name, a missing file or an image that fails to load gives a grey plate instead.
 */
#include "windows/country_flags.h"

#include <QFile>
#include <QPainter>

#include "online/countries.h"

namespace tarvel {

namespace {
constexpr char kFlagFolder[] = "/usr/share/flags/countries/16x11/";
}  // namespace

QString CountryFlagFile(const char* iso) {
  if (iso == nullptr || *iso == '\0') return {};
  const QString file = QString::fromLatin1(kFlagFolder) + iso + ".png";
  return QFile::exists(file) ? file : QString();
}

QPixmap CountryFlag(const char* iso) {
  QPixmap flag;
  if (const QString file = CountryFlagFile(iso); !file.isEmpty()) flag.load(file);
  if (flag.isNull()) {
    // The outline from 0,0 to 15,10 traces the plate's outermost pixels.
    flag = QPixmap(16, 11);
    flag.fill(QColor(225, 225, 225));
    QPainter p(&flag);
    p.setPen(QColor(150, 150, 150));
    p.drawRect(0, 0, 15, 10);
  }
  return flag;
}

QPixmap CountryCodeFlag(std::string_view code) {
  const std::optional<online::CountryPlace> place = online::ParseCountryCode(code);
  if (!place) return CountryFlag(nullptr);
  // A parsed code gives a continent and an index into that continent's country list; the flag is
  // looked up by that country's ISO name.
  return CountryFlag(online::CountriesOf(place->Continent)[static_cast<std::size_t>(place->Index)].Iso);
}

}  // namespace tarvel
