#include "net/sliding_limit.h"

namespace tarvel::net {

bool SlidingLimit::Allow(std::int64_t nowMs) {
  // An event exactly a window ago no longer counts; one from a clock that went back still does.
  while (!times_.empty() && nowMs - times_.front() >= windowMs_) times_.pop_front();
  if (static_cast<int>(times_.size()) >= count_) {
    ++refusedInARow_;
    return false;
  }
  refusedInARow_ = 0;
  times_.push_back(nowMs);
  return true;
}

}  // namespace tarvel::net
