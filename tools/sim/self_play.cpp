/*
 * Runs whole deals with the computer player making every decision and checks the game as it goes.
 * CheckedChooser wraps the ComputerPlayer: it times each decision, folds it into the report's
 * signature and checks that the answer is a legal card of the hand. BoutCounter counts closed
 * bouts from the engine's announcements. PlaySelf drives the Game step by step, checks the
 * invariants after each step and tallies the result of each deal. Both helpers write into the same
 * report, and the first violation recorded stops the run.
 */
#include "self_play.h"

#include <chrono>

#include "ai/computer_player.h"
#include "engine/invariants.h"

namespace tarvel {

namespace {

using Clock = std::chrono::steady_clock;

// Folds the eight bytes of v into h, lowest byte first, each by an xor followed by a multiply, so
// the signature depends on the order in which values are mixed in.
void Mix(std::uint64_t& h, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xFF;
    h *= 0x100000001B3ull;
  }
}

// Answers through the computer player and checks each answer before the engine sees it.
class CheckedChooser : public MoveChooser {
 public:
  CheckedChooser(const SelfPlayConfig& config, SelfPlayReport& report)
      : config_(config), report_(report), player_(nullptr, config.solver) {}

  MoveAnswer ChooseMove(const GameState& g, MoveKind kind, int seat, bool partnerFlag) override {
    if (config_.onDecision) config_.onDecision(g, kind, seat, partnerFlag);
    // The endgame decisions of this call alone are the difference between the player's running
    // total before the call and after it.
    const std::uint64_t endgameBefore = player_.Stats().endgameDecisions;
    const auto start = Clock::now();
    const MoveAnswer a = player_.ChooseMove(g, kind, seat, partnerFlag);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ++report_.decisions;
    report_.endgameDecisions += player_.Stats().endgameDecisions - endgameBefore;
    report_.totalDecisionMs += ms;
    if (ms > report_.maxDecisionMs) report_.maxDecisionMs = ms;
    // Packs seat, kind and answer into one value: seat 2, kind value 1 and a card with order
    // number 7 give 0x20107, and a stop puts 0xFF in the low byte.
    Mix(report_.signature,
        (static_cast<std::uint64_t>(seat) << 16) | (static_cast<std::uint64_t>(kind) << 8) |
            (a.stop ? 0xFF : static_cast<std::uint64_t>(OrderNumber(g.CardsI[seat][a.slot]))));
    Check(g, kind, seat, a);
    return a;
  }

 private:
  void Check(const GameState& g, MoveKind kind, int seat, const MoveAnswer& a) {
    // Once a violation is recorded, later answers go unchecked; PlaySelf's step loop stops after
    // the current step.
    if (!report_.violation.empty()) return;
    if (kind == MoveKind::Lead && a.stop) {
      report_.violation = "no lead";
      return;
    }
    if (a.stop) return;
    if (a.slot < 1 || a.slot > g.KolCards[seat]) {
      report_.violation = "answer names no card of the hand";
      return;
    }
    const CardTest t = TestUserCard(g, g.CardsI[seat][a.slot], g.CardsJ[seat][a.slot], kind);
    if (t.limitReached || t.wrongCard)
      report_.violation = "illegal " + AsciiName(g.CardsI[seat][a.slot]) + " of seat " +
                          std::to_string(seat) + " (kind " + std::to_string(static_cast<int>(kind)) + ")";
  }

  const SelfPlayConfig& config_;
  SelfPlayReport& report_;
  ComputerPlayer player_;
};

// Counts the closed bouts and passes every move on.
class BoutCounter : public Presenter {
 public:
  BoutCounter(const SelfPlayConfig& config, SelfPlayReport& r) : config_(config), report_(r) {}
  void Announce(const MoveNote& note) override {
    if (note.kind == NoteKind::EndOfBout) ++report_.bouts;
    if (config_.onMove) config_.onMove(note);
  }

 private:
  const SelfPlayConfig& config_;
  SelfPlayReport& report_;
};

}  // namespace

SelfPlayReport PlaySelf(const SelfPlayConfig& config) {
  SelfPlayReport report;
  report.signature = 0xCBF29CE484222325ull;
  CheckedChooser chooser(config, report);
  BoutCounter view(config, report);
  Game g(&view, &chooser, nullptr, config.seed);
  g.rules = config.rules;
  g.userName = "Sim";
  const auto start = Clock::now();
  bool first = true;
  while (report.deals < config.deals && report.violation.empty()) {
    NewDeal(g, !first);
    first = false;
    if (config.onDealStart) config.onDealStart(g);
    // Mixes in the deck order at positions 1 to 36 before any answer of the deal.
    for (int p = 1; p <= 36; ++p) Mix(report.signature, OrderNumber(g.st.KolodaI[p]));
    StartPlay(g);
    for (int guard = 0; !g.st.DealOver && report.violation.empty(); ++guard) {
      // A deal that runs past 5000 steps is reported as a violation instead of looping on.
      if (guard > 5000) {
        report.violation = "deal did not end";
        break;
      }
      const int actor = Actor(g.st);
      // Seats 1 to 3 are advanced by Tick, as the step timer would advance them. Seat 4 is asked
      // explicitly, and any other actor value is a closing phase.
      if (actor >= 1 && actor <= 3)
        Tick(g);
      else if (actor == 4)
        PlayStep(g, StepAnswer::Ask());  // seat 4 is a computer player too
      else
        PlayStep(g, StepAnswer::Decline());  // the closing phases: the main button
      const std::string fault = CheckInvariants(g.st);
      if (!fault.empty()) report.violation = fault;
    }
    if (!report.violation.empty()) break;
    Tick(g);  // shows the result
    if (config.onDealEnd) config.onDealEnd(g);
    ++report.deals;
    // LastRes 0 is a draw, and 1 or 3 is a win for the team of seats 1 and 3. Any other value
    // counts as a win for seats 2 and 4.
    if (g.st.LastRes == 0)
      ++report.draws;
    else if (g.st.LastRes == 1 || g.st.LastRes == 3)
      ++report.winsTeam13;
    else
      ++report.winsTeam24;
    if (g.st.GameComplete) first = true;  // a complete series: the next deal starts a new one
  }
  report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return report;
}

}  // namespace tarvel
