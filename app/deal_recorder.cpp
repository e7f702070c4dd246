/*
 * Captures the window on a 100 ms timer and on card flights, feeding each changed picture into one
 * GIF encoder per recording. Finishing hands that encoder to an async task that encodes the file
 * and writes it, while a plaque shows. Each task reports back through a queued Done on the UI
 * thread. The destructor waits for every task still writing.
 */
#include "app/deal_recorder.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <string_view>
#include <system_error>

#include "settings/atomic_file.h"

namespace tarvel {

QString RecordingFileName(const QDateTime& time, int n) {
  const QString stem = time.toString(QStringLiteral("yyyy.MM.dd-hh.mm.ss"));
  // n of 0 or 1 gives the bare stem; n = 2 gives "stem-2.gif".
  return n <= 1 ? stem + QStringLiteral(".gif") : QStringLiteral("%1-%2.gif").arg(stem).arg(n);
}

DealRecorder::DealRecorder(const Options& options, std::filesystem::path programDir, QWidget& window)
    : options_(options), programDir_(std::move(programDir)), window_(window), plaque_(new QLabel(&window)) {
  // Matches the 175×40 face SetPlaque paints.
  plaque_->setFixedSize(175, 40);
  plaque_->setAlignment(Qt::AlignCenter);
  plaque_->hide();
  timer_.setInterval(kTickMs);
  connect(&timer_, &QTimer::timeout, this, [this] { TakeFrame(); });
}

DealRecorder::~DealRecorder() {
  WaitForFiles();
}

bool DealRecorder::Enabled() const {
  return options_.SaveGamesAsGif && options_.WindowSize == 1;
}

void DealRecorder::SetPlaque(const QPixmap& picture, const QString& text) {
  QPixmap face(175, 40);
  face.fill(QColor(250, 230, 150));
  QPainter p(&face);
  if (!picture.isNull()) p.drawPixmap(face.rect(), picture);
  p.setPen(Qt::red);
  QFont font = p.font();
  font.setBold(true);
  p.setFont(font);
  p.drawText(face.rect(), Qt::AlignCenter, text);
  p.end();
  plaque_->setPixmap(face);
}

bool DealRecorder::PlaqueShown() const {
  return plaque_->isVisible();
}

QImage DealRecorder::Capture() const {
  QPixmap shot;
  if (captureMode_ == 2) {
    // The screen under the window and its frame: whatever lies on top is recorded too.
    const QRect outer = window_.frameGeometry();
    if (QScreen* screen = window_.screen()) {
      const QPoint at = outer.topLeft() - screen->geometry().topLeft();
      shot = screen->grabWindow(0, at.x(), at.y(), outer.width(), outer.height());
      // A grab of any other size than the frame, in device pixels, is dropped, so the client-area
      // grab below is used instead.
      if (shot.size() != outer.size() * shot.devicePixelRatio()) shot = QPixmap();
    }
  }
  if (shot.isNull()) shot = window_.grab();
  // Four bytes per pixel, as the Rgba layout handed to the encoder expects.
  return shot.toImage().convertToFormat(QImage::Format_RGBX8888);
}

void DealRecorder::StartRecording() {
  // A recording still running is finished and written before a new one starts.
  if (recording_) FinishRecording();
  if (!Enabled()) return;
  plaque_->hide();
  window_.repaint();
  encoder_ = std::make_unique<gif::Encoder>();
  last_ = QImage();
  frames_ = 0;
  captureMode_ = options_.GifCaptureMode == 2 ? 2 : 1;
  recording_ = true;
  timer_.start();
  TakeFrame();
}

void DealRecorder::TakeFrame(bool final) {
  // Ordinary frames stop at 249, keeping the 250th for the final position. At frames_ = 249 only
  // TakeFrame(true) passes, and at 250 nothing does.
  if (!recording_ || (!final && frames_ >= kMaxFrames - 1) || frames_ >= kMaxFrames) return;
  QImage image = Capture();
  // Restarted even for a dropped or failed picture, so FrameDue counts from the last capture, not
  // the last kept frame.
  sinceFrame_.start();
  if (image.isNull() || image == last_) return;
  const int delay = std::clamp(options_.GifFrameDelay, kGifFrameDelayMin, kGifFrameDelayMax);
  const gif::FrameView view{image.constBits(),      image.width(),
                            image.height(),         static_cast<int>(image.bytesPerLine()),
                            gif::PixelLayout::Rgba, delay};
  if (!encoder_->AddFrame(view)) return;  // another size: the window was resized
  last_ = std::move(image);
  ++frames_;
}

void DealRecorder::FrameDue() {
  if (recording_ && (!sinceFrame_.isValid() || sinceFrame_.elapsed() >= kTickMs)) TakeFrame();
}

void DealRecorder::FinishRecording() {
  if (!recording_) return;
  TakeFrame(true);
  timer_.stop();
  recording_ = false;
  last_ = QImage();
  // The encoder moves to the writer, so a new recording can start while this file is still being
  // encoded. With no frames, nothing is written and the encoder is destroyed here.
  std::unique_ptr<gif::Encoder> encoder = std::move(encoder_);
  if (frames_ == 0) return;
  encoder->SetLastDelay(kFinalDelayMs);

  plaque_->move((window_.width() - plaque_->width()) / 2, (window_.height() - plaque_->height()) / 2);
  plaque_->show();
  plaque_->raise();
  plaque_->repaint();

  // The name is taken on this thread, by creating the file: a second recording of the same second, from
  // this program or another, gets the next suffix instead of replacing it.
  const std::filesystem::path dir = programDir_ / "GIFGame";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path path;
  const QDateTime time = now();
  // NewOnly fails on an existing name, so the loop moves to the next suffix. A failure where the
  // file does not exist means the folder cannot be written, and the loop stops. At most 1000 names
  // are tried.
  for (int n = 1; n <= 1000 && path.empty(); ++n) {
    const std::filesystem::path candidate = dir / RecordingFileName(time, n).toStdString();
    QFile file(QString::fromStdString(candidate.string()));
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
      path = candidate;
    else if (!file.exists())
      break;  // the folder cannot be written
  }
  if (path.empty()) {
    // An empty path tells Done that no writer was counted in pending_.
    Done({}, QStringLiteral("%1: %2").arg(
                 QString::fromStdString(dir.string()),
                 ec ? QString::fromStdString(ec.message()) : QStringLiteral("not writable")));
    return;
  }
  ++pending_;
  writing_.push_back(std::async(std::launch::async, [this, path, encoder = std::move(encoder)] {
    const std::vector<std::uint8_t> bytes = encoder->Finish();
    QString error;
    if (bytes.empty()) {
      error = QStringLiteral("the frames could not be encoded");
    } else {
      const FileWriteResult result = WriteFileAtomically(
          path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      if (!result.Ok) error = QString::fromStdString(result.Error);
    }
    if (!error.isEmpty()) {
      // Removes the file created when the name was taken, so a failed recording leaves no empty or
      // partial GIF.
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
    QMetaObject::invokeMethod(
        this, [this, path, error] { Done(path, error); }, Qt::QueuedConnection);
  }));
}

void DealRecorder::Done(const std::filesystem::path& path, const QString& error) {
  // The writer that queued this call may not yet count as ready. It is let go by a later Done or
  // waited for by WaitForFiles.
  if (!path.empty()) --pending_;
  // Finished writers are let go; the ones still running are waited for by the destructor.
  writing_.remove_if(
      [](std::future<void>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  // The plaque stays while any other file is still being written.
  if (pending_ <= 0) {
    plaque_->hide();
    window_.update();
  }
  if (error.isEmpty()) {
    if (written) written(path);
  } else if (failed) {
    failed(error);
  }
}

void DealRecorder::WaitForFiles() {
  for (std::future<void>& f : writing_) f.wait();
  writing_.clear();
}

}  // namespace tarvel
