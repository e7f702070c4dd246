#pragma once
// The radio's files, read and written without Qt: the station list (KexRadio.rad on disk, KexRadio.ser
// as fetched from the server) and the radio's settings KexRadio.ini; and the radio's state record.
// Texts are the files' own bytes (Windows-1251); conversion for the screen happens where they are shown.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// The radio's state, one for the whole run.
struct TRadio {
  bool CanUse = false;   // the radio library and a station list are there
  std::string Name;      // the current station
  std::string URL;       // its stream's address
  std::string Country;   // its country's name
  std::string Resurs;    // its logo picture in the radio library
  bool Enabled = false;  // playing; started again at the next start-up
  int Volume = 30;       // 0 … 100
  int KakStations = 0;   // the chosen country: an index of kRadioCountries
};

struct RadioCountry {
  std::string_view Code;  // as in the station list
  std::string_view Name;
  std::string_view Flag;  // ISO 3166 code of its flag picture
};
inline constexpr std::array<RadioCountry, 28> kRadioCountries = {{
    {"RUS", "Russian Federation", "ru"},
    {"UA0", "Ukraine", "ua"},
    {"BEL", "Belarus", "by"},
    {"MOL", "Moldova", "md"},
    {"EST", "Estonia", "ee"},
    {"LAT", "Latvia", "lv"},
    {"LIT", "Lithuania", "lt"},
    {"ARM", "Armenia", "am"},
    {"GEO", "Georgia", "ge"},
    {"AZE", "Azerbaijan", "az"},
    {"KZ0", "Kazakhstan", "kz"},
    {"UZ0", "Uzbekistan", "uz"},
    {"USA", "USA", "us"},
    {"CAN", "Canada", "ca"},
    {"UK0", "United Kingdom", "gb"},
    {"AUS", "Australia", "au"},
    {"DE0", "Deutschland", "de"},
    {"FRA", "France", "fr"},
    {"ITA", "Italy", "it"},
    {"NED", "Netherlands", "nl"},
    {"SWE", "Sweden", "se"},
    {"CZ0", "Czech Republic", "cz"},
    {"ESP", "Spain", "es"},
    {"BRA", "Brazil", "br"},
    {"IND", "India", "in"},
    {"CHI", "China", "cn"},
    {"JAP", "Japan", "jp"},
    {"SK0", "South Korea", "kr"},
}};

// The station the radio starts with, and the logo of a station whose line names none.
inline constexpr std::string_view kDefaultStationName = "Tarvel Club Radio 1";
inline constexpr std::string_view kDefaultStationUrl = "/radio/1";
inline constexpr std::string_view kDefaultStationLogo = "RRADIO_LOGO_TARVEL";
inline constexpr std::string_view kUnknownStationLogo = "RRADIO_LOGO_RADIOUN";

// Puts the default station, radio off, volume 30 and the first country back (CanUse is left alone).
void SetRadioDefaults(TRadio& radio);

// A station line: "#"-separated country code, seven-character identifier, name, country name, stream
// address and logo (which may be missing).
struct RadioStation {
  std::string Code, Id, Name, Country, URL, Resurs;
};
// The stations of a station list, in file order. Lines beginning with "#" are comments; a line without
// a three-character code, a seven-character identifier, a name and an address is passed over. At most
// kMostStations are kept. Line ends may be CR LF or LF.
inline constexpr std::size_t kMostStations = 5000;
std::vector<RadioStation> ReadStationList(std::string_view text);

// KexRadio.ini: seven lines, name, address, country, logo, "1"/"0" for playing, volume, country index.
// Missing lines keep what `radio` holds; a volume outside 0 … 100 or a country index outside the country
// list, or one that is no plain number, gives the default (30, 0). Over-long lines are cut to 1000 bytes.
void ReadRadioIni(std::string_view text, TRadio& radio);
// The seven lines, CR LF after each; any of the first four empty puts the defaults back first.
std::string WriteRadioIni(TRadio radio);

// "RRADIO_VOLUME" + two digits: "00" for 0, "01" for 1 … 10, … "10" for 91 … 100.
std::string VolumePicture(int volume);
// The volume one step (10) up or down, kept within 0 … 100.
int VolumeStep(int volume, bool up);

}  // namespace tarvel
