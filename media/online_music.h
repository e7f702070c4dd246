#pragma once
// The online music: the playlist of the services server ("/musik/_playlist.html", one "artist~song.mp3"
// a line), played in random order through three buttons (play/pause, next, volume). At most 1000 songs are
// kept; the player exists only when the playlist has more than four. A 500 ms timer goes on to another
// random song when the one playing has ended.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "media/stream_player.h"
#include "online/downloads.h"

namespace tarvel {

// The online music player's state: the playlist, whether it plays, the volume and the current song, as
// the buttons show it.
struct TMyMediaPL {
  bool Create = false;  // the player is there
  std::vector<online::PlaylistSong> Songs;
  bool Play = false;
  int Volume = 50;  // 0 … 100
  int Max = 0;      // songs kept, at most 1000
  int N = 0;        // the current song, 1 … Max
};

class OnlineMusic : public QObject {
 public:
  static constexpr int kMostSongs = 1000;

  // `server`: the services server ("http://host:port").
  explicit OnlineMusic(QString server, QObject* parent = nullptr);

  // Takes the playlist's text (nothing when it could not be had) and prepares a random song, stopped.
  void InitMusic(const std::optional<std::string>& playlist);
  const TMyMediaPL& State() const { return music_; }
  StreamPlayer& Player() { return player_; }
  const online::PlaylistSong* Current() const;

  void PlayPause();
  void Next();
  // ±5 within 0 … 100, applied at once.
  void ChangeVolume(bool up);
  // Called when something the buttons show has changed.
  std::function<void()> changed;
  // Called when a song starts or resumes playing (the radio gives way to it).
  std::function<void()> started;

  // The random numbers of Next; tests fix them.
  void SeedRandom(unsigned seed) { random_.seed(seed); }

 private:
  void StartSong(bool play);
  void CheckEnd();

  QString server_;
  TMyMediaPL music_;
  StreamPlayer player_;
  QTimer endTimer_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace tarvel
