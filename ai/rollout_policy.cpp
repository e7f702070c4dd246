#include "ai/rollout_policy.h"

namespace tarvel {

using bits::CardSet;

namespace {

// One random answer in this many: enough to vary the playouts of one deal, few enough to keep them sane.
constexpr int kRandomShare = 16;

// Non-trumps up to the ten are added and thrown in freely while the stock lasts.
constexpr CardSet kUpToTen = (CardSet{1} << 20) - 1;
// Trumps up to the nine may beat while the stock is still long.
constexpr CardSet kUpToNine = (CardSet{1} << 16) - 1;

PlayAnswer Random(const LegalAnswers& legal, PlayoutRandom& random) {
  const int n = bits::Count(legal.cards) + (legal.decline ? 1 : 0);
  int pick = random.Below(n);
  for (CardSet t = legal.cards; t; t &= t - 1)
    if (pick-- == 0) return {bits::Lowest(t)};
  return kDecline;
}

// The lowest card of a set, non-trumps first.
int LowestNonTrumpFirst(CardSet cards, CardSet trumps) {
  const CardSet plain = cards & ~trumps;
  return bits::Lowest(plain ? plain : cards);
}

PlayAnswer Lead(const PlayState& s, CardSet hand, CardSet trumps) {
  const CardSet plain = hand & ~trumps;
  if (!plain) return {bits::Lowest(hand)};
  // The lowest rank held, led with a card of the rank held most often among the two lowest.
  const int low = bits::Lowest(plain);
  const CardSet lowRank = bits::SameRanks(bits::Bit(low)) & plain;
  const CardSet rest = plain & ~lowRank;
  if (rest && s.StockLeft() > 0) {
    const int next = bits::Lowest(rest);
    const CardSet nextRank = bits::SameRanks(bits::Bit(next)) & plain;
    if (bits::Count(nextRank) > bits::Count(lowRank) && bits::LevelOfIndex(next) <= 5) return {next};
  }
  return {low};
}

PlayAnswer Add(const PlayState& s, const LegalAnswers& legal, CardSet trumps) {
  const CardSet plain = legal.cards & ~trumps;
  if (s.StockLeft() > 4) {
    const CardSet cheap = plain & kUpToTen;
    return cheap ? PlayAnswer{bits::Lowest(cheap)} : kDecline;
  }
  if (plain) return {bits::Lowest(plain)};
  // With the stock gone a low trump may go too.
  const CardSet lowTrumps = legal.cards & trumps & kUpToTen;
  return s.StockLeft() == 0 && lowTrumps ? PlayAnswer{bits::Lowest(lowTrumps)} : kDecline;
}

PlayAnswer Cover(const PlayState& s, const LegalAnswers& legal, CardSet trumps) {
  if (!legal.cards) return kDecline;
  const CardSet plain = legal.cards & ~trumps;
  if (plain) return {bits::Lowest(plain)};
  const int trump = bits::Lowest(legal.cards);
  if (s.StockLeft() > 4 && !(bits::Bit(trump) & kUpToNine)) return kDecline;
  return {trump};
}

PlayAnswer ToTaker(const PlayState& s, const LegalAnswers& legal, CardSet trumps) {
  const CardSet plain = legal.cards & ~trumps;
  const CardSet given = s.StockLeft() > 0 ? plain & kUpToTen : plain;
  return given ? PlayAnswer{LowestNonTrumpFirst(given, trumps)} : kDecline;
}

}  // namespace

PlayAnswer RolloutAnswer(const PlayState& s, PlayoutRandom& random) {
  const LegalAnswers legal = s.Legal();
  const int actor = s.Actor();
  if (actor == 0 || !legal.cards) return kDecline;
  if (random.Below(kRandomShare) == 0) return Random(legal, random);
  const CardSet trumps = bits::SuitCards(s.trump);
  switch (s.Kind()) {
    case MoveKind::Lead:
      return Lead(s, s.hand[actor], trumps);
    case MoveKind::Add:
      return Add(s, legal, trumps);
    case MoveKind::Cover:
      return Cover(s, legal, trumps);
    case MoveKind::AddToTaker:
      return ToTaker(s, legal, trumps);
  }
  return kDecline;
}

int PlayOut(PlayState& s, PlayoutRandom& random, int maxSteps) {
  for (int i = 0; i < maxSteps && !s.over; ++i)
    if (!s.Apply(RolloutAnswer(s, random))) s.Apply(kDecline);
  return s.over ? s.winner : 2;
}

}  // namespace tarvel
