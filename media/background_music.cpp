/*
 * Plays one MIDI song as menu background music. PrepareMusic first writes the song bytes to a file
 * in the temp directory, reads them back and measures their length. Only if that succeeds do later
 * Music calls do anything. SetInMenu and MusicOptionChanged switch the music on or off through
 * AudioOut, and a one-second timer restarts the song while in the menu. Playback counts as ended
 * once the measured duration has passed on the steady clock. DeleteSongFile stops the song, closes
 * it and removes the file.
 */
#include "media/background_music.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSaveFile>

#include "media/audio_out.h"
#include "media/media_assets.h"
#include "media/midi_length.h"
#include "settings/text_rows.h"

namespace tarvel {

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Calls InitMediaAssets before opening the song resource; a resource that cannot be opened gives
// an empty array.
QByteArray ProgramSong() {
  InitMediaAssets();
  QFile file(QString::fromLatin1(kSongResource));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

BackgroundMusic::BackgroundMusic(const Options& options, const TextTable& texts, AudioOut& out,
                                 QString tempDirectory, QByteArray song, ErrorReport report)
    : options_(options),
      texts_(texts),
      out_(out),
      tempDirectory_(std::move(tempDirectory)),
      song_(song.isEmpty() ? ProgramSong() : std::move(song)),
      report_(std::move(report)) {
  // Without a report callback, errors go to a critical message box titled with the product name.
  if (!report_)
    report_ = [this](const QString& text) {
      QMessageBox::critical(nullptr, Utf8(texts_.ProductName()), text);
    };
  // Repeat runs once a second, so a song that has played its measured length starts again within
  // about a second while the menu is shown.
  repeat_.setInterval(1000);
  connect(&repeat_, &QTimer::timeout, this, &BackgroundMusic::Repeat);
}

BackgroundMusic::~BackgroundMusic() {
  out_.StopSong();
}

QString BackgroundMusic::DefaultTempDirectory() {
  return QDir::tempPath();
}

QString BackgroundMusic::SongFilePath() const {
  return QDir(tempDirectory_).filePath(QString::fromLatin1(kSongFileName));
}

bool BackgroundMusic::PrepareMusic() {
  opened_ = false;
  const QString path = SongFilePath();
  if (QFile::exists(path)) return false;  // another run owns it: no music in this one
  QSaveFile file(path);
  // QSaveFile only replaces the file on commit; a failed open, a short write or a failed commit
  // reports the error text and leaves the music closed.
  if (!file.open(QIODevice::WriteOnly) || file.write(song_) != song_.size() || !file.commit()) {
    report_(Utf8(texts_.Text(text_row::kCannotCreateMusicFile)));
    return false;
  }
  // The song is played from memory, so a file removed under the running program does no harm.
  QFile written(path);
  // The measured bytes are the ones read back from the file, and they replace song_. If no
  // positive duration comes out, the function returns false without a report.
  const QByteArray bytes = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
  const auto seconds = MidiDurationSeconds({bytes.constData(), static_cast<std::size_t>(bytes.size())});
  if (!seconds || *seconds <= 0) return false;
  song_ = bytes;
  songSeconds_ = *seconds;
  opened_ = true;
  return true;
}

void BackgroundMusic::Music(bool on) {
  if (!opened_) return;
  if (on) {
    out_.StartSong(song_);
    playing_ = true;
    // The end time is now plus the song's seconds, for example 95.5 s converted to steady_clock
    // ticks; Playing turns false then, although out_ is never told to stop.
    playingUntil_ =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(songSeconds_));
  } else if (playing_) {
    out_.StopSong();
    playing_ = false;
  }
}

bool BackgroundMusic::Playing() const {
  return playing_ && std::chrono::steady_clock::now() < playingUntil_;
}

void BackgroundMusic::SetInMenu(bool inMenu) {
  // Calling again with the same value changes nothing, so the timer is not restarted.
  if (inMenu == inMenu_) return;
  inMenu_ = inMenu;
  if (inMenu_) {
    repeat_.start();
    // A song still within its duration is not started again on re-entering the menu.
    if (options_.MusicOn && !Playing()) Music(true);
  } else {
    repeat_.stop();
    Music(false);
  }
}

void BackgroundMusic::MusicOptionChanged() {
  if (!options_.MusicOn)
    Music(false);
  else if (!Playing())
    Music(true);
}

void BackgroundMusic::Repeat() {
  if (inMenu_ && options_.MusicOn && !Playing()) Music(true);
}

void BackgroundMusic::DeleteSongFile() {
  Music(false);
  // With opened_ cleared, Music ignores every call until PrepareMusic succeeds again.
  opened_ = false;
  QFile::remove(SongFilePath());
}

}  // namespace tarvel
