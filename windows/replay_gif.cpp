/*
 * ReplayGif plays a deal on a hidden ReplayTable, grabs one picture per position, and hands each
 * to the GIF encoder on an async task, with at most one frame pending. Finish waits for that frame
 * and encodes on another task. ReplayGifSaver drives it from the event loop: Start makes the
 * ReplayGif, and Turn draws four frames and reschedules itself with zero-delay timers. When every
 * frame is drawn, a writer task writes the bytes to GIFGame/ and queues the clean-up and the
 * `finished` call back onto the saver's thread.
 */
#include "windows/replay_gif.h"

#include <QDateTime>
#include <QTimer>

#include "settings/atomic_file.h"
#include "table/table_screen.h"
#include "table/window_scale.h"
#include "windows/replay_table.h"
#include "windows/window_context.h"

namespace tarvel {

ReplayGif::ReplayGif(WindowContext& context, const DealReplay& deal, int windowSize)
    : table_(std::make_unique<ReplayTable>(context, windowSize == 2 ? 1 : windowSize, nullptr)),
      encoder_(std::make_unique<gif::Encoder>()) {
  TableScreen& screen = table_->Screen();
  const PixelSize size = ClientSizeFor(windowSize);
  // With this attribute, show() lays out and realizes the widget without it appearing, which
  // grabbing needs.
  screen.setAttribute(Qt::WA_DontShowOnScreen);
  screen.resize(size.width, size.height);
  screen.show();
  screen.LayoutTable();
  table_->SetAllHandsOpen(true);
  table_->Load(deal);
  // Positions run from 0 to Last(), so a deal with 20 actions makes 21 frames.
  total_ = table_->Last() + 1;
}

ReplayGif::~ReplayGif() {
  // Waits for the pending frame, because that task uses the encoder and `this`.
  if (adding_.valid()) adding_.wait();
}

QSize ReplayGif::FrameSize() const {
  return table_->Screen().size();
}

bool ReplayGif::DrawFrames(int count) {
  for (int i = 0; i < count && drawn_ < total_; ++i) {
    table_->ShowPosition(drawn_);
    // The shared_ptr keeps the picture alive in the task after this iteration ends; RGBX8888 gives
    // 4 bytes per pixel, matching the Rgba layout handed to the encoder.
    auto image = std::make_shared<QImage>(table_->Grab().convertToFormat(QImage::Format_RGBX8888));
    if (frameDrawn) frameDrawn(*image);
    // With 21 frames: frame 0 waits 1500 ms, frames 1 to 19 wait 700 ms, and frame 20 waits 5000
    // ms; a single-frame deal gets 1500 ms, because the first test wins.
    const int delay = drawn_ == 0 ? kFirstDelayMs : drawn_ + 1 == total_ ? kFinalDelayMs : kStepDelayMs;
    // One frame at the worker at a time: memory stays at two pictures whatever the deal's length.
    if (adding_.valid()) adding_.wait();
    adding_ = std::async(std::launch::async, [this, image, delay] {
      const gif::FrameView view{image->constBits(),     image->width(),
                                image->height(),        static_cast<int>(image->bytesPerLine()),
                                gif::PixelLayout::Rgba, delay};
      encoder_->AddFrame(view);
    });
    ++drawn_;
  }
  return drawn_ < total_;
}

std::future<std::vector<std::uint8_t>> ReplayGif::Finish() {
  // The wait for the last frame happens on the new task, so the UI thread does not block.
  return std::async(std::launch::async, [this] {
    if (adding_.valid()) adding_.wait();
    return encoder_->Finish();
  });
}

QString ReplayGifName(std::int64_t ended, QSize size) {
  const QDateTime time = QDateTime::fromSecsSinceEpoch(ended);
  return time.toString(QStringLiteral("yyyy.MM.dd-hh.mm.ss")) +
         QStringLiteral("-replay-%1x%2.gif").arg(size.width()).arg(size.height());
}

ReplayGifSaver::ReplayGifSaver(WindowContext& context, const DealReplay& deal, int windowSize,
                               QObject* parent)
    : QObject(parent), context_(context), deal_(deal), windowSize_(windowSize) {}

ReplayGifSaver::~ReplayGifSaver() {
  // Setting `cancelled_` first makes a running writer skip the write, and the destructor then
  // waits for that writer.
  cancelled_ = true;
  if (writing_.valid()) writing_.wait();
}

void ReplayGifSaver::Start() {
  // A second Start while running is ignored.
  if (running_) return;
  running_ = true;
  cancelled_ = false;
  gif_ = std::make_unique<ReplayGif>(context_, deal_, windowSize_);
  if (progress) progress(0, gif_->FrameTotal());
  QTimer::singleShot(0, this, [this] { Turn(); });
}

void ReplayGifSaver::Cancel() {
  cancelled_ = true;
}

void ReplayGifSaver::Turn() {
  // Cancel takes effect here, at the next turn, and drops the partly drawn GIF.
  if (cancelled_) {
    running_ = false;
    gif_.reset();
    return;
  }
  // A handful of frames a turn: each takes a few milliseconds to draw.
  if (gif_->DrawFrames(4)) {
    if (progress) progress(gif_->FramesDrawn(), gif_->FrameTotal());
    QTimer::singleShot(0, this, [this] { Turn(); });
    return;
  }
  if (progress) progress(gif_->FramesDrawn(), gif_->FrameTotal());
  const std::filesystem::path dir = context_.programDir / "GIFGame";
  const std::filesystem::path path = dir / ReplayGifName(deal_.Ended, gif_->FrameSize()).toStdString();
  // The bytes' future is held through a shared_ptr, so the writer task owns it.
  auto bytes = std::make_shared<std::future<std::vector<std::uint8_t>>>(gif_->Finish());
  writing_ = std::async(std::launch::async, [this, bytes, dir, path] {
    // Blocks the writer thread, not the UI thread, until encoding ends.
    const std::vector<std::uint8_t> data = bytes->get();
    QString error;
    std::error_code ec;
    // A failure to create the folder is not reported here; it shows up as the write error.
    std::filesystem::create_directories(dir, ec);
    if (cancelled_) {
      // Cancelled while the file was being made: nothing is written.
    } else if (data.empty()) {
      error = QStringLiteral("the frames could not be encoded");
    } else {
      const FileWriteResult result = WriteFileAtomically(
          path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
      if (!result.Ok) error = QString::fromStdString(result.Error);
    }
    // Queued onto the saver's thread, so `running_`, `gif_` and the callbacks are touched only
    // there.
    QMetaObject::invokeMethod(
        this,
        [this, path, error] {
          running_ = false;
          gif_.reset();
          // On error the path is empty and `error` says why.
          if (!cancelled_ && finished) finished(error.isEmpty() ? path : std::filesystem::path(), error);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace tarvel
