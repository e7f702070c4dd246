// What the table shows and plays for each outcome of a deal.
#include "table/deal_result_look.h"

#include <gtest/gtest.h>

#include "engine/sounds.h"
#include "settings/text_rows.h"

namespace tarvel {
namespace {

// Each case starts from a raw lastRes, so the check covers both steps together: OutcomeOf maps the
// number to an outcome, and LookOf gives that outcome's text row, animation name and sound. Both 1
// and 3 count as a loss and both 2 and 4 as a win, while 0 is the dead heat, which plays the won
// sound.
TEST(DealResultLook, EachOutcomeHasItsLineColourPictureAndSound) {
  struct Case {
    int lastRes;
    int row;
    std::string_view animation;
    std::string_view sound;
  };
  const Case cases[] = {
      {1, text_row::kYouLose, "GKonBads", sound::kDealLost},
      {3, text_row::kYouLose, "GKonBads", sound::kDealLost},
      {2, text_row::kYouHaveWon, "GKonGood", sound::kDealWon},
      {4, text_row::kYouHaveWon, "GKonGood", sound::kDealWon},
      {0, text_row::kDeadHeat, "GKonNich", sound::kDealWon},
  };
  for (const Case& c : cases) {
    const DealResultLook& look = LookOf(OutcomeOf(c.lastRes));
    EXPECT_EQ(look.textRow, c.row) << c.lastRes;
    EXPECT_EQ(look.animation, c.animation) << c.lastRes;
    EXPECT_EQ(look.sound, c.sound) << c.lastRes;
  }
  // stopFrame is the frame where the outcome's animation halts; -1 means it never halts.
  EXPECT_EQ(LookOf(DealOutcome::Lost).stopFrame, 24);
  EXPECT_EQ(LookOf(DealOutcome::Draw).stopFrame, -1);  // the draw's picture keeps running
}

}  // namespace
}  // namespace tarvel
