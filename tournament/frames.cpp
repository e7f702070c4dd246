/*
 * Builds and parses the fixed-length text frames of the game-server connection. Frame writes up to
 * 49 characters of text, pads them with '#' and adds a seat digit at the end; the parsers check
 * that layout. ParseClientFrame reads the frames a client sends. ParseServerFrame dispatches on
 * the first character, partly to the helpers in the anonymous namespace. RebuildFrames writes a
 * header, the raw deal and step frames, which ParseRebuildHeader and ParseSteps read back.
 * GameServerOf derives a table's address from the first table row.
 */
#include "tournament/frames.h"

#include <algorithm>
#include <utility>

#include "lan/lan_messages.h"
#include "lan/move_message.h"
#include "lan/rejoin_token.h"

namespace tarvel::tournament {

namespace {

char Digit(int d) {
  return static_cast<char>('0' + d);
}

bool IsSeatDigit(char c) {
  return c >= '1' && c <= '4';
}

std::string Field5(int value) {
  // Clamps to what fits in five characters and then right-aligns: 42 becomes "   42", and -123456
  // becomes "-9999".
  value = std::clamp(value, -9999, 99999);
  std::string digits = std::to_string(value);
  return std::string(5 - digits.size(), ' ') + digits;
}

// A five-character field right-aligned with spaces: an optional minus and digits.
std::optional<int> ReadField5(std::string_view f) {
  // Accepts leading spaces, one optional minus and at least one digit, with nothing else after
  // them. "  -12" gives -12, while "     ", " -   " and "1 2  " give nothing.
  std::size_t at = 0;
  while (at < f.size() && f[at] == ' ') ++at;
  if (at == f.size()) return std::nullopt;
  const bool negative = f[at] == '-';
  if (negative) ++at;
  if (at == f.size()) return std::nullopt;
  int value = 0;
  for (; at < f.size(); ++at) {
    if (f[at] < '0' || f[at] > '9') return std::nullopt;
    value = value * 10 + (f[at] - '0');
  }
  return negative ? -value : value;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The text of a server frame up to its "#" padding, when only "#" follows it up to character 49.
std::optional<std::string_view> PaddedText(std::string_view frame) {
  // Character 50 holds the seat, so only the first 49 characters are text. Everything from the
  // first '#' onward must be '#': "abc##" passes as "abc", "abc#x" fails, and a body with no '#'
  // is all text.
  const std::string_view body = frame.substr(0, kFrameLength - 1);
  const std::size_t hash = std::min(body.find('#'), body.size());
  if (body.find_first_not_of('#', hash) != std::string_view::npos) return std::nullopt;
  return body.substr(0, hash);
}

constexpr std::string_view kKeyWord = "key";
constexpr std::string_view kUnlockWord = "unlock";

// The key after `word` when `text` is exactly the word and a well-formed key.
std::optional<std::string> KeyAfter(std::string_view text, std::string_view word) {
  // The text must be exactly as long as the word plus kTokenLength, and the rest must pass
  // IsToken, so a longer or shorter key is refused.
  if (text.size() != word.size() + kTokenLength || text.substr(0, word.size()) != word) return std::nullopt;
  const std::string_view key = text.substr(word.size());
  if (!IsToken(key)) return std::nullopt;
  return std::string(key);
}

std::optional<ServerFrame> ParseKey(std::string_view frame) {
  const auto text = PaddedText(frame);
  const char last = frame[kFrameLength - 1];
  if (!text || !IsSeatDigit(last)) return std::nullopt;
  auto key = KeyAfter(*text, kKeyWord);
  if (!key) return std::nullopt;
  ServerFrame f;
  f.kind = ServerFrameKind::Key;
  f.seat = last - '0';
  f.text = std::move(*key);
  return f;
}

std::optional<ServerFrame> ParseRebuildHeader(std::string_view frame) {
  const auto text = PaddedText(frame);
  const char last = frame[kFrameLength - 1];
  // The text is "Rebuild" plus five digits: "Rebuild04530" gives a count of 45 steps and 30
  // seconds.
  if (!text || text->size() != 12 || text->substr(0, 7) != "Rebuild" || !IsSeatDigit(last))
    return std::nullopt;
  for (char c : text->substr(7))
    if (!IsDigit(c)) return std::nullopt;
  ServerFrame f;
  f.kind = ServerFrameKind::Rebuild;
  f.seat = last - '0';
  f.count = ((*text)[7] - '0') * 100 + ((*text)[8] - '0') * 10 + ((*text)[9] - '0');
  f.seconds = ((*text)[10] - '0') * 10 + ((*text)[11] - '0');
  return f;
}

std::optional<ServerFrame> ParseSteps(std::string_view frame) {
  const auto text = PaddedText(frame);
  // The text is a lead character plus whole four-character groups (5, 9, 13 characters and so on),
  // and the seat position holds '0' because each step names its own seat.
  if (!text || frame[kFrameLength - 1] != '0' || text->size() < 5 || (text->size() - 1) % 4 != 0)
    return std::nullopt;
  ServerFrame f;
  f.kind = ServerFrameKind::Steps;
  for (std::size_t at = 1; at < text->size(); at += 4) {
    const std::string_view s = text->substr(at, 4);
    if (!IsSeatDigit(s[0]) || !IsDigit(s[1]) || !IsDigit(s[2]) || (s[3] != '0' && s[3] != '1'))
      return std::nullopt;
    // Each group is a seat digit, a two-digit slot and a done flag: "2070" is seat 2, slot 7, not
    // done, and "3001" is seat 3, no slot, done.
    const ReplayedStep step{s[0] - '0', (s[1] - '0') * 10 + (s[2] - '0'), s[3] == '1'};
    // A card needs a slot; a pass or a take names none.
    if (step.slot > kMaxSlot || (step.done ? step.slot != 0 : step.slot == 0)) return std::nullopt;
    f.steps.push_back(step);
  }
  return f;
}

// "wait" or "return" and the seat at character 50.
std::optional<ServerFrame> ParseSeatNotice(std::string_view frame, std::string_view word,
                                           ServerFrameKind kind) {
  const auto text = PaddedText(frame);
  const char last = frame[kFrameLength - 1];
  if (!text || *text != word || !IsSeatDigit(last)) return std::nullopt;
  ServerFrame f;
  f.kind = kind;
  f.seat = last - '0';
  return f;
}

}  // namespace

std::string Frame(std::string_view text, int seat) {
  // Text past 49 characters is cut off and shorter text is padded: Frame("disA", 2) is "disA",
  // then 45 '#', then "2". Digit yields a single character only for 0 to 9.
  std::string out(text.substr(0, kFrameLength - 1));
  out.resize(kFrameLength - 1, '#');
  out += Digit(seat);
  return out;
}

std::string ChatText(std::string_view text) {
  std::string out = CleanText(text.substr(0, kMaxChatText));
  // An unreplaced '#' would end the text early when the frame is parsed.
  std::replace(out.begin(), out.end(), '#', '?');
  return out;
}

std::string AnnounceFrame(int seat) {
  return Frame("connect" + std::string(1, Digit(seat)), seat);
}
std::string MoveFrame(std::string_view block, int seat) {
  return Frame(block, seat);
}
std::string ChatFrame(std::string_view text, int seat) {
  return Frame("s" + ChatText(text), seat);
}
std::string LeaveFrame(int seat) {
  return Frame("disA", seat);
}
std::string TimeOutFrame(int seat) {
  return Frame("TOut", seat);
}

std::string ResultFrame(int teamOneScore, int seat) {
  const std::string ours = Field5(teamOneScore);
  const std::string theirs = Field5(-teamOneScore);
  // Team one's score is written twice and then its negation twice, five characters each. For
  // example, 120 gives "o  120  120 -120 -120", the 21 characters that ParseClientFrame's result
  // branch reads back.
  return Frame("o" + ours + ours + theirs + theirs, seat);
}

std::string EndFrame() {
  // The end frame carries seat digit 0.
  return Frame("e", 0);
}
std::string LeftFrame(int seat) {
  return Frame("aleft" + std::string(1, Digit(seat)), seat);
}
std::string TimeUpFrame(int seat) {
  return Frame("TOut", seat);
}

std::string AwayFrame(int seat) {
  return Frame("wait", seat);
}
std::string BackFrame(int seat) {
  return Frame("return", seat);
}

std::string KeyFrame(std::string_view key, int seat) {
  return Frame(std::string(kKeyWord) + std::string(key), seat);
}
std::string UnlockFrame(std::string_view key, int seat) {
  return Frame(std::string(kUnlockWord) + std::string(key), seat);
}

std::string RebuildFrames(std::string_view deal, const std::vector<ReplayedStep>& steps, int seconds,
                          int seat) {
  // The header holds the count in three digits and the seconds in two, clamped to 0 to 99. The
  // deal bytes follow unframed, then the steps in frames of up to kStepsPerFrame steps each,
  // carrying seat digit 0 as ParseSteps requires.
  const int count = static_cast<int>(std::min(steps.size(), kMaxRebuildSteps));
  seconds = std::clamp(seconds, 0, 99);
  std::string out = Frame("Rebuild" + std::string(1, Digit(count / 100)) + Digit(count / 10 % 10) +
                              Digit(count % 10) + Digit(seconds / 10) + Digit(seconds % 10),
                          seat);
  out += deal;
  for (std::size_t first = 0; first < static_cast<std::size_t>(count); first += kStepsPerFrame) {
    std::string text = "p";
    for (std::size_t k = first; k < std::min<std::size_t>(first + kStepsPerFrame, count); ++k) {
      const ReplayedStep& s = steps[k];
      // The clamp keeps the slot inside the range that ParseSteps accepts.
      const int slot = std::clamp(s.slot, 0, kMaxSlot);
      text += Digit(s.seat);
      text += Digit(slot / 10);
      text += Digit(slot % 10);
      text += s.done ? '1' : '0';
    }
    out += Frame(text, 0);
  }
  return out;
}

std::optional<ClientFrame> ParseClientFrame(std::string_view frame) {
  // Client frames must end in a seat digit 1 to 4 and follow the same '#' padding rule as
  // PaddedText.
  if (frame.size() != kFrameLength || !IsSeatDigit(frame[kFrameLength - 1])) return std::nullopt;
  const std::string_view body = frame.substr(0, kFrameLength - 1);
  const std::size_t hash = std::min(body.find('#'), body.size());
  if (body.find_first_not_of('#', hash) != std::string_view::npos) return std::nullopt;
  const std::string_view text = body.substr(0, hash);
  ClientFrame f;
  f.seat = frame[kFrameLength - 1] - '0';
  // An announce must name the same seat as the frame's last digit; a move must likewise carry that
  // seat as its second character.
  if (text.size() == 8 && text.substr(0, 7) == "connect") {
    if (text[7] != Digit(f.seat)) return std::nullopt;
    f.kind = ClientFrameKind::Announce;
    return f;
  }
  if (text.size() == kMoveLength && text[0] == 'h') {
    if (text[1] != Digit(f.seat)) return std::nullopt;
    f.kind = ClientFrameKind::Move;
    f.text = std::string(text);
    return f;
  }
  if (!text.empty() && text[0] == 's') {
    f.kind = ClientFrameKind::Chat;
    // Chat text is cleaned and stripped of '#' on reading, just as ChatFrame does when sending.
    f.text = ChatText(text.substr(1));
    return f;
  }
  if (text == "disA") {
    f.kind = ClientFrameKind::Leave;
    return f;
  }
  if (text == "TOut") {
    f.kind = ClientFrameKind::TimeOut;
    return f;
  }
  if (auto key = KeyAfter(text, kUnlockWord)) {
    f.kind = ClientFrameKind::Unlock;
    f.text = std::move(*key);
    return f;
  }
  // A result holds four five-character fields after the 'o'. If any field is not a number, the
  // whole frame is rejected.
  if (text.size() == 21 && text[0] == 'o') {
    f.kind = ClientFrameKind::Result;
    for (int k = 1; k <= 4; ++k) {
      const auto v = ReadField5(text.substr(1 + (k - 1) * 5, 5));
      if (!v) return std::nullopt;
      f.result[k] = *v;
    }
    return f;
  }
  return std::nullopt;
}

std::optional<ServerFrame> ParseServerFrame(std::string_view frame) {
  if (frame.size() != kFrameLength) return std::nullopt;
  ServerFrame f;
  const char last = frame[kFrameLength - 1];
  // Server moves keep only their first kMoveLength characters, with the seat at character 2, and
  // the padding is not checked for them.
  switch (frame[0]) {
    case 'h':
      if (!IsSeatDigit(frame[1])) return std::nullopt;
      f.kind = ServerFrameKind::Move;
      f.seat = frame[1] - '0';
      f.text = std::string(frame.substr(0, kMoveLength));
      return f;
    case 's': {
      if (!IsSeatDigit(last)) return std::nullopt;
      f.kind = ServerFrameKind::Chat;
      f.seat = last - '0';
      const std::string_view body = frame.substr(1, kFrameLength - 2);
      // Chat text runs from character 2 up to the first '#' or character 49.
      f.text = CleanText(body.substr(0, std::min(body.find('#'), body.size())));
      return f;
    }
    case 'e':
      f.kind = ServerFrameKind::End;
      return f;
    case 'a':
      // A left notice carries its seat at character 6, right after "aleft".
      if (!IsSeatDigit(frame[5])) return std::nullopt;
      f.kind = ServerFrameKind::Left;
      f.seat = frame[5] - '0';
      return f;
    case 'T':
      if (!IsSeatDigit(last)) return std::nullopt;
      f.kind = ServerFrameKind::TimeUp;
      f.seat = last - '0';
      return f;
    case 'w':
      return ParseSeatNotice(frame, "wait", ServerFrameKind::Away);
    case 'r':
      return ParseSeatNotice(frame, "return", ServerFrameKind::Back);
    case 'R':
      return ParseRebuildHeader(frame);
    case 'p':
      return ParseSteps(frame);
    case 'k':
      return ParseKey(frame);
    default:
      return std::nullopt;
  }
}

std::optional<GameServerAddress> GameServerOf(const online::TableRows& tables, int table) {
  if (table < 1 || table > kTables) return std::nullopt;
  const online::KexTable& first = tables[1];
  // Table n is served on the first row's port plus n - 1, so port 5000 and table 3 give 5002. The
  // sum is taken in long and range-checked before it is narrowed to int.
  const long port = static_cast<long>(first.Port) - 1 + table;
  if (first.IP.empty() || first.IP == "0.0.0.0" || first.IP == "X" || first.Port <= 0 || port < 1 ||
      port > 65535)
    return std::nullopt;
  return GameServerAddress{first.IP, static_cast<int>(port)};
}

}  // namespace tarvel::tournament
