/*
 * Computes the start menu's rectangles from the window factors. Most controls stretch: their left
 * and width follow sx, their top follows sy, and their height is the unit round(s x 30). Pictures
 * of fixed pixel size stay centred on their scaled place. The clock, statistics display, radio,
 * news shelf and small sirens are then derived from rectangles placed earlier, so those must be
 * computed first. The remaining functions are small pure rules for the menu's animations and
 * displays, each clamping or wrapping its input into its table.
 */
#include "table/menu_layout.h"

#include <algorithm>

namespace tarvel {

namespace {

int R(double v) {
  return RoundHalfEven(v);
}

// Stretched: position and width follow the horizontal and vertical factors; the height is given.
Rect Stretched(double x, int top, double w, int height, const WindowFactors& f) {
  // With sx = 1.5, x = 180 and w = 400, the rectangle starts at 270 and is 600 wide.
  return {R(f.sx * x), top, R(f.sx * w), height};
}

// Fixed-size: the picture keeps its pixel size and stays centred on its scaled place.
Rect FixedSize(double x, double y, int w, int h, const WindowFactors& f) {
  // Adding (sx - 1) x w / 2 keeps the centre at sx times the design centre. With sx = 2, x = 7 and
  // w = 160: 14 + 80 = 94, and 94 + 80 = 174 = 2 x (7 + 80).
  return {R(f.sx * x) + R((f.sx - 1) * w / 2.0), R(f.sy * y) + R((f.sy - 1) * h / 2.0), w, h};
}

}  // namespace

int MenuUnitHeight(const WindowFactors& f) {
  // With s = 1.6 the unit is 48.
  return R(f.s * 30);
}

MenuLayout MenuLayoutFor(const WindowFactors& f, int clientWidth, int clientHeight, bool calendarShown) {
  MenuLayout m;
  const int p = MenuUnitHeight(f);
  const int listTop = R(f.sy * 265);
  // The five member buttons stack with no gap. With sy = 1 and p = 30 their tops are 265, 295,
  // 325, 355 and 385.
  for (int i = 1; i <= 5; ++i) m.members[i] = Stretched(180, listTop + (i - 1) * p, 400, p, f);
  m.newPlayer = Stretched(280, listTop + 5 * p + Scaled(10, f), 200, p, f);
  // The header sits one unit plus a small gap above the first member, mirroring the gap below the
  // fifth.
  m.panel4 = Stretched(180, listTop - p - Scaled(10, f), 400, p, f);
  m.topTen = Stretched(40, R(f.sy * 225), 100, p, f);
  m.history = Stretched(40, R(f.sy * 255), 100, p, f);
  m.options = Stretched(620, R(f.sy * 225), 100, p, f);
  m.mode = Stretched(620, R(f.sy * 255), 100, p, f);
  m.exit = Stretched(330, R(f.sy * 465), 100, p, f);
  for (int i = 1; i <= 3; ++i) m.topPanels[i] = Stretched(230, R(f.sy * 90) + (i - 1) * p, 300, p, f);
  // The title spans the three top panels' rows (3 x p) and starts slightly above the first one.
  m.title = Stretched(230, R(f.sy * 90) - Scaled(5, f), 300, 3 * p, f);
  m.caption = PlaceRect({180, 12, 400, 70}, f);
  m.modePlate = PlaceRect({205, 183, 350, 40}, f);
  m.animation1 = FixedSize(7, 290, 160, 200, f);
  m.animation2 = FixedSize(592, 290, 160, 200, f);
  // With the calendar shown, the left scroll's design x becomes 40 and the right one's 620.
  const int z = calendarShown ? 20 : 0;
  m.scrollLeft = FixedSize(60 - z, 30, 100, 200, f);
  m.scrollRight = FixedSize(600 + z, 30, 100, 200, f);
  m.calendarLeft = FixedSize(150, 95, 60, 100, f);
  m.calendarRight = FixedSize(550, 95, 60, 100, f);

  // The clock and the display hang under their scrolls, centred in the gap down to the buttons beside.
  const auto under = [](const Rect& scroll, const Rect& button) {
    // The scroll's design height is 200, so scroll.top + 200 is its bottom. With a scroll top of
    // 30 and a button top of 260, the gap is 30, its middle is at 245, and the box starts at 209.
    const int top = scroll.top + 200 + R((button.top - scroll.top - 200) / 2.0) - 36;
    return Rect{scroll.left - 7, top, 115, 64};
  };
  m.clock = under(m.scrollLeft, m.topTen);
  m.stats = under(m.scrollRight, m.options);

  const Rect& b5 = m.members[5];
  // lowTop is midway between the fifth member button's bottom and the client area's bottom.
  const double lowTop = (clientHeight + b5.top + b5.height) / 2.0;
  // The radio, 220 x 125, is centred horizontally between the left animation and the New player
  // button, and vertically on lowTop; 62.5 is half its height.
  m.radio = {R((m.animation1.Right() + m.newPlayer.left) / 2.0 - 110), R(lowTop - 62.5), 220, 125};
  const double shelfMiddle = (m.animation2.left + m.newPlayer.Right()) / 2.0;
  m.newsShelf = {R(shelfMiddle - 110), m.radio.top, 220, 125};
  // The two small 30 x 33 sirens sit side by side: the news siren from shelfMiddle - 40 and the
  // chat siren from shelfMiddle, with 16.5 centring them vertically on lowTop.
  const Point anchor{R(shelfMiddle - 15), R(lowTop - 16.5)};
  m.newsSirenSmall = {anchor.x - 25, anchor.y, 30, 33};
  m.chatSirenSmall = {anchor.x + 15, anchor.y, 30, 33};
  (void)clientWidth;
  return m;
}

bool ClockShown(int windowSize, int clientWidth, int clientHeight) {
  if (windowSize == 4 || windowSize == 5) return true;
  return windowSize == 2 && clientWidth > 1290 && clientHeight > 850;
}

Point LightPlace(int place) {
  static constexpr std::array<Point, 3> kPlaces{{{16, 15}, {41, 1}, {66, 15}}};
  // The place is clamped to 0-5 and taken mod 3, so places 0 and 3 share an offset within their
  // own scroll. Out-of-range input clamps: 9 acts as 5 and uses offset 2.
  return kPlaces[static_cast<std::size_t>(std::clamp(place, 0, 5) % 3)];
}

int LightPicture(int phase, int place) {
  static constexpr int kTable[6][6] = {
      {0, 1, 2, 2, 0, 3}, {1, 2, 3, 1, 5, 0}, {2, 3, 4, 0, 1, 4},
      {3, 4, 5, 5, 4, 1}, {4, 5, 0, 4, 2, 5}, {5, 0, 1, 3, 3, 2},
  };
  // The phase wraps into 0-5 even when it is negative (-1 gives row 5); the place is clamped, not
  // wrapped.
  return kTable[((phase % 6) + 6) % 6][std::clamp(place, 0, 5)];
}

std::array<int, 4> ClockDigits(int hour, int minute) {
  // 9:05 gives {-1, 9, 0, 5} and 14:30 gives {1, 4, 3, 0}.
  return {hour / 10 == 0 ? -1 : hour / 10, hour % 10, minute / 10, minute % 10};
}

int StatsModeFor(int minute, int accountState) {
  // Minute 12 gives mode 6, which stays 6 only for account states 2 and 3 and becomes 7 otherwise;
  // minute 13 gives 7 directly.
  const int mode = minute % 7 + 1;
  if (mode == 6 && accountState != 2 && accountState != 3) return 7;
  return mode;
}

std::string StatsDigitSet(int mode) {
  static constexpr const char* kSets[] = {"GRClock", "GAClock", "GGClock", "GYClock",
                                          "GVClock", "GLClock", "GNClock"};
  // The clamp lets mode 0 fall to "GRClock" and mode 9 to "GNClock" instead of indexing outside
  // the table.
  return kSets[std::clamp(mode, 1, 7) - 1];
}

ShortCount ShortenCount(long long n) {
  // Division truncates, it does not round: 1 999 gives "1" and "K", and 2 500 000 gives "2" and
  // "M". Negative counts take this first branch unchanged.
  if (n < 1000) return {std::to_string(n), ""};
  if (n <= 999'999) return {std::to_string(n / 1000), "K"};
  if (n <= 999'999'999) return {std::to_string(n / 1'000'000), "M"};
  return {std::to_string(n / 1'000'000'000), "G"};
}

DigitPlaces StatsDigitPlaces(int length) {
  // Each case starts and spaces the characters so that they fit inside the display. A length of 0
  // or more than 6 gives count 0, so nothing is drawn.
  switch (length) {
    case 1:
      return {18, {50}, 1};
    case 2:
      return {18, {38, 58}, 2};
    case 3:
      return {18, {29, 49, 69}, 3};
    case 4:
      return {15, {27, 42, 57, 72}, 4};
    case 5:
      return {12, {28, 40, 52, 64, 76}, 5};
    case 6:
      return {9, {15, 24, 33, 42, 51, 60}, 6};
    default:
      return {0, {}, 0};
  }
}

std::string NoConnectSuffix(int mode) {
  if (mode == 1 || mode == 2 || mode == 6) return ": NO CONNECT";
  if (mode >= 3 && mode <= 5) return "NO CONNECT";
  return " NO CONNECT";
}

Rgb RecolourCaptionPixel(Rgb c, int k) {
  switch (k) {
    case 2:
      // Only reddish pixels, whose red is strictly above both green and blue, change. (200, 100,
      // 50) becomes (200, 101, 35): b = round(0.7 x 50) = 35, and g = 35 + round(0.4 x 165) = 101.
      if (c.g < c.r && c.b < c.r) {
        const int b = R(0.7 * std::min(c.b, c.g));
        return {c.r, b + R(0.4 * (c.r - b)), b};
      }
      return c;
    case 3:
      // Cases 3 to 7 only copy or swap channels; 1 and values outside 2-7 return the pixel
      // unchanged.
      return {c.r, c.r, c.b};
    case 4:
      return {c.g, c.r, c.b};
    case 5:
      return {c.b, c.r, c.r};
    case 6:
      return {c.b, c.g, c.r};
    case 7:
      return {c.r, c.g, c.r};
    default:
      return c;
  }
}

int NextCaptionColour(int k) {
  // 7 goes back to 1, and any value outside 1-7 restarts at 1 as well.
  return k >= 7 || k < 1 ? 1 : k + 1;
}

}  // namespace tarvel
