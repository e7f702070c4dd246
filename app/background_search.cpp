/*
 * Runs one Strong search at a time on a single pool thread and posts its result back to the owning
 * object's thread. A generation counter ties each result to the Start that asked for it. Cancel, a
 * newer Start or destruction makes older results be dropped.
 */
#include "app/background_search.h"

#include "ai/playout_state.h"

namespace tarvel {

SeatQuestion QuestionOf(const GameState& position) {
  const PlayState s = PlayStateOf(position);
  SeatQuestion q;
  q.seat = s.Actor();
  q.kind = s.Kind();
  // Seat 0 is never flagged as the partner, even if the roles name seat 0.
  q.partnerFlag = q.seat != 0 && q.seat == RolesOf(position).partner;
  return q;
}

BackgroundSearch::BackgroundSearch(QObject* parent)
    : QObject(parent), player_(0x5EED), hinter_(0x5EED, StrongBudget{5000}) {
  // With one thread, a new Start queues behind a running search rather than running beside it.
  pool_.setMaxThreadCount(1);
}

BackgroundSearch::~BackgroundSearch() {
  ++generation_;
  // Blocks until the worker stops, so it never touches the players after they are destroyed.
  pool_.waitForDone();
}

void BackgroundSearch::Start(const GameState& position, std::function<void(const StrongChoice&)> done,
                             bool hint) {
  const int generation = ++generation_;
  running_ = true;
  // The position is copied into the task, so the table may change while the search reads it.
  pool_.start([this, position, done = std::move(done), generation, hint] {
    const SeatQuestion q = QuestionOf(position);
    const StrongChoice choice =
        (hint ? hinter_ : player_).Choose(position, q.kind, q.seat, q.partnerFlag, hint);
    // Queued to this object: delivered on its thread, and never after it is gone.
    QMetaObject::invokeMethod(
        this,
        [this, choice, done, generation] {
          // A Cancel or newer Start since this search began leaves running_ and the count as the
          // newer request set them.
          if (generation != generation_) return;
          running_ = false;
          ++answered_;
          done(choice);
        },
        Qt::QueuedConnection);
  });
}

void BackgroundSearch::Cancel() {
  ++generation_;
  running_ = false;
}

}  // namespace tarvel
