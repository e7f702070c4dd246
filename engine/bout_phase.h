#pragma once
// `Step`, the phase of the running bout: the bout machine moves through it, `Actor` reads who answers
// it, and the move message carries it as two digits, so its numbers are part of the network protocol.
// The four-seat and the two-seat bout number their phases each on their own.
#include "engine/cards.h"

namespace tarvel {

enum BoutPhase : Byte {
  kNoBout = 0,  // no bout has begun in this deal
  kLead = 1,    // every bout, in either form, begins with the lead

  // Four seats: A the attacker, D the defender, P the attacker's partner.
  kLead4 = kLead,
  kAThrow = 2,          // A may add a card or pass
  kATakes = 3,          // D takes: A may throw in
  kAThrowAgain = 4,     // A may add again after P passed
  kAToTakerLast = 5,    // A's last throw-in to a taker
  kDCover = 6,          // D covers the open card or takes
  kPThrowAgain = 7,     // P may add after A passed
  kPToTakerFirst = 8,   // D took at once: P throws in first
  kPThrow = 9,          // P may add
  kPToTaker = 10,       // P throws in to a taker
  kCloseTake4 = 12,     // the bout closes with a take
  kCloseDiscard4 = 13,  // the bout closes to the discard pile
  kDCoverAgain = 14,    // D covers a card P added

  // Two seats (the lone-player and the pair modes).
  kLead2 = kLead,
  kThrow2 = 2,
  kCover2 = 3,
  kToTaker2 = 4,
  kCloseDiscard2 = 5,
  kCloseTake2 = 6,

  kStoppedByTimeout = 20,  // a tournament move clock ran out: no seat acts
};

}  // namespace tarvel
