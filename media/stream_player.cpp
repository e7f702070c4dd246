#include "media/stream_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>

#include "media/worker_thread.h"

namespace tarvel {

// Lives on the player's thread; the player and its output are made there on first use.
class StreamPlayer::Worker : public QObject {
 public:
  explicit Worker(std::shared_ptr<State> state) : state_(std::move(state)) {}

  void Create(const QUrl& url, unsigned stream, int volume) {
    if (stream != state_->stream.load()) return;  // a later stream has replaced this one already
    Player().stop();
    output_->setVolume(static_cast<float>(volume) / 100.0F);
    player_->setSource(url);
  }
  void SetVolume(int volume) {
    if (output_) output_->setVolume(static_cast<float>(volume) / 100.0F);
  }
  void Play(unsigned stream) {
    if (stream != state_->stream.load() || !player_ || player_->source().isEmpty()) return;
    if (state_->ended.load()) return;  // a song played to its end stays there, as its position says
    player_->play();
  }
  void Stop() {
    if (player_) player_->stop();
  }
  void Shutdown() {
    if (player_) {
      player_->stop();
      player_->setSource({});
    }
    delete player_;
    delete output_;
    player_ = nullptr;
    output_ = nullptr;
  }

 private:
  QMediaPlayer& Player() {
    if (player_) return *player_;
    output_ = new QAudioOutput(QMediaDevices::defaultAudioOutput());
    player_ = new QMediaPlayer;
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
      if (!state_->ended.load()) state_->position = ms;
    });
    connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { state_->length = ms; });
    // Sounding: playing with data to play (a player asked to play a stream that never comes plays nothing).
    auto sounding = [this] {
      const QMediaPlayer::MediaStatus status = player_->mediaStatus();
      state_->sounding = player_->playbackState() == QMediaPlayer::PlayingState &&
                         (status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::BufferingMedia);
    };
    connect(player_, &QMediaPlayer::playbackStateChanged, this, sounding);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
      if (status == QMediaPlayer::EndOfMedia) {
        // A song has ended: its position is its length (a stream of unknown length counts as it stood).
        qint64 length = state_->length.load();
        if (length <= 0) state_->length = length = std::max<qint64>(1, state_->position.load());
        state_->position = length;
        state_->ended = true;
        state_->sounding = false;
      } else if (status == QMediaPlayer::InvalidMedia) {
        state_->failed = true;
        state_->sounding = false;
      }
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, sounding);
    // A stream that fails is simply silent: nothing is shown to the user.
    connect(player_, &QMediaPlayer::errorOccurred, this, [this] {
      state_->failed = true;
      state_->sounding = false;
    });
    return *player_;
  }

  std::shared_ptr<State> state_;
  QAudioOutput* output_ = nullptr;
  QMediaPlayer* player_ = nullptr;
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
  const unsigned stream = ++state_->stream;
  state_->position = 0;
  state_->length = 0;
  state_->ended = false;
  state_->sounding = false;
  const bool made =
      url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
  state_->failed = !made;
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
