/*
 * Picks songs at random from the server playlist and streams each one through StreamPlayer. While
 * a player exists, a 500 ms timer moves on to the next song after the current one ends.
 */
#include "media/online_music.h"

#include <QUrl>

namespace tarvel {

OnlineMusic::OnlineMusic(QString server, QObject* parent) : QObject(parent), server_(std::move(server)) {
  endTimer_.setInterval(500);
  connect(&endTimer_, &QTimer::timeout, this, &OnlineMusic::CheckEnd);
}

void OnlineMusic::InitMusic(const std::optional<std::string>& playlist) {
  // The state is reset and the timer stopped first, so a missing playlist leaves Create false and
  // every button a no-op.
  music_ = TMyMediaPL{};
  endTimer_.stop();
  if (!playlist) return;
  music_.Songs = online::ReadPlaylist(*playlist, kMostSongs);
  music_.Max = static_cast<int>(music_.Songs.size());
  // Five or more songs are needed for the player to exist.
  music_.Create = music_.Max > 4;
  if (!music_.Create) return;
  // N is 1-based and uniform over 1 … Max; StartSong(false) loads that song without playing it.
  music_.N = std::uniform_int_distribution<int>(1, music_.Max)(random_);
  StartSong(false);
  endTimer_.start();
}

const online::PlaylistSong* OnlineMusic::Current() const {
  // Out-of-range N gives null, which StartSong treats as nothing to play.
  if (!music_.Create || music_.N < 1 || music_.N > music_.Max) return nullptr;
  return &music_.Songs[static_cast<std::size_t>(music_.N - 1)];
}

void OnlineMusic::StartSong(bool play) {
  const online::PlaylistSong* song = Current();
  if (!song) return;
  // The line is a path under /musik/ as it stands; its bytes are encoded for the address.
  QUrl url(server_);
  // The path replaces any path in the server address; scheme, host and port stay.
  url.setPath(QString::fromStdString(song->Path));
  player_.Create(url);
  player_.SetVolume(music_.Volume);
  if (!play) return;
  player_.Play();
  if (started) started();
}

void OnlineMusic::PlayPause() {
  if (!music_.Create) return;
  music_.Play = !music_.Play;
  if (music_.Play)
    player_.Play();
  else
    player_.Stop();
  // `started` fires only when resuming, not when pausing.
  if (music_.Play && started) started();
  if (changed) changed();
}

void OnlineMusic::Next() {
  if (!music_.Create) return;
  player_.Stop();
  music_.N = std::uniform_int_distribution<int>(1, music_.Max)(random_);
  music_.Play = true;
  StartSong(true);
  if (changed) changed();
}

void OnlineMusic::ChangeVolume(bool up) {
  if (!music_.Create) return;
  // Steps of 5 clamped to 0 … 100, so 97 up gives 100 and 3 down gives 0.
  music_.Volume = std::clamp(music_.Volume + (up ? 5 : -5), 0, 100);
  player_.SetVolume(music_.Volume);
  if (changed) changed();
}

void OnlineMusic::CheckEnd() {
  // StreamPlayer sets the position to the length when a song ends, so equality marks the end; a
  // length of 0 means the length is not yet known and never counts as ended.
  if (music_.Play && player_.Length() > 0 && player_.Position() == player_.Length()) Next();
}

}  // namespace tarvel
