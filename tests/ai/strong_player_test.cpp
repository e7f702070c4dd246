// The Strong player: it decides only on what its seat sees, repeats itself for the same seed, and its
// team beats the designed player's.
#include "ai/strong_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/card_bits.h"
#include "ai/deal_sampler.h"
#include "duel.h"

namespace tarvel {
namespace {

// Positions where a seat of team {1, 3} has more than one legal answer, from a deal played by the
// designed player.
std::vector<GameState> DecisionPositions(std::uint64_t seed, int wanted) {
  struct Collector : MoveChooser {
    std::vector<GameState> found;
    ComputerPlayer classic;
    MoveAnswer ChooseMove(const GameState& g, MoveKind kind, int seat, bool partnerFlag) override {
      const PlayState s = PlayStateOf(g);
      const LegalAnswers legal = s.Legal();
      if (TeamOf(seat) == 0 && bits::Count(legal.cards) + (legal.decline ? 1 : 0) > 1) found.push_back(g);
      return classic.ChooseMove(g, kind, seat, partnerFlag);
    }
  } collector;
  Game g(nullptr, &collector, nullptr, seed);
  NewDeal(g, false);
  StartPlay(g);
  for (int guard = 0; !g.st.DealOver && guard < 5000; ++guard)
    PlayStep(g, Actor(g.st) ? StepAnswer::Ask() : StepAnswer::Decline());
  if (static_cast<int>(collector.found.size()) > wanted) collector.found.resize(wanted);
  return collector.found;
}

// Where a hidden card lies: a slot of a hand, or a stock position above the face-up trump.
struct HiddenPlace {
  int seat = 0;  // 0: the stock
  int index = 0;
};

std::vector<HiddenPlace> HiddenPlaces(const GameState& g, int viewer) {
  std::vector<HiddenPlace> out;
  for (int seat = 1; seat <= 4; ++seat) {
    if (seat == viewer) continue;
    for (int k = 1; k <= g.KolCards[seat]; ++k)
      if (!(g.SeenHeld[seat] & SeenBit(g.CardsI[seat][k]))) out.push_back({seat, k});
  }
  for (int p = g.Och; p < 36; ++p) out.push_back({0, p});
  return out;
}

TStr2& CardAt(GameState& g, const HiddenPlace& place) {
  return place.seat ? g.CardsI[place.seat][place.index] : g.KolodaI[place.index];
}

void Swap(GameState& g, const HiddenPlace& a, const HiddenPlace& b) {
  std::swap(CardAt(g, a), CardAt(g, b));
  for (int p = 1; p <= 36; ++p) g.KolodaJ[p] = LevelOf(g.KolodaI[p]);
  for (int seat = 1; seat <= 4; ++seat) {
    for (int k = 1; k <= 36; ++k) g.CardsJ[seat][k] = LevelOf(g.CardsI[seat][k]);
    g.KolCards[seat] = static_cast<Byte>(SortHand(g.CardsI[seat], g.CardsJ[seat], g.Koz));
  }
}

TStr2 ChosenCard(const GameState& g, int seat, const MoveAnswer& a) {
  return a.stop ? kNoCard : g.CardsI[seat][a.slot];
}

TEST(StrongPlayer, SwappingHiddenCardsNeverChangesItsChoice) {
  int checked = 0;
  for (std::uint64_t seed : {5u, 6u}) {
    for (const GameState& g : DecisionPositions(seed, 6)) {
      const PlayState s = PlayStateOf(g);
      const int seat = s.Actor();
      const MoveKind kind = s.Kind();
      StrongPlayer player(42, {200});
      const TStr2 before = ChosenCard(g, seat, player.ChooseMove(g, kind, seat, false));
      const std::vector<HiddenPlace> places = HiddenPlaces(g, seat);
      // A few pairs of places spread over the list: hand with hand, hand with stock.
      for (std::size_t i = 0; i + 1 < places.size(); i += 3) {
        const std::size_t j = places.size() - 1 - i / 3;
        if (j <= i || places[i].seat == places[j].seat) continue;
        GameState swapped = g;
        Swap(swapped, places[i], places[j]);
        StrongPlayer fresh(42, {200});
        const TStr2 after = ChosenCard(swapped, seat, fresh.ChooseMove(swapped, kind, seat, false));
        EXPECT_EQ(AsciiName(after), AsciiName(before)) << "seed " << seed << " seat " << seat;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 20);
}

TEST(StrongPlayer, SeesTheCardsASeatTookAndTheTrumpItDrew) {
  // A card seen taken stays with its taker in every sampled deal; a hidden card may lie anywhere hidden.
  for (const GameState& g : DecisionPositions(8, 40)) {
    const int seat = PlayStateOf(g).Actor();
    for (int other = 1; other <= 4; ++other) {
      if (other == seat || !g.SeenHeld[other]) continue;
      const DealSampler sampler(g, seat);
      PlayoutRandom random(3);
      for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sampler.Sample(random).hand[other] & g.SeenHeld[other], g.SeenHeld[other]);
      return;
    }
  }
  FAIL() << "no position with a card seen taken";
}

TEST(StrongPlayer, TheSameSeedGivesTheSameChoices) {
  for (const GameState& g : DecisionPositions(9, 5)) {
    const PlayState s = PlayStateOf(g);
    StrongPlayer a(7, {150}), b(7, {150});
    const StrongChoice x = a.Choose(g, s.Kind(), s.Actor(), false);
    const StrongChoice y = b.Choose(g, s.Kind(), s.Actor(), false);
    EXPECT_EQ(x.answer.slot, y.answer.slot);
    EXPECT_EQ(x.answer.stop, y.answer.stop);
    EXPECT_EQ(x.winChance, y.winChance);
  }
}

TEST(StrongPlayer, ItsTeamBeatsTheDesignedPlayersTeam) {
  // Measured: 40 pairs at 300 playouts, seed 3: 57 deals won against 23 (0.71); the same play in every
  // build, as the search draws its randomness from the seed and the view only.
  DuelConfig config;
  config.pairs = 40;
  config.seed = 3;
  config.playouts = 300;
  const DuelReport r = PlayDuel(config);
  EXPECT_EQ(r.violation, "");
  EXPECT_EQ(r.pairs, 40);
  EXPECT_GE(r.WinRate(), 0.6) << r.winsA << " against " << r.winsB;
}

}  // namespace
}  // namespace tarvel
