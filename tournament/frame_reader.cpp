/*
 * Appends each read to the buffer and cuts complete pieces off its front: a deal of kDealLength
 * when deals_ is set and the piece starts with 'b', otherwise a frame of kFrameLength. An
 * incomplete tail waits in buffer_ for the next call.
 */
#include "tournament/frame_reader.h"

#include "tournament/frames.h"

namespace tarvel::tournament {

std::vector<ReadFrame> FrameReader::Feed(std::string_view bytes) {
  buffer_.append(bytes);
  std::vector<ReadFrame> out;
  std::size_t at = 0;
  int moves = 0;
  for (;;) {
    if (at >= buffer_.size()) break;
    const bool deal = deals_ && buffer_[at] == 'b';
    const std::size_t length = deal ? kDealLength : kFrameLength;
    if (buffer_.size() - at < length) break;
    ReadFrame f;
    f.bytes = buffer_.substr(at, length);
    f.deal = deal;
    if (!deal && f.bytes[0] == 'h') ++moves;
    out.push_back(std::move(f));
    at += length;
  }
  buffer_.erase(0, at);
  // When one read completed more than one move, every move from that read gets pauseAfter, the
  // last one included.
  if (moves > 1) {
    for (ReadFrame& f : out)
      if (!f.deal && f.bytes[0] == 'h') f.pauseAfter = true;
  }
  return out;
}

}  // namespace tarvel::tournament
