#pragma once
// A rate limit over a sliding window: at most `count` events in any `windowMs` milliseconds. It keeps
// the times of the events it let through, so a burst at the end of one window and another at the start
// of the next cannot pass twice the rate, as they would with a window that starts over at fixed times.
#include <cstdint>
#include <deque>

namespace tarvel::net {

class SlidingLimit {
 public:
  SlidingLimit() = default;
  SlidingLimit(int count, std::int64_t windowMs) : count_(count), windowMs_(windowMs) {}

  // True when an event now keeps within the limit; it then counts.
  bool Allow(std::int64_t nowMs);
  // Events refused since the last one let through.
  int RefusedInARow() const { return refusedInARow_; }

 private:
  int count_ = 5;
  std::int64_t windowMs_ = 2000;
  std::deque<std::int64_t> times_;
  int refusedInARow_ = 0;
};

}  // namespace tarvel::net
