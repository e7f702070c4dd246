/*
 * The constructor copies the play state and keeps, for each other hand, only the cards that seat
 * was seen to hold. It counts the rest of each hand as hidden places and clears every hidden stock
 * place. Sample shuffles the hidden cards and deals them first to those hand places, then to the
 * stock. ViewHash digests only the fields the seat sees.
 */
#include "ai/deal_sampler.h"

namespace tarvel {

using bits::Bit;
using bits::CardSet;

DealSampler::DealSampler(const GameState& g, int seat) : seat_(seat) {
  seen_ = PlayStateOf(g);
  CardSet visible = seen_.hand[seat] | seen_.table | seen_.discard;
  if (seen_.och <= 36) visible |= Bit(seen_.stock[36]);
  for (int s = 1; s <= 4; ++s) {
    if (s == seat) continue;
    const CardSet known = g.SeenHeld[s] & ~visible;
    // Example: a seat holding 6 cards, 2 of them seen, gets 4 hidden places. The deciding seat is
    // skipped, so its count stays 0.
    hiddenInHand_[s] = seen_.Count(s) - bits::Count(known);
    seen_.hand[s] = known;
    visible |= known;
  }
  hidden_ = bits::kAllCards & ~visible;
  for (int p = seen_.och; p < 36; ++p) seen_.stock[p] = -1;
  // Cards already drawn are no business of the search either.
  for (int p = 1; p < seen_.och && p <= 36; ++p) seen_.stock[p] = -1;
}

PlayState DealSampler::Sample(PlayoutRandom& random) const {
  int pool[36], n = 0;
  for (CardSet t = hidden_; t; t &= t - 1) pool[n++] = bits::Lowest(t);
  // Fisher–Yates shuffle: place i swaps with a place drawn below i + 1.
  for (int i = n - 1; i > 0; --i) {
    const int j = random.Below(i + 1);
    const int c = pool[i];
    pool[i] = pool[j];
    pool[j] = c;
  }
  PlayState s = seen_;
  int next = 0;
  for (int seat = 1; seat <= 4; ++seat)
    for (int k = 0; k < hiddenInHand_[seat] && next < n; ++k) s.hand[seat] |= Bit(pool[next++]);
  for (int p = s.och; p < 36 && next < n; ++p) s.stock[p] = static_cast<std::int8_t>(pool[next++]);
  return s;
}

std::uint64_t DealSampler::ViewHash() const {
  std::uint64_t h = 0xCBF29CE484222325ull;
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 0x100000001B3ull;
    h ^= h >> 29;
  };
  for (int s = 1; s <= 4; ++s) {
    mix(seen_.hand[s]);
    mix(static_cast<std::uint64_t>(hiddenInHand_[s]));
  }
  mix(seen_.table);
  mix(seen_.discard);
  mix(static_cast<std::uint64_t>(seen_.och) << 8 | seen_.step);
  mix(static_cast<std::uint64_t>(seen_.hod) << 8 | static_cast<std::uint64_t>(seat_));
  // Adding 1 lets an attack of -1 mix as 0 instead of setting every high bit.
  mix(static_cast<std::uint64_t>(seen_.attack + 1) << 8 | seen_.attacks);
  return h;
}

}  // namespace tarvel
