/*
 * Turns a DealReplay into one replay line and back. ReplayLine writes the fields in order and
 * appends the CRC-32 of everything before it. ParseReplayLine checks that CRC first, then splits
 * on spaces and checks each field's size and range. It also requires 36 distinct cards and a low
 * trump of the last stock card's suit. Names go to Windows-1251 and are escaped so they hold no
 * space or slash. Card letters are deck order numbers in base 36.
 */
#include "records/replay_record.h"

#include <charconv>

#include "settings/cp1251.h"

namespace tarvel {

namespace {

constexpr std::string_view kTag = "R1";
constexpr std::string_view kDigits36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kHex = "0123456789ABCDEF";
constexpr char kNoCardLetter = '.';
constexpr char kNoLowTrump = '-';
constexpr std::size_t kFields = 12;

// Indexed by Ac (0 to 3). The parser maps a letter back to Ac by its position here.
constexpr char kKindLetter[4] = {'L', 'A', 'T', 'N'};

// Spaces and control bytes would break the split on spaces, and '/' joins the names. These bytes,
// '%', 0x7F and 0x98 are written as %XX.
bool Escaped(unsigned char b) {
  return b <= ' ' || b == '%' || b == '/' || b == 0x7F || b == 0x98;
}

std::string EscapeName(const std::string& utf8) {
  std::string name = Utf8ToCp1251(utf8);
  // Cut in Windows-1251 bytes before escaping, so an escaped name can be up to three times as
  // long.
  if (name.size() > kReplayNameLength) name.resize(kReplayNameLength);
  std::string out;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (Escaped(b)) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

int HexValue(char c) {
  const std::size_t i = kHex.find(c);
  return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

std::optional<std::string> UnescapeName(std::string_view text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // A byte that the writer would have escaped but that appears raw makes the whole name invalid.
    if (Escaped(b) && b != '%') return std::nullopt;
    if (b != '%') {
      name += text[i];
      continue;
    }
    // A '%' needs two more characters. When i + 2 reaches the size, the escape is cut off.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    name += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // The length is checked after unescaping, because the writer cut the name before escaping it.
  if (name.size() > kReplayNameLength) return std::nullopt;
  return Cp1251ToUtf8(name);
}

// Splits on single spaces and keeps empty fields. It stops after kFields + 1 pieces, which is
// enough for the field count check to fail on a line with extra spaces.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t space = line.find(' ');
    fields.push_back(line.substr(0, space));
    if (space == std::string_view::npos || fields.size() > kFields) return fields;
    line.remove_prefix(space + 1);
  }
}

template <typename T>
std::optional<T> Number(std::string_view text, T lo, T hi) {
  T value{};
  // from_chars must consume the whole text. Values outside lo..hi, negatives included when lo is
  // 0, are refused.
  if (text.empty() || text.size() > 19) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
  return value;
}

// Eight uppercase hex digits, most significant first and zero-padded: 0x1A gives 0000001A.
std::string Hex8(std::uint32_t v) {
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = kHex[v & 15];
  return out;
}

}  // namespace

// Bitwise reflected CRC-32 with the initial value and final XOR both all ones. 0u - (crc & 1) is
// all ones when the low bit is set, which selects the polynomial without a branch.
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

char ReplayLetter(TStr2 card) {
  const int v = OrderNumber(card);
  // Order numbers 1..36 map to '0'..'Z': order 1 gives '0', 10 gives '9' and 11 gives 'A'. An
  // order number of 0 gives '.'.
  return v ? kDigits36[static_cast<std::size_t>(v - 1)] : kNoCardLetter;
}

std::optional<TStr2> CardOfReplayLetter(char letter) {
  const std::size_t i = kDigits36.find(letter);
  if (i == std::string_view::npos) return std::nullopt;
  // Only 0-9 and uppercase A-Z map to a card. Lowercase letters and '.' give nothing.
  return CardOfOrder(static_cast<int>(i) + 1);
}

std::string ReplayLine(const DealReplay& r) {
  std::string line(kTag);
  line += ' ' + std::to_string(r.Ended) + ' ' + std::to_string(r.Series) + ' ' + std::to_string(r.Deal) + ' ';
  // Out-of-range values are clamped when written so the line always parses: an Ac of 4 or more
  // becomes L, a first move above 3 becomes 3, and a seat outside 1..4 becomes 4.
  line += kKindLetter[r.Ac < 4 ? r.Ac : 0];
  line += ' ';
  line += r.Rules.OptNoFiveOfSuit ? '1' : '0';
  line += r.Rules.OptFirstDiscardFive ? '1' : '0';
  line += static_cast<char>('0' + (r.Rules.OptFirstMove <= 3 ? r.Rules.OptFirstMove : 3));
  line += ' ';
  line += static_cast<char>('0' + (r.FirstSeat >= 1 && r.FirstSeat <= 4 ? r.FirstSeat : 4));
  line += IsRealCard(r.LowTrump) ? ReplayLetter(r.LowTrump) : kNoLowTrump;
  line += ' ';
  for (int seat = 1; seat <= 4; ++seat)
    for (const TStr2 card : r.Hands[static_cast<std::size_t>(seat)]) line += ReplayLetter(card);
  for (const TStr2 card : r.Stock) line += ReplayLetter(card);
  line += ' ';
  // The enum's own character is written: W, L, D or U.
  line += static_cast<char>(r.Result);
  line += ' ';
  // Answers beyond kMaxReplayAnswers are dropped, so the line stays within the parser's limit.
  const std::size_t answers = std::min(r.Answers.size(), kMaxReplayAnswers);
  for (std::size_t i = 0; i < answers; ++i) line += ReplayLetter(r.Answers[i]);
  line += ' ';
  for (int seat = 1; seat <= 4; ++seat) {
    if (seat > 1) line += '/';
    line += EscapeName(r.Names[static_cast<std::size_t>(seat)]);
  }
  // The CRC covers the line up to this point, not the space placed before it.
  line += ' ' + Hex8(Crc32(line));
  return line;
}

std::optional<DealReplay> ParseReplayLine(std::string_view line) {
  // Splitting a CRLF file on LF leaves the CR, and it is not part of the checksummed text.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kMaxReplayLine || line.size() < 9) return std::nullopt;
  const std::string_view body = line.substr(0, line.size() - 9);
  // The last nine characters must be a space and eight hex digits. Lowercase hex fails the
  // comparison, because Hex8 writes uppercase.
  if (line[line.size() - 9] != ' ' || Hex8(Crc32(body)) != line.substr(line.size() - 8)) return std::nullopt;
  const std::vector<std::string_view> f = SplitFields(line);
  if (f.size() != kFields || f[0] != kTag) return std::nullopt;

  DealReplay r;
  constexpr std::int64_t kLastTime = 253'402'300'799;  // the end of the year 9999
  const auto ended = Number<std::int64_t>(f[1], 0, kLastTime);
  const auto series = Number<std::int64_t>(f[2], 0, kLastTime);
  const auto deal = Number<int>(f[3], 1, 999'999);
  if (!ended || !series || !deal) return std::nullopt;
  r.Ended = *ended, r.Series = *series, r.Deal = *deal;

  if (f[4].size() != 1) return std::nullopt;
  const std::string_view kinds(kKindLetter, 4);
  const std::size_t kind = kinds.find(f[4][0]);
  if (kind == std::string_view::npos) return std::nullopt;
  r.Ac = static_cast<std::uint8_t>(kind);

  const std::string_view rules = f[5];
  if (rules.size() != 3 || (rules[0] != '0' && rules[0] != '1') || (rules[1] != '0' && rules[1] != '1') ||
      rules[2] < '0' || rules[2] > '3')
    return std::nullopt;
  r.Rules.OptNoFiveOfSuit = rules[0] == '1';
  r.Rules.OptFirstDiscardFive = rules[1] == '1';
  r.Rules.OptFirstMove = static_cast<std::uint8_t>(rules[2] - '0');

  if (f[6].size() != 2 || f[6][0] < '1' || f[6][0] > '4') return std::nullopt;
  r.FirstSeat = f[6][0] - '0';
  if (f[6][1] != kNoLowTrump) {
    const auto low = CardOfReplayLetter(f[6][1]);
    if (!low) return std::nullopt;
    r.LowTrump = *low;
  }

  if (f[7].size() != 36) return std::nullopt;
  // One bit per card through SeenBit refuses a card given twice. With 36 distinct letters in 36
  // places, every card is present.
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < 36; ++i) {
    const auto card = CardOfReplayLetter(f[7][i]);
    if (!card || (seen & SeenBit(*card))) return std::nullopt;
    seen |= SeenBit(*card);
    // Letters 0-23 fill seats 1 to 4 six at a time, so i = 7 is seat 2, slot 1. The remaining
    // letters fill the stock.
    if (i < 24)
      r.Hands[i / 6 + 1][i % 6] = *card;
    else
      r.Stock[i - 24] = *card;
  }
  // The low trump shown must share the suit of the face-up last stock card.
  if (IsRealCard(r.LowTrump) && r.LowTrump.Suit() != r.Stock[11].Suit()) return std::nullopt;

  if (f[8].size() != 1) return std::nullopt;
  switch (f[8][0]) {
    case 'W':
    case 'L':
    case 'D':
    case 'U':
      r.Result = static_cast<ReplayResult>(f[8][0]);
      break;
    default:
      return std::nullopt;
  }

  if (f[9].size() > kMaxReplayAnswers) return std::nullopt;
  for (const char c : f[9]) {
    if (c == kNoCardLetter) {
      r.Answers.push_back(kNoCard);
      continue;
    }
    const auto card = CardOfReplayLetter(c);
    if (!card) return std::nullopt;
    r.Answers.push_back(*card);
  }

  std::string_view names = f[10];
  for (int seat = 1; seat <= 4; ++seat) {
    const std::size_t slash = names.find('/');
    // Seats 1 to 3 must be followed by '/' and seat 4 must not, so the field holds exactly three
    // slashes.
    if ((seat < 4) == (slash == std::string_view::npos)) return std::nullopt;
    const auto name = UnescapeName(names.substr(0, slash));
    if (!name) return std::nullopt;
    r.Names[static_cast<std::size_t>(seat)] = *name;
    if (slash != std::string_view::npos) names.remove_prefix(slash + 1);
  }
  return r;
}

}  // namespace tarvel
