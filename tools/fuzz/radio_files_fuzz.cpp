// The radio's station list and settings file: whatever the bytes, the readers keep their bounds, a kept
// station has its code, identifier, name and address, and the settings read back in range; what the
// writer makes of them reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/radio_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto stations = tarvel::ReadStationList(text);
  if (stations.size() > tarvel::kMostStations) std::abort();
  for (const auto& s : stations) {
    if (s.Code.size() != 3 || s.Id.size() != 7 || s.Name.empty() || s.URL.empty()) std::abort();
  }
  tarvel::TRadio radio;
  tarvel::SetRadioDefaults(radio);
  tarvel::ReadRadioIni(text, radio);
  if (radio.Volume < 0 || radio.Volume > 100) std::abort();
  if (radio.KakStations < 0 || radio.KakStations >= static_cast<int>(tarvel::kRadioCountries.size()))
    std::abort();
  const std::string written = tarvel::WriteRadioIni(radio);
  tarvel::TRadio again;
  tarvel::ReadRadioIni(written, again);
  if (tarvel::WriteRadioIni(again) != written) std::abort();
  if (tarvel::VolumePicture(radio.Volume).size() != 15) std::abort();
  return 0;
}
