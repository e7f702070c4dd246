// Known answers: the deal a seed gives, the signature of a run of self-play and the node count of the
// endgame search over a fixed suite. A change to the shuffle, the rules or the computer player moves
// them; such a change updates this table in the same commit and says why in its message.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/endgame_search.h"
#include "endgame_positions.h"
#include "engine/game.h"
#include "self_play.h"

namespace tarvel {
namespace {

// "6S 10H ..." by rank and suit letter: ranks 6-10, J, Q, K, A; suits H, D, C, S.
std::string Readable(const TStr2& card) {
  static constexpr const char* kRanks[] = {"", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  static constexpr char kSuits[] = {'?', 'H', 'D', 'C', 'S'};
  return std::string(kRanks[LevelOf(card)]) + kSuits[SuitNumber(card.ch[1])];
}

TEST(KnownAnswers, TheFirstDealOfASeed) {
  struct Case {
    std::uint64_t seed;
    const char* deck;  // positions 1..36; 36 is the trump card
  };
  const Case cases[] = {
      {1,
       "9D 8C AH AS 8S AC 9C JD 6D 7H 10D QS JS 7S 8D QD 6H QH 9H JH KD KS 8H 7D QC 10S AD 9S 10C KH JC 6S "
       "7C KC 6C 10H"},
      {2,
       "AS JC AD 9D QH 6H KH 6D 8C KS 10S AC 10D AH 6C 8S 7D 9H 7C JS 7S QC QS JD 9S JH 8H 10C 7H 9C KD 6S "
       "KC 10H QD 8D"},
      {1234567,
       "8S 8C QD 7C KS KD 9S 7D 10C JS JD KH 8H 9D AS QS 9C 6H JH AD QH 10D KC 6S 7S 6D 9H JC AC 10H 8D QC "
       "7H 6C 10S AH"},
  };
  for (const Case& c : cases) {
    Game g(nullptr, nullptr, nullptr, c.seed);
    NewDeal(g, false);
    std::string deck;
    for (int p = 1; p <= 36; ++p) deck += (p > 1 ? " " : "") + Readable(g.st.KolodaI[p]);
    EXPECT_EQ(deck, c.deck) << "seed " << c.seed;
  }
}

TEST(KnownAnswers, TheSignatureOfTwoHundredDealsOfSelfPlay) {
  SelfPlayConfig config;
  config.seed = 1;
  config.deals = 200;
  const SelfPlayReport r = PlaySelf(config);
  ASSERT_EQ(r.violation, "");
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(r.signature));
  // What `tarvel-sim play --deals 200 --seed 1` prints.
  EXPECT_EQ(std::string(hex), "ba437dc804ffa446");
  EXPECT_EQ(r.bouts, 2237u);
}

TEST(KnownAnswers, TheNodesOfTheEndgameSearchOverAFixedSuite) {
  const std::vector<EndgameCase> cases = CollectEndgamePositions(40, 1);
  ASSERT_EQ(cases.size(), 40u);
  std::uint64_t nodes = 0, signature = 0xCBF29CE484222325ull;
  for (const EndgameCase& c : cases) {
    const SearchResult r = FastSearch(c.position);
    nodes += r.nodes;
    signature = (signature ^ r.nodes) * 0x100000001B3ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(signature));
  EXPECT_EQ(std::string(hex), "28f2282a6c8ff278");
  EXPECT_EQ(nodes, 12025u);
}

}  // namespace
}  // namespace tarvel
