// The playout state the search plays on: the same legal answers and successors as the engine.
#include "ai/playout_state.h"

#include <gtest/gtest.h>

#include "playout_cross_check.h"

namespace tarvel {
namespace {

TEST(PlayoutState, AgreesWithTheEngineOnRandomDeals) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    const CrossCheckReport r = CrossCheckPlayoutState(1500, seed);
    EXPECT_EQ(r.mismatch, "") << "seed " << seed;
    EXPECT_EQ(r.positions, 1500u);
    EXPECT_GT(r.deals, 5);
  }
}

TEST(PlayoutState, CardSetsFollowTheDeckOrder) {
  // The six of hearts is card 0, the ace of spades card 35; a level's four cards are neighbours.
  EXPECT_EQ(bits::IndexOf(CardFromAscii("6H")), 0);
  EXPECT_EQ(bits::IndexOf(CardFromAscii("AS")), 35);
  EXPECT_EQ(bits::SameRanks(bits::Bit(bits::IndexOf(CardFromAscii("9C")))), 0xFull << 12);
  // Clubs trump: the seven of spades is beaten by the higher spades and by every club.
  const int sevenSpades = bits::IndexOf(CardFromAscii("7S"));
  const bits::CardSet beaters = bits::Beaters(sevenSpades, 2);
  EXPECT_TRUE(beaters & bits::Bit(bits::IndexOf(CardFromAscii("8S"))));
  EXPECT_TRUE(beaters & bits::Bit(bits::IndexOf(CardFromAscii("6C"))));
  EXPECT_FALSE(beaters & bits::Bit(bits::IndexOf(CardFromAscii("6S"))));
  EXPECT_FALSE(beaters & bits::Bit(bits::IndexOf(CardFromAscii("AH"))));
  EXPECT_EQ(bits::Count(bits::Beaters(bits::IndexOf(CardFromAscii("QC")), 2)), 2);
}

}  // namespace
}  // namespace tarvel
