/*
 * Attack rules for the four-seat game: the card to lead, the card to add to a bout and the card to
 * throw in to a seat that takes. Each rule reads the seat's hand through the hand queries against
 * the trump suit Koz. It answers with a slot number, or with a stop answer when it declines.
 */
#include "ai/attack_rules.h"

#include "ai/hand_queries.h"

namespace tarvel {

namespace {
// A slot of 0 means no card was chosen, and it becomes a stop answer.
MoveAnswer Card(int slot) {
  return slot ? MoveAnswer{slot, false} : MoveAnswer{0, true};
}
}  // namespace

MoveAnswer LeadRule(const GameState& g, int seat) {
  const HandView h = HandOf(g, seat);
  // The two lowest of six, seven and eight held in a non-trump suit; the one with more cards leads.
  int l1 = 0, l2 = 0;
  for (int level = 1; level <= 3 && !l2; ++level)
    if (FirstNonTrumpIn(h, g.Koz, Levels({level}))) (l1 ? l2 : l1) = level;
  if (l1) {
    const int n1 = CountNonTrumpIn(h, g.Koz, Levels({l1}));
    const int n2 = l2 ? CountNonTrumpIn(h, g.Koz, Levels({l2})) : 0;
    // Ties go to the lower level: with one seven (n1 = 1) and two eights (n2 = 2), an eight leads.
    return {FirstNonTrumpIn(h, g.Koz, Levels({n2 > n1 ? l2 : l1})), false};
  }
  if (HasNonTrump(h, g.Koz)) return {LowestNonTrump(h, g.Koz), false};
  return {LowestOfSuit(h, g.Koz), false};
}

MoveAnswer AddRule(const GameState& g, int seat, bool partnerFlag) {
  const HandView h = HandOf(g, seat);
  const LevelSet onTable = TableLevels(g);
  const int c = FirstNonTrumpIn(h, g.Koz, onTable);
  const int cLevel = c ? h.levels[c] : 0;
  if (PhaseOfStock(g) == StockPhase::Early) {
    if (c && cLevel <= 5) return Card(c);
    // Early in the stock, a level 6 or 7 card is added only when the table shows a non-trump of
    // level 6 to 8. A higher card needs at least two non-trumps of levels 1 to 4 on the table.
    if (c && cLevel <= 7) return Card(TableNonTrumpLevels(g, g.Koz) & Levels({6, 7, 8}) ? c : 0);
    if (c) return Card(CountTableNonTrumpIn(g, g.Koz, Levels({1, 2, 3, 4})) >= 2 ? c : 0);
    const int d = FirstTrumpIn(h, g.Koz, onTable);
    const bool add = d && h.levels[d] <= 3 && CountTableNonTrumpIn(g, g.Koz, Levels({1, 2, 3, 4})) >= 4;
    return Card(add ? d : 0);
  }
  if (c) return Card(c);
  const int d = FirstTrumpIn(h, g.Koz, onTable);
  return Card(d && h.levels[d] <= 4 && partnerFlag ? d : 0);
}

MoveAnswer ThrowInToTakerRule(const GameState& g, int seat) {
  const HandView h = HandOf(g, seat);
  const int c = FirstNonTrumpIn(h, g.Koz, TableLevels(g));
  return Card(c && h.levels[c] <= 5 ? c : 0);
}

}  // namespace tarvel
