#pragma once
// Requests per caller address: a bucket per address that fills at `per_second` up to `burst` requests;
// a request takes one, and a caller whose bucket is empty is refused until it fills again. Addresses not
// heard from for a minute are forgotten, so a flood from many addresses cannot grow the table for ever.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarvel::services {

class RateLimiter {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // `per_second` 0 turns the limit off.
  RateLimiter(double per_second, double burst, Clock clock = std::chrono::steady_clock::now);

  bool Allow(std::string_view address);
  std::size_t Tracked() const { return buckets_.size(); }

 private:
  struct Bucket {
    double tokens = 0;
    std::chrono::steady_clock::time_point at;
  };
  void Forget(std::chrono::steady_clock::time_point now);

  double per_second_, burst_;
  Clock clock_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::chrono::steady_clock::time_point last_sweep_{};
};

}  // namespace tarvel::services
