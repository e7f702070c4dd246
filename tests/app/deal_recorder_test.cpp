// Recording deals as GIF files: frames only for visible changes, the 250-frame limit with the final
// position always last and held five seconds, both files of one second kept, and whole deals recorded
// by the main window.
#include "app/deal_recorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <fstream>
#include <iterator>

#include "app/autoplay.h"
#include "gif/gif_decoder.h"
#include "table/picture_source.h"
#include "tests/app/program_dir_fixture.h"

namespace tarvel {
namespace {

std::vector<std::filesystem::path> Recordings(const std::filesystem::path& programDir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(programDir / "GIFGame", ec))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

gif::DecodedGif Decode(const std::filesystem::path& file, std::size_t maxPixels = std::size_t{1} << 26) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  auto gif = gif::DecodeGif(bytes, maxPixels);
  EXPECT_TRUE(gif) << file;
  return gif.value_or(gif::DecodedGif{});
}

// Waits for the recorder's files and delivers their reports.
void Settle(DealRecorder& recorder) {
  recorder.WaitForFiles();
  QCoreApplication::processEvents();
}

// A small window showing a number: each new number is a visible change.
struct Window {
  QLabel label;
  explicit Window(int n = 0) {
    label.setFixedSize(120, 60);
    label.setAlignment(Qt::AlignCenter);
    label.setStyleSheet("background: #0a6e32; color: white; font-size: 20px");
    Show(n);
    label.show();
  }
  void Show(int n) {
    label.setText(QString::number(n));
    label.repaint();
  }
};

struct Recorder {
  ProgramDirFixture dir;
  Options options;
  Window window;
  std::unique_ptr<DealRecorder> recorder;
  std::vector<QString> failures;
  Recorder() {
    options.SaveGamesAsGif = true;
    options.GifFrameDelay = 300;
    recorder = std::make_unique<DealRecorder>(options, dir.path, window.label);
    recorder->now = [] { return QDateTime(QDate(2022, 10, 18), QTime(21, 5, 33)); };
    recorder->failed = [this](const QString& r) { failures.push_back(r); };
  }
};

TEST(DealRecorder, OneFramePerVisibleChange) {
  Recorder r;
  r.recorder->StartRecording();
  ASSERT_TRUE(r.recorder->Recording());
  EXPECT_EQ(r.recorder->FrameCount(), 1);
  // Ticks over an unchanged window add nothing.
  for (int tick = 0; tick < 4; ++tick) r.recorder->TakeFrame();
  EXPECT_EQ(r.recorder->FrameCount(), 1);
  for (int n = 1; n <= 3; ++n) {
    r.window.Show(n);
    for (int tick = 0; tick < 4; ++tick) r.recorder->TakeFrame();
  }
  EXPECT_EQ(r.recorder->FrameCount(), 4);
  r.recorder->FinishRecording();  // the final position equals the last frame: no fifth frame
  EXPECT_FALSE(r.recorder->Recording());
  EXPECT_TRUE(r.recorder->PlaqueShown());
  Settle(*r.recorder);
  EXPECT_FALSE(r.recorder->PlaqueShown());
  EXPECT_TRUE(r.failures.empty());
  const auto files = Recordings(r.dir.path);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "2022.10.18-21.05.33.gif");
  const gif::DecodedGif gif = Decode(files[0]);
  ASSERT_EQ(gif.frames.size(), 4u);
  EXPECT_EQ(gif.width, 120);
  EXPECT_EQ(gif.height, 60);
  EXPECT_EQ(gif.loopCount, 0);
  for (std::size_t f = 0; f < 3; ++f) EXPECT_EQ(gif.frames[f].delayMs, 300);
  EXPECT_EQ(gif.frames[3].delayMs, 5000);
  // The last frame is the window as it was left.
  const QImage last = r.window.label.grab().toImage().convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      differing += (last.pixel(x, y) & 0xFFFFFF) !=
                   (gif.frames[3].argb[static_cast<std::size_t>(y) * 120 + x] & 0xFFFFFF);
  EXPECT_LT(differing, 120 * 60 / 50);
}

TEST(DealRecorder, ALongDealKeepsTheLastOfTheTwoHundredFiftyFramesForTheEnd) {
  Recorder r;
  r.recorder->StartRecording();
  for (int n = 1; n <= 400; ++n) {
    r.window.Show(n);
    r.recorder->TakeFrame();
  }
  EXPECT_EQ(r.recorder->FrameCount(), DealRecorder::kMaxFrames - 1);
  r.window.Show(9999);  // the deal's real end
  r.recorder->FinishRecording();
  EXPECT_EQ(r.recorder->FrameCount(), DealRecorder::kMaxFrames);
  Settle(*r.recorder);
  const auto files = Recordings(r.dir.path);
  ASSERT_EQ(files.size(), 1u);
  const gif::DecodedGif gif = Decode(files[0]);
  ASSERT_EQ(gif.frames.size(), 250u);
  EXPECT_EQ(gif.frames[248].delayMs, 300);
  EXPECT_EQ(gif.frames.back().delayMs, 5000);
  // The final frame shows 9999, not the 249th number: it differs from the frame before it.
  EXPECT_NE(gif.frames.back().argb, gif.frames[248].argb);
}

TEST(DealRecorder, RecordingsOfOneSecondAreAllKept) {
  Recorder r;
  // A file of that name is there already (another program, or an earlier run).
  std::filesystem::create_directories(r.dir.path / "GIFGame");
  std::ofstream(r.dir.path / "GIFGame" / "2022.10.18-21.05.33.gif") << "keep me";
  for (int deal = 0; deal < 2; ++deal) {
    r.recorder->StartRecording();
    r.window.Show(deal + 10);
    r.recorder->TakeFrame();
    r.recorder->FinishRecording();
  }
  Settle(*r.recorder);
  const auto files = Recordings(r.dir.path);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].filename(), "2022.10.18-21.05.33-2.gif");
  EXPECT_EQ(files[1].filename(), "2022.10.18-21.05.33-3.gif");
  EXPECT_EQ(files[2].filename(), "2022.10.18-21.05.33.gif");
  EXPECT_EQ(std::filesystem::file_size(files[2]), 7u);
  EXPECT_EQ(Decode(files[0]).frames.size(), 2u);
  EXPECT_EQ(Decode(files[1]).frames.size(), 2u);
  EXPECT_EQ(RecordingFileName(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), 1), "2026.01.02-03.04.05.gif");
}

TEST(DealRecorder, AFolderThatCannotBeWrittenIsReported) {
  Recorder r;
  std::ofstream(r.dir.path / "GIFGame") << "a file where the folder should be";
  r.recorder->StartRecording();
  r.recorder->FinishRecording();
  Settle(*r.recorder);
  EXPECT_EQ(r.failures.size(), 1u);
  EXPECT_FALSE(r.recorder->PlaqueShown());
}

TEST(DealRecorder, NothingWithTheOptionOffOrALargerWindow) {
  for (const auto& [save, size] : {std::pair{false, 1}, {true, 3}}) {
    Recorder r;
    r.options.SaveGamesAsGif = save;
    r.options.WindowSize = size;
    r.recorder->StartRecording();
    EXPECT_FALSE(r.recorder->Recording());
    r.recorder->FinishRecording();
    Settle(*r.recorder);
    EXPECT_FALSE(std::filesystem::exists(r.dir.path / "GIFGame"));
  }
}

// With capture mode 2 the screen area under the window is taken; where the platform gives no screen
// (here the offscreen one gives the window's own picture) the client area is.
TEST(DealRecorder, CaptureModeTwoTakesTheWindowsOuterArea) {
  Recorder r;
  r.options.GifCaptureMode = 2;
  r.recorder->StartRecording();
  const QImage shot = r.recorder->Capture();
  EXPECT_EQ(shot.size(), r.window.label.frameGeometry().size());
  r.recorder->FinishRecording();
  Settle(*r.recorder);
  EXPECT_EQ(Recordings(r.dir.path).size(), 1u);
}

// The main window records a whole deal on the plain background and brings the chosen one back in the
// menu; leaving to the menu in the middle of a deal and closing during a deal leave recordings too.
TEST(DealRecorder, TheMainWindowRecordsEachDeal) {
  Options options;
  options.WindowSize = 1;
  options.FlyCards = false;
  options.SoundOn = false;
  options.PlayerName = "Anna";
  options.SaveGamesAsGif = true;
  options.GifFrameDelay = 200;
  ProgramDirFixture dir;
  ClubState club;
  {
    MainWindow w(options, club, dir.path, std::make_unique<DrawnPictures>());
    w.Presenter().firstMoveAnswer = 4;
    w.dialogs.ask = [](const QString&) { return true; };
    w.show();
    w.StartSeries();
    w.StepTimer().stop();
    EXPECT_TRUE(w.Recorder().Recording());
    // Frames only at the steps below: the recorder's own clock would add one at each change it sees, and
    // so would a card's flight or the touch burst once its tick has passed, more the slower the machine; a
    // long enough recording is more than the test's decoder takes.
    w.Recorder().Timer().stop();
    w.Screen().flightStep = nullptr;
    EXPECT_TRUE(w.Screen().PlainBackground());
    DealRandom random(7);
    for (int step = 0; step < 5000 && !w.GameOf().st.DealShown; ++step) {
      ASSERT_EQ(AutoplayStep(w, random), "");
      w.Recorder().TakeFrame();  // the timer's tick between steps
    }
    ASSERT_TRUE(w.GameOf().st.DealShown);
    EXPECT_FALSE(w.Recorder().Recording());
    Settle(w.Recorder());
    auto files = Recordings(dir.path);
    ASSERT_EQ(files.size(), 1u);
    // The deal's moves are many: the decoder takes as many frames of the window as the recorder may write.
    const std::size_t frame = static_cast<std::size_t>(w.width()) * static_cast<std::size_t>(w.height());
    const gif::DecodedGif gif = Decode(files[0], 2 * frame * DealRecorder::kMaxFrames);
    EXPECT_EQ(gif.width, w.width());
    EXPECT_EQ(gif.height, w.height());
    ASSERT_GT(gif.frames.size(), 5u);
    EXPECT_EQ(gif.frames.back().delayMs, 5000);
    EXPECT_EQ(gif.frames.front().delayMs, 200);

    // The next deal, left to the menu half-way.
    w.Screen().MainButton()->click();
    EXPECT_TRUE(w.Recorder().Recording());
    for (int step = 0; step < 6; ++step) ASSERT_EQ(AutoplayStep(w, random), "");
    w.PopupItemChosen(PopupItem::ExitToMenu);
    EXPECT_FALSE(w.Recorder().Recording());
    EXPECT_FALSE(w.Screen().PlainBackground());
    Settle(w.Recorder());
    EXPECT_EQ(Recordings(dir.path).size(), 2u);

    // A deal under way when the program is closed.
    w.StartSeries();
    w.StepTimer().stop();
    EXPECT_TRUE(w.Recorder().Recording());
    w.close();
    EXPECT_FALSE(w.Recorder().Recording());
  }
  EXPECT_EQ(Recordings(dir.path).size(), 3u);
}

}  // namespace
}  // namespace tarvel
