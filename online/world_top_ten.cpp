/*
 * Builds the world top-ten windows, where the view number picks which services are asked and how
 * their rows become display lines. View 1 reads the rating top ten, views 2-4 a records table with
 * its count and the own rows, and view 5 the tournament ranking with the account's place in it;
 * any other view comes back unconnected. ClubView fills the same window shape from the local
 * club's top ten instead. Connected tells whether the main read succeeded, and the own parts are
 * asked only after it did.
 */
#include "online/world_top_ten.h"

#include "online/club_requests.h"
#include "online/wire_text.h"
#include "records/rating_format.h"

namespace tarvel::online {

std::string WorldViewTitle(int view) {
  static constexpr const char* kTitles[] = {"",
                                            "ACCOUNT. RATING. ALL GAMES",
                                            "ACCOUNT. SCORE. GAMES IN CYCLE",
                                            "WINDOWS. SCORE. GAMES IN CYCLE",
                                            "ANDROID. SCORE. GAMES IN CYCLE",
                                            "WINDOWS. ONLINE TOURNAMENT",
                                            "WINDOWS. LOCAL GAMES WITH PC",
                                            "WINDOWS. NET GAMES"};
  // Element 0 is empty so that the view number indexes the titles directly; a view outside 1 to
  // kWorldViews gets an empty title.
  return view >= 1 && view <= kWorldViews ? kTitles[view] : "";
}

std::vector<TopTenLine> RecordLines(const RecordRows& rows, int table) {
  std::vector<TopTenLine> lines;
  // Rows 1 to 10 are read and empty ones skipped, so each line keeps its row's own place and the
  // list may be shorter than ten.
  for (std::size_t i = 1; i <= 10; ++i) {
    const KexRecord& r = rows[i];
    if (r.Empty()) continue;
    TopTenLine line;
    line.Place = r.Place;
    if (table == kSystemTable) line.Flag = r.Country;
    line.Face = true;
    // Any R07 other than "M" is shown as a woman.
    line.Sex = r.R07 == "M" ? 'M' : 'W';
    line.Nick = DecodeNameToken(r.Nick);
    // The system table shows the city alone beside a country flag; the other tables have no flag
    // and show "city, country".
    line.Where = table == kSystemTable ? DecodeNameToken(r.City)
                                       : DecodeNameToken(r.City) + ", " + DecodeNameToken(r.Country);
    line.Score = std::to_string(r.Score);
    lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

// The account's place in a tournament ranking: its standing, then the place of its score, rating or deals.
int TournamentPlace(RequestSender& sender, const std::string& nick, char ranking) {
  const std::optional<std::string> reply = sender.Send(Request::Standing, {nick});
  const Read<Standing> standing = reply ? ReadStanding(*reply) : Read<Standing>{};
  if (!standing.done) return 0;
  const Standing& s = standing.value;
  // 'r' ranks by rating and 'k' by deals, anything else by score; the matching figure from the
  // standing is then sent to learn its place.
  const Request request = ranking == 'r'   ? Request::PlaceByRating
                          : ranking == 'k' ? Request::PlaceByDeals
                                           : Request::PlaceByScore;
  const int value = ranking == 'r' ? s.Rating : ranking == 'k' ? s.Kon : s.Score;
  const std::optional<std::string> place = sender.Send(request, {std::to_string(value)});
  const Read<int> number = place ? ReadNumberReply(*place) : Read<int>{};
  // A failed standing, a failed place request or a place that is not positive all give 0.
  return number.done && number.value > 0 ? number.value : 0;
}

int TableOfView(int view) {
  // Only views 2-4 reach this, so anything but 2 and 3 means the mobile table.
  return view == 2 ? kAccountTable : view == 3 ? kSystemTable : kMobileTable;
}

}  // namespace

WorldTopTenView LoadWorldView(RequestSender& sender, int view, const OwnIdentity& own, char ranking) {
  WorldTopTenView v;
  v.View = view;
  v.Title = WorldViewTitle(view);
  if (view == 1) {
    const std::optional<std::string> reply = sender.Send(Request::RatingTopTen, {});
    const Read<RatingTopTen> top = reply ? ReadRatingTopTen(*reply) : Read<RatingTopTen>{};
    v.Connected = top.done;
    for (std::size_t i = 1; i <= 10 && top.done; ++i) {
      const RatingRow& r = top.value[i];
      // A row whose nick is empty or "#" is skipped; a shown line takes the row number as its
      // place and has no flag.
      if (r.Nick.empty() || r.Nick == "#") continue;
      v.Lines.push_back({static_cast<int>(i), "", true, r.Sex, DecodeNameToken(r.Nick),
                         DecodeNameToken(r.City) + ", " + DecodeNameToken(r.Country),
                         FormatRating2(r.Rating, 0)});
    }
    return v;
  }
  if (view >= 2 && view <= 4) {
    const int table = TableOfView(view);
    const Read<RecordRows> rows = RequestRecordList(sender, table);
    v.Connected = rows.done;
    if (!rows.done) return v;
    v.Lines = RecordLines(rows.value, table);
    v.Count = RequestRecordCount(sender, table);
    // The account table is searched with the account's nick and city, the others with the
    // passport's; with no nick the own rows stay empty.
    const std::string& nick = table == kAccountTable ? own.AccountNick : own.PassportNick;
    const std::string& city = table == kAccountTable ? own.AccountCity : own.PassportCity;
    if (!nick.empty()) {
      const Read<RecordRows> mine = RequestOwnRecords(sender, table, nick, city);
      if (mine.done) v.Own = RecordLines(mine.value, table);
    }
    return v;
  }
  if (view == 5) {
    CommandParams params;
    // Any ranking but 'r' or 'k' is sent as 's', and the same letter picks the ranking for the own
    // place.
    params.ranking = ranking == 'r' || ranking == 'k' ? ranking : 's';
    const std::optional<std::string> reply = sender.Send(Request::TournamentTopTen, {}, params);
    const Read<TournamentRows> top = reply ? ReadTournamentTopTen(*reply) : Read<TournamentRows>{};
    v.Connected = top.done;
    for (std::size_t i = 1; i <= 10 && top.done; ++i) {
      const TournamentRow& r = top.value[i];
      if (r.Nick == "#" || r.Nick.empty()) continue;
      v.Lines.push_back({r.Place, r.Country, true, r.Sex, DecodeNameToken(r.Nick), DecodeNameToken(r.City),
                         std::to_string(r.Score)});
    }
    if (top.done && !own.AccountNick.empty())
      v.OwnPlace = TournamentPlace(sender, own.AccountNick, params.ranking);
    return v;
  }
  v.Connected = false;
  return v;
}

WorldTopTenView ClubView(int view, const TopTenWindow& club) {
  WorldTopTenView v;
  v.View = view;
  v.Title = WorldViewTitle(view);
  v.Utf8 = true;
  for (int place = 1; place <= 10; ++place) {
    const TopTenRow& r = club.Rows[static_cast<std::size_t>(place)];
    if (r.Name.empty()) continue;
    // Club lines have no face and a fixed 'M', and their texts are UTF-8, which the Utf8 flag set
    // above tells the window.
    v.Lines.push_back({place, "", false, 'M', r.Name, "", r.Score});
  }
  return v;
}

}  // namespace tarvel::online
