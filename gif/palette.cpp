/*
 * Builds one palette for the whole animation and maps colours onto it. ColourHistogram::Add counts
 * each colour twice: exactly, in a map, and in a grid of 64 levels per channel. ChoosePalette
 * keeps every exact colour when they all fit. Otherwise it reserves up to a quarter of the entries
 * for wanted and frequent colours, and median cut over the remaining grid pixels fills the rest.
 * PaletteMap answers exact hits from a map and others by a cached search for the nearest entry.
 * Every Add must come before ChoosePalette.
 */
#include "gif/palette.h"

#include <algorithm>
#include <limits>

namespace tarvel::gif {
namespace {

int R(std::uint32_t c) {
  return static_cast<int>((c >> 16) & 0xFF);
}
int G(std::uint32_t c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
int B(std::uint32_t c) {
  return static_cast<int>(c & 0xFF);
}

// A colour of the histogram taking part in median cut: a grid cell's remaining pixels.
struct Entry {
  double mean[3];
  std::uint64_t count;
};

struct Box {
  std::size_t begin, end;  // entries
  double error = 0;        // weighted squared distance of the entries from the box's mean
  int axis = 0;            // the channel of greatest spread
  double mean[3] = {0, 0, 0};
};

// Each channel's weighted variance is sum(w·x²) − (sum(w·x))²/n, clamped at zero against rounding;
// e.g. two pixels at red 0 and 10 give 100 − 100/2 = 50. The box's error sums the three channels,
// and its axis is the largest one. A single-entry box gets error 0, so it is never split.
Box MakeBox(std::vector<Entry>& entries, std::size_t begin, std::size_t end) {
  Box box{begin, end};
  double n = 0, sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
  for (std::size_t i = begin; i < end; ++i) {
    const double w = static_cast<double>(entries[i].count);
    n += w;
    for (int c = 0; c < 3; ++c) {
      sum[c] += w * entries[i].mean[c];
      sq[c] += w * entries[i].mean[c] * entries[i].mean[c];
    }
  }
  double best = -1;
  for (int c = 0; c < 3; ++c) {
    box.mean[c] = n > 0 ? sum[c] / n : 0;
    const double var = n > 0 ? std::max(0.0, sq[c] - sum[c] * sum[c] / n) : 0;
    box.error += var;
    if (var > best) {
      best = var;
      box.axis = c;
    }
  }
  if (end - begin < 2) box.error = 0;
  return box;
}

// Each channel is rounded half up and clamped to 0-255, so 127.5 becomes 128.
std::uint32_t Pack(const double mean[3]) {
  const auto channel = [](double v) {
    return static_cast<std::uint32_t>(std::clamp(static_cast<int>(v + 0.5), 0, 255));
  };
  return channel(mean[0]) << 16 | channel(mean[1]) << 8 | channel(mean[2]);
}

}  // namespace

ColourHistogram::ColourHistogram() = default;

void ColourHistogram::Add(std::uint32_t rgb) {
  rgb &= 0xFFFFFF;
  // 1 << 18 cells matches CellOf's 6 bits per channel.
  if (cells_.empty()) cells_.resize(std::size_t{1} << 18);  // on first use: an encoder is often made and left
  Cell& cell = cells_[static_cast<std::size_t>(CellOf(rgb))];
  ++cell.count;
  cell.r += static_cast<std::uint64_t>(R(rgb));
  cell.g += static_cast<std::uint64_t>(G(rgb));
  cell.b += static_cast<std::uint64_t>(B(rgb));
  ++total_;
  // Once kMaxExact distinct colours are stored, new colours are not counted exactly, but colours
  // already stored keep counting. A stored colour therefore always holds all its pixels, and
  // overflow_ only marks the set as incomplete.
  if (auto it = exact_.find(rgb); it != exact_.end()) {
    ++it->second;
  } else if (exact_.size() < kMaxExact) {
    exact_.emplace(rgb, 1);
  } else {
    overflow_ = true;
  }
}

std::vector<std::uint32_t> ChoosePalette(const ColourHistogram& histogram, int maxColours,
                                         const std::vector<std::uint32_t>& wanted) {
  maxColours = std::clamp(maxColours, 1, 256);
  std::vector<std::uint32_t> palette;
  const auto& exact = histogram.Exact();
  // The map's iteration order is unspecified, so sorting makes the palette order repeatable.
  if (histogram.ExactComplete() && exact.size() <= static_cast<std::size_t>(maxColours)) {
    for (const auto& [colour, count] : exact) palette.push_back(colour);
    std::sort(palette.begin(), palette.end());
    return palette;
  }

  // Exact entries: the wanted colours that occur, then the colours covering at least 1/500 of the
  // pixels, most frequent first, up to a quarter of the palette.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> frequent;
  // count·500 ≥ total means at least 1/500 of the pixels; with a million pixels that is 2000 of
  // one colour.
  for (const auto& [colour, count] : exact)
    if (count * 500 >= histogram.Total()) frequent.emplace_back(count, colour);
  std::sort(frequent.begin(), frequent.end(), std::greater<>());
  // With 256 colours, 64 entries are reserved; below 4 colours none are, and keep adds nothing.
  const std::size_t reserve = static_cast<std::size_t>(maxColours / 4);
  const auto keep = [&](std::uint32_t colour) {
    if (palette.size() < reserve && std::find(palette.begin(), palette.end(), colour) == palette.end())
      palette.push_back(colour);
  };
  for (std::uint32_t colour : wanted)
    if (exact.contains(colour & 0xFFFFFF)) keep(colour & 0xFFFFFF);
  for (const auto& [count, colour] : frequent) keep(colour);

  // The rest: the grid cells without the kept colours' pixels.
  std::vector<ColourHistogram::Cell> cells = histogram.Cells();
  if (cells.empty()) return palette;
  // The kept colours' full counts are taken out of their cells, so median cut only shares out the
  // pixels they do not already cover. These counts are always complete, so no cell underflows.
  for (std::uint32_t colour : palette) {
    const std::uint64_t n = exact.at(colour);
    ColourHistogram::Cell& cell = cells[static_cast<std::size_t>(ColourHistogram::CellOf(colour))];
    cell.count -= n;
    cell.r -= n * static_cast<std::uint64_t>(R(colour));
    cell.g -= n * static_cast<std::uint64_t>(G(colour));
    cell.b -= n * static_cast<std::uint64_t>(B(colour));
  }
  std::vector<Entry> entries;
  for (const ColourHistogram::Cell& cell : cells) {
    if (cell.count == 0) continue;
    const double n = static_cast<double>(cell.count);
    entries.push_back(
        {{static_cast<double>(cell.r) / n, static_cast<double>(cell.g) / n, static_cast<double>(cell.b) / n},
         cell.count});
  }
  if (entries.empty()) return palette;

  const std::size_t boxesWanted = static_cast<std::size_t>(maxColours) - palette.size();
  std::vector<Box> boxes{MakeBox(entries, 0, entries.size())};
  while (boxes.size() < boxesWanted) {
    const auto worst = std::max_element(boxes.begin(), boxes.end(),
                                        [](const Box& a, const Box& b) { return a.error < b.error; });
    // Every box is a single entry or uniform, so more splits would add nothing; the palette ends
    // short.
    if (worst->error <= 0) break;
    const Box box = *worst;
    const int axis = box.axis;
    std::sort(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
              entries.begin() + static_cast<std::ptrdiff_t>(box.end),
              [axis](const Entry& a, const Entry& b) { return a.mean[axis] < b.mean[axis]; });
    std::uint64_t total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) total += entries[i].count;
    std::uint64_t half = 0;
    // The split falls where the sorted counts first reach half the box, between begin+1 and end−1,
    // so both halves keep an entry. Counts 5,1,1,1 give 5·2 ≥ 8, so the split comes after the
    // first entry.
    std::size_t split = box.begin + 1;
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
      half += entries[i].count;
      split = i + 1;
      if (half * 2 >= total) break;
    }
    *worst = MakeBox(entries, box.begin, split);
    boxes.push_back(MakeBox(entries, split, box.end));
  }
  // Rounded means can repeat each other or a kept colour; repeats are dropped.
  for (const Box& box : boxes) {
    const std::uint32_t colour = Pack(box.mean);
    if (std::find(palette.begin(), palette.end(), colour) == palette.end()) palette.push_back(colour);
  }
  return palette;
}

PaletteMap::PaletteMap(const std::vector<std::uint32_t>& palette)
    : palette_(palette), cacheKey_(std::size_t{1} << 16, 0xFFFFFFFF), cacheIndex_(std::size_t{1} << 16, 0) {
  for (std::size_t i = 0; i < palette_.size(); ++i) exact_.emplace(palette_[i], static_cast<int>(i));
}

int PaletteMap::Exact(std::uint32_t rgb) const {
  const auto it = exact_.find(rgb & 0xFFFFFF);
  return it == exact_.end() ? -1 : it->second;
}

int PaletteMap::Nearest(int r, int g, int b) {
  const std::uint32_t key = static_cast<std::uint32_t>(r << 16 | g << 8 | b);
  // Colliding colours overwrite each other's slot, so the cache saves searches but never changes
  // the answer.
  const std::size_t slot = ((key * 2654435761u) >> 16) & 0xFFFF;
  if (cacheKey_[slot] == key) return cacheIndex_[slot];
  // The strict < keeps the lowest index on ties; an empty palette yields 0.
  int best = 0, bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    const std::uint32_t c = palette_[i];
    const int dr = R(c) - r, dg = G(c) - g, db = B(c) - b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  cacheKey_[slot] = key;
  cacheIndex_[slot] = static_cast<std::uint8_t>(best);
  return best;
}

}  // namespace tarvel::gif
