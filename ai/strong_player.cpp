#include "ai/strong_player.h"

#include <algorithm>
#include <vector>

#include "ai/deal_sampler.h"
#include "ai/rollout_policy.h"

namespace tarvel {

namespace {

int SlotOfCard(const GameState& g, int seat, int card) {
  for (int k = 1; k <= g.KolCards[seat]; ++k)
    if (bits::IndexOf(g.CardsI[seat][k]) == card) return k;
  return 0;
}

double Score(int winner, int team) {
  return winner == 2 ? 0.5 : winner == team ? 1.0 : 0.0;
}

}  // namespace

MoveAnswer StrongPlayer::ChooseMove(const GameState& g, MoveKind kind, int seat, bool partnerFlag) {
  return Choose(g, kind, seat, partnerFlag).answer;
}

StrongChoice StrongPlayer::Choose(const GameState& g, MoveKind kind, int seat, bool partnerFlag,
                                  bool estimateAlone) {
  StrongChoice out;
  // Two seats left: the stock is empty and both hands are known, so the exact endgame decides.
  if (g.PairMode && InPair(g.PairCode, seat)) {
    out.answer = tarvel::ChooseMove(g, kind, seat, partnerFlag);
    out.options = 1;
    return out;
  }
  const DealSampler sampler(g, seat);
  // The legal answers read only the seat's own hand, the table and how many cards each seat holds.
  const PlayState position = PlayStateOf(g);
  const LegalAnswers legal = position.Actor() == seat ? position.Legal() : LegalAnswers{};
  std::vector<PlayAnswer> options;
  for (bits::CardSet t = legal.cards; t; t &= t - 1) options.push_back({bits::Lowest(t)});
  if (legal.decline) options.push_back(kDecline);
  out.options = static_cast<int>(options.size());
  if (options.empty()) {
    out.answer = {0, true};
    return out;
  }
  std::size_t best = 0;
  if (options.size() > 1 || estimateAlone) {
    const int team = TeamOf(seat);
    const int worlds = std::max(1, budget_.playouts / static_cast<int>(options.size()));
    std::vector<double> wins(options.size(), 0.0);
    PlayoutRandom random(seed_ ^ sampler.ViewHash());
    for (int w = 0; w < worlds; ++w) {
      // Every answer is played out in the same world with the same playout randomness, so the answers are
      // compared on equal terms.
      const PlayState sample = sampler.Sample(random);
      const std::uint64_t playoutSeed = random.Next();
      for (std::size_t i = 0; i < options.size(); ++i) {
        PlayState s = sample;
        s.Apply(options[i]);
        PlayoutRandom playoutRandom(playoutSeed);
        wins[i] += Score(PlayOut(s, playoutRandom), team);
      }
      out.playouts += options.size();
    }
    for (std::size_t i = 1; i < options.size(); ++i)
      if (wins[i] > wins[best]) best = i;
    out.winChance = wins[best] / worlds;
  }
  const PlayAnswer chosen = options[best];
  if (chosen.IsCard())
    out.answer = {SlotOfCard(g, seat, chosen.card), false};
  else
    out.answer = {0, true};
  return out;
}

}  // namespace tarvel
