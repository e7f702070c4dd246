#pragma once
// The countries of the club, by continent: 1 Europe, 2 Asia, 3 North America, 4 South America, 5 Oceania,
// 6 Africa. A country code is the continent digit, "-" and the three-digit index of the country in its
// continent's list ("1-001" Russia); index 0 of every continent is "Unknown". Each country has its English
// and Russian names (UTF-8, for the lists) and a short name without spaces (ASCII) that an account keeps
// as its Country1.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvel::online {

struct Country {
  const char* English;
  const char* Russian;
  const char* Short;  // null: the English name with "_" for every space
  const char* Iso;    // the two-letter ISO 3166 code, which names its flag; empty for "Unknown"
};

inline constexpr int kContinents = 6;

// The countries of continent 1-6 (index 0 "Unknown"); empty for any other number.
std::span<const Country> CountriesOf(int continent);

// The short name of a country ("Bosnia_Herz.", "New_Zealand").
std::string ShortName(const Country& country);

// "C-NNN" for continent c and index i; empty when either is out of range.
std::string CountryCodeOf(int continent, int index);

struct CountryPlace {
  int Continent = 1;
  int Index = 0;
};
// The continent and index of a code; nothing when the code names no country of the table.
std::optional<CountryPlace> ParseCountryCode(std::string_view code);

}  // namespace tarvel::online
