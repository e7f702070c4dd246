/*
 * Checks typed names and passwords and fills the shared ClubState for a member logging in, a new
 * player, or a name change. Names pass through ClubName so the state holds them as the file would,
 * and passwords are kept only as EncodePassword's code. ChangeMemberName rewrites the member's
 * line in one UpdateClubFile save and changes the state only after that save succeeds.
 */
#include "records/club_login.h"

#include "records/password_code.h"
#include "records/text_fields.h"
#include "settings/cp1251.h"
#include "settings/text_rows.h"

namespace tarvel {

using namespace records_text;

namespace {

// The row to show when a name and password pair is refused.
std::optional<int> Refusal(std::string_view name, std::string_view password, std::string_view again) {
  // The name is checked first, so an empty name with differing passwords still gives
  // kIncorrectName. A name of only spaces becomes empty here.
  if (ClubName(name).empty()) return text_row::kIncorrectName;
  if (password != again) return text_row::kPasswordsDiffer;
  return std::nullopt;
}

}  // namespace

std::string ClubName(std::string_view name) {
  std::string bytes = Utf8ToCp1251(name);
  // The cut comes before the trim, so spaces left at the cut are dropped too.
  if (bytes.size() > kMemberNameLength) bytes.resize(kMemberNameLength);
  return Cp1251ToUtf8(TrimRight(bytes));
}

std::optional<int> LogInMember(const ClubLines& club, int slot, std::string_view password, ClubState& state) {
  const auto member = ParseMemberLine(ReadMember(club, slot));
  // An empty or unparsable slot gives the same row as a wrong password, and the state is left
  // untouched.
  if (!member || !PasswordMatches(member->PasswordCode, password)) return text_row::kIncorrectPassword;
  state.Slot = slot;
  state.Name = member->Name;
  state.PasswordCode = member->PasswordCode;
  state.Deals = member->Deals;
  state.Score = member->Score;
  state.Rating = member->Rating;
  return std::nullopt;
}

std::optional<int> StartNewPlayer(std::string_view name, std::string_view password, std::string_view again,
                                  ClubState& state) {
  if (const auto row = Refusal(name, password, again)) return row;
  state.Slot = kSlotNewPlayer;
  state.Name = ClubName(name);
  state.PasswordCode = EncodePassword(password);
  state.Deals = 0;
  state.Score = 0;
  state.Rating = 0;
  return std::nullopt;
}

NameChange ChangeMemberName(const std::filesystem::path& clubPath, bool writable, std::string_view name,
                            std::string_view password, std::string_view again, ClubState& state,
                            const FileWriteHooks& hooks) {
  NameChange change;
  change.Row = Refusal(name, password, again);
  if (change.Row) return change;
  const std::string newName = ClubName(name);
  const std::string newCode = EncodePassword(password);

  // A file that is not writable is never touched: the change then holds for this run only.
  if (writable && state.Slot >= 1 && state.Slot <= kMemberSlots) {
    int newSlot = 0;
    change.Message = UpdateClubFile(clubPath, writable, hooks, [&](ClubLines& club) {
      auto member = ParseMemberLine(ReadMember(club, state.Slot));
      // A line that does not parse changes nothing and leaves newSlot at 0, so the player is then
      // held as a new player.
      if (!member) return;
      member->Name = newName;
      member->PasswordCode = newCode;
      RemoveMember(club, state.Slot);
      // Removal and insertion can move the member to another slot. EndSeries passes a completed
      // cycle in this argument; false keeps a name change out of the top ten.
      newSlot = InsertMember(club, MemberLine(*member), false).Slot;
    });
    // On a failed read or save the state keeps its old name and code, and Changed stays false.
    if (change.Message) return change;
    state.Slot = newSlot != 0 ? newSlot : kSlotNewPlayer;
  }
  state.Name = newName;
  state.PasswordCode = newCode;
  change.Changed = true;
  return change;
}

}  // namespace tarvel
