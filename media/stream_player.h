#pragma once
// One stream of streamed audio (an internet radio station, an online song), played on a thread of its own
// through Qt Multimedia, with the few calls the radio and the music rely on: create the stream of an
// address, set its volume, play, stop, and read its position and length (equal once a song has ended).
// No call waits for the network or the device: each is handed to the player's thread and returns at once.
// A stream that cannot be had (a malformed address, a server that does not answer, data that is no audio)
// plays nothing and reports nothing, as does every stream when there is no audio device.
#include <QThread>
#include <QUrl>
#include <atomic>
#include <memory>
#include <mutex>

namespace tarvel {

class StreamPlayer {
 public:
  StreamPlayer();
  ~StreamPlayer();
  StreamPlayer(const StreamPlayer&) = delete;
  StreamPlayer& operator=(const StreamPlayer&) = delete;

  // Replaces the stream with the one of `url` (http or https; any other address makes no stream), stopped,
  // at the volume last set. Returns whether a stream was made; that says nothing of whether it will sound.
  bool Create(const QUrl& url);
  // 0 … 100, taking effect at once.
  void SetVolume(int volume);
  void Play();
  void Stop();
  // Milliseconds played and the stream's length (0 while unknown, and for a station); when a song has
  // been played to its end, the position equals the length.
  qint64 Position() const { return state_->position.load(); }
  qint64 Length() const { return state_->length.load(); }
  bool Ended() const { return state_->ended.load(); }
  // Whether the stream is sounding now, as its player last told.
  bool Sounding() const { return state_->sounding.load(); }
  // Whether the last stream made has failed (no answer, no audio).
  bool Failed() const { return state_->failed.load(); }

 private:
  class Worker;
  struct State {
    std::atomic<qint64> position{0};
    std::atomic<qint64> length{0};
    std::atomic<bool> ended{false};
    std::atomic<bool> sounding{false};
    std::atomic<bool> failed{false};
    std::atomic<unsigned> stream{0};  // number of the latest stream; the worker ignores news of older ones
    std::mutex mutex;  // held while a stream's news is checked and written, and at a new stream
  };
  std::shared_ptr<State> state_;
  QThread thread_;
  Worker* worker_ = nullptr;
  int volume_ = 100;
};

}  // namespace tarvel
