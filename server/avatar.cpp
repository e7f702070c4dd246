/*
 * Turns a nick into a JPEG avatar without a font engine. NickInitials picks up to two upper-case
 * letters or digits. InitialsPicture hashes the nick into a background colour and paints each
 * initial's 5 x 7 bitmap from kGlyphs as solid white squares on an image four times the final
 * size. It then scales that image down smoothly to kAvatarSize and encodes it. GlyphOf maps an
 * initial to its bitmap, and anything without one draws nothing.
 */
#include "server/avatar.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <array>
#include <cstdint>

namespace tarvel::services {
namespace {

// A 5 x 7 face for A-Z and 0-9, one row of five bits a byte, the leftmost bit first.
using Glyph = std::array<std::uint8_t, 7>;
// GlyphOf relies on this order: A-Z sit at indices 0-25 and 0-9 at 26-35. Bit 4 of each byte is
// the leftmost column.
constexpr std::array<Glyph, 36> kGlyphs = {{
    {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001},  // A
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10001, 0b10001, 0b11110},  // B
    {0b01110, 0b10001, 0b10000, 0b10000, 0b10000, 0b10001, 0b01110},  // C
    {0b11110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b11110},  // D
    {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111},  // E
    {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b10000},  // F
    {0b01110, 0b10001, 0b10000, 0b10111, 0b10001, 0b10001, 0b01111},  // G
    {0b10001, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001},  // H
    {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110},  // I
    {0b00111, 0b00010, 0b00010, 0b00010, 0b00010, 0b10010, 0b01100},  // J
    {0b10001, 0b10010, 0b10100, 0b11000, 0b10100, 0b10010, 0b10001},  // K
    {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111},  // L
    {0b10001, 0b11011, 0b10101, 0b10101, 0b10001, 0b10001, 0b10001},  // M
    {0b10001, 0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001},  // N
    {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110},  // O
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000},  // P
    {0b01110, 0b10001, 0b10001, 0b10001, 0b10101, 0b10010, 0b01101},  // Q
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001},  // R
    {0b01111, 0b10000, 0b10000, 0b01110, 0b00001, 0b00001, 0b11110},  // S
    {0b11111, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100},  // T
    {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110},  // U
    {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01010, 0b00100},  // V
    {0b10001, 0b10001, 0b10001, 0b10101, 0b10101, 0b10101, 0b01010},  // W
    {0b10001, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b10001},  // X
    {0b10001, 0b10001, 0b01010, 0b00100, 0b00100, 0b00100, 0b00100},  // Y
    {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b11111},  // Z
    {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110},  // 0
    {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110},  // 1
    {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111},  // 2
    {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110},  // 3
    {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010},  // 4
    {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110},  // 5
    {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110},  // 6
    {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000},  // 7
    {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110},  // 8
    {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100},  // 9
}};

// ASCII only, so the bytes of a multi-byte UTF-8 character are neither letters nor digits and act
// as separators.
bool Letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool Digit(char c) {
  return c >= '0' && c <= '9';
}
// Leaves every character except a-z unchanged, so digits and capitals pass through.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Expects an upper-cased character; a lower-case letter gets nullptr.
const Glyph* GlyphOf(char c) {
  if (c >= 'A' && c <= 'Z') return &kGlyphs[static_cast<std::size_t>(c - 'A')];
  if (Digit(c)) return &kGlyphs[26 + static_cast<std::size_t>(c - '0')];
  return nullptr;
}

}  // namespace

std::string NickInitials(std::string_view nick) {
  std::string initials;
  // The character just before the current one, whatever it was.
  char before = 0;
  for (char c : nick) {
    const bool alnum = Letter(c) || Digit(c);
    // Before anything is collected, any letter or digit starts an initial. After that, one starts
    // only when it follows a character that is neither letter nor digit, or when a capital follows
    // a lower-case letter. So "ABC" gives "A" and "a1b" gives "A".
    const bool starts = initials.empty()
                            ? alnum
                            : alnum && ((before != 0 && !Letter(before) && !Digit(before)) ||
                                        (before >= 'a' && before <= 'z' && c >= 'A' && c <= 'Z'));
    if (starts) initials += Upper(c);
    // Checked before `before` is updated, so the loop stops as soon as the second initial is in.
    if (initials.size() == 2) break;
    before = c;
  }
  return initials;
}

QByteArray InitialsPicture(std::string_view nick) {
  // The colour: a hue from the nick (FNV-1a of its lower-case letters), moderately saturated and dark
  // enough for white letters.
  std::uint32_t hash = 2166136261u;
  for (char c : nick) {
    // Folds A-Z to lower case, so "Ivan" and "IVAN" hash alike and share a colour.
    hash ^= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    hash *= 16777619u;
  }
  // Hue is hash mod 360 (0-359), saturation is 150 plus the top byte mod 60 (150-209), and value
  // stays at 150. A top byte of 200 gives 200 % 60 = 20, so saturation 170.
  const QColor background =
      QColor::fromHsv(static_cast<int>(hash % 360), 150 + static_cast<int>(hash >> 24) % 60, 150);

  // Drawn four times larger and scaled down smoothly, so the letters' edges are soft.
  constexpr int kScale = 4;
  constexpr int kSide = kAvatarSize * kScale;
  QImage image(kSide, kSide, QImage::Format_RGB32);
  image.fill(background);
  const std::string initials = NickInitials(nick);
  const int count = static_cast<int>(initials.size());
  if (count > 0) {
    // One initial gets 12-unit face pixels and two get 9, in 128-pixel units. One letter is 60
    // wide and 84 tall; two are (2 * 6 - 1) * 9 = 99 wide and 63 tall.
    const int dot = (count == 1 ? 12 : 9) * kScale;  // one face pixel
    // Each glyph takes five columns plus a one-column gap, and the last gap is dropped: count * 6
    // - 1 columns.
    const int width = (count * 6 - 1) * dot;
    // For two initials, kSide 512 and dot 36 give a width of 396, so left is (512 - 396) / 2 = 58
    // and top is (512 - 252) / 2 = 130.
    const int left = (kSide - width) / 2;
    const int top = (kSide - 7 * dot) / 2;
    const QRgb white = qRgb(255, 255, 255);
    for (int g = 0; g < count; ++g) {
      const Glyph* glyph = GlyphOf(initials[static_cast<std::size_t>(g)]);
      if (glyph == nullptr) continue;
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          // The shift by 4 - col reads column 0 from the highest of the five bits.
          if (((*glyph)[static_cast<std::size_t>(row)] >> (4 - col) & 1) == 0) continue;
          const int x0 = left + (g * 6 + col) * dot, y0 = top + row * dot;
          for (int y = y0; y < y0 + dot; ++y) {
            // Format_RGB32 stores one QRgb per pixel, so each scan line can be indexed by x
            // directly.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = x0; x < x0 + dot; ++x) line[x] = white;
          }
        }
      }
    }
  }
  // Smooth scaling averages each 4 x 4 block of the large image, which gives the soft letter
  // edges.
  const QImage picture =
      image.scaled(kAvatarSize, kAvatarSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  // JPEG at quality 90; if the encoding fails, the caller gets an empty QByteArray.
  if (!picture.save(&buffer, "JPG", 90)) return {};
  return jpeg;
}

}  // namespace tarvel::services
