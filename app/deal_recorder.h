#pragma once
// Records each deal as an animated GIF in GIFGame/ under the program directory: a snapshot of the main
// window ten times a second (and during card flights), repeated pictures dropped, 250 frames at most,
// the last of them always the deal's final position, held five seconds. The frames are encoded as they
// come; the file is finished and written on a worker thread while a "Creating a GIF..." plaque shows.
// Two files finished within one second are both kept: the later one's name gets "-2", "-3" ...
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <future>
#include <list>
#include <memory>

#include "gif/gif_encoder.h"
#include "settings/options.h"

class QLabel;
class QWidget;

namespace tarvel {

class DealRecorder : public QObject {
 public:
  static constexpr int kMaxFrames = 250;
  static constexpr int kFinalDelayMs = 5000;
  static constexpr int kTickMs = 100;

  // `window`: the main window whose client area (capture mode 1) or screen area (mode 2) is recorded;
  // the plaque is shown over it.
  DealRecorder(const Options& options, std::filesystem::path programDir, QWidget& window);
  // Waits for the files still being written: a recording is never lost by closing the program.
  ~DealRecorder() override;

  // Whether deals are recorded: the option is on and the window has the small size.
  bool Enabled() const;
  // At the start of a deal, after it has been laid out: starts the 100 ms timer and takes the first frame.
  void StartRecording();
  // A snapshot; dropped when it equals the frame before. The last of the 250 frames is kept for the final
  // position (`final`), taken at the end of the deal.
  void TakeFrame(bool final = false);
  // From a card flight, which holds up the timer: a snapshot when 100 ms have passed since the last one.
  void FrameDue();
  // At the end of the deal, on leaving the table for the menu and on closing the program during a deal:
  // the final position, then the file.
  void FinishRecording();
  // Blocks until every file started has been written.
  void WaitForFiles();

  bool Recording() const { return recording_; }
  int FrameCount() const { return frames_; }
  QTimer& Timer() { return timer_; }

  // The plaque's picture ("AdvBar3") and text ("Creating a GIF...").
  void SetPlaque(const QPixmap& picture, const QString& text);
  bool PlaqueShown() const;
  // The local time the file is named by; tests set their own.
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  // A file written, or a failure to write it (with the reason); both on the UI thread.
  std::function<void(const std::filesystem::path&)> written;
  std::function<void(const QString& reason)> failed;

  // The picture recorded now: the window's client area, or with capture mode 2 the screen under the whole
  // window, frame included, where the platform lets a program read the screen (X11); where it does not
  // (Wayland) or the grab fails, the client area.
  QImage Capture() const;

 private:
  void Done(const std::filesystem::path& path, const QString& error);

  const Options& options_;
  std::filesystem::path programDir_;
  QWidget& window_;
  QLabel* plaque_;
  QTimer timer_;
  QElapsedTimer sinceFrame_;
  std::unique_ptr<gif::Encoder> encoder_;
  QImage last_;
  int frames_ = 0;
  int captureMode_ = 1;
  bool recording_ = false;
  int pending_ = 0;
  std::list<std::future<void>> writing_;
};

// "2022.10.18-21.05.33.gif", and "2022.10.18-21.05.33-2.gif" ... for the n-th file of one second.
QString RecordingFileName(const QDateTime& time, int n);

}  // namespace tarvel
