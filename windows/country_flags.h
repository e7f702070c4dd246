#pragma once
// Country flags, 16 x 11, from the system's flag collection (famfamfam-flag-png); a neutral plate for a
// country it has no flag for and for "Unknown".
#include <QPixmap>
#include <QString>
#include <string_view>

namespace tarvel {

QPixmap CountryFlag(const char* iso);
// The file of a country's flag; empty when the collection has none.
QString CountryFlagFile(const char* iso);
// The flag of a country code ("2-015"); the neutral plate for a code that names no country.
QPixmap CountryCodeFlag(std::string_view code);

}  // namespace tarvel
