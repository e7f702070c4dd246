/*
 * Writes and parses the fixed-layout rejoin messages. Each writer joins a tag, digits padded to a
 * fixed width and the other fields. Each parser checks the exact length and the tag first, then
 * every field, and returns nothing on any mismatch. The rebuild alone has a variable length:
 * RebuildLength reads its step count from the header, so a reader can tell how many bytes to wait
 * for.
 */
#include "lan/rejoin_messages.h"

#include "settings/decimal_field.h"

namespace tarvel {

namespace {
constexpr std::string_view kTokenTag = "TOKEN+";
constexpr std::string_view kRejoinTag = "REJOIN+";
constexpr std::string_view kLeavingTag = "LEAVE+";
constexpr std::string_view kHoldTag = "HOLD+";
constexpr std::string_view kBackTag = "BACK+";
constexpr std::string_view kRebuildTag = "REBUILD+";
constexpr std::size_t kDealLength = 111;

// Writes the last `width` decimal digits of n with leading zeros: Padded(7, 2) is "07" and
// Padded(123, 2) is "23".
std::string Padded(int n, int width) {
  std::string s(static_cast<std::size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i, n /= 10)
    s[static_cast<std::size_t>(i)] = static_cast<char>('0' + n % 10);
  return s;
}
char SeatChar(int seat) {
  return static_cast<char>('0' + seat);
}
// A client's seat, 2-4.
std::optional<int> ClientSeat(char c) {
  // Seat 1 is the host, so a held seat, a seat back or a rebuild's seat must be 2-4.
  if (c < '2' || c > '4') return std::nullopt;
  return c - '0';
}
}  // namespace

std::string TokenMessage(std::string_view token) {
  return std::string(kTokenTag) + std::string(token);
}

std::optional<std::string> ParseTokenMessage(std::string_view text) {
  if (text.size() != kTokenMessageLength || text.substr(0, kTokenTag.size()) != kTokenTag)
    return std::nullopt;
  const std::string_view token = text.substr(kTokenTag.size());
  if (!IsToken(token)) return std::nullopt;
  return std::string(token);
}

// The layout is tag 7 + kind 2 + protocol 2 + token 32 + name 4 = 47; the parser reads the token
// at 11 and the name at 43.
std::string RejoinRequest(int gameKind, std::string_view token, std::string_view name) {
  return std::string(kRejoinTag) + Padded(gameKind, 2) + std::string(kLanProtocol) + std::string(token) +
         Name4(name);
}

std::optional<RejoinAsk> ParseRejoinRequest(std::string_view text, int hostGameKind) {
  if (text.size() != kRejoinLength || text.substr(0, 7) != kRejoinTag) return std::nullopt;
  // A request for another game kind or protocol is refused before the token is looked at.
  if (text.substr(7, 2) != Padded(hostGameKind, 2) || text.substr(9, 2) != kLanProtocol) return std::nullopt;
  const std::string_view token = text.substr(11, kTokenLength);
  if (!IsToken(token)) return std::nullopt;
  return RejoinAsk{std::string(token), CleanText(text.substr(43, 4))};
}

std::string LeavingMessage(int seat) {
  return std::string(kLeavingTag) + SeatChar(seat);
}

std::optional<int> ParseLeaving(std::string_view text) {
  if (text.size() != kLeavingLength || text.substr(0, 6) != kLeavingTag) return std::nullopt;
  if (text[6] < '1' || text[6] > '4') return std::nullopt;
  return text[6] - '0';
}

std::string HoldMessage(int seat, int seconds) {
  return std::string(kHoldTag) + SeatChar(seat) + Padded(seconds < 0 ? 0 : seconds > 99 ? 99 : seconds, 2);
}

std::optional<HoldNotice> ParseHold(std::string_view text) {
  if (text.size() != kHoldLength || text.substr(0, 5) != kHoldTag || !AllDigits(text.substr(6, 2)))
    return std::nullopt;
  const std::optional<int> seat = ClientSeat(text[5]);
  if (!seat) return std::nullopt;
  return HoldNotice{*seat, DigitsValue(text.substr(6, 2))};
}

std::string BackMessage(int seat) {
  return std::string(kBackTag) + SeatChar(seat);
}

std::optional<int> ParseBack(std::string_view text) {
  if (text.size() != kBackLength || text.substr(0, 5) != kBackTag) return std::nullopt;
  return ClientSeat(text[5]);
}

std::string RebuildMessage(const Rebuild& r) {
  // More than 999 steps would overflow the three-digit count, and a deal of another length would
  // shift every later field.
  if (r.steps.size() > static_cast<std::size_t>(kMaxRebuildSteps) || r.deal.size() != kDealLength) return {};
  std::string out(kRebuildTag);
  out += SeatChar(r.seat);
  out += SeatChar(r.clients);
  for (int s = 1; s <= 4; ++s) out += Name4(r.names[static_cast<std::size_t>(s)]);
  out += Padded(r.wins12, 2) + Padded(r.wins34, 2);
  out += SeatChar(r.lastWinner);
  out += Padded(r.dealNumber, 2);
  out += r.deal;
  out += Padded(static_cast<int>(r.steps.size()), 3);
  // A card step writes its slot and 'C'; a step without a card writes '00D'.
  for (const RebuildStep& s : r.steps) out += Padded(s.card ? s.slot : 0, 2) + (s.card ? "C" : "D");
  return out;
}

// Header offsets are: tag 0-7, seat 8, clients 9, names 10-25, wins 26-29, last winner 30, deal
// number 31-32, deal 33-143 and step count 144-146. Five steps make 147 + 15 = 162 bytes.
std::size_t RebuildLength(std::string_view start) {
  if (start.size() < kRebuildHeaderLength || start.substr(0, kRebuildTag.size()) != kRebuildTag) return 0;
  const std::string_view count = start.substr(kRebuildHeaderLength - 3, 3);
  if (!AllDigits(count)) return 0;
  return kRebuildHeaderLength + 3 * static_cast<std::size_t>(DigitsValue(count));
}

std::optional<Rebuild> ParseRebuild(std::string_view text) {
  const std::size_t length = RebuildLength(text);
  if (length == 0 || text.size() != length) return std::nullopt;
  Rebuild r;
  const std::optional<int> seat = ClientSeat(text[8]);
  if (!seat) return std::nullopt;
  r.seat = *seat;
  r.clients = text[9] - '0';
  // Games are of two or four people, and the seat is one of theirs.
  if ((r.clients != 1 && r.clients != 3) || r.seat > r.clients + 1) return std::nullopt;
  for (int s = 1; s <= 4; ++s)
    r.names[static_cast<std::size_t>(s)] =
        CleanText(text.substr(10 + 4 * static_cast<std::size_t>(s - 1), 4));
  const std::string_view counts = text.substr(26, 7);
  if (!AllDigits(counts)) return std::nullopt;
  r.wins12 = DigitsValue(counts.substr(0, 2));
  r.wins34 = DigitsValue(counts.substr(2, 2));
  r.lastWinner = counts[4] - '0';
  r.dealNumber = DigitsValue(counts.substr(5, 2));
  // Won deals must be fewer than the running deal's number, since each finished before it: deal 3
  // allows 1 + 1 but not 2 + 1.
  if (r.lastWinner > 2 || r.dealNumber < 1 || r.wins12 + r.wins34 >= r.dealNumber) return std::nullopt;
  // A deal after the first follows a result unless the one before was drawn.
  if (r.dealNumber == 1 && r.lastWinner != 0) return std::nullopt;
  r.deal = std::string(text.substr(33, kDealLength));
  // RebuildLength has already checked these count digits.
  const std::size_t count = static_cast<std::size_t>(DigitsValue(text.substr(kRebuildHeaderLength - 3, 3)));
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view s = text.substr(kRebuildHeaderLength + 3 * i, 3);
    if (!AllDigits(s.substr(0, 2)) || (s[2] != 'C' && s[2] != 'D')) return std::nullopt;
    RebuildStep step{DigitsValue(s.substr(0, 2)), s[2] == 'C'};
    // A card needs a nonzero slot and a step without a card needs slot 00, so '00C' and '05D' are
    // both refused.
    if (step.card == (step.slot == 0)) return std::nullopt;
    r.steps.push_back(step);
  }
  return r;
}

}  // namespace tarvel
