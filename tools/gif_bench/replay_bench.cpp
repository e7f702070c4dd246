// GIFs made from replays: computer deals kept as replays, each turned into a GIF at a window size as the
// replay window's "Save as GIF" does, with the figures: frames, file size, the time from the first frame
// drawn to the bytes of the file, and the worst frame's PSNR against the pictures drawn.
#include "replay_bench.h"

#include <QElapsedTimer>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "ai/computer_player.h"
#include "gif/gif_decoder.h"
#include "psnr.h"
#include "records/replay_run.h"
#include "settings/text_table.h"
#include "windows/replay_gif.h"
#include "windows/window_context.h"

namespace tarvel {

namespace {

class ReplayTaker : public Presenter {
 public:
  DealReplay* replay = nullptr;
  void Announce(const MoveNote& note) override {
    if (replay) AddReplayAnswer(*replay, note);
  }
};

}  // namespace

int ReplayGifBench(Options& options, PictureSource& pictures, const std::filesystem::path& dir, int deals,
                   int seed, int windowSize) {
  TextTable texts(options);
  WindowContext context{options, texts, pictures, dir, {}};
  ReplayTaker taker;
  ComputerPlayer player(nullptr);
  Game g(&taker, &player, nullptr, static_cast<std::uint64_t>(seed));
  g.userName = "Anna";
  std::printf("deal  answers  frames  bytes    render-ms  worst-PSNR-dB  (window size %d)\n", windowSize);
  double worstAll = INFINITY, slowest = 0;
  std::size_t largest = 0;
  for (int deal = 1; deal <= deals; ++deal) {
    NewDeal(g, deal > 1 && !g.st.GameComplete);
    DealReplay replay = ReplayOfNewDeal(g);
    taker.replay = &replay;
    StartPlay(g);
    for (int guard = 0; guard < 5000 && !g.st.DealOver; ++guard)
      PlayStep(g, Actor(g.st) ? StepAnswer::Ask() : StepAnswer::Decline());
    Tick(g);
    taker.replay = nullptr;
    EndReplay(replay, g, 1'765'000'000 + deal);

    std::vector<QImage> sources;
    QElapsedTimer clock;
    clock.start();
    ReplayGif gif(context, replay, windowSize);
    gif.frameDrawn = [&](const QImage& frame) {
      // The encoder merges a frame equal to the one before into it, as the file will show.
      if (sources.empty() || sources.back() != frame) sources.push_back(frame);
    };
    while (gif.DrawFrames(1000)) {
    }
    const std::vector<std::uint8_t> bytes = gif.Finish().get();
    const double ms = clock.nsecsElapsed() / 1e6;
    std::ofstream(dir / ("replay-" + std::to_string(deal) + ".gif"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto decoded = gif::DecodeGif(bytes, std::size_t{1} << 30);
    double worst = INFINITY;
    if (decoded && decoded->frames.size() == sources.size())
      for (std::size_t f = 0; f < sources.size(); ++f)
        worst = std::min(worst, Psnr(sources[f], decoded->frames[f].argb));
    else
      std::fprintf(stderr, "frames: file %zu, drawn %zu\n", decoded ? decoded->frames.size() : 0,
                   sources.size());
    std::printf("%4d  %7zu  %6zu  %7zu  %9.1f  %13.2f\n", deal, replay.Answers.size(), sources.size(),
                bytes.size(), ms, worst);
    std::fflush(stdout);
    worstAll = std::min(worstAll, worst);
    slowest = std::max(slowest, ms);
    largest = std::max(largest, bytes.size());
  }
  std::printf("largest %zu bytes, slowest %.1f ms, worst frame %.2f dB\n", largest, slowest, worstAll);
  return 0;
}

}  // namespace tarvel
