// Records whole deals at the small window (760 x 500) as the game does and prints the figures: frames,
// file size, the time FinishRecording holds the UI thread, the time until the file is written, the worst
// frame's PSNR against the pictures captured, and the size gifsicle -O3 makes of the same file.
// With --replays, GIFs made from replays instead (replay_bench.cpp), at the window size of --size.
// Usage: tarvel-gif-bench [--deals N] [--seed S] [--keep DIR] [--replays] [--size 1-5]
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/autoplay.h"
#include "gif/gif_decoder.h"
#include "psnr.h"
#include "replay_bench.h"
#include "table/library_pictures.h"

using namespace tarvel;

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int deals = 3, seed = 1, size = 1;
  bool replays = false;
  QString keep;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--replays") {
      replays = true;
      continue;
    }
    if (i + 1 >= argc) break;
    if (a == "--size") size = std::atoi(argv[i + 1]);
    if (a == "--deals") deals = std::atoi(argv[i + 1]);
    if (a == "--seed") seed = std::atoi(argv[i + 1]);
    if (a == "--keep") keep = argv[i + 1];
    ++i;
  }
  QTemporaryDir temp;
  const std::filesystem::path dir = keep.isEmpty() ? temp.path().toStdString() : keep.toStdString();
  std::filesystem::create_directories(dir);
  Options options;
  options.WindowSize = 1;
  options.FlyCards = true;
  options.Speed = 6;
  options.SoundOn = false;
  options.PlayerName = "Anna";
  options.SaveGamesAsGif = true;
  options.GifFrameDelay = 100;
  ClubState club;
  auto pictures = std::make_unique<LibraryPictures>(
      options, [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); },
      QCoreApplication::applicationDirPath());
  if (replays) return ReplayGifBench(options, *pictures, dir, deals, seed, size);
  MainWindow w(options, club, dir, std::move(pictures));
  w.Presenter().firstMoveAnswer = 4;
  w.show();
  DealRecorder& recorder = w.Recorder();
  // Each frame the recorder keeps, as it was captured, to compare with the file.
  std::vector<QImage> sources;
  const auto keepSource = [&](int before) {
    if (recorder.FrameCount() > before) sources.push_back(recorder.Capture());
  };
  w.Screen().flightStep = [&] {
    const int before = recorder.FrameCount();
    recorder.FrameDue();
    keepSource(before);
  };
  std::printf("deal  frames  bytes    gifsicle-O3  finish-UI-ms  written-ms  worst-PSNR-dB\n");
  DealRandom random(static_cast<std::uint64_t>(seed));
  w.StartSeries();
  w.StepTimer().stop();
  for (int deal = 1; deal <= deals; ++deal) {
    sources.clear();
    if (recorder.FrameCount() == 1) sources.push_back(recorder.Capture());
    for (int step = 0; step < 20000 && !w.GameOf().st.DealShown; ++step) {
      // The deal's end finishes the recording inside the step: take it apart to time it.
      if (w.GameOf().st.DealOver && !w.GameOf().st.DealShown) break;
      AutoplayStep(w, random);
      const int before = recorder.FrameCount();
      recorder.TakeFrame();
      keepSource(before);
    }
    const int before = recorder.FrameCount();
    recorder.TakeFrame(true);
    keepSource(before);
    QElapsedTimer clock;
    clock.start();
    recorder.FinishRecording();
    const double finishMs = clock.nsecsElapsed() / 1e6;
    recorder.WaitForFiles();
    const double writtenMs = clock.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    // The newest file.
    std::filesystem::path file;
    for (const auto& e : std::filesystem::directory_iterator(dir / "GIFGame"))
      if (file.empty() || e.last_write_time() > std::filesystem::last_write_time(file)) file = e.path();
    const std::vector<std::uint8_t> bytes = ReadAll(file);
    const auto gif = gif::DecodeGif(bytes, std::size_t{1} << 28);
    double worst = INFINITY;
    if (gif && gif->frames.size() == sources.size())
      for (std::size_t f = 0; f < sources.size(); ++f)
        worst = std::min(worst, Psnr(sources[f], gif->frames[f].argb));
    else
      std::fprintf(stderr, "frames: file %zu, captured %zu\n", gif ? gif->frames.size() : 0, sources.size());
    const std::string optimised = (dir / "optimised.gif").string();
    const std::string command = "gifsicle -O3 '" + file.string() + "' -o '" + optimised + "' 2>/dev/null";
    const long gifsicle =
        std::system(command.c_str()) == 0 ? static_cast<long>(std::filesystem::file_size(optimised)) : -1;
    std::printf("%4d  %6zu  %7zu  %11ld  %12.1f  %10.1f  %13.2f\n", deal, gif ? gif->frames.size() : 0,
                bytes.size(), gifsicle, finishMs, writtenMs, worst);
    std::fflush(stdout);
    if (deal < deals) {
      // The next deal; the deal's end was shown by the step that was held back.
      for (int step = 0; step < 100 && !w.GameOf().st.DealShown; ++step) AutoplayStep(w, random);
      w.Screen().MainButton()->click();
    }
  }
  return 0;
}
