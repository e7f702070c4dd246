/*
 * Turns a finished series' counters into its records: the new rating, a history entry appended
 * through AppendHistory, and, for local and LAN play only, the player's club line rewritten in one
 * UpdateClubFile save. Whether that save succeeded decides the top-ten place, and the place picks
 * the end-of-game window through EndGameWindowFor. That window's lines are TextPiece lists that
 * ComposeLine later resolves against the caller's text table.
 */
#include "records/end_series.h"

#include "records/club_file.h"
#include "records/rating_format.h"
#include "records/text_fields.h"
#include "settings/text_rows.h"

namespace tarvel {

using namespace records_text;

namespace {

// ComposeLine takes any Row of 0 or more as a text-table row; Literal's -1 marks literal text.
TextPiece Row(int row) {
  return TextPiece{row, {}};
}
TextPiece Literal(std::string text) {
  return TextPiece{-1, std::move(text)};
}

std::uint8_t AcOf(PlayKind kind) {
  switch (kind) {
    case PlayKind::Local:
      return kAcLocal;
    case PlayKind::Lan:
      return kAcLan;
    case PlayKind::Account:
      return kAcAccount;
    case PlayKind::Tournament:
      return kAcTournament;
  }
  // Reached only for a value outside the enumerators.
  return kAcLocal;
}

// Seat 4 first, then seats 1-3, each without trailing spaces, joined by "/".
std::string SeatNamesJoined(const std::array<std::string, 5>& seats) {
  std::string joined;
  // Seats 1-4 "Ann", "Bob", "Cy", "Dee" give "Dee/Ann/Bob/Cy". A "/" is added only after a
  // non-empty prefix, so an empty seat-4 name leaves no leading "/", while an empty later name
  // gives "//".
  for (int seat : {4, 1, 2, 3}) {
    if (!joined.empty()) joined += "/";
    joined += TrimRight(seats[seat]);
  }
  return joined;
}

}  // namespace

std::string ComposeLine(const TextLine& line, const std::function<std::string(int row)>& text) {
  std::string out;
  for (const TextPiece& piece : line) out += piece.Row >= 0 ? text(piece.Row) : piece.Literal;
  return out;
}

EndGameWindow EndGameWindowFor(int place, int score, PlayKind kind, bool loggedInToAccount, int reward) {
  EndGameWindow w;
  const std::string scoreText = std::to_string(score);
  if (place == 1) {
    w.Sound = "WFiBest";
    w.Lines = {{Row(text_row::kCongratulations)},
               {Row(text_row::kBestResult)},
               {Row(text_row::kResult), Literal(scoreText)}};
    // Only place 1 adds a title line, chosen by play kind. Local play adds it only when not logged
    // in to an account, and tournament play never does.
    if (kind == PlayKind::Account)
      w.Lines.push_back({Row(text_row::kBecomeVicePresident)});
    else if (kind == PlayKind::Lan)
      w.Lines.push_back({Row(text_row::kBecomeBachelor)});
    else if (kind == PlayKind::Local && !loggedInToAccount)
      w.Lines.push_back({Row(text_row::kBecomeMaster)});
    w.Animation = "GEndBest";
    w.AnimationStopFrame = 25;
  } else if (place >= 2 && place <= 10) {
    w.Sound = "WFiGood";
    w.Lines = {{Row(text_row::kCongratulations)},
               {Row(text_row::kGoodResult)},
               {Row(text_row::kResult), Literal(scoreText)},
               {Row(text_row::kInTopTen)}};
    w.Animation = "GEndGood";
    w.AnimationStopFrame = 24;
  } else {
    w.Sound = "WFiBads";
    w.Lines = {{Row(text_row::kOurRegrets)}, {Row(text_row::kResultCouldBeBetter)}};
    // Places above 10 also show the place. Place 0 and other values show the score only. This
    // branch keeps AnimationStopFrame at -1, so its animation runs to its end.
    if (place > 10)
      w.Lines.push_back({Row(text_row::kResult), Literal(scoreText + " ; "), Row(text_row::kPlace),
                         Literal(std::to_string(place))});
    else
      w.Lines.push_back({Row(text_row::kResult), Literal(scoreText)});
    w.Lines.push_back({Row(text_row::kNotInTopTen)});
    w.Animation = "GEndBads";
  }
  if (place >= 1 && place <= 10) {
    w.Medal = "GMedal";
    // Places below 10 get a leading zero: place 7 gives "GPlace07", place 10 "GPlace10".
    w.PlacePicture = std::string("GPlace") + (place < 10 ? "0" : "") + std::to_string(place);
  }
  if (reward > 0) {
    w.Reward = TextLine{Row(text_row::kYouGet), Literal(" " + std::to_string(reward) + " "),
                        Row(text_row::kKexs), Literal("!!!")};
    // With a reward line, the text and the medal move up to leave room for it.
    w.LineY = {80, 120, 160, 200};
    w.MedalY = 240;
  } else {
    w.LineY = {100, 175, 250, 325};
    w.MedalY = 370;
  }
  return w;
}

SeriesEnd EndSeries(const std::filesystem::path& programDir, const SeriesEndInput& input,
                    const HistoryStamp& stamp, const FileWriteHooks& hooks) {
  SeriesEnd out;
  const SeriesCounters& c = input.Counters;
  const bool clubPlay = input.Kind == PlayKind::Local || input.Kind == PlayKind::Lan;
  const bool tournament = input.Kind == PlayKind::Tournament;

  // The new rating.
  switch (input.Kind) {
    case PlayKind::Local:
    case PlayKind::Lan:
      // Local and LAN play compute the rating from this series; account and tournament play take
      // what the online side returned.
      out.NewRating = NewRatingOf(c.KonAll, c.SeriesScore, c.RatingAtStart, c.KonAtStart);
      break;
    case PlayKind::Account:
      out.NewRating = input.AccountRating;
      break;
    case PlayKind::Tournament:
      out.NewRating = input.TournamentRating;
      break;
  }

  // The history entry.
  out.Entry.HName = input.Kind == PlayKind::Lan || tournament
                        ? SeatNamesJoined(input.SeatNames)
                        : input.PlayerName + (input.HintsUsed ? kHintsMark : "");
  // A tournament series counts as one deal. Otherwise the count is the deals of this series,
  // KonAll minus KonAtStart.
  out.Entry.HKon = tournament ? 1 : c.KonAll - c.KonAtStart;
  out.Entry.HRes = tournament ? input.TournamentScoreChange : c.SeriesScore;
  out.Entry.HRei = out.NewRating;
  out.Entry.Ac = AcOf(input.Kind);
  // The history is written for every play kind, before any club change.
  const HistoryWrite history = AppendHistory(programDir, {out.Entry}, stamp, hooks);
  out.HistoryFile = history.Number;
  if (history.Message) out.Messages.push_back(*history.Message);

  out.TotalScore =
      static_cast<int>(Clamp(static_cast<long long>(c.ScoreAtStart) + c.SeriesScore, -99'999, 999'999));

  // A series ending inside a cycle with score 0 plays no sound. A completed cycle plays only the
  // window's sound below.
  if (!input.GameComplete) {
    if (c.SeriesScore > 0) out.Sounds.push_back("WKoGood");
    if (c.SeriesScore < 0) out.Sounds.push_back("WKoBads");
  }
  // Account and tournament play end here, with no club write, window or top-ten place.
  if (!clubPlay) return out;

  // The player's club line: taken out and put in again with the new counters, in one save.
  out.TopTenContender = input.GameComplete;
  const std::string line =
      MemberLine(MemberRecord{input.PlayerName, out.NewRating, c.KonAll, out.TotalScore, input.PasswordCode});
  const ClubKind kind = input.Kind == PlayKind::Local ? ClubKind::Local : ClubKind::Lan;
  InsertResult inserted;
  bool changed = false;
  const auto clubMessage =
      UpdateClubFile(ClubFilePath(programDir, kind), input.ClubWritable, hooks, [&](ClubLines& club) {
        RemoveMember(club, input.Slot);
        inserted = InsertMember(club, line, out.TopTenContender);
        changed = true;
      });
  if (clubMessage) out.Messages.push_back(*clubMessage);
  // changed is set only when UpdateClubFile ran the edit, so a read-only file or a failed save
  // leaves the place and slot at 0.
  const bool saved = changed && !clubMessage;
  out.TopTenScore = out.TotalScore;
  // A place that the file did not take is not reported as taken.
  out.TopTenPlace = saved ? inserted.TopTenPlace : 0;
  out.NewSlot = saved ? inserted.Slot : 0;

  if (input.GameComplete) {
    // With no place taken, the window is the regret one for place 0.
    out.EndWindow = EndGameWindowFor(out.TopTenPlace, out.TopTenScore, input.Kind, input.LoggedInToAccount);
    out.Sounds.push_back(out.EndWindow->Sound);
    out.OfferOnlineTopTen = input.Kind == PlayKind::Local;
  }
  return out;
}

}  // namespace tarvel
