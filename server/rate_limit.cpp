/*
 * Limits requests with one token bucket per address. Allow refills the caller's bucket for the
 * time since its last request and then spends one token. Forget sweeps idle buckets at most once a
 * minute.
 */
#include "server/rate_limit.h"

#include <algorithm>

namespace tarvel::services {
namespace {
constexpr std::chrono::seconds kForgetAfter{60};
}

RateLimiter::RateLimiter(double per_second, double burst, Clock clock)
    : per_second_(per_second), burst_(std::max(burst, 1.0)), clock_(std::move(clock)) {}

bool RateLimiter::Allow(std::string_view address) {
  if (per_second_ <= 0) return true;
  const auto now = clock_();
  if (now - last_sweep_ >= kForgetAfter) Forget(now);
  auto [it, added] = buckets_.try_emplace(std::string(address));
  Bucket& b = it->second;
  if (added) {
    b.tokens = burst_;
  } else {
    const double elapsed = std::chrono::duration<double>(now - b.at).count();
    // With per_second 2, an empty bucket holds 1 token half a second later, so that request
    // passes. A clock that steps back adds nothing.
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * per_second_);
  }
  b.at = now;
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

void RateLimiter::Forget(std::chrono::steady_clock::time_point now) {
  last_sweep_ = now;
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    it = now - it->second.at >= kForgetAfter ? buckets_.erase(it) : std::next(it);
  }
}

}  // namespace tarvel::services
