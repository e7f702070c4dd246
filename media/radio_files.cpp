/*
 * Parses and writes the radio's text files as raw bytes: the '#'-separated station list and the
 * seven-line settings file. ReadStationList and ReadRadioIni both split text with Lines, and each
 * kept text field is cut to kLongestLine bytes. WriteRadioIni emits the lines that ReadRadioIni
 * reads back, in the same order. VolumePicture and VolumeStep map a 0 … 100 volume to picture
 * names and button steps.
 */
#include "media/radio_files.h"

#include <algorithm>

namespace tarvel {
namespace {

// The cap applies to each text field in both files.
constexpr std::size_t kLongestLine = 1000;

// The lines of a text, without their CR LF or LF ends.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A text ending in "\n" yields no empty last line, and a last line without a newline is still
    // kept; "a\r\nb" gives "a" and "b".
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

// A plain decimal number of at most three digits within [lo, hi]; -1 otherwise.
int Number(std::string_view text, int lo, int hi) {
  // At most three digits keeps the value within 999; "030" gives 30, and "-5" or "1000" give -1.
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value >= lo && value <= hi ? value : -1;
}

}  // namespace

void SetRadioDefaults(TRadio& radio) {
  radio.Name = std::string(kDefaultStationName);
  radio.URL = std::string(kDefaultStationUrl);
  radio.Country = std::string(kRadioCountries[0].Name);
  radio.Resurs = std::string(kDefaultStationLogo);
  radio.Enabled = false;
  radio.Volume = 30;
  radio.KakStations = 0;
}

std::vector<RadioStation> ReadStationList(std::string_view text) {
  std::vector<RadioStation> stations;
  for (std::string_view line : Lines(text)) {
    // Reading stops once kMostStations stations are kept; comment and rejected lines do not count.
    if (stations.size() >= kMostStations) break;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
      const std::size_t hash = line.find('#', start);
      fields.push_back(
          line.substr(start, hash == std::string_view::npos ? std::string_view::npos : hash - start));
      if (hash == std::string_view::npos) break;
      start = hash + 1;
    }
    if (fields.size() < 5 || fields[0].size() != 3 || fields[1].size() != 7 || fields[2].empty() ||
        fields[4].empty())
      continue;
    RadioStation s;
    s.Code = fields[0];
    s.Id = fields[1];
    s.Name = fields[2].substr(0, kLongestLine);
    s.Country = fields[3].substr(0, kLongestLine);
    s.URL = fields[4].substr(0, kLongestLine);
    if (fields.size() > 5) s.Resurs = fields[5].substr(0, kLongestLine);
    stations.push_back(std::move(s));
  }
  return stations;
}

void ReadRadioIni(std::string_view text, TRadio& radio) {
  const std::vector<std::string_view> lines = Lines(text);
  // Each line is cut to kLongestLine bytes before use.
  auto line = [&](std::size_t i) { return lines[i].substr(0, kLongestLine); };
  std::string* texts[] = {&radio.Name, &radio.URL, &radio.Country, &radio.Resurs};
  // The first four lines fill name, address, country and logo in that order.
  for (std::size_t i = 0; i < 4 && i < lines.size(); ++i) *texts[i] = line(i);
  // Only exactly "1" means enabled; any other fifth line means off.
  if (lines.size() > 4) radio.Enabled = line(4) == "1";
  if (lines.size() > 5) {
    const int volume = Number(line(5), 0, 100);
    // An invalid volume gives 30.
    radio.Volume = volume < 0 ? 30 : volume;
  }
  if (lines.size() > 6) {
    const int country = Number(line(6), 0, static_cast<int>(kRadioCountries.size()) - 1);
    // An invalid country index gives 0.
    radio.KakStations = country < 0 ? 0 : country;
  }
}

std::string WriteRadioIni(TRadio radio) {
  // The record is taken by value, so restoring the defaults here leaves the caller's copy alone;
  // only enabled, volume and country survive.
  if (radio.Name.empty() || radio.URL.empty() || radio.Country.empty() || radio.Resurs.empty()) {
    const bool enabled = radio.Enabled;
    const int volume = radio.Volume, country = radio.KakStations;
    SetRadioDefaults(radio);
    radio.Enabled = enabled;
    radio.Volume = volume;
    radio.KakStations = country;
  }
  // A line end inside a text would shift every later line.
  auto clean = [](std::string s) {
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
  };
  std::string out;
  for (const std::string& s : {radio.Name, radio.URL, radio.Country, radio.Resurs}) out += clean(s) + "\r\n";
  out += radio.Enabled ? "1\r\n" : "0\r\n";
  // The volume is clamped, so 130 is written as 100.
  out += std::to_string(std::clamp(radio.Volume, 0, 100)) + "\r\n";
  out +=
      std::to_string(std::clamp(radio.KakStations, 0, static_cast<int>(kRadioCountries.size()) - 1)) + "\r\n";
  return out;
}

std::string VolumePicture(int volume) {
  // The volume is rounded up to tens: 35 gives (35+9)/10 = 4, "RRADIO_VOLUME04"; 100 gives "10"; 0
  // or less gives "00".
  const int step = volume <= 0 ? 0 : std::min(10, (volume + 9) / 10);
  return std::string("RRADIO_VOLUME") + static_cast<char>('0' + step / 10) +
         static_cast<char>('0' + step % 10);
}

int VolumeStep(int volume, bool up) {
  return std::clamp(volume + (up ? 10 : -10), 0, 100);
}

}  // namespace tarvel
