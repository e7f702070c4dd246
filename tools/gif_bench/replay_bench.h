#pragma once
#include <filesystem>

#include "settings/options.h"
#include "table/picture_source.h"

namespace tarvel {

// GIFs rendered from replays of `deals` computer deals at a window size (1-5); prints the figures.
int ReplayGifBench(Options& options, PictureSource& pictures, const std::filesystem::path& dir, int deals,
                   int seed, int windowSize);

}  // namespace tarvel
