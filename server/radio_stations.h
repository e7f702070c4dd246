#pragma once
// The club's radio: tarvel-services broadcasts the songs of its music folder on kStationCount stations,
// each an endless MP3 stream at GET /radio/<n> (n = 1 … kStationCount), as internet radio servers send
// them: no length, "Connection: close", the station's name and bit rate in icy- headers. Every station
// loops the same programme (all songs, in the playlist's order), each at its own point of it, and keeps
// the time of a live broadcast: all listeners of a station hear the same moment. A listener joins three
// seconds back (so that a player starts at once) at a frame's start and is sent no further ahead than one
// second past the live moment. At most kMostQueued bytes wait in the server for one listener; a listener
// that takes nothing for kStalledSeconds (or the seconds the server is started with) is dropped. The
// programme is read when a station is first asked for and again whenever the music folder's songs have
// changed.
#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QTcpSocket;

namespace tarvel::services {

class Downloads;

class RadioStations : public QObject {
 public:
  static constexpr int kStationCount = 4;
  static constexpr qint64 kMostQueued = 64 * 1024;
  static constexpr int kStalledSeconds = 30;

  // The songs are those Downloads lists for the playlist, read from `musicFolder`; a listener that takes
  // nothing for `stalledSeconds` is dropped.
  RadioStations(const Downloads& downloads, QString musicFolder, int stalledSeconds = kStalledSeconds,
                QObject* parent = nullptr);
  ~RadioStations() override;
  RadioStations(const RadioStations&) = delete;
  RadioStations& operator=(const RadioStations&) = delete;

  // The station of GET `path`, when the path is a station's: 1 … kStationCount.
  static std::optional<int> StationOf(std::string_view path);
  static QByteArray StationName(int station);

  // A listener's stream of `station` for `socket`, opened for reading; null when there is nothing to play.
  QIODevice* Listen(int station, QTcpSocket* socket);
  int Listeners() const { return static_cast<int>(listeners_.size()); }
  // The programme's average bit rate in kbit/s (0 while there is none), for the stream's icy-br header.
  int BitRate() const;

 private:
  class Listener;
  struct Programme {
    QByteArray bytes;                  // the frames of every song, one after another
    std::vector<qint64> frameOffsets;  // where each frame begins in `bytes`
    std::vector<qint64> frameStartUs;  // its time from the programme's start
    qint64 lengthUs = 0;
    std::vector<std::string> songs;  // what it was made of
  };
  std::shared_ptr<const Programme> CurrentProgramme();
  void Tick();

  const Downloads& downloads_;
  QString musicFolder_;
  qint64 stalledMs_;
  std::shared_ptr<const Programme> programme_;
  QElapsedTimer clock_;  // the broadcast's time
  QTimer ticker_;
  QSet<Listener*> listeners_;
};

}  // namespace tarvel::services
