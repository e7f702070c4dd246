/*
 * Plays sound effects loaded from resources and spoken card names from VoiceLibrary, both through
 * AudioOut. Each call checks SoundOn at that moment. Play reads the WAV header to get its duration
 * and records which sound is playing until then. With `wait` set, it sleeps on SoundClock for that
 * duration, and a test clock can replace the steady clock.
 */
#include "media/sounds.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <thread>

#include "media/audio_out.h"
#include "media/media_assets.h"
#include "media/voice_library.h"
#include "media/voice_names.h"
#include "media/wav_data.h"

namespace tarvel {

void SoundClock::SleepUntil(Time until) {
  std::this_thread::sleep_until(until);
}

namespace {
SoundClock& SteadyClock() {
  // One shared clock, made on first use, serves every Sounds given no clock.
  static SoundClock clock;
  return clock;
}
}  // namespace

Sounds::Sounds(const Options& options, AudioOut& out, VoiceLibrary& voices, SoundClock* clock)
    : options_(options), out_(out), voices_(voices), clock_(clock ? *clock : SteadyClock()) {
  InitMediaAssets();
  // Every file in the effect resource directory is loaded and keyed by its lower-cased file name;
  // a file that cannot be opened is skipped, and names differing only in case keep the last one
  // inserted.
  for (QDirIterator it(QString::fromLatin1(kEffectResourceDir)); it.hasNext();) {
    QFile file(it.next());
    const QString name = QFileInfo(file.fileName()).fileName();
    if (file.open(QIODevice::ReadOnly)) effects_.insert(name.toLower(), {name.toStdString(), file.readAll()});
  }
}

void Sounds::PlayEffect(std::string_view name, bool wait) {
  if (!options_.SoundOn) return;
  const auto it =
      effects_.constFind(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).toLower());
  if (it == effects_.constEnd()) return;
  Play(it->wav, it->name, wait);
}

bool Sounds::SayCard(TStr2 card, bool wait) {
  if (!options_.SoundOn) return false;
  const std::string name = VoiceResourceName(card, options_.Language);
  const QByteArray wav = voices_.Voice(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  // An empty voice means nothing was said.
  if (wav.isEmpty()) return false;
  Play(wav, name, wait);
  return true;
}

void Sounds::SoundOptionChanged() {
  if (options_.SoundOn) return;
  out_.StopEffect();
  // Clearing the name makes Sounding return "" at once.
  sounding_.clear();
}

std::string Sounds::Sounding() const {
  return clock_.Now() < soundingUntil_ ? sounding_ : std::string();
}

void Sounds::Play(const QByteArray& wav, std::string name, bool wait) {
  const auto info = ReadWavInfo({wav.constData(), static_cast<std::size_t>(wav.size())});
  // An unreadable WAV, or one with no frames, plays nothing, does not wait, and leaves Sounding
  // unchanged.
  if (!info || info->Frames() == 0) return;
  // The start time is taken before playback begins, so the time spent starting counts toward the
  // duration.
  const SoundClock::Time start = clock_.Now();
  out_.PlayEffect(wav);
  sounding_ = std::move(name);
  // A 1500 ms WAV makes Sounding return its name until start plus 1.5 s.
  soundingUntil_ = start + std::chrono::milliseconds(info->DurationMs());
  // Blocking on purpose: the step that asked for the sound goes on when it has been heard.
  if (wait) clock_.SleepUntil(soundingUntil_);
}

}  // namespace tarvel
