#pragma once
// What arrived from the network for this machine, replayed one item at a time. Replaying a step may run
// the event loop (a sound the game waits for, a dialog), and what arrives meanwhile queues behind it, never
// replayed in the middle of another step. An item may ask for a pause after it, so that moves arriving
// together are seen one by one: the transport waits PauseMs and calls Resume.
#include <deque>
#include <utility>

namespace tarvel::net {

template <class Item>
class ReplayQueue {
 public:
  void Push(Item item) { items_.push_back(std::move(item)); }
  // Replays queued items through `replay` until none is left or a pause is due; `replay` returns the
  // pause it asks for after its item in milliseconds (0: none). A call from inside `replay` does nothing:
  // the outer call goes on with the queue.
  template <class Replay>
  void Run(Replay&& replay) {
    if (running_) return;
    running_ = true;
    while (!items_.empty() && pauseMs_ == 0) {
      Item item = std::move(items_.front());
      items_.pop_front();
      pauseMs_ = replay(item);
    }
    running_ = false;
  }
  // Ends the pause; Run goes on.
  void EndPause() { pauseMs_ = 0; }
  void Clear() {
    items_.clear();
    pauseMs_ = 0;
  }
  int PauseMs() const { return pauseMs_; }
  bool Empty() const { return items_.empty(); }
  bool Running() const { return running_; }
  // The items still queued, oldest first (to mark those that arrived together).
  std::deque<Item>& Items() { return items_; }

 private:
  std::deque<Item> items_;
  int pauseMs_ = 0;
  bool running_ = false;
};

}  // namespace tarvel::net
