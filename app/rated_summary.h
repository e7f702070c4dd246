#pragma once
// What the player is told when a game played for the online account's rating ends: the game's points, how
// his rating moved and where the cycle of 30 deals stands; or, when the settlement did not reach the
// club, that the game stays counted with the points charged in advance.
#include <QString>

#include "online/account.h"
#include "settings/text_table.h"

namespace tarvel {

// `before`: the account's results as they stood before the game's advance charge; `after`: as settled.
// Lines are separated by "\n".
QString RatedGameSummary(const TextTable& texts, const online::TKexGame& before,
                         const online::TKexGame& after, int points, bool settled);

}  // namespace tarvel
