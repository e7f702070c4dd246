/*
 * Drives the bout engine through scripted answers and checks where each answer leaves the game.
 * BoutFixture deals four fixed hands and puts every other card in the stock. Answer turns a card
 * name into a slot of the acting seat for PlayStep, and Run checks each move's actor, resulting
 * Step and CheckInvariants. Other tests build a GameState by hand to probe the limit, cover and
 * move-kind checks, the user's Tick, a two-seat bout and the refill order.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/bout_phase.h"
#include "fixtures.h"

namespace tarvel {
namespace {

using testing::C;
using testing::SetHand;
using testing::TestGame;

// A bout in progress: spades trump, seat 1 attacks seat 2, seat 3 throws in. The stock holds the
// cards no hand holds, so the invariants hold throughout.
struct BoutFixture : ::testing::Test {
  TestGame t;
  // Four cards per seat leave 20 for the stock. Step 1 with Hod 1 makes seat 1 the first to act,
  // as the scripts expect.
  void SetUp() override {
    GameState& st = t.st();
    st.Koz = kSuitChar[4];
    SetHand(st, 1, {"6H", "6D", "7H", "10C"});
    SetHand(st, 2, {"8H", "9H", "KD", "AS"});
    SetHand(st, 3, {"6C", "7C", "8D", "JC"});
    SetHand(st, 4, {"QH", "QD", "QC", "KC"});
    FillStockWithTheRest(st);
    st.GameOn = true;
    st.StartPhase = 2;
    st.Step = 1;
    st.Hod = 1;
    st.BoutMax = 6;
  }
  // Example from SetUp: spades are trump and seat 2 holds the ace, so the king of spades goes to
  // 36. The 19 other free cards fill 35 down to 17 in falling order number, which leaves the
  // lowest free card on top and Och at 17.
  static void FillStockWithTheRest(GameState& st) {
    bool held[37] = {};
    for (int s = 1; s <= 4; ++s)
      for (int k = 1; k <= st.KolCards[s]; ++k) held[OrderNumber(st.CardsI[s][k])] = true;
    // The bottom card is the highest free trump; the other free cards lie above it.
    int p = 36;
    for (int v = 36; v >= 1; --v)
      if (!held[v] && CardOfOrder(v).Suit() == st.Koz) {
        st.KolodaI[36] = CardOfOrder(v);
        st.KolodaJ[36] = LevelOf(CardOfOrder(v));
        held[v] = true;
        --p;
        break;
      }
    // The trump placed at the bottom is now marked held, so this pass skips it.
    for (int v = 36; v >= 1; --v)
      if (!held[v]) {
        st.KolodaI[p] = CardOfOrder(v);
        st.KolodaJ[p] = LevelOf(CardOfOrder(v));
        --p;
      }
    st.Och = static_cast<Byte>(p + 1);
  }

  // One answer: a card name from the acting seat's hand, or "-" for no card.
  bool Answer(const std::string& card) {
    // StepAnswer::Card takes a slot number, not a card, so a named card is first looked up in the
    // actor's hand.
    if (card == "-") return PlayStep(t.game, StepAnswer::Decline());
    const int seat = Actor(t.st());
    for (int k = 1; k <= t.st().KolCards[seat]; ++k)
      if (AsciiName(t.st().CardsI[seat][k]) == card) return PlayStep(t.game, StepAnswer::Card(k));
    // Returning false lets the ASSERT_TRUE in Run stop the script at the missing card.
    ADD_FAILURE() << card << " not in the hand of seat " << seat;
    return false;
  }
  struct Move {
    const char* answer;
    int actor;
    int stepAfter;
  };
  // Stops at the first mismatch. Every intermediate state must also pass CheckInvariants with an
  // empty report.
  void Run(const std::vector<Move>& script) {
    for (const Move& m : script) {
      ASSERT_EQ(Actor(t.st()), m.actor) << "before " << m.answer << " at step " << int(t.st().Step);
      ASSERT_TRUE(Answer(m.answer)) << m.answer;
      ASSERT_EQ(t.st().Step, m.stepAfter) << "after " << m.answer;
      ASSERT_EQ(CheckInvariants(t.st()), "") << "after " << m.answer;
    }
  }
};

// Seat 1 leads 6H, seat 2 covers with 8H, then seats 1 and 3 pass, leaving no actor and Beaten on
// the main control. Closing refills every hand to six: seats 1 and 2 laid one card each and draw
// three, and seat 3 draws two, eight in all.
TEST_F(BoutFixture, PassesOfAttackerThenPartnerCloseWithADiscard) {
  Run({{"6H", 1, 6}, {"8H", 2, 2}, {"-", 1, 9}, {"-", 3, 13}});
  EXPECT_EQ(Actor(t.st()), 0);
  EXPECT_EQ(t.game.controls.main.caption, Caption::Beaten);
  t.view.Clear();
  ASSERT_TRUE(Answer("-"));
  const GameState& st = t.st();
  EXPECT_EQ(st.Step, 1);
  EXPECT_EQ(st.Hod, 2);  // the defender leads next
  EXPECT_EQ(st.PrevHod, 1);
  EXPECT_EQ(st.BitoPos, 3);
  EXPECT_EQ(st.KolCardsStol, 0);
  EXPECT_EQ(st.KolCards[1], 6);
  EXPECT_EQ(st.KolCards[2], 6);
  EXPECT_EQ(st.KolCards[3], 6);
  // Attacker first (three cards), then the partner (two), then the defender (three), from the top.
  const int first = st.Och - 8;
  const int seats[8] = {1, 1, 1, 3, 3, 2, 2, 2};
  std::vector<std::string> expected;
  for (int k = 0; k < 8; ++k)
    expected.push_back("fly draw " + std::to_string(seats[k]) + " " + AsciiName(st.KolodaI[first + k]));
  EXPECT_EQ(t.view.Starting("fly draw"), expected);
  EXPECT_EQ(CheckInvariants(st), "");
}

TEST_F(BoutFixture, ThePartnerThrowsInAndTheAttackerComesBack) {
  // Seat 1 throws a second six, covered by KD. After seat 1 passes, seat 3 throws 8D to match the
  // 8H already laid, and it falls to the trump ace. Once seat 3 passes, seat 1 acts again and
  // passes before the close.
  Run({{"6H", 1, 6},
       {"8H", 2, 2},
       {"6D", 1, 6},
       {"KD", 2, 2},
       {"-", 1, 9},
       {"8D", 3, 14},
       {"AS", 2, 7},
       {"-", 3, 4},
       {"-", 1, 13}});
  ASSERT_TRUE(Answer("-"));
  EXPECT_EQ(t.st().BitoPos, 7);
  EXPECT_EQ(t.st().Hod, 2);
}

// Seat 2's decline makes it the taker. Seat 1 throws 6D and passes, then seat 3 throws 6C and
// passes, so three uncovered cards go to the taker.
TEST_F(BoutFixture, TakeAtTheFirstCoverThenThrowInsOfAttackerAndPartner) {
  Run({{"6H", 1, 6}, {"-", 2, 3}, {"6D", 1, 3}, {"-", 1, 10}, {"6C", 3, 10}, {"-", 3, 12}});
  EXPECT_EQ(t.st().KolFree, 3);
  ASSERT_TRUE(Answer("-"));
  const GameState& st = t.st();
  EXPECT_EQ(st.KolCards[2], 7);  // 4 + 3 taken, no refill for the taker
  EXPECT_EQ(st.Hod, 3);          // the seat after the taker
  EXPECT_EQ(st.KolCards[1], 6);
  EXPECT_EQ(st.KolCards[3], 6);
  EXPECT_EQ(CheckInvariants(st), "");
}

// The defender takes only after a cover and a throw-in. The script asks seat 3 before seat 1, who
// then throws 6D. Only Run's checks apply here.
TEST_F(BoutFixture, TakeAtTheSecondCoverGoesPartnerFirst) {
  Run({{"6H", 1, 6},
       {"8H", 2, 2},
       {"-", 1, 9},
       {"8D", 3, 14},
       {"-", 2, 8},
       {"-", 3, 5},
       {"6D", 1, 5},
       {"-", 1, 12}});
}

TEST_F(BoutFixture, SpeechSoundsAndAnnouncements) {
  // The take yields one speech line, a Lead note for seat 1's 6H in slot 1, and then a Take note.
  Run({{"6H", 1, 6}, {"-", 2, 3}});
  EXPECT_EQ(t.view.Starting("say"), (std::vector<std::string>{"say 2 itake"}));
  EXPECT_EQ(t.view.Starting("sound"), (std::vector<std::string>{"sound WHodsDo wait", "sound WHodBer wait"}));
  ASSERT_EQ(t.view.notes.size(), 2u);
  EXPECT_EQ(t.view.notes[0].kind, NoteKind::Lead);
  EXPECT_EQ(t.view.notes[0].seat, 1);
  EXPECT_EQ(t.view.notes[0].slot, 1);
  EXPECT_EQ(t.view.notes[0].card, C("6H"));
  EXPECT_EQ(t.view.notes[1].kind, NoteKind::Take);
  t.view.Clear();
  Run({{"-", 1, 10}});
  EXPECT_EQ(t.view.Starting("say"), (std::vector<std::string>{"say 1 thatsall", "say 3 igo"}));
  EXPECT_EQ(t.view.Starting("sound"), (std::vector<std::string>{"sound WDing_1 wait"}));
  EXPECT_EQ(t.view.notes.back().kind, NoteKind::PassPartnerGoes);
  t.view.Clear();
  Run({{"-", 3, 12}});
  EXPECT_EQ(t.view.notes.back().kind, NoteKind::PassNextActs);
  t.view.Clear();
  ASSERT_TRUE(Answer("-"));
  ASSERT_EQ(t.view.notes.size(), 1u);
  const MoveNote& end = t.view.notes[0];
  EXPECT_EQ(end.kind, NoteKind::EndOfBout);
  EXPECT_EQ(end.taker, 2);
  // Seats 1 and 3 draw. The taker does not, so the third entry is 0, and the seat after the taker
  // moves next.
  EXPECT_EQ(end.drawOrder[0], 1);
  EXPECT_EQ(end.drawOrder[1], 3);
  EXPECT_EQ(end.drawOrder[2], 0);
  EXPECT_EQ(end.nextMover, 3);
  EXPECT_EQ(t.view.Starting("say"),
            (std::vector<std::string>{"say 1 name", "say 2 name", "say 3 name", "say 4 name", "say 3 igo"}));
}

// Each refused answer returns false and leaves Step where the accepted ones put it: 2, the value
// the scripts reach after the first cover.
TEST_F(BoutFixture, IllegalGivenAnswersChangeNothing) {
  const GameState before = t.st();
  EXPECT_FALSE(PlayStep(t.game, StepAnswer::Decline()));  // a lead is obligatory
  EXPECT_FALSE(PlayStep(t.game, StepAnswer::Card(9)));    // no such slot
  ASSERT_TRUE(Answer("6H"));
  EXPECT_FALSE(Answer("KD"));  // does not beat the six of hearts
  ASSERT_TRUE(Answer("8H"));
  EXPECT_FALSE(Answer("10C"));  // no ten on the table
  EXPECT_EQ(t.st().Step, 2);
  EXPECT_EQ(before.KolCards[4], t.st().KolCards[4]);
}

// With the stop chance at 0, one Ask lays every legal throw-in and passes. That leaves two attack
// cards, two uncovered and Step 10, which the take test reaches only after seat 1's separate
// throw-in and pass.
TEST_F(BoutFixture, ComputerSeatThrowsAllItsCardsToATakerInOneStep) {
  Run({{"6H", 1, 6}, {"-", 2, 3}});
  // The random chooser with a stop chance of 0 lays every legal card: 6D (the only other six).
  t.chooser.stopPercent_ = 0;
  ASSERT_TRUE(PlayStep(t.game, StepAnswer::Ask()));
  EXPECT_EQ(t.st().Step, 10);
  EXPECT_EQ(t.st().KolHods, 2);
  EXPECT_EQ(t.st().KolFree, 2);
}

// The limit holds once attacks reach BoutMax, or once the uncovered cards are at least the
// defender's count, zero against zero included. TestUserCard must agree for a throw-in to the
// taker. With Hod 1 the defender is seat 2, whose count is set here.
TEST(Limits, NoThrowInBeyondTheLimits) {
  struct Case {
    int boutMax, attacks, uncovered, defenderCards;
    bool limit;
  };
  const Case cases[] = {
      {6, 6, 1, 5, true},  // six attack cards laid
      {5, 5, 0, 5, true},  // the first bout under "First beat - 5 cards"
      {6, 5, 0, 0, true},  // the defender covered with his last card
      {6, 3, 2, 2, true},  // as many uncovered cards as the defender holds
      {6, 3, 1, 2, false}, {6, 5, 0, 3, false},
  };
  for (const Case& c : cases) {
    GameState st;
    st.Koz = kSuitChar[4];
    st.Hod = 1;
    st.BoutMax = static_cast<Byte>(c.boutMax);
    st.KolHods = static_cast<Byte>(c.attacks);
    st.KolFree = static_cast<Byte>(c.uncovered);
    st.KolCards[2] = static_cast<Byte>(c.defenderCards);
    EXPECT_EQ(AttackLimitReached(st), c.limit) << c.boutMax << " " << c.attacks << " " << c.uncovered;
    EXPECT_EQ(TestUserCard(st, C("6H"), 1, MoveKind::AddToTaker).limitReached, c.limit);
  }
}

// Each case sets the card to beat in KartaHod, with its level in DostHod. A trump beats a plain
// card, while a lower trump or another plain suit fails.
TEST(UserCards, CoverTests) {
  GameState st;
  st.Koz = kSuitChar[4];  // spades
  struct Case {
    const char* attack;
    const char* cover;
    bool wrong;
  };
  const Case cases[] = {
      {"10H", "JH", false}, {"10H", "9H", true}, {"10H", "6S", false},
      {"10H", "AC", true},  {"9S", "7S", true},  {"9S", "JS", false},
  };
  for (const Case& c : cases) {
    st.KartaHod = C(c.attack);
    st.DostHod = LevelOf(st.KartaHod);
    EXPECT_EQ(TestUserCard(st, C(c.cover), LevelOf(C(c.cover)), MoveKind::Cover).wrongCard, c.wrong)
        << c.attack << " by " << c.cover;
  }
}

// The table shows the user leading or adding when Hod is 4, covering when Hod is 3 and adding when
// Hod is 2. Hod 1 at step 6, Hod 4 at step 12 and the two-seat Hod 4 at step 5 allow no move. Kind
// is checked only where a move is allowed.
TEST(UserCards, MoveKindByPhase) {
  GameState st;
  st.GameOn = true;
  st.StartPhase = 2;
  struct Case {
    bool pair;
    int hod;
    int step;
    bool allowed;
    MoveKind kind;
  };
  const Case cases[] = {
      {false, 4, 1, true, MoveKind::Lead},       {false, 4, 2, true, MoveKind::Add},
      {false, 4, 3, true, MoveKind::AddToTaker}, {false, 3, 6, true, MoveKind::Cover},
      {false, 3, 14, true, MoveKind::Cover},     {false, 2, 7, true, MoveKind::Add},
      {false, 2, 8, true, MoveKind::AddToTaker}, {false, 1, 6, false, MoveKind::Lead},
      {false, 4, 12, false, MoveKind::Lead},     {true, 4, 2, true, MoveKind::Add},
      {true, 3, 3, true, MoveKind::Cover},       {true, 4, 4, true, MoveKind::AddToTaker},
      {true, 4, 5, false, MoveKind::Lead},
  };
  for (const Case& c : cases) {
    st.PairMode = c.pair;
    st.PairCode = c.pair ? 34 : 0;
    st.Hod = static_cast<Byte>(c.hod);
    st.Step = static_cast<Byte>(c.step);
    const UserMove m = UserMoveKind(st);
    EXPECT_EQ(m.allowed, c.allowed) << c.hod << " " << c.step;
    if (c.allowed) {
      EXPECT_EQ(m.kind, c.kind) << c.hod << " " << c.step;
    }
  }
  // StartPhase 1 refuses a Hod and Step that StartPhase 2 allows.
  st.StartPhase = 1;
  st.PairMode = false;
  st.PairCode = 0;
  st.Hod = 4;
  st.Step = 1;
  EXPECT_FALSE(UserMoveKind(st).allowed);  // before "To Begin"
}

// The tick answers the user's throw-in for him only when the rules leave him no card to throw in; a
// throw-in he could make, his cover and the closing of the bout wait for him.
TEST(UserPasses, TheTickPassesOnlyWhenNothingMayBeThrownIn) {
  // Each case names the state, the hands and the table. One Tick must then reach stepAfter, which
  // equals step when the tick must wait.
  struct Case {
    const char* state;
    int pairCode;  // 0: a four-seat bout
    int hod, step;
    const char* user;      // the user's hand
    const char* defender;  // the defender's hand ("" for none left)
    const char* table;     // attack, cover, attack, ...
    int attacks, uncovered;
    int stepAfter;  // the step itself when the tick must wait
  };
  const Case cases[] = {
      {"A again after P passed, no rank of his on the table", 0, 4, kAThrowAgain, "6C 7D", "8H 9H", "10H JH",
       1, 0, kCloseDiscard4},
      {"A again after P passed, a ten to throw in", 0, 4, kAThrowAgain, "10C 7D", "8H 9H", "10H JH", 1, 0,
       kAThrowAgain},
      {"A's first throw-in, the defender covered with his last card", 0, 4, kAThrow, "10C", "", "10H JH", 1,
       0, kPThrow},
      {"P's throw-in with six attack cards laid", 0, 2, kPThrow, "6S", "AH",
       "6H 7H 6D 7D 6C 7C 8H 9H 8D 9D 8C 9C", 6, 0, kCloseDiscard4},
      {"A to the taker, as many open cards as the taker holds", 0, 4, kATakes, "10C", "8H", "10H", 1, 1,
       kPToTaker},
      {"P to the taker last, no rank of his", 0, 2, kPToTaker, "6C", "AH AD", "10H", 1, 1, kCloseTake4},
      {"P to the taker last, a ten to throw in", 0, 2, kPToTaker, "10C", "AH AD", "10H", 1, 1, kPToTaker},
      {"P after A passed, a ten to throw in", 0, 2, kPThrow, "10C 6D", "AH AD", "10H JH", 1, 0, kPThrow},
      {"the user defends and cannot beat", 0, 3, kDCover, "6C", "", "AH", 1, 1, kDCover},
      {"the bout waits for Beaten", 0, 4, kCloseDiscard4, "6C", "8H", "10H JH", 1, 0, kCloseDiscard4},
      {"two seats: the user's throw-in, no rank of his", 34, 4, kThrow2, "6C", "AH", "10H JH", 1, 0,
       kCloseDiscard2},
      {"two seats: to the taker, a ten to throw in", 34, 4, kToTaker2, "10C", "AH AD", "10H", 1, 1,
       kToTaker2},
  };
  // SortHand returns the card count, so an empty string leaves the seat with no cards.
  const auto setHand = [](GameState& st, int seat, const std::string& cards) {
    ClearHand(st.CardsI[seat], st.CardsJ[seat]);
    std::istringstream names(cards);
    int k = 0;
    for (std::string name; names >> name;) {
      st.CardsI[seat][++k] = C(name);
      st.CardsJ[seat][k] = LevelOf(st.CardsI[seat][k]);
    }
    st.KolCards[seat] = static_cast<Byte>(SortHand(st.CardsI[seat], st.CardsJ[seat], st.Koz));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    TestGame t;
    GameState& st = t.st();
    st.Koz = kSuitChar[4];  // spades
    st.GameOn = true;
    st.StartPhase = 2;
    st.BoutMax = 6;
    // Och 37 is where the Refill test leaves a drawn-out stock, so nothing can be drawn.
    st.Och = 37;
    st.PairMode = c.pairCode != 0;
    st.PairCode = static_cast<Byte>(c.pairCode);
    st.Hod = static_cast<Byte>(c.hod);
    st.Step = static_cast<Byte>(c.step);
    const BoutRoles r = RolesOf(st);
    for (int s = 1; s <= 4; ++s)
      setHand(st, s, s == kUserSeat ? c.user : s == r.defender ? c.defender : "7C");
    // Cleared first so stale slots cannot match a rank; the cards test shows an empty slot never
    // does.
    st.InGameI.fill(kNoCard);
    std::istringstream table(c.table);
    int k = 0;
    for (std::string name; table >> name;) {
      st.InGameI[++k] = C(name);
      st.InGameJ[k] = LevelOf(st.InGameI[k]);
    }
    st.KolCardsStol = static_cast<Byte>(k);
    st.OchGame = static_cast<Byte>(k + 1);
    st.KolHods = static_cast<Byte>(c.attacks);
    st.KolFree = static_cast<Byte>(c.uncovered);
    st.KartaHod = st.InGameI[k];
    st.DostHod = st.InGameJ[k];
    const int userCards = st.KolCards[kUserSeat];

    Tick(t.game);
    EXPECT_EQ(st.Step, c.stepAfter);
    EXPECT_EQ(st.KolCards[kUserSeat], userCards);  // never a card laid for him
    // Only a pass changes Step, and only then does the user say thatsall.
    const bool passed = c.stepAfter != c.step;
    EXPECT_EQ(t.view.Starting("say 4"),
              passed ? std::vector<std::string>{"say 4 thatsall"} : std::vector<std::string>{});
    if (passed) {
      // The next answer is a computer seat's or the close, which the main button gives.
      const bool closing =
          c.stepAfter == kCloseDiscard4 || c.stepAfter == kCloseTake4 || c.stepAfter == kCloseDiscard2;
      EXPECT_EQ(t.game.controls.main.enabled, closing);
      if (c.stepAfter == kCloseDiscard4 || c.stepAfter == kCloseDiscard2) {
        EXPECT_EQ(t.game.controls.main.caption, Caption::Beaten);
      }
    }
  }
}

// Seats 3 and 4 are empty and Och 37 leaves no stock, so nothing is refilled. After the take, Hod
// stays 1 and seat 2 holds 3 + 2 cards. Seat 1 then leads its last card, and the close finds it
// empty-handed.
TEST(TwoSeatBout, DiscardHandsTheLeadToTheDefenderAndATakeKeepsTheAttacker) {
  TestGame t;
  GameState& st = t.st();
  st.Koz = kSuitChar[4];
  SetHand(st, 1, {"6H", "6D", "9C"});
  SetHand(st, 2, {"8H", "AD", "7D"});
  st.KolCards[3] = st.KolCards[4] = 0;
  st.Och = 37;
  st.GameOn = true;
  st.StartPhase = 2;
  st.PairMode = true;
  st.PairCode = 12;
  st.Hod = 1;
  st.Step = kLead2;
  PlayStep(t.game, StepAnswer::Card(1));  // 6H
  EXPECT_EQ(st.Step, kCover2);
  EXPECT_EQ(Actor(st), 2);
  PlayStep(t.game, StepAnswer::Decline());  // seat 2 takes
  EXPECT_EQ(st.Step, kToTaker2);
  PlayStep(t.game, StepAnswer::Card(1));  // 6D to the taker
  EXPECT_EQ(st.Step, kToTaker2);
  PlayStep(t.game, StepAnswer::Decline());
  EXPECT_EQ(st.Step, kCloseTake2);
  EXPECT_EQ(Actor(st), 0);
  PlayStep(t.game, StepAnswer::Decline());  // close with the take
  EXPECT_EQ(st.Hod, 1);
  EXPECT_EQ(st.KolCards[2], 5);
  EXPECT_EQ(st.Step, kLead2);
  PlayStep(t.game, StepAnswer::Card(1));    // 9C
  PlayStep(t.game, StepAnswer::Decline());  // seat 2 takes again
  PlayStep(t.game, StepAnswer::Decline());  // done
  PlayStep(t.game, StepAnswer::Decline());  // close
  EXPECT_TRUE(st.DealOver);                 // seat 1 is out, seat 2 holds cards: team {1, 3} wins
  EXPECT_EQ(st.TeamWins[0], 1);
}

// JC at 35 lies above AS at 36. Drawing in attacker, partner, defender order gives JC to seat 1
// and AS to seat 3, leaves seat 2 short, and moves Och to 37.
TEST(Refill, AttackerThenPartnerThenDefenderWhileTheStockLasts) {
  TestGame t;
  GameState& st = t.st();
  st.Koz = kSuitChar[4];
  SetHand(st, 1, {"6H", "7H", "8H", "9H", "10H"});
  SetHand(st, 2, {"6D", "7D", "8D", "9D"});
  SetHand(st, 3, {"6C", "7C", "8C", "9C", "10C"});
  st.KolodaI[35] = C("JC");
  st.KolodaJ[35] = LevelOf(C("JC"));
  st.KolodaI[36] = C("AS");
  st.KolodaJ[36] = LevelOf(C("AS"));
  st.Och = 35;
  Refill(t.game, 1);
  Refill(t.game, 3);
  Refill(t.game, 2);
  EXPECT_EQ(st.KolCards[1], 6);
  EXPECT_EQ(st.KolCards[3], 6);
  EXPECT_EQ(st.KolCards[2], 4);  // nothing left for the defender
  EXPECT_EQ(st.Och, 37);
  EXPECT_EQ(st.CardsI[3][6], C("AS"));  // the face-up trump is drawn last
}

}  // namespace
}  // namespace tarvel
