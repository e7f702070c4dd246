// A club file as found on disk: the shape check, the checksums, every member and top-ten line read, and a
// member inserted and removed as the end of a series does; the result must pass its own checks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/club_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvel;
  auto club = ParseClubFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!club) return 0;
  ClubFileCorrect(*club);
  DistributionLabel(*club);
  ForcesRussian(*club);
  for (int slot = 0; slot <= kMemberSlots + 1; ++slot) ParseMemberLine(ReadMember(*club, slot));
  for (int place = 0; place <= kTopTenPlaces + 1; ++place) ReadTopTen(*club, place);
  InsertMember(*club, MemberLine(MemberRecord{"Fuzz", 1.5, 10, 120, "###############"}), true);
  RemoveMember(*club, 3);
  const auto saved = ParseClubFile(SerializeClubFile(*club));
  if (!saved) __builtin_trap();
  if (saved->Lines[16].substr(0, 2) == "t}" && !ClubFileCorrect(*saved)) __builtin_trap();
  return 0;
}
