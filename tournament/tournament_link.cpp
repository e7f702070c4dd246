#include "tournament/tournament_link.h"

#include <algorithm>
#include <utility>

#include "lan/move_message.h"
#include "lan/seat_table.h"
#include "tournament/frames.h"
#include "tournament/tournament_deal.h"

namespace tarvel::tournament {

namespace {
constexpr int kMovePauseMs = 100;
}

TournamentLink::TournamentLink(Game& game, int seat, std::string key)
    : game_(game), seat_(seat), key_(std::move(key)) {}

void TournamentLink::Connected() {
  if (link_ != Link::Connecting) return;
  output_ += AnnounceFrame(seat_);
  if (!key_.empty()) output_ += UnlockFrame(key_, seat_);
  link_ = Link::Announced;
}

void TournamentLink::Received(std::string_view bytes) {
  for (ReadFrame& f : reader_.Feed(bytes)) queue_.Push(std::move(f));
  Process();
}

void TournamentLink::Resume() {
  queue_.EndPause();
  Process();
}

void TournamentLink::Process() {
  queue_.Run([this](const ReadFrame& f) { return Handle(f); });
}

int TournamentLink::Handle(const ReadFrame& f) {
  if (f.deal && rebuild_.active) {
    if (!rebuild_.deal.empty()) return 0;
    rebuild_.deal = f.bytes;
    if (rebuild_.count == 0) FinishRebuild();
    return 0;
  }
  if (f.deal) {
    if (dealt_ || link_ == Link::Over || !StartTournamentDeal(game_, f.bytes, seat_)) return 0;
    dealt_ = true;
    if (events.dealLaidOut) events.dealLaidOut();
    StartClock();
    return 0;
  }
  const std::optional<ServerFrame> frame = ParseServerFrame(f.bytes);
  if (!frame) return 0;
  switch (frame->kind) {
    case ServerFrameKind::Move: {
      if (!dealt_ || gameOver_) return 0;
      applying_ = true;
      const MoveCheck check = ApplyMove(game_, frame->text, seat_, 4);
      applying_ = false;
      if (!check) {
        ++refused_;
        return 0;
      }
      if (events.moveApplied) events.moveApplied();
      StartClock();
      return f.pauseAfter ? kMovePauseMs : 0;
    }
    case ServerFrameKind::Chat:
      if (frame->seat != seat_ && events.chatLine) events.chatLine(frame->seat, frame->text);
      return 0;
    case ServerFrameKind::Key:
      if (frame->seat == seat_ && link_ == Link::Announced && !gameOver_) key_ = frame->text;
      return 0;
    case ServerFrameKind::End:
      link_ = Link::Over;
      gameOver_ = true;
      key_.clear();
      StopClock();
      if (events.gameEnded) events.gameEnded(GameEnd::Over, 0);
      return 0;
    case ServerFrameKind::Left:
      if (link_ != Link::Over) End(GameEnd::Left, frame->seat, "WWrongs", true);
      return 0;
    case ServerFrameKind::TimeUp:
      if (link_ != Link::Over) End(GameEnd::TimeUp, frame->seat, "WKoGutX", true);
      return 0;
    case ServerFrameKind::Away:
    case ServerFrameKind::Back: {
      const bool away = frame->kind == ServerFrameKind::Away;
      if (!dealt_ || gameOver_ || frame->seat == seat_ || away_[frame->seat] == away) return 0;
      away_[frame->seat] = away;
      if (events.seatAway) events.seatAway(frame->seat, away);
      return 0;
    }
    case ServerFrameKind::Rebuild:
      // A rebuild that is not this link's to take is still read to its end: its deal is no new deal.
      if (rebuild_.active) return 0;
      rebuild_ = {true,         frame->seat == seat_ && !dealt_ && link_ == Link::Announced,
                  frame->count, frame->seconds,
                  {},           {}};
      return 0;
    case ServerFrameKind::Steps:
      if (!rebuild_.active || rebuild_.deal.empty()) return 0;
      for (const ReplayedStep& step : frame->steps)
        if (static_cast<int>(rebuild_.steps.size()) < rebuild_.count) rebuild_.steps.push_back(step);
      if (static_cast<int>(rebuild_.steps.size()) == rebuild_.count) FinishRebuild();
      return 0;
  }
  return 0;
}

// Replays the deal on a game of its own with no presenter, checking that every step is the named seat's
// to make and one the rules allow, and only then takes its state: a rebuild that does not add up leaves
// the table as it was and ends the game as a lost connection.
void TournamentLink::FinishRebuild() {
  Rebuild r = std::exchange(rebuild_, {});
  if (!r.ours) return;
  // The deal starts from the table's own state, as a deal frame would start it there.
  Game scratch(nullptr, nullptr, game_.counters);
  scratch.st = game_.st;
  scratch.player = game_.player;
  scratch.userName = game_.userName;
  scratch.userRating = game_.userRating;
  bool ok = StartTournamentDeal(scratch, r.deal, seat_);
  for (const ReplayedStep& step : r.steps) {
    if (!ok) break;
    const int acting = ActingPosition(scratch);
    if (acting == 0 || SeatAt(seat_, acting) != step.seat) {
      ok = false;
      break;
    }
    if (scratch.st.StartPhase == 1) StartPlay(scratch);
    ok = PlayStep(scratch, StepAnswer::Of(step.slot, step.done));
    AnnounceStockEmpty(scratch);
  }
  if (!ok || scratch.st.DealOver) return End(GameEnd::Lost, 0, nullptr, true);
  game_.st = scratch.st;
  game_.rules = scratch.rules;
  game_.kind = scratch.kind;
  game_.ownNumber = scratch.ownNumber;
  game_.dealer = scratch.dealer;
  game_.controls = scratch.controls;
  game_.userRating = scratch.userRating;
  dealt_ = true;
  if (events.rebuilt) events.rebuilt();
  StartClock();
  seconds_ = std::min(seconds_, r.seconds);
  if (events.clockShown) events.clockShown(clockPosition_, seconds_);
}

void TournamentLink::Dropped() {
  // What the server sent before it closed still counts: an end frame waiting behind a move's pause
  // ends the game as it says, and the drop is then no loss.
  // (From inside a frame's handling the outer replay goes on with the queue.)
  do {
    queue_.EndPause();
    Process();
  } while (!queue_.Empty() && !queue_.Running());
  queue_.EndPause();
  if (link_ == Link::Over || !dealt_) return;
  End(GameEnd::Lost, 0, nullptr, false);
}

void TournamentLink::End(GameEnd end, int seat, const char* effect, bool close) {
  if (effect) Play(effect);
  link_ = Link::Over;
  gameOver_ = true;
  // A lost connection leaves the seat held at the server: its key brings the player back.
  if (end != GameEnd::Lost) key_.clear();
  closeWanted_ = closeWanted_ || close;
  StopClock();
  if (events.gameEnded) events.gameEnded(end, seat);
}

void TournamentLink::Announce(const MoveNote& note) {
  if (applying_ || !dealt_ || gameOver_) return;
  for (const AddressedMove& m : MoveForOthers(game_.st, note, seat_, 4, true))
    output_ += MoveFrame(m.block, seat_);
  StartClock();
}

// The clock runs at the position that must act next; after the deal, at seat 1's, which must send the
// result.
void TournamentLink::StartClock() {
  clockPosition_ = game_.st.DealOver ? PositionOf(seat_, 1) : ActingPosition(game_);
  seconds_ = kMoveSeconds;
  if (events.clockShown) events.clockShown(clockPosition_, seconds_);
}

void TournamentLink::StopClock() {
  clockPosition_ = 0;
  seconds_ = 0;
  if (events.clockShown) events.clockShown(0, 0);
}

void TournamentLink::Tick() {
  if (clockPosition_ == 0 || gameOver_) return;
  if (seconds_ > 0) --seconds_;
  if (events.clockShown) events.clockShown(clockPosition_, seconds_);
  if (clockPosition_ != kUserSeat) return;
  if (seconds_ > 0) {
    Play(seconds_ > 7 ? "STimerA" : "STimerB");
    return;
  }
  output_ += TimeOutFrame(seat_);
  End(GameEnd::OwnTimeUp, seat_, "WWrongs", true);
}

bool TournamentLink::SendChat(std::string_view text) {
  const std::string line = ChatText(text);
  if (line.empty() || link_ != Link::Announced) return false;
  output_ += ChatFrame(line, seat_);
  return true;
}

void TournamentLink::LeaveTable() {
  // Before the deal the seat is given up; during it the game ends for the others (a drop would hold it).
  if (link_ == Link::Announced && !gameOver_) output_ += LeaveFrame(seat_);
  key_.clear();
  link_ = Link::Over;
  gameOver_ = true;
  closeWanted_ = true;
  StopClock();
}

void TournamentLink::ExitToMenu() {
  if (seat_ == 1 && link_ != Link::Over && dealt_ && game_.st.DealOver)
    output_ += ResultFrame(TeamOneScore(), 1);
  key_.clear();
  link_ = Link::Over;
  gameOver_ = true;
  closeWanted_ = true;
  StopClock();
}

int TournamentLink::TeamOneScore() const {
  const int team = TeamOf(PositionOf(seat_, 1));
  return (game_.st.TeamWins[team] - game_.st.TeamWins[1 - team]) * 10;
}

void TournamentLink::Play(const char* name) {
  if (events.playEffect) events.playEffect(name);
}

}  // namespace tarvel::tournament
