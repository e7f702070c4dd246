#pragma once
// A few threads for slow work that must not hold the event loop (password hashes), with a bounded queue:
// a job offered while the queue is full is refused at once, so that a flood gets a quick "busy" instead
// of an ever longer wait for everyone behind it.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvel::services {

class WorkerPool {
 public:
  // `threads` at least 1; `queue_limit` jobs may wait besides those running.
  WorkerPool(int threads, std::size_t queue_limit);
  // Jobs still waiting are dropped; running ones are waited for.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False, and the job dropped, when the queue is full.
  bool TrySubmit(std::function<void()> job);

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::size_t queue_limit_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tarvel::services
