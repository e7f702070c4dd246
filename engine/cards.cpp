/*
 * Maps card codes to levels, suit numbers, deck order numbers and names, and works on the
 * 1-indexed card arrays: it tests a cover against an attack, finds the lowest card of a suit, and
 * sorts and compacts hands. Level and suit lookups go through two 256-entry tables built at
 * compile time. Most other functions build on them through IsRealCard, OrderNumber and
 * LevelOfRank.
 */
#include "engine/cards.h"

namespace tarvel {

namespace {

// Level and suit number of every byte, 0 for a byte that is no rank or suit: every engine step asks them
// many times, and a table answers without a search.
struct ByteTables {
  // Indexed by the raw byte itself; every byte that no rank or suit character fills keeps 0.
  std::array<Byte, 256> level{};
  std::array<Byte, 256> suit{};
  constexpr ByteTables() {
    for (int l = 1; l <= 9; ++l) level[kRankChar[l]] = static_cast<Byte>(l);
    for (int s = 1; s <= 4; ++s) suit[kSuitChar[s]] = static_cast<Byte>(s);
  }
};
constexpr ByteTables kByteTables;

}  // namespace

int LevelOfRank(Byte rank) {
  return kByteTables.level[rank];
}

int SuitNumber(Byte suit) {
  return kByteTables.suit[suit];
}

Byte LevelOf(TStr2 card) {
  if (card.IsEmpty()) return kEmptyLevel;
  return static_cast<Byte>(LevelOfRank(card.Rank()));
}

bool IsRealCard(TStr2 card) {
  return card.len == 2 && LevelOfRank(card.Rank()) != 0 && SuitNumber(card.Suit()) != 0;
}

int OrderNumber(TStr2 card) {
  if (!IsRealCard(card)) return 0;
  // Worked numbers: level 1 with suit 1 gives 4*0+1 = 1; level 9 with suit 4 gives 4*8+4 = 36, so
  // the real cards fill 1..36 exactly.
  return 4 * (LevelOfRank(card.Rank()) - 1) + SuitNumber(card.Suit());
}

TStr2 CardOfOrder(int v) {
  if (v < 1 || v > 36) return kNoCard;
  // Inverse of OrderNumber: v = 36 gives level 35/4+1 = 9 and suit 35%4+1 = 4.
  return MakeCard((v - 1) / 4 + 1, (v - 1) % 4 + 1);
}

std::string ResourceStem(TStr2 card) {
  static constexpr const char* kSuitPrefix[5] = {"", "Ch", "Bu", "Kr", "Pi"};
  static constexpr const char* kRankPart[10] = {"", "06", "07", "08", "09", "10", "2J", "3Q", "4K", "5A"};
  if (!IsRealCard(card)) return {};
  // Both parts come from the two tables above by level and suit number, e.g. level 5 with suit 1
  // gives "Ch" + "10".
  return std::string(kSuitPrefix[SuitNumber(card.Suit())]) + kRankPart[LevelOfRank(card.Rank())];
}

std::string AsciiName(TStr2 card) {
  static constexpr const char* kRank[10] = {"", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  static constexpr char kSuit[5] = {0, 'H', 'D', 'C', 'S'};
  if (!IsRealCard(card)) return "##";
  return std::string(kRank[LevelOfRank(card.Rank())]) + kSuit[SuitNumber(card.Suit())];
}

TStr2 CardFromAscii(const std::string& text) {
  // A linear search over the 36 names; any other text, "##" included, gives kNoCard.
  for (int v = 1; v <= 36; ++v)
    if (AsciiName(CardOfOrder(v)) == text) return CardOfOrder(v);
  return kNoCard;
}

bool Beats(TStr2 attack, Byte attackLevel, TStr2 cover, Byte coverLevel, Byte trump) {
  // Only the suit bytes of the codes are read; the levels come from the caller, so a different
  // suit wins only as a trump on a non-trump.
  if (cover.Suit() == attack.Suit()) return coverLevel > attackLevel;
  return cover.Suit() == trump && attack.Suit() != trump;
}

int LowestOfSuit(const TCards_I1x36& cards, const TCards_J1x36& levels, Byte suit) {
  // The outer loop runs over levels, so the first match is the lowest level, and ties go to the
  // lowest slot; only slots 1..36 are scanned.
  for (int level = 1; level <= 9; ++level)
    for (int slot = 1; slot <= 36; ++slot)
      if (levels[slot] == level && cards[slot].Suit() == suit) return slot;
  return 0;
}

TStr2 LowestTrumpCode(const TCards_I1x36& cards, const TCards_J1x36& levels, Byte trump) {
  int slot = LowestOfSuit(cards, levels, trump);
  return slot ? cards[slot] : kNoCard;
}

int SortHand(TCards_I1x36& cards, TCards_J1x36& levels, Byte trump) {
  // A stable counting sort on the key (trump, level): the same order as taking the non-trumps level by
  // level and then the trumps, each level's cards in their slot order. Slots of other levels drop out.
  auto keyOf = [&](int slot) {
    const Byte level = levels[slot];
    if (level < 1 || level > 9 || cards[slot].IsEmpty()) return -1;
    return (cards[slot].Suit() == trump ? 9 : 0) + level - 1;
  };
  // start[key+1] first counts each key; the prefix sums then make start[key] the number of cards
  // with a smaller key, so ++start[key] hands out 1-based positions. Example: two non-trump sixes
  // and a trump six have keys 0, 0, 9 and land in slots 1, 2, 3.
  int start[19] = {};
  for (int slot = 1; slot <= 36; ++slot)
    if (const int key = keyOf(slot); key >= 0) ++start[key + 1];
  for (int key = 1; key <= 18; ++key) start[key] += start[key - 1];
  const int n = start[18];
  TStr2 sortedCards[37];
  Byte sortedLevels[37];
  for (int slot = 1; slot <= 36; ++slot)
    if (const int key = keyOf(slot); key >= 0) {
      const int to = ++start[key];
      sortedCards[to] = cards[slot];
      sortedLevels[to] = levels[slot];
    }
  // Slots past the card count are cleared, but only up to 36; slots 37..64 are left as they were.
  for (int slot = 1; slot <= 36; ++slot) {
    cards[slot] = slot <= n ? sortedCards[slot] : kNoCard;
    levels[slot] = slot <= n ? sortedLevels[slot] : kEmptyLevel;
  }
  return n;
}

bool RankOnTable(const TCards_I1x12& table, TStr2 card) {
  // Only the rank character is compared, so the suit of the table card plays no part.
  for (int slot = 1; slot <= 12; ++slot)
    if (!table[slot].IsEmpty() && table[slot].Rank() == card.Rank()) return true;
  return false;
}

void ClearHand(TCards_I1x36& cards, TCards_J1x36& levels) {
  cards.fill(kNoCard);
  levels.fill(kEmptyLevel);
}

}  // namespace tarvel
