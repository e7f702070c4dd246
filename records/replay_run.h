#pragma once
// Replays and the engine: a replay taken down while a deal is played, and a replay played again, answer
// by answer, on an engine of its own, with every answer checked as the table would check it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game.h"
#include "records/replay_record.h"

namespace tarvel {

// --- Keeping a deal -------------------------------------------------------------------------------
// The replay of a deal just laid out: its cards, rules, first seat and names; no answers yet.
DealReplay ReplayOfNewDeal(const Game& g);
// Takes down one move the engine announced (cards laid, passes, takes; closes are not kept).
void AddReplayAnswer(DealReplay& replay, const MoveNote& note);
// The end of the deal, or of the play when it was left: the result and the names as they stand.
void EndReplay(DealReplay& replay, const Game& g, std::int64_t ended);

// --- Playing it again -----------------------------------------------------------------------------
// One thing the table shows happening: a seat's answer, or the close of a bout.
struct ReplayAction {
  bool close = false;
  int seat = 0;          // the seat that answered (0 for a close)
  TStr2 card = kNoCard;  // the card laid; kNoCard for a pass, a take or "that's all"
  bool take = false;     // no card from the defender: "I take"; for a close: the defender takes the table
};

// Sets g up at the start of the replay's deal, play begun, before the first answer. g keeps its
// presenter; its chooser is never asked.
void StartReplay(Game& g, const DealReplay& replay);
// Plays one action; false (the game unchanged as far as the engine can tell) when it is not legal now.
bool PlayReplayAction(Game& g, const ReplayAction& action);

struct ReplayCheck {
  bool ok = false;
  std::vector<ReplayAction> actions;  // every action, closes included, up to the first fault
  int badAnswer = -1;                 // the answer (0-based) at fault, -1 for none or a wrong result
  std::string fault;                  // what is wrong, in English
};

// Plays the replay through: every answer must be legal when its turn comes, no answer may follow the
// end of the deal, and the end must be the result kept (an unfinished deal must not have ended).
ReplayCheck CheckReplay(const DealReplay& replay);

}  // namespace tarvel
