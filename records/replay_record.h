#pragma once
// One deal kept as a replay: the cards as they were dealt, the rule switches, the seats' names, every
// answer of a seat in the order it was given, and the result. Written as one line of a replay file:
//
//   R1 <ended> <series> <deal> <kind> <rules> <first><low> <cards> <result> <answers> <names> <crc>
//
//   ended, series  Unix seconds: when the deal ended (or was left), when its series' first deal began
//   deal           the deal's number in its series, 1 ...
//   kind           L, A, T or N: a local, account, tournament or LAN game (the history's kinds)
//   rules          three digits: no five of a suit (0/1), first bout of five (0/1), first move (0-3)
//   first, low     the seat that led the first bout (1-4); the lowest trump shown at the start, or "-"
//   cards          36 card letters: the hands of seats 1, 2, 3, 4 (six each), then the stock from its
//                  first card to the face-up trump
//   result         W the user's team won, L it lost, D a draw, U the deal was left unfinished
//   answers        one letter an answer: a card laid, or "." for a pass, a take or "that's all"; the
//                  closing of a bout follows from the answers and is not written
//   names          the names of seats 1-4 in Windows-1251, joined by "/", with "%", "/", spaces and
//                  control bytes written as "%" and two hex digits
//   crc            CRC-32 of everything before the space in front of it, eight hex digits
//
// A card letter is the card's deck order number 1..36 written as 0-9, A-Z. Seat 4 is the user of the
// machine that kept the replay, as on its table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cards.h"
#include "engine/rules.h"

namespace tarvel {

enum class ReplayResult : char { Won = 'W', Lost = 'L', Draw = 'D', Unfinished = 'U' };

struct DealReplay {
  std::int64_t Ended = 0;
  std::int64_t Series = 0;
  int Deal = 1;
  std::uint8_t Ac = 0;  // kAcLocal ... kAcLan (history_file.h)
  RuleSwitches Rules;
  int FirstSeat = 4;
  TStr2 LowTrump = kNoCard;
  std::array<std::array<TStr2, 6>, 5> Hands{};  // [seat 1..4][0..5]
  std::array<TStr2, 12> Stock{};                // stock positions 25..36; the last is the trump card
  ReplayResult Result = ReplayResult::Unfinished;
  std::vector<TStr2> Answers;        // kNoCard for a pass, a take or "that's all"
  std::array<std::string, 5> Names;  // [seat 1..4], UTF-8

  friend bool operator==(const DealReplay&, const DealReplay&) = default;
};

// A line longer than this is not a replay, and a deal of more answers is not kept.
inline constexpr std::size_t kMaxReplayLine = 4096;
inline constexpr std::size_t kMaxReplayAnswers = 1500;
inline constexpr std::size_t kReplayNameLength = 51;  // as in the history

// The line without its end; names longer than 51 Windows-1251 characters are cut.
std::string ReplayLine(const DealReplay& replay);

// The replay of a line (with or without its CR); nothing when the line is damaged or no replay: a wrong
// checksum, a field out of range, a card twice or missing.
std::optional<DealReplay> ParseReplayLine(std::string_view line);

// The letter of a card and back (nothing for a letter that is none).
char ReplayLetter(TStr2 card);
std::optional<TStr2> CardOfReplayLetter(char letter);

// CRC-32 (the polynomial of zip and PNG).
std::uint32_t Crc32(std::string_view bytes);

}  // namespace tarvel
