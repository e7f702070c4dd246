/*
 * Manages the internet radio: finds a station list, loads and saves the settings file, and streams
 * the chosen station. InitRadio has to run first, because it sets CanUse and stationList_, which
 * ToggleRadio, Autostart and Stations depend on. The settings and fetched list live in the program
 * directory's parent, and each station change writes its fields into radio_.
 */
#include "media/radio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvel {
namespace {

// 4 << 20 is 4,194,304 bytes.
constexpr qint64 kLargestStationList = 4 << 20;

QByteArray ReadSmallFile(const QString& path, qint64 limit) {
  QFile f(path);
  // A file that is larger than the limit, or that cannot be opened, reads as empty.
  if (!f.open(QIODevice::ReadOnly) || f.size() > limit) return {};
  return f.read(limit);
}

// The bytes are decoded as UTF-8.
QString Text(const std::string& bytes) {
  return QString::fromStdString(bytes);
}

}  // namespace

Radio::Radio(QString programDir, QString server)
    : programDir_(std::move(programDir)), server_(std::move(server)) {
  SetRadioDefaults(radio_);
}

QString Radio::ParentDir() const {
  // cleanPath resolves the "..", so "/opt/app" gives "/opt".
  return QDir::cleanPath(programDir_ + QStringLiteral("/.."));
}

QString Radio::SettingsPath() const {
  return QDir(ParentDir()).filePath(kSettingsFile);
}

void Radio::InitRadio(bool libraryLoads, bool fromServer, const FetchStationList& fetch) {
  // A station that is playing is stopped first, whatever the new source.
  if (radio_.Enabled) player_.Stop();
  radio_.CanUse = libraryLoads;
  stationList_.clear();
  if (fromServer) {
    const QString target = QDir(ParentDir()).filePath(kFetchedStationListFile);
    // The fetched list is used only when a fetch callback exists, reports success and left a
    // regular file at the target.
    if (fetch && fetch(target) && QFileInfo(target).isFile()) stationList_ = target;
  } else {
    // The program directory is tried first, and the first existing file wins.
    for (const QString& path :
         {QDir(programDir_).filePath(kStationListFile), QDir(ParentDir()).filePath(kStationListFile)})
      if (stationList_.isEmpty() && QFileInfo(path).isFile()) stationList_ = path;
  }
  radio_.CanUse = radio_.CanUse && !stationList_.isEmpty();
  if (!radio_.CanUse) {
    radio_.Enabled = false;
    return;
  }
  // Defaults are set before reading, so lines missing from the settings file take default values
  // instead of old ones.
  SetRadioDefaults(radio_);
  // A settings file over 64 KiB reads as empty and leaves all defaults.
  const QByteArray ini = ReadSmallFile(SettingsPath(), 64 * 1024);
  ReadRadioIni(std::string_view(ini.constData(), static_cast<std::size_t>(ini.size())), radio_);
}

bool Radio::SaveRadio() const {
  const std::string text = WriteRadioIni(radio_);
  QSaveFile file(SettingsPath());
  return file.open(QIODevice::WriteOnly) &&
         file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
         file.commit();
}

QUrl Radio::StreamUrl() const {
  const QString address = Text(radio_.URL).trimmed();
  if (address.startsWith('/')) return QUrl(server_ + address);
  return QUrl(address);
}

void Radio::StartStream() {
  player_.Create(StreamUrl());
  player_.SetVolume(radio_.Volume);
  player_.Play();
  if (started) started();
}

void Radio::ToggleRadio() {
  if (!radio_.CanUse) return;
  radio_.Enabled = !radio_.Enabled;
  if (radio_.Enabled)
    StartStream();
  else
    player_.Stop();
}

bool Radio::Autostart() {
  if (!radio_.CanUse || !radio_.Enabled) return false;
  StartStream();
  return true;
}

std::vector<RadioStation> Radio::Stations() const {
  if (stationList_.isEmpty()) return {};
  const QByteArray text = ReadSmallFile(stationList_, kLargestStationList);
  return ReadStationList(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

std::vector<RadioStation> Radio::StationsOf(int country) const {
  std::vector<RadioStation> out;
  if (country < 0 || country >= static_cast<int>(kRadioCountries.size())) return out;
  // The station list is read from disk again on every call; stations are matched by the country's
  // three-character code.
  for (RadioStation& s : Stations())
    if (s.Code == kRadioCountries[static_cast<std::size_t>(country)].Code) out.push_back(std::move(s));
  return out;
}

void Radio::ChooseCountry(int index) {
  // An out-of-range index leaves the chosen country unchanged.
  if (index >= 0 && index < static_cast<int>(kRadioCountries.size())) radio_.KakStations = index;
}

void Radio::ChooseStation(const RadioStation& station) {
  radio_.Name = station.Name;
  radio_.Country = station.Country;
  radio_.URL = station.URL;
  // A station without a logo gets the unknown-station logo.
  radio_.Resurs = station.Resurs.empty() ? std::string(kUnknownStationLogo) : station.Resurs;
  player_.Stop();
  // A radio that is off only takes the station and stays silent.
  if (radio_.Enabled) StartStream();
}

void Radio::ChangeVolume(bool up) {
  // Steps of 10, clamped to 0 … 100.
  radio_.Volume = VolumeStep(radio_.Volume, up);
  player_.SetVolume(radio_.Volume);
}

}  // namespace tarvel
