#pragma once
// The seven views of the "World Top Ten" window as lines to draw: the account rating, the account, system
// and mobile cycle tables, the online tournament, and the local and LAN clubs. No Qt. Texts Windows-1251
// but for the club views, whose names are UTF-8 as the club file gives them.
#include <string>
#include <vector>

#include "online/request_sender.h"
#include "online/world_records.h"
#include "records/club_list.h"

namespace tarvel::online {

inline constexpr int kWorldViews = 7;

struct TopTenLine {
  int Place = 0;
  std::string Flag;  // a country code ("1-001") when the row carries one; empty otherwise
  bool Face = false;
  char Sex = 'M';
  std::string Nick, Where, Score;
};

struct WorldTopTenView {
  int View = 1;
  std::string Title;
  bool Connected = true;  // false: "No Connect" in place of the list
  std::vector<TopTenLine> Lines;
  int Count = -1;               // "Number of games" of a record table; -1 when not shown or not known
  std::vector<TopTenLine> Own;  // the player's own records of a record table
  int OwnPlace = 0;             // the tournament: the account's place in the ranking shown; 0 unknown
  bool Utf8 = false;            // the club views' names are UTF-8 already
};

// Who the player is in the record tables: the passport for table G, the account for table G + 300.
struct OwnIdentity {
  std::string PassportNick, PassportCity;
  std::string AccountNick, AccountCity;  // empty when not logged in
};

// The title of view 1-7.
std::string WorldViewTitle(int view);

// Views 1-5 from the services (view 5 by ranking 's', 'r' or 'k').
WorldTopTenView LoadWorldView(RequestSender& sender, int view, const OwnIdentity& own, char ranking = 's');
// Views 6 and 7 from the club's top ten.
WorldTopTenView ClubView(int view, const TopTenWindow& club);

// The record rows of a table as lines: place, flag (table G only), face, nick, city (", country" but for
// table G) and score; empty rows are left out.
std::vector<TopTenLine> RecordLines(const RecordRows& rows, int table);

}  // namespace tarvel::online
