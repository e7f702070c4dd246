#include "media/stream_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <utility>

#include "media/worker_thread.h"

namespace tarvel {

// Lives on the player's thread. Every stream gets a player of its own, made there: a player that is
// handed a new address still reports on the old one for a while (a song's end arriving after the next song
// was asked for would stop that one before it began), and a player deleted reports nothing more.
class StreamPlayer::Worker : public QObject {
 public:
  explicit Worker(std::shared_ptr<State> state) : state_(std::move(state)) {}

  void Create(const QUrl& url, unsigned stream, int volume) {
    if (stream != state_->stream.load()) return;  // a later stream has replaced this one already
    Shutdown();
    // The old player may have let later calls run while it went (a later stream's among them).
    if (stream != state_->stream.load() || player_ || url.isEmpty()) return;
    MakePlayer(stream);
    output_->setVolume(static_cast<float>(volume) / 100.0F);
    player_->setSource(url);
  }
  void SetVolume(int volume) {
    if (output_) output_->setVolume(static_cast<float>(volume) / 100.0F);
  }
  void Play(unsigned stream) {
    if (stream != state_->stream.load() || stream != playerStream_ || !player_) return;
    if (state_->ended.load()) return;  // a song played to its end stays there, as its position says
    player_->play();
  }
  void Stop() {
    if (player_) player_->stop();
  }
  void Shutdown() {
    // The members are cleared first: a call that runs while the player is destroyed finds none.
    QMediaPlayer* player = std::exchange(player_, nullptr);
    QAudioOutput* output = std::exchange(output_, nullptr);
    if (player) {
      player->disconnect(this);
      player->stop();
      player->setSource({});
    }
    delete player;
    delete output;
  }

 private:
  // Writes the news of stream `stream` into the shared state, unless a later stream has replaced it.
  template <typename Change>
  void Report(unsigned stream, Change change) {
    const std::lock_guard lock(state_->mutex);
    if (stream == state_->stream.load()) change(*state_);
  }

  void MakePlayer(unsigned stream) {
    playerStream_ = stream;
    output_ = new QAudioOutput(QMediaDevices::defaultAudioOutput());
    player_ = new QMediaPlayer;
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::positionChanged, this, [this, stream](qint64 ms) {
      Report(stream, [ms](State& s) {
        if (!s.ended.load()) s.position = ms;
      });
    });
    connect(player_, &QMediaPlayer::durationChanged, this,
            [this, stream](qint64 ms) { Report(stream, [ms](State& s) { s.length = ms; }); });
    // Sounding: playing with data to play (a player asked to play a stream that never comes plays nothing).
    auto sounding = [this, stream] {
      const QMediaPlayer::MediaStatus status = player_->mediaStatus();
      const bool now = player_->playbackState() == QMediaPlayer::PlayingState &&
                       (status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::BufferingMedia);
      Report(stream, [now](State& s) { s.sounding = now; });
    };
    connect(player_, &QMediaPlayer::playbackStateChanged, this, sounding);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this,
            [this, stream](QMediaPlayer::MediaStatus status) {
              if (status == QMediaPlayer::EndOfMedia) {
                // A song has ended: its position is its length (a stream of unknown length counts as it
                // stood).
                Report(stream, [](State& s) {
                  qint64 length = s.length.load();
                  if (length <= 0) s.length = length = std::max<qint64>(1, s.position.load());
                  s.position = length;
                  s.ended = true;
                  s.sounding = false;
                });
              } else if (status == QMediaPlayer::InvalidMedia) {
                Report(stream, [](State& s) {
                  s.failed = true;
                  s.sounding = false;
                });
              }
            });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, sounding);
    // A stream that fails is simply silent: nothing is shown to the user.
    connect(player_, &QMediaPlayer::errorOccurred, this, [this, stream] {
      Report(stream, [](State& s) {
        s.failed = true;
        s.sounding = false;
      });
    });
  }

  std::shared_ptr<State> state_;
  QAudioOutput* output_ = nullptr;
  QMediaPlayer* player_ = nullptr;
  unsigned playerStream_ = 0;  // the stream `player_` was made for
};

StreamPlayer::StreamPlayer() : state_(std::make_shared<State>()) {
  if (QMediaDevices::defaultAudioOutput().isNull()) return;  // no device: every call is accepted in silence
  worker_ = new Worker(state_);
  StartWorkerThread(worker_, thread_, "tarvel-stream");
}

StreamPlayer::~StreamPlayer() {
  StopWorkerThread(worker_, thread_);
}

bool StreamPlayer::Create(const QUrl& url) {
  const bool made =
      url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
  unsigned stream = 0;
  {
    const std::lock_guard lock(state_->mutex);
    stream = ++state_->stream;
    state_->position = 0;
    state_->length = 0;
    state_->ended = false;
    state_->sounding = false;
    state_->failed = !made;
  }
  if (!worker_) return made;
  const QUrl source = made ? url : QUrl();
  QMetaObject::invokeMethod(worker_,
                            [w = worker_, source, stream, v = volume_] { w->Create(source, stream, v); });
  return made;
}

void StreamPlayer::SetVolume(int volume) {
  volume_ = std::clamp(volume, 0, 100);
  if (worker_) QMetaObject::invokeMethod(worker_, [w = worker_, v = volume_] { w->SetVolume(v); });
}

void StreamPlayer::Play() {
  if (worker_) QMetaObject::invokeMethod(worker_, [w = worker_, s = state_->stream.load()] { w->Play(s); });
}

void StreamPlayer::Stop() {
  if (worker_) QMetaObject::invokeMethod(worker_, [w = worker_] { w->Stop(); });
}

}  // namespace tarvel
