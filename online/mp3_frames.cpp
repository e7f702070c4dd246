#include "online/mp3_frames.h"

namespace tarvel::online {
namespace {

constexpr int kMpeg1Kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kMpeg2Kbps[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr int kMpeg1Rates[3] = {44100, 48000, 32000};

// The size of an ID3v2 tag at the front (header, body and footer), or 0.
std::size_t Id3v2Size(std::string_view file) {
  if (file.size() < 10 || file.substr(0, 3) != "ID3") return 0;
  std::size_t body = 0;
  for (int i = 6; i < 10; ++i) {
    const auto b = static_cast<unsigned char>(file[static_cast<std::size_t>(i)]);
    if (b & 0x80) return 0;  // not a syncsafe size: no tag
    body = body << 7 | b;
  }
  const bool footer = static_cast<unsigned char>(file[5]) & 0x10;
  return 10 + body + (footer ? 10 : 0);
}

// Channel mode and the version and rate fields: what must stay the same along a stream.
unsigned Format(std::string_view bytes) {
  return (static_cast<unsigned char>(bytes[1]) & 0x18) << 8 | (static_cast<unsigned char>(bytes[2]) & 0x0C) |
         (static_cast<unsigned char>(bytes[3]) & 0xC0);
}

}  // namespace

Mp3Frame Mp3FrameAt(std::string_view bytes) {
  Mp3Frame f;
  if (bytes.size() < 4) return f;
  const auto b1 = static_cast<unsigned char>(bytes[1]), b2 = static_cast<unsigned char>(bytes[2]);
  if (static_cast<unsigned char>(bytes[0]) != 0xFF || (b1 & 0xE0) != 0xE0) return f;
  const int version = b1 >> 3 & 3;  // 0: MPEG-2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
  const int layer = b1 >> 1 & 3;    // 1: Layer III
  const int bitrateIndex = b2 >> 4, rateIndex = b2 >> 2 & 3, padding = b2 >> 1 & 1;
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return f;
  const bool mpeg1 = version == 3;
  const long kbps = (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[bitrateIndex];
  f.sampleRate = kMpeg1Rates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
  f.samples = mpeg1 ? 1152 : 576;
  f.size = static_cast<std::size_t>((mpeg1 ? 144 : 72) * kbps * 1000 / f.sampleRate + padding);
  return f;
}

std::vector<Mp3Frame> Mp3Frames(std::string_view file) {
  std::vector<Mp3Frame> frames;
  unsigned format = 0;
  for (std::size_t at = Id3v2Size(file); at + 4 <= file.size();) {
    Mp3Frame f = Mp3FrameAt(file.substr(at));
    const bool fits = f.size > 0 && at + f.size <= file.size();
    // A frame counts when another frame of its format follows it, or it ends the file.
    bool chained = false;
    if (fits) {
      const std::string_view next = file.substr(at + f.size);
      chained = next.size() < 4 || (Mp3FrameAt(next).size > 0 && Format(next) == Format(file.substr(at)));
    }
    if (!fits || !chained || (!frames.empty() && Format(file.substr(at)) != format)) {
      ++at;
      continue;
    }
    if (frames.empty()) format = Format(file.substr(at));
    f.offset = at;
    frames.push_back(f);
    at += f.size;
  }
  return frames;
}

}  // namespace tarvel::online
