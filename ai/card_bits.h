#pragma once
// Sets of the 36 cards as bits of one 64-bit word: bit i is the card of deck order number i + 1, so
// the four cards of one level are four neighbouring bits (six of hearts, diamonds, clubs, spades, then
// the sevens) and the cards of one suit are every fourth bit.
#include <bit>
#include <cstdint>

#include "engine/cards.h"

namespace tarvel::bits {

using CardSet = std::uint64_t;

inline constexpr CardSet kAllCards = (CardSet{1} << 36) - 1;
// Bit 0 of every level's group of four.
inline constexpr CardSet kLevelBase = 0x111111111ull;

constexpr int LevelOfIndex(int card) {
  return card / 4 + 1;
}
// Suit 0..3 (hearts, diamonds, clubs, spades).
constexpr int SuitOfIndex(int card) {
  return card % 4;
}
constexpr CardSet Bit(int card) {
  return CardSet{1} << card;
}
constexpr CardSet SuitCards(int suit) {
  return kLevelBase << suit;
}
constexpr int Count(CardSet s) {
  return std::popcount(s);
}
constexpr int Lowest(CardSet s) {
  return std::countr_zero(s);
}
constexpr int Highest(CardSet s) {
  return 63 - std::countl_zero(s);
}

// Every card whose rank one of the cards of `s` has.
constexpr CardSet SameRanks(CardSet s) {
  const CardSet any = (s | s >> 1 | s >> 2 | s >> 3) & kLevelBase;
  return any * 0xF;
}

// The cards that beat `attack`: higher of its suit, and every trump when it is no trump.
constexpr CardSet Beaters(int attack, int trumpSuit) {
  const int suit = SuitOfIndex(attack);
  CardSet higher = SuitCards(suit) & ~((Bit(attack) << 1) - 1);
  if (suit != trumpSuit) higher |= SuitCards(trumpSuit);
  return higher & kAllCards;
}

// Index 0..35 of a card code, -1 for the empty card or a code that is no card.
inline int IndexOf(TStr2 card) {
  const int v = OrderNumber(card);
  return v >= 1 && v <= 36 ? v - 1 : -1;
}
inline TStr2 CardOf(int index) {
  return CardOfOrder(index + 1);
}

}  // namespace tarvel::bits
