#include "ai/strong_player.h"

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

// The engine's state of a sampled deal: the seen position with the sampled hands and stock. Stock
// positions already drawn are left empty: nothing reads them.
GameState EngineStateOf(const GameState& g, const PlayState& world) {
  GameState st = g;
  for (int seat = 1; seat <= 4; ++seat) {
    ClearHand(st.CardsI[seat], st.CardsJ[seat]);
    int k = 0;
    for (bits::CardSet t = world.hand[seat]; t; t &= t - 1) {
      const TStr2 card = bits::CardOf(bits::Lowest(t));
      st.CardsI[seat][++k] = card;
      st.CardsJ[seat][k] = LevelOf(card);
    }
    st.KolCards[seat] = static_cast<Byte>(SortHand(st.CardsI[seat], st.CardsJ[seat], st.Koz));
  }
  for (int p = 1; p <= 36; ++p) {
    const bool inStock = p >= world.och && world.stock[p] >= 0;
    st.KolodaI[p] = inStock ? bits::CardOf(world.stock[p]) : kNoCard;
    st.KolodaJ[p] = inStock ? LevelOf(st.KolodaI[p]) : kEmptyLevel;
  }
  return st;
}

// Plays the deal out with the designed player in every seat; returns the winner (0 team {1, 3},
// 1 team {2, 4}, 2 a draw).
int PlayOutWithClassic(const GameState& start, int seat, const PlayAnswer& first) {
  static thread_local ComputerPlayer classic;
  Game game(nullptr, &classic, nullptr, 0);
  game.st = start;
  StepAnswer answer = StepAnswer::Decline();
  if (first.IsCard()) {
    for (int k = 1; k <= game.st.KolCards[seat]; ++k)
      if (bits::IndexOf(game.st.CardsI[seat][k]) == first.card) answer = StepAnswer::Card(k);
  }
  PlayStep(game, answer);
  for (int guard = 0; !game.st.DealOver && guard < 5000; ++guard)
    PlayStep(game, Actor(game.st) ? StepAnswer::Ask() : StepAnswer::Decline());
  const auto& k = game.st.KolCards;
  if (k[2] == 0 && k[4] == 0 && (k[1] || k[3])) return 1;
  if (k[1] == 0 && k[3] == 0 && (k[2] || k[4])) return 0;
  return 2;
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
      // Every answer is played out in the same world, so the answers are compared on equal terms.
      const PlayState sample = sampler.Sample(random);
      if (budget_.quickPlayouts) {
        const std::uint64_t playoutSeed = random.Next();
        for (std::size_t i = 0; i < options.size(); ++i) {
          PlayState s = sample;
          s.Apply(options[i]);
          PlayoutRandom playoutRandom(playoutSeed);
          wins[i] += Score(PlayOut(s, playoutRandom), team);
        }
      } else {
        const GameState world = EngineStateOf(g, sample);
        for (std::size_t i = 0; i < options.size(); ++i)
          wins[i] += Score(PlayOutWithClassic(world, seat, options[i]), team);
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
  (void)kind;
  return out;
}

}  // namespace tarvel
