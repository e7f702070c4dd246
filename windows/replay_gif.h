#pragma once
// A kept deal turned into an animated GIF: the deal is played again on a table drawn off-screen at the
// chosen window size, one frame for the deal as dealt, one for every answer and every close of a bout,
// and the last (the result) held five seconds. The frames are drawn on the UI thread (a widget cannot be
// drawn elsewhere), a few at a time between events; the encoder that the live recording uses takes each
// frame on a worker thread while the next one is drawn, and chooses its palette and writes the file there.
#include <QImage>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>

#include "gif/gif_encoder.h"
#include "records/replay_record.h"

namespace tarvel {

class ReplayTable;
struct WindowContext;

class ReplayGif {
 public:
  static constexpr int kFirstDelayMs = 1500;
  static constexpr int kStepDelayMs = 700;
  static constexpr int kFinalDelayMs = 5000;

  // The table is made here, hidden; `windowSize` 1-5 as the options name the sizes (2: 760 x 500).
  ReplayGif(WindowContext& context, const DealReplay& deal, int windowSize);
  ~ReplayGif();

  int FrameTotal() const { return total_; }
  int FramesDrawn() const { return drawn_; }
  QSize FrameSize() const;
  // Draws up to `count` more frames and hands each to the encoder; false once every frame is drawn.
  bool DrawFrames(int count);
  // After the last frame: the file's bytes, encoded on the worker (empty when encoding failed).
  std::future<std::vector<std::uint8_t>> Finish();

  // Each frame as drawn (the benchmark compares them with the file).
  std::function<void(const QImage&)> frameDrawn;

 private:
  std::unique_ptr<ReplayTable> table_;
  std::unique_ptr<gif::Encoder> encoder_;
  std::future<void> adding_;  // the frame the worker is taking
  int total_ = 0;
  int drawn_ = 0;
};

// "2026.12.13-18.40.12-replay-760x500.gif": the deal's end in local time and the size of the pictures.
QString ReplayGifName(std::int64_t ended, QSize size);

// Saves a kept deal as a GIF in GIFGame/ beside the live recordings, drawing a few frames per turn of the
// event loop so that the window stays alive and its progress bar moves.
class ReplayGifSaver : public QObject {
 public:
  ReplayGifSaver(WindowContext& context, const DealReplay& deal, int windowSize, QObject* parent = nullptr);
  ~ReplayGifSaver() override;

  void Start();
  // Stops: no further frame is drawn, and no file is written unless it is being written already.
  void Cancel();
  bool Running() const { return running_; }

  std::function<void(int done, int total)> progress;
  // The file written, or why none was (empty path); not called after Cancel.
  std::function<void(const std::filesystem::path& file, const QString& error)> finished;

 private:
  void Turn();

  WindowContext& context_;
  DealReplay deal_;
  int windowSize_;
  std::unique_ptr<ReplayGif> gif_;
  std::future<void> writing_;
  bool running_ = false;
  std::atomic<bool> cancelled_ = false;  // read by the writer too
};

}  // namespace tarvel
