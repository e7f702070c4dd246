#pragma once
// The MPEG audio frames (Layer III, MPEG-1, 2 and 2.5) of an MP3 file, as a radio station needs them to
// send a song at the pace it plays and to let a listener join at a frame's start. An ID3v2 tag at the
// front is passed over; bytes that are no frame (another tag, damage) are skipped until two frames follow
// each other again. Only frames of the first frame's sample rate and channel mode are kept, so a stream
// made of them never changes its format under a decoder.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvel::online {

struct Mp3Frame {
  std::size_t offset = 0;  // in the file
  std::size_t size = 0;
  int samples = 0;     // samples per channel
  int sampleRate = 0;  // Hz
};

// The frame whose header begins `bytes`, when it is a well-formed Layer III header; size 0 otherwise.
Mp3Frame Mp3FrameAt(std::string_view bytes);

std::vector<Mp3Frame> Mp3Frames(std::string_view file);

}  // namespace tarvel::online
