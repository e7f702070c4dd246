/*
 * Builds the club list and top-ten window texts from the club file's fixed-column lines. Member
 * lines are padded, cut into name, rating, deal and score columns and laid out in one of two
 * modes, and the fifth button may show the online account instead. Every shown text passes through
 * FitClubText, which converts it to UTF-8 and shortens the name until the caller's TextMeter finds
 * it narrow enough.
 */
#include "records/club_list.h"

#include "records/rating_format.h"
#include "records/text_fields.h"
#include "settings/cp1251.h"
#include "settings/text_rows.h"

namespace tarvel {

using namespace records_text;

namespace {

// The fewest name characters FitClubText keeps, however wide the text still is.
constexpr std::size_t kKeptNameColumns = 4;

std::string Spaces(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// The Windows-1251 text of one member button.
std::string MemberText(std::string_view stored, int mode) {
  // Padding first keeps every substr below in range for a short or empty stored line. Both modes
  // add 17 columns after the name: 2+7+2+6 or 4+3+4+6.
  const std::string line = PadRight(stored, kMemberLineLength);
  const bool empty = MemberSlotEmpty(line);
  const std::string name(line.substr(0, kMemberNameLength));
  const std::string dealField(line.substr(30, 7));
  const std::string score(line.substr(38, 6));
  if (mode == 2) {
    const std::string rating =
        empty ? "######" : FormatRating2(ParseRating(line.substr(20, 10)).value_or(0), 6);
    return name + Spaces(2) + dealField + Spaces(2) + rating;
  }
  // Games in the current cycle are the deal count modulo 30; a deal field of 47 shows " 17". An
  // empty slot shows "###" here and "######" as its rating.
  const std::string games =
      empty ? "###" : PadLeft(std::to_string(ParseDecimal(dealField).value_or(0) % 30), 3);
  return name + Spaces(4) + games + Spaces(4) + score;
}

std::string AccountText(const AccountButton& account, int mode) {
  std::string nick = Utf8ToCp1251(account.Nick);
  if (nick.size() > kMemberNameLength) nick.resize(kMemberNameLength);
  nick = PadRight(nick, kMemberNameLength);
  if (mode == 2) {
    // The account's rating is rounded to a whole number, and its cycle deals below are shown
    // without the modulo that member lines get.
    const long long rating = RoundToInteger(account.Rating);
    return nick + Spaces(2) + PadLeft(std::to_string(account.Deals), 7) + Spaces(2) +
           PadLeft(std::to_string(rating), 6);
  }
  return nick + Spaces(4) + PadLeft(std::to_string(account.CycleDeals), 3) + Spaces(4) +
         PadLeft(std::to_string(account.Score), 6);
}

}  // namespace

std::string FitClubText(std::string_view text, int limit, const TextMeter& meter) {
  std::string candidate = Cp1251ToUtf8(text);
  // A text shorter than the name columns, or already narrow enough, comes back converted but not
  // shortened.
  if (text.size() < kMemberNameLength || meter.Width(candidate) < limit) return candidate;
  const std::string rest(text.substr(kMemberNameLength));
  bool removedSign = false;
  // Each pass drops one more name column from the right, down to kKeptNameColumns, and the columns
  // after the name stay. Once a non-blank character has gone, every later pass puts "..." over the
  // last three kept characters. If even four columns are too wide, the four-column text is
  // returned.
  for (std::size_t keep = kMemberNameLength - 1; keep >= kKeptNameColumns; --keep) {
    const char removed = text[keep];
    if (removed != ' ' && removed != '#') removedSign = true;
    std::string name(text.substr(0, keep));
    if (removedSign) name.replace(keep - 3, 3, "...");
    candidate = Cp1251ToUtf8(name + rest);
    if (meter.Width(candidate) < limit) break;
  }
  return candidate;
}

ClubList ShowClubList(const ClubLines& club, int clubListMode, const TextMeter& meter,
                      const std::optional<AccountButton>& account) {
  // Any mode other than 2 is shown as mode 1.
  const int mode = clubListMode == 2 ? 2 : 1;
  ClubList list;
  list.HeaderRow = mode == 2 ? text_row::kClubListHeaderRating : text_row::kClubListHeaderScore;
  for (int slot = 1; slot <= kMemberSlots; ++slot) {
    std::string text = MemberText(ReadMember(club, slot), mode);
    if (slot == kMemberSlots && account) {
      text = AccountText(*account, mode);
      list.Button5Account = true;
    }
    list.Buttons[slot] = FitClubText(text, kClubButtonWidthLimit, meter);
  }
  for (int place = 1; place <= 3; ++place) {
    // The club lines after the member slots are the top-ten places. A panel shows the name and
    // columns 20-25, the score.
    const std::string line = PadRight(club.Lines[kMemberSlots + place], kTopTenLineLength);
    const std::string text = line.substr(0, kMemberNameLength) + Spaces(2) + line.substr(20, 6);
    list.Panels[place] = FitClubText(text, kTopTenPanelWidthLimit, meter);
  }
  return list;
}

TopTenWindow TopTenTable(const ClubLines& club, ClubKind kind) {
  TopTenWindow window;
  window.Title = kind == ClubKind::Local ? "WINDOWS. LOCAL GAMES WITH PC" : "WINDOWS. NET GAMES";
  for (int place = 1; place <= kTopTenPlaces; ++place) {
    const TopTenEntry entry = ReadTopTen(club, place);
    window.Rows[place] = TopTenRow{place, entry.Name, entry.ScoreText, place <= 3};
  }
  return window;
}

}  // namespace tarvel
