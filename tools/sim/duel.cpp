/*
 * Plays duplicate duels between two move choosers. PlayDuel builds players A and B with different
 * seeds, derives one deal seed per pair and plays that deal twice, with A's team first 0 and then
 * 1. TeamChooser sends each seat's decision to A or B, records A's wall and thread processor time,
 * and checks every answer with the engine's card test, writing the first fault into the shared
 * DuelReport. Once the report holds a violation, PlayDeal returns -1 and PlayDuel starts no
 * further pair. Wilson95 turns A's wins among decided deals into a 95 % interval.
 */
#include "duel.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "ai/computer_player.h"
#include "ai/strong_player.h"
#include "engine/game.h"

namespace tarvel {

namespace {

// Processor time of the calling thread only, in milliseconds, so waiting and other threads don't
// count; for example 2 s and 500000 ns give 2000.5.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Only the Strong player takes the seed and the playout budget; every other choice gives a
// ComputerPlayer built without either.
std::unique_ptr<MoveChooser> MakePlayer(PlayerChoice choice, std::uint64_t seed, int playouts) {
  if (choice == PlayerChoice::Strong) return std::make_unique<StrongPlayer>(seed, StrongBudget{playouts});
  return std::make_unique<ComputerPlayer>();
}

// Seats of one team answer through one player, the other team's through the other; A's decisions are
// timed and every answer is checked before the engine sees it.
class TeamChooser : public MoveChooser {
 public:
  TeamChooser(MoveChooser& a, MoveChooser& b, int teamOfA, DuelReport& report)
      : a_(a), b_(b), teamOfA_(teamOfA), report_(report) {}

  // The clocks wrap only the chosen player's call, so Check is not timed; B's decisions are timed
  // as well, but only A's times are kept.
  MoveAnswer ChooseMove(const GameState& g, MoveKind kind, int seat, bool partnerFlag) override {
    const bool isA = TeamOf(seat) == teamOfA_;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    const MoveAnswer answer = (isA ? a_ : b_).ChooseMove(g, kind, seat, partnerFlag);
    const double cpuMs = ThreadCpuMs() - cpuStart;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (isA) {
      report_.decisionMsA.push_back(ms);
      report_.decisionCpuMsA.push_back(cpuMs);
    }
    Check(g, kind, seat, answer);
    return answer;
  }

 private:
  void Check(const GameState& g, MoveKind kind, int seat, const MoveAnswer& a) {
    // Only the first violation is kept; a stop answer names no card and is not checked.
    if (!report_.violation.empty() || a.stop) return;
    // Slots count from 1 up to the seat's card count, so 0 or a slot past the hand is refused
    // before the card arrays are read.
    if (a.slot < 1 || a.slot > g.KolCards[seat]) {
      report_.violation = "answer names no card of seat " + std::to_string(seat);
      return;
    }
    const CardTest t = TestUserCard(g, g.CardsI[seat][a.slot], g.CardsJ[seat][a.slot], kind);
    if (t.limitReached || t.wrongCard) report_.violation = "illegal answer of seat " + std::to_string(seat);
  }

  MoveChooser& a_;
  MoveChooser& b_;
  int teamOfA_;
  DuelReport& report_;
};

// Plays one deal; returns the winning team (0 {1, 3}, 1 {2, 4}) or 2 for a draw, -1 on a fault.
int PlayDeal(std::uint64_t dealSeed, TeamChooser& chooser, DuelReport& report) {
  Game g(nullptr, &chooser, nullptr, dealSeed);
  g.userName = "Duel";
  NewDeal(g, false);
  StartPlay(g);
  // The guard turns a deal that never ends into a fault after 5000 steps instead of a hang.
  for (int guard = 0; !g.st.DealOver; ++guard) {
    if (guard > 5000 || !report.violation.empty()) {
      if (report.violation.empty()) report.violation = "deal did not end";
      return -1;
    }
    const int actor = Actor(g.st);
    // An actor of 0 gets Decline, and any other actor gets Ask.
    PlayStep(g, actor ? StepAnswer::Ask() : StepAnswer::Decline());
  }
  const auto& k = g.st.KolCards;
  // A team wins when its two seats hold no cards while the other team still holds some; both sides
  // empty, or both still holding, is a draw.
  if (k[2] == 0 && k[4] == 0 && (k[1] || k[3])) return 1;
  if (k[1] == 0 && k[3] == 0 && (k[2] || k[4])) return 0;
  return 2;
}

}  // namespace

bool ParsePlayerChoice(const std::string& name, PlayerChoice& out) {
  if (name == "classic")
    out = PlayerChoice::Classic;
  else if (name == "strong")
    out = PlayerChoice::Strong;
  else
    return false;
  return true;
}

DuelReport PlayDuel(const DuelConfig& config) {
  DuelReport report;
  // The two seeds differ so the players don't share a random stream; seed 1 gives 3 for A and 4
  // for B.
  const auto a = MakePlayer(config.a, config.seed * 2 + 1, config.playouts);
  const auto b = MakePlayer(config.b, config.seed * 2 + 2, config.playouts);
  for (int pair = 0; pair < config.pairs && report.violation.empty(); ++pair) {
    // Both halves of the pair use this seed, so they get the same cards; seed 1 gives 1000003 for
    // pair 0 and 1000004 for pair 1.
    const std::uint64_t dealSeed = config.seed * 1000003ull + static_cast<std::uint64_t>(pair);
    for (int teamOfA = 0; teamOfA < 2; ++teamOfA) {
      TeamChooser chooser(*a, *b, teamOfA, report);
      const int winner = PlayDeal(dealSeed, chooser, report);
      // PlayDeal returns -1 only with a violation set, so the break is always followed by the pair
      // being left uncounted and the outer loop stopping.
      if (winner < 0) break;
      ++report.deals;
      if (winner == 2)
        ++report.draws;
      else if (winner == teamOfA)
        ++report.winsA;
      else
        ++report.winsB;
    }
    if (report.violation.empty()) ++report.pairs;
  }
  return report;
}

// Zero trials give the whole range 0..1. For example, 8 of 10 gives p 0.8, a centre of 0.7167 and
// a half-width of 0.2266, so the interval is about 0.490 .. 0.943.
Interval Wilson95(int successes, int trials) {
  if (trials <= 0) return {0, 1};
  const double z = 1.959964, n = trials, p = successes / n;
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  return {centre - half, centre + half};
}

}  // namespace tarvel
