#pragma once
// Two computer players against each other in duplicate format: every deal is played twice with the
// same cards, once with player A in seats 1 and 3 and once in seats 2 and 4, so the luck of the deal
// cancels out and only the play tells.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

enum class PlayerChoice { Classic, Strong };
// "classic" or "strong"; false for any other name.
bool ParsePlayerChoice(const std::string& name, PlayerChoice& out);

struct DuelConfig {
  PlayerChoice a = PlayerChoice::Strong;
  PlayerChoice b = PlayerChoice::Classic;
  int pairs = 100;
  std::uint64_t seed = 1;
  int playouts = 1200;  // the Strong player's budget per decision
};

struct DuelReport {
  int pairs = 0;
  int deals = 0;
  int winsA = 0;
  int winsB = 0;
  int draws = 0;
  std::vector<double> decisionMsA;     // the wall time of every decision of A
  std::vector<double> decisionCpuMsA;  // its processor time: what one core needs, however busy the machine
  std::string violation;               // an illegal answer or a deal that did not end
  double WinRate() const { return winsA + winsB ? double(winsA) / (winsA + winsB) : 0; }
};

DuelReport PlayDuel(const DuelConfig& config);

// The 95 % interval of a share (Wilson's, which stays inside 0..1 for small counts).
struct Interval {
  double low = 0, high = 0;
};
Interval Wilson95(int successes, int trials);

}  // namespace tarvel
