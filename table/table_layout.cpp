/*
 * Places the table's parts for any window by scaling a fixed 760 x 500 design: kBase holds one
 * rectangle per Component, and PlaceRect scales each one while keeping it centred on its own
 * scaled position. The hands take the real card height instead of a scaled one. The other
 * functions derive everything else from the same factors: the spread of a hand, the attack and
 * cover places inside the table, the stock's layers, the bubble colour codes, the result places
 * and the move clocks.
 */
#include "table/table_layout.h"

#include <algorithm>

namespace tarvel {

namespace {
// The order must match Component, because BaseRect and ComponentRect index this array by the
// enum's value. The hands' height of 0 is replaced by the card height in ComponentRect.
constexpr Rect kBase[] = {
    {10, 180, 190, 0},   {285, 10, 190, 0},
    {560, 180, 190, 0},  {160, 395, 440, 0},  // hands
    {35, 287, 160, 20},  {295, 117, 160, 20},
    {560, 287, 160, 20}, {295, 365, 160, 20},  // bubbles
    {615, 100, 130, 60}, {615, 410, 130, 60},  // team tables
    {28, 3, 100, 170},   {249, 150, 252, 200},
    {615, 5, 130, 70},   {138, 78, 40, 60},  // stock, table, deal, help
    {5, 370, 130, 90},                       // message log
};
// Index 0 is never used, since AttackPlace maps any k outside 1..6 to 1. Places 1-3 form the upper
// row at y 20, and places 4-6 the lower row at y 100, 74 design pixels apart.
constexpr int kAttackX[7] = {0, 0, 74, 148, 0, 74, 148};
constexpr int kAttackY[7] = {0, 20, 20, 20, 100, 100, 100};
}  // namespace

// The position is scaled by the axis factors and the size by s, and half the size difference is
// added back to keep the rectangle centred. Example: sx 2, s 1.5, left 10, width 190 gives 20 +
// round(47.5) = 68 and width 285, so the centre stays at about 210.
Rect PlaceRect(const Rect& b, const WindowFactors& f) {
  return {RoundHalfEven(f.sx * b.left) + RoundHalfEven((f.sx - f.s) * b.width / 2.0),
          RoundHalfEven(f.sy * b.top) + RoundHalfEven((f.sy - f.s) * b.height / 2.0),
          RoundHalfEven(f.s * b.width), RoundHalfEven(f.s * b.height)};
}

Rect BaseRect(Component c) {
  return kBase[static_cast<int>(c)];
}

Rect ComponentRect(Component c, const WindowFactors& f, int cardHeight) {
  const int i = static_cast<int>(c);
  if (i <= static_cast<int>(Component::Hand4)) {
    // The hand keeps the card height as it is; only its position and width follow the window.
    Rect r = PlaceRect(kBase[i], f);
    r.height = cardHeight;
    return r;
  }
  return PlaceRect(kBase[i], f);
}

Component HandOf(int seat) {
  return static_cast<Component>(static_cast<int>(Component::Hand1) + seat - 1);
}
Component BubbleOf(int seat) {
  return static_cast<Component>(static_cast<int>(Component::Say1) + seat - 1);
}

Rect MemoEntryRect(const Rect& memo, const WindowFactors& f) {
  return {memo.left, memo.Bottom() + Scaled(1, f) + RoundHalfEven((Scaled(35, f) - Scaled(20, f)) / 2.0),
          memo.width - Scaled(36, f), Scaled(20, f)};
}

Rect MemoButtonRect(const Rect& memo, const WindowFactors& f) {
  return {memo.Right() - Scaled(35, f), memo.Bottom() + Scaled(1, f), Scaled(35, f), Scaled(35, f)};
}

std::vector<int> SpreadCards(int left, int right, int count, int cardWidth) {
  std::vector<int> x;
  if (count <= 0) return x;
  const double w = right - left;
  // Example: left 0, right 440, five cards of width 71. The step is 74, which is at most 88, so
  // they fit: the first x is 220 - 185 = 35, then 109, 183, and so on.
  const int mid = left + RoundHalfEven(w / 2);
  const int step = cardWidth + 3;
  if (step <= w / count) {
    for (int i = 1; i <= count; ++i) x.push_back(RoundHalfEven(mid - step * count / 2.0 + (i - 1) * step));
    return x;
  }
  // Overlap case, six cards of width 71 in 440: e = 74 - 73.33 = 0.67, and d = int(73.33 - 0.13) =
  // 73. The x values are 0 to 365, and the last card ends at 436, within 440.
  const double e = step - w / count;
  const int d = count > 1 ? static_cast<int>(w / count - e / (count - 1)) : 0;
  for (int i = 1; i <= count; ++i) x.push_back(left + (i - 1) * d);
  return x;
}

Point AttackPlace(int k, const WindowFactors& f) {
  if (k < 1 || k > 6) k = 1;
  return {Scaled(kAttackX[k], f), Scaled(kAttackY[k], f)};
}

Point CoverPlace(int k, const WindowFactors& f) {
  if (k < 1 || k > 6) k = 1;
  return {Scaled(kAttackX[k] + 30, f), Scaled(kAttackY[k] - 20, f)};
}

std::vector<int> StockPileLayers(int cards, const WindowFactors& f) {
  std::vector<int> y;
  // 2 cards: one back; 3-4: two; ... 11-12: six. A single card is the trump alone.
  const int layers = cards < 2 ? 0 : (cards + 1) / 2;
  // At most six layers, each 3 design pixels above the last, starting at 45. A full stock is
  // therefore still drawn six backs high.
  for (int i = 0; i < layers && i < 6; ++i) y.push_back(Scaled(45 - 3 * i, f));
  return y;
}

int BubbleColourCode(Speech s) {
  switch (s) {
    case Speech::Name:
      return 121;
    case Speech::IGo:
      return 114;
    case Speech::ITake:
      return 103;
    case Speech::ThatsAll:
    case Speech::Blank:
      return 98;
  }
  // Reached only for a value outside the enum, which then shows like a name.
  return 121;
}

std::string_view BubblePicture(int colourCode) {
  switch (colourCode) {
    case 98:
      return "SPBlue";
    case 103:
      return "SPGreen";
    case 114:
      return "SPRed";
    case 111:
      return "SPFiolet";
    default:
      // Any code without its own case, 121 included, gets the yellow bubble.
      return "SPYellow";
  }
}

int FontHeight(int base, int scalePercent) {
  // Example: base 18 at 125 % gives 22.5, which rounds half to even to 22.
  return RoundHalfEven(base * scalePercent / 100.0);
}

Rect ResultPicturePlace(const WindowFactors& f) {
  const Rect table = PlaceRect(kBase[static_cast<int>(Component::Table)], f);
  const int width = Scaled(240, f), height = Scaled(110, f);
  // Centred across the placed table and 8 design pixels below its top edge.
  return {table.left + (table.width - width) / 2, table.top + Scaled(8, f), width, height};
}

Rect ResultLinePlace(const WindowFactors& f) {
  const Rect table = PlaceRect(kBase[static_cast<int>(Component::Table)], f);
  // It reaches 60 design pixels past the table on each side and ends 4 pixels above the table's
  // bottom edge.
  return {table.left - Scaled(60, f), table.Bottom() - Scaled(40, f), table.width + Scaled(120, f),
          Scaled(36, f)};
}

Rect MoveClockRect(int seat, const WindowFactors& f, int cardWidth, int cardHeight) {
  // A seat outside 1..4 is treated as the user's seat 4.
  if (seat < 1 || seat > 4) seat = 4;
  const Rect hand = ComponentRect(HandOf(seat), f, cardHeight);
  // At least 36 x 24. A 71 x 96 card gives max(36, 42) x max(24, 28), so 42 x 28.
  const int width = std::max(36, cardWidth * 6 / 10), height = std::max(24, cardHeight * 3 / 10);
  switch (seat) {
    case 2:  // left of the top hand
      return {hand.left - width - cardWidth / 8, hand.top + cardHeight / 8, width, height};
    case 4:  // over the left end of the user's hand: left of it lies the chat box
      return {hand.left, hand.top - height - Scaled(4, f), width, height};
    // Seats 1 and 3.
    default: {  // under a side hand's bubble
      const Rect bubble = ComponentRect(BubbleOf(seat), f, cardHeight);
      return {hand.left + cardWidth / 8, bubble.Bottom() + Scaled(4, f), width, height};
    }
  }
}

}  // namespace tarvel
