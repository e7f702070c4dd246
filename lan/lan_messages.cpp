/*
 * Builds and parses the fixed-layout texts of network play other than the move: join request, seat
 * assignment, player joined or left, deal and chat. Builders join tags, one-character digit fields
 * and a 16-byte block of four-character seat names. Parsers check the exact length and each tag
 * position. Every name or chat text a peer sends then goes through CleanText. NamesBlock writes
 * seats 1..4 in order and NamesFrom reads them back at the same offsets.
 */
#include "lan/lan_messages.h"

#include "lan/seat_table.h"
#include "settings/cp1251.h"

namespace tarvel {

namespace {
constexpr std::string_view kJoinTag = "connect1";
constexpr std::string_view kAssignTag = "connect2+";
constexpr std::string_view kLeftTag = "connect0+";
constexpr Byte kFiveOn = 0xC8;   // "И"
constexpr Byte kFiveOff = 0xCB;  // "Л"

// Keeps only the last two decimal digits of a non-negative n: 16 gives "16", 7 gives "07", 116
// gives "16".
std::string TwoDigits(int n) {
  std::string s(2, '0');
  s[0] = static_cast<char>('0' + (n / 10) % 10);
  s[1] = static_cast<char>('0' + n % 10);
  return s;
}
std::string NamesBlock(const SeatNames& names) {
  std::string out;
  // Index 0 is skipped; each name is cut or padded to four bytes, so the block is always 16 bytes.
  for (int s = 1; s <= 4; ++s) out += Name4(names[s]);
  return out;
}
SeatNames NamesFrom(std::string_view block) {
  SeatNames names;
  // Callers pass the tail of a length-checked message, so all 16 bytes are there; seat s starts at
  // offset (s-1)*4, e.g. seat 3 at offset 8.
  for (int s = 1; s <= 4; ++s) names[s] = CleanText(block.substr((s - 1) * 4, 4));
  return names;
}
}  // namespace

std::string Name4(std::string_view name) {
  std::string out(name.substr(0, 4));
  // Shorter names are padded with spaces ("Bo" gives "Bo  "); longer ones keep their first four
  // bytes.
  out.resize(4, ' ');
  return out;
}

std::string CleanText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (!StorableCp1251(static_cast<unsigned char>(c))) c = '?';
  return out;
}

std::string JoinRequest(int gameKind, std::string_view name) {
  // With gameKind 16 this is 3 + 2 + 2 + 8 + 4 = 19 bytes; the name is not cleaned here.
  return "kex" + TwoDigits(gameKind) + std::string(kLanProtocol) + std::string(kJoinTag) + Name4(name);
}

std::optional<std::string> ParseJoinRequest(std::string_view text, int hostGameKind) {
  if (text.size() != 19) return std::nullopt;
  if (text.substr(0, 3) != "kex" || text.substr(3, 2) != TwoDigits(hostGameKind) ||
      text.substr(5, 2) != kLanProtocol || text.substr(7, 8) != kJoinTag)
    return std::nullopt;
  // The four name bytes at offsets 15..18 come back cleaned but still padded with spaces.
  return CleanText(text.substr(15));
}

std::string SeatAssignment(int seat, const SeatNames& names) {
  // The seat travels as one digit character: 9 tag bytes + 1 + 16 = 26.
  return std::string(kAssignTag) + static_cast<char>('0' + seat) + NamesBlock(names);
}

std::string PlayerJoined(int clients, const SeatNames& names) {
  // The digit is clients + 1: two clients give "connect3+", three give "connect4+"; 7 + 1 + 1 + 16
  // = 25 bytes.
  return "connect" + std::string(1, static_cast<char>('0' + clients + 1)) + "+" + NamesBlock(names);
}

std::string PlayerLeft(int seat, int clients, const SeatNames& names) {
  return std::string(kLeftTag) + static_cast<char>('0' + seat) + static_cast<char>('0' + clients) +
         NamesBlock(names);
}

std::optional<LeftMessage> ParsePlayerLeft(std::string_view text) {
  if (text.size() != 27 || text.substr(0, 9) != kLeftTag) return std::nullopt;
  LeftMessage m;
  // Digits are read raw; a non-digit yields an out-of-range value that the check below refuses.
  // With clients 0 only seat 2 passes; with clients 1, seats 2 or 3 pass.
  m.seat = text[9] - '0';
  m.clients = text[10] - '0';
  // The seat that left was one of the clients seated before it left.
  if (m.seat < 2 || m.seat > 4 || m.clients < 0 || m.clients > 2 || m.seat > m.clients + 2)
    return std::nullopt;
  m.names = NamesFrom(text.substr(11));
  return m;
}

std::optional<SeatMessage> ParseSeatMessage(std::string_view text) {
  SeatMessage m;
  if (text.size() == 26 && text.substr(0, 9) == kAssignTag) {
    m.assignment = true;
    m.seat = text[9] == '3' ? 3 : text[9] == '4' ? 4 : 2;
    m.names = NamesFrom(text.substr(10));
    return m;
  }
  if (text.size() == 25 && (text.substr(0, 9) == "connect3+" || text.substr(0, 9) == "connect4+")) {
    // Reverses PlayerJoined: '3' - '1' gives 2 clients, '4' gives 3.
    m.clients = text[7] - '1';
    m.names = NamesFrom(text.substr(9));
    return m;
  }
  return std::nullopt;
}

std::string DealMessage(const GameState& st, const RuleSwitches& rules) {
  std::string out = "b";
  for (int p = 1; p <= 36; ++p) {
    // Two bytes per card for stock positions 1..36 fill bytes 1..72. The rank digits then fill
    // 73..108, first move is byte 109 and the five flag byte 110: 111 in all.
    out += static_cast<char>(st.KolodaI[p].ch[0]);
    out += static_cast<char>(st.KolodaI[p].ch[1]);
  }
  for (int p = 1; p <= 36; ++p) out += static_cast<char>('0' + st.KolodaJ[p] % 10);
  // A value outside 1..3 is sent as 3, so ParseDeal's 1..3 check accepts every deal built here.
  const int first = rules.OptFirstMove >= 1 && rules.OptFirstMove <= 3 ? rules.OptFirstMove : 3;
  out += static_cast<char>('0' + first);
  out += static_cast<char>(rules.OptFirstDiscardFive ? kFiveOn : kFiveOff);
  return out;
}

std::optional<ReceivedDeal> ParseDeal(std::string_view text, int ownSeat) {
  if (text.size() != 111 || text[0] != 'b' || ownSeat < 1 || ownSeat > 4) return std::nullopt;
  ReceivedDeal d;
  bool seen[37] = {};
  for (int p = 1; p <= 36; ++p) {
    TStr2 card;
    card.ch[0] = static_cast<Byte>(text[2 * p - 1]);
    card.ch[1] = static_cast<Byte>(text[2 * p]);
    if (!IsRealCard(card)) return std::nullopt;
    const int order = OrderNumber(card);
    // A second card with the same order number refuses the deal, so the 36 cards must all differ.
    if (seen[order]) return std::nullopt;
    seen[order] = true;
    // Card p's rank digit sits at byte 72 + p, e.g. card 1 at 73 and card 36 at 108.
    if (text[72 + p] != static_cast<char>('0' + LevelOf(card))) return std::nullopt;
    d.cards.KolodaI[p] = card;
    d.cards.KolodaJ[p] = LevelOf(card);
  }
  const char first = text[109];
  const Byte five = static_cast<Byte>(text[110]);
  if (first < '1' || first > '3' || (five != kFiveOn && five != kFiveOff)) return std::nullopt;
  d.firstMove = static_cast<std::uint8_t>(first - '0');
  d.firstDiscardFive = five == kFiveOn;
  // Cards 1-6 go to network seat 1, 7-12 to seat 2, 13-18 to seat 3, 19-24 to seat 4.
  for (int seat = 1; seat <= 4; ++seat) {
    // Each receiver maps network seats to its own engine positions, so one message serves every
    // seat.
    const int position = PositionOf(ownSeat, seat);
    for (int k = 1; k <= 6; ++k) d.cards.handOrder[position][k] = (seat - 1) * 6 + k;
  }
  return d;
}

std::string ChatMessage(int seat, std::string_view text) {
  // The text is cut to kMaxChatText bytes before cleaning, so a built line passes ParseChat's
  // length check. Cleaning turns embedded CR or LF into "?", so no line end can split the message
  // early.
  return "s" + std::string(1, static_cast<char>('0' + seat)) + CleanText(text.substr(0, kMaxChatText)) +
         "\r\n";
}

std::optional<ChatLine> ParseChat(std::string_view text) {
  // Only one trailing CR LF is stripped; a CR or LF left inside is caught below.
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
  if (text.size() < 2 || text[0] != 's' || text[1] < '1' || text[1] > '4') return std::nullopt;
  if (text.size() - 2 > kMaxChatText) return std::nullopt;
  if (text.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  return ChatLine{text[1] - '0', CleanText(text.substr(2))};
}

}  // namespace tarvel
