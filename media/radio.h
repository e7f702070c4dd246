#pragma once
// The internet radio: the state record (TRadio), the station list and the radio's settings file, and the
// stream of the current station. Files, all in the directory fetched resource files go to (the parent
// of the program directory): KexRadio.ini, the radio's settings; KexRadio.ser, the station list fetched
// from the server; KexRadio.rad, the station list on disk, looked for in the program directory first.
// A station's address that begins with "/" is on the services server.
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

#include "media/radio_files.h"
#include "media/stream_player.h"

namespace tarvel {

class Radio {
 public:
  static constexpr char kStationListFile[] = "KexRadio.rad";
  static constexpr char kFetchedStationListFile[] = "KexRadio.ser";
  static constexpr char kSettingsFile[] = "KexRadio.ini";
  static constexpr char kLibraryFile[] = "KexRadio02.dll";

  // `programDir`: the program directory; `server`: the services server ("http://host:port").
  Radio(QString programDir, QString server);

  TRadio& State() { return radio_; }
  const TRadio& State() const { return radio_; }
  StreamPlayer& Player() { return player_; }
  void SetServer(QString server) { server_ = std::move(server); }

  // Fetches the station list from the server to `target`; true when it is there.
  using FetchStationList = std::function<bool(const QString& target)>;
  // At start-up and when the station list's source changes: CanUse needs the radio library and a station
  // list (fetched with `fromServer`, else KexRadio.rad); then the defaults and the settings file. A
  // playing station is stopped (it is started again by Autostart or ToggleRadio).
  void InitRadio(bool libraryLoads, bool fromServer, const FetchStationList& fetch);
  // Writes the settings file (the defaults first when a text field is empty); false when it cannot.
  bool SaveRadio() const;
  // Turns the radio on (the current station's stream, at the volume) or off. Nothing when !CanUse.
  void ToggleRadio();
  // At the splash screen's click: starts the station when Enabled. True when it did (the song must stop).
  bool Autostart();
  // Called when a station's stream starts (the online music gives way to it).
  std::function<void()> started;

  // The stations of the station list in use, read again from its file; those of one country.
  std::vector<RadioStation> Stations() const;
  std::vector<RadioStation> StationsOf(int country) const;
  void ChooseCountry(int index);
  // Takes the station as the current one; a playing radio switches to it at once.
  void ChooseStation(const RadioStation& station);
  // Volume one step up or down, applied at once.
  void ChangeVolume(bool up);

  // The current station's stream address, resolved against the server.
  QUrl StreamUrl() const;
  QString StationListPath() const { return stationList_; }
  QString SettingsPath() const;
  // Where the settings file and the fetched station list are: the program directory's parent.
  QString ParentDir() const;

 private:
  void StartStream();

  QString programDir_;
  QString server_;
  QString stationList_;  // the file in use; empty when none
  TRadio radio_;
  StreamPlayer player_;
};

}  // namespace tarvel
