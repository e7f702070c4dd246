#pragma once
// The Strong player's search for a computer seat of a local game, run on a worker thread so the window
// keeps painting and answering while the seat thinks. The answer comes back on the window's thread;
// an answer to a position the table has left meanwhile (the user left the table, a new deal) is
// dropped.
#include <QObject>
#include <QThreadPool>
#include <functional>

#include "ai/strong_player.h"
#include "engine/game.h"

namespace tarvel {

class BackgroundSearch : public QObject {
 public:
  explicit BackgroundSearch(QObject* parent = nullptr);
  // Waits for a running search (a fraction of a second) and drops its answer.
  ~BackgroundSearch() override;

  // Starts the search for the seat that acts in `position`; `done` runs on this object's thread. A hint
  // estimates the chance of a forced answer too.
  void Start(const GameState& position, std::function<void(const StrongChoice&)> done, bool hint = false);
  bool Running() const { return running_; }
  // Answers delivered so far.
  int Answered() const { return answered_; }
  // The running search's answer will not be delivered.
  void Cancel();

 private:
  QThreadPool pool_;
  StrongPlayer player_;
  // A hint is asked now and then, and the user reads its chance: a larger budget steadies the figure.
  StrongPlayer hinter_;
  int generation_ = 0;
  bool running_ = false;
  int answered_ = 0;
};

// The question the engine would ask the acting seat of `position`: the kind of move and whether the
// seat is the lead attacker's partner.
struct SeatQuestion {
  int seat = 0;
  MoveKind kind = MoveKind::Lead;
  bool partnerFlag = false;
};
SeatQuestion QuestionOf(const GameState& position);

}  // namespace tarvel
