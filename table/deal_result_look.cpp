#include "table/deal_result_look.h"

#include "engine/sounds.h"
#include "settings/text_rows.h"

namespace tarvel {

const DealResultLook& LookOf(DealOutcome outcome) {
  // Lost: "You lose!!!" in cyan over the rain cloud; won: "You have won!!!" in purple over the trophy;
  // a draw: "Dead heat..." in yellow. A draw sounds like a win: nobody lost.
  static const DealResultLook kLost{text_row::kYouLose, 0, 255, 255, "GKonBads", 24, 20, sound::kDealLost};
  static const DealResultLook kWon{text_row::kYouHaveWon, 128, 0, 129, "GKonGood", 9, 9, sound::kDealWon};
  static const DealResultLook kDraw{text_row::kDeadHeat, 255, 255, 0, "GKonNich", -1, 0, sound::kDealWon};
  switch (outcome) {
    case DealOutcome::Lost:
      return kLost;
    case DealOutcome::Won:
      return kWon;
    case DealOutcome::Draw:
      break;
  }
  return kDraw;
}

}  // namespace tarvel
