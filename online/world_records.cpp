/*
 * Turns game state into the texts and numbers the records and statistics services take: the
 * submit-record values, chat texts filtered so each stays one token, the chat header and row
 * order, the news number, the menu figure, the reward for a place and the series report's twelve
 * values. No function keeps state, and the chat text and the chat stamp share one filtering
 * helper.
 */
#include "online/world_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "online/entry_rules.h"

namespace tarvel::online {

std::vector<std::string> SubmitRecordValues(int table, const RecordAuthor& author, int score,
                                            std::string_view r09, std::string_view r10) {
  // An empty R9 or R10 is sent as "#" so that every field holds a token; the sex goes as a
  // one-character text.
  return {std::to_string(table),
          author.Nick,
          author.City,
          author.Country,
          std::to_string(score),
          std::string(1, author.Sex),
          std::string(kRecordVersion),
          r09.empty() ? std::string("#") : std::string(r09),
          r10.empty() ? std::string("#") : std::string(r10)};
}

namespace {

// Letters, digits and the characters of `kept` stay; everything else (spaces too) becomes "_".
std::string Filtered(std::string_view text, std::size_t longest, const char* kept) {
  std::string out;
  // The text is cut to `longest` bytes before filtering, so the result is exactly as long as the
  // kept prefix.
  for (const char c : text.substr(0, longest)) {
    const auto u = static_cast<unsigned char>(c);
    // The u != 0 test is needed because strchr also finds the terminating zero, which would
    // otherwise let a zero byte stay.
    const bool stays = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                       CyrillicLetter(c) || (u != 0 && std::strchr(kept, c) != nullptr);
    out.push_back(stays ? c : '_');
  }
  return out;
}

constexpr const char* kChatCharacters = "!(),-.@_";
// A time and a date keep their own separators: none of them splits a record or a request body.
constexpr const char* kStampCharacters = "!(),-.@_:/";

}  // namespace

std::string FilterChatText(std::string_view text, std::size_t longest) {
  return Filtered(text, longest, kChatCharacters);
}

std::string ChatStamp(std::string_view time, std::string_view date, std::string_view title) {
  // Each part is short on every system; the bound keeps the stamp within what the records service keeps.
  return Filtered(time, 16, kStampCharacters) + "_" + Filtered(date, 16, kStampCharacters) + "_" +
         FilterChatText(title, 24);
}

std::string ShownChatText(std::string_view stored) {
  std::string out(stored);
  for (char& c : out)
    if (c == '_') c = ' ';
  return out;
}

std::string ChatHeader(const KexRecord& message) {
  // A nick or a city may hold "_" of its own; only the stamp's "_" stand for spaces.
  return message.City + " : " + ShownChatText(message.R09) + " " + message.R08 + " : " + message.Nick;
}

int NewestMessage(const Read<RecordRows>& chat) {
  return chat.done ? chat.value[1].Score : 0;
}

int ChatSlotRow(int slot, bool lastAtBottom) {
  // With the newest at the bottom, slot 1 shows row 10 and slot 10 shows row 1.
  return lastAtBottom ? 11 - slot : slot;
}

int NewsNumberIn(std::string_view page) {
  constexpr std::string_view kMarker = "KexNews";
  const std::size_t at = page.find(kMarker);
  if (at == std::string_view::npos) return 0;
  // Exactly five characters must follow the marker: "KexNews00042" gives 42, while "KexNews42" at
  // the end of the page gives 0.
  const std::string_view digits = page.substr(at + kMarker.size(), 5);
  if (digits.size() != 5) return 0;
  int number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

int MenuStatistic(int mode, const KexStat& stat) {
  if (mode == 2) return stat.StatX[1];
  // Negative counters count as 0, and long long keeps lost * 100 from overflowing; 3 won and 1
  // lost give llround(100 / 4) = 25.
  const long long won = std::max(0, stat.StatX[3]), lost = std::max(0, stat.StatX[4]);
  if (won + lost == 0) return 0;
  return static_cast<int>(std::llround(static_cast<double>(lost) * 100.0 / static_cast<double>(won + lost)));
}

int RewardForPlace(int place) {
  if (place == 1) return 25;
  // Any place outside 1-10, 0 and negatives included, earns 0.
  return place >= 2 && place <= 10 ? 10 : 0;
}

std::array<int, 12> SeriesReportValues(const SeriesFacts& facts) {
  std::array<int, 12> r{};
  // Only a local series fills the deal, cycle and score fields, with the score split by sign: -7
  // gives r[2] = 0 and r[3] = 7. A LAN guest and the other tournament seats leave all twelve
  // values at 0.
  switch (facts.Kind) {
    case SeriesKind::Local:
      r[0] = facts.Deals;
      r[1] = facts.CycleDone ? 1 : 0;
      r[2] = facts.Score > 0 ? facts.Score : 0;
      r[3] = facts.Score < 0 ? -facts.Score : 0;
      break;
    case SeriesKind::LanHost:
      r[4] = 3;
      break;
    case SeriesKind::TournamentSeat1:
      r[5] = 1;
      break;
    case SeriesKind::LanGuest:
    case SeriesKind::TournamentOther:
      break;
  }
  return r;
}

}  // namespace tarvel::online
