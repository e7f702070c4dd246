#pragma once
// Colour reduction for the GIF encoder: a histogram of the colours an animation shows, the palette chosen
// from it, and the mapping of colours to palette entries.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tarvel::gif {

// Colours are 0xRRGGBB here.
class ColourHistogram {
 public:
  ColourHistogram();
  void Add(std::uint32_t rgb);
  std::uint64_t Total() const { return total_; }
  // Every colour met, with its count; incomplete once more than kMaxExact colours were met.
  const std::unordered_map<std::uint32_t, std::uint64_t>& Exact() const { return exact_; }
  bool ExactComplete() const { return !overflow_; }

  // A grid of 64 levels a channel holding each cell's count and the sums of its colours.
  struct Cell {
    std::uint64_t count = 0, r = 0, g = 0, b = 0;
  };
  const std::vector<Cell>& Cells() const { return cells_; }
  static int CellOf(std::uint32_t rgb) {
    return static_cast<int>(((rgb >> 18) & 0x3F) << 12 | ((rgb >> 10) & 0x3F) << 6 | ((rgb >> 2) & 0x3F));
  }

  static constexpr std::size_t kMaxExact = 1 << 18;

 private:
  std::vector<Cell> cells_;
  std::unordered_map<std::uint32_t, std::uint64_t> exact_;
  std::uint64_t total_ = 0;
  bool overflow_ = false;
};

// At most maxColours colours (1-256): all of them when that many suffice; otherwise the frequent colours
// and the wanted ones that occur exactly, and median-cut means of the rest.
std::vector<std::uint32_t> ChoosePalette(const ColourHistogram& histogram, int maxColours,
                                         const std::vector<std::uint32_t>& wanted);

// Finds palette entries: exact ones by lookup, the nearest one (least squared distance) otherwise.
class PaletteMap {
 public:
  explicit PaletteMap(const std::vector<std::uint32_t>& palette);
  // -1 when the colour has no entry of its own.
  int Exact(std::uint32_t rgb) const;
  int Nearest(int r, int g, int b);
  std::uint32_t Colour(int index) const { return palette_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<std::uint32_t> palette_;
  std::unordered_map<std::uint32_t, int> exact_;
  // A direct-mapped cache of nearest entries, keyed by colour.
  std::vector<std::uint32_t> cacheKey_;
  std::vector<std::uint8_t> cacheIndex_;
};

}  // namespace tarvel::gif
