#pragma once
// What the game makes of the records and statistics services: the record a cycle or a chat line is
// submitted as, the series report, the figure the start menu shows, the reward for a place, and the
// chat's and the news page's numbering. Texts are Windows-1251.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "online/replies.h"
#include "online/requests.h"

namespace tarvel::online {

// Record tables of this game: games on this system, the mobile edition, account play; and the chat.
inline constexpr int kSystemTable = kGameKind;
inline constexpr int kMobileTable = kGameKind + 100;
inline constexpr int kAccountTable = kGameKind + 300;
inline constexpr int kChatTable = 100;
inline constexpr std::string_view kRecordVersion = "5.7f";  // "R8=" of every record
inline constexpr std::size_t kChatLineLength = 80;

// Who submits a record: the passport for tables G and 100, the account for table G + 300 (its short
// country name as the country).
struct RecordAuthor {
  std::string Nick, Country, City;
  char Sex = 'M';
};

// The values of the submit-record request, in its field order: gid, nick, city, country, score, R7, R8,
// R9, R10 ("#" for an empty R9 or R10; the request adds the closing "*").
std::vector<std::string> SubmitRecordValues(int table, const RecordAuthor& author, int score,
                                            std::string_view r09 = "#", std::string_view r10 = "#");

// A chat line or a time stamp as a record keeps it: every character but a Latin or Cyrillic letter, a
// digit or one of ! ( ) , - . @ _ becomes "_" (spaces too); at most `longest` characters are kept.
std::string FilterChatText(std::string_view text, std::size_t longest = kChatLineLength);
// "R09" of a chat line: time "_" date "_" title, each filtered, so a time such as "9:05 PM" stays one
// token for every reader; the time and the date keep their ":" and "/" ("21:05:33_13.12.2026_Tarvel").
std::string ChatStamp(std::string_view time, std::string_view date, std::string_view title);
// A stored chat text as shown: every "_" a space.
std::string ShownChatText(std::string_view stored);
// The header line of a chat message: city " : " stamp " " version " : " nick; only the stamp is shown
// with spaces for its "_", the city and the nick as they are.
std::string ChatHeader(const KexRecord& message);

// The newest message is the first row of the chat's list; 0 when the list could not be read.
int NewestMessage(const Read<RecordRows>& chat);
// The row of the chat list shown in slot 1-10: the newest at the top, or at the bottom.
int ChatSlotRow(int slot, bool lastAtBottom);

// The news number is the five digits after the first "KexNews" of the news page; 0 when the marker is
// missing or they are not a decimal number.
int NewsNumberIn(std::string_view page);

// The start menu's statistic for modes 1 and 2: the people's losses in games with the computer in per
// cent of all decided games, rounded (0 when there are none), and the games played with the computer.
int MenuStatistic(int mode, const KexStat& stat);

// The Kexs a place in the account top ten earns: 25 for the first, 10 for the rest of the ten.
int RewardForPlace(int place);

// The series report's R1-R12 (all others 0).
// Local: a series against the computer, for the account rating or not.
enum class SeriesKind { Local, LanHost, LanGuest, TournamentSeat1, TournamentOther };
struct SeriesFacts {
  SeriesKind Kind = SeriesKind::Local;
  int Deals = 0;           // deals of the series
  int Score = 0;           // the series score
  bool CycleDone = false;  // the player's deal count reached a multiple of 30
};
std::array<int, 12> SeriesReportValues(const SeriesFacts& facts);

}  // namespace tarvel::online
