#pragma once
// Cuts the bytes of one game-server connection into frames. TCP may split a frame over several reads or
// merge several frames (and the deal) into one; the reader keeps what is left over and hands out every
// frame once, in order, losing nothing that follows a deal in the same read. Every frame is 50 bytes;
// on the client's side a "b" begins the unframed deal of 109 bytes. What is left over is always shorter
// than one frame or deal, so a peer cannot make the buffer grow.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::tournament {

inline constexpr std::size_t kDealLength = 109;

struct ReadFrame {
  std::string bytes;
  bool deal = false;
  // A move that arrived with other moves in one read: the client pauses 100 ms after it.
  bool pauseAfter = false;
};

class FrameReader {
 public:
  // `deals`: the stream is the server's, in which "b" begins a deal.
  explicit FrameReader(bool deals) : deals_(deals) {}
  // Adds one read's bytes and returns the frames it completed.
  std::vector<ReadFrame> Feed(std::string_view bytes);
  std::size_t Pending() const { return buffer_.size(); }

 private:
  bool deals_;
  std::string buffer_;
};

}  // namespace tarvel::tournament
