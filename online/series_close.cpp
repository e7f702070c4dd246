#include "online/series_close.h"

#include "online/account_requests.h"
#include "online/club_requests.h"
#include "records/history_file.h"
#include "settings/text_rows.h"

namespace tarvel {

namespace {

// Settles the rated game; while the services cannot take it, the player may repeat.
bool Settle(online::RequestSender& services, online::Account& account, int p, int b, const AskRepeat& ask) {
  const TextLine question{{text_row::kCouldNotConnect, {}}, {-1, "\n\r"}, {text_row::kRepeat, {}}};
  std::optional<online::TKexGame> pending;
  while (!online::SettleRatedGame(services, account.User, account.Game, p, b, pending)) {
    if (!ask || !ask(question)) return false;
  }
  return true;
}

online::SeriesKind ReportKind(const FinishedSeries& series) {
  if (series.LanSeat == 0) return online::SeriesKind::Local;
  return series.LanSeat == 1 ? online::SeriesKind::LanHost : online::SeriesKind::LanGuest;
}

}  // namespace

ClosedSeries CloseSeries(const std::filesystem::path& programDir, const FinishedSeries& series,
                         online::Account& account, ClubState& club, SeriesServices services,
                         const AskRepeat& ask, std::time_t now) {
  ClosedSeries closed;
  SeriesEndInput input = series.Records;
  input.LoggedInToAccount = account.LoggedIn();
  if (series.Rated) {
    input.Kind = PlayKind::Account;
    closed.Settled =
        Settle(services.account, account, series.Records.Counters.SeriesScore, series.CycleScore, ask);
    // A settlement that completed the cycle has put the account's cycle deals back to 0.
    if (closed.Settled && account.Game.KonL == 0 && series.Online) closed.AccountCycle = series.CycleScore;
    input.AccountRating = account.Game.Rating;
  }
  closed.Records = EndSeries(programDir, input, StampOf(now));
  const SeriesEnd& end = closed.Records;
  // The player's counters as the club now holds them: the next series goes on from there. A rated
  // series counts on the account, not in the club.
  if (!series.Rated) {
    club.Deals = series.Records.Counters.KonAll;
    club.Score = end.TotalScore;
    club.Rating = end.NewRating;
  }
  if (end.NewSlot > 0) club.Slot = end.NewSlot;
  if (series.Online) {
    // A local cycle may go to the world's top ten, unless the player plays for the account rating.
    if (end.OfferOnlineTopTen && !series.Rated && series.TopTenAvailable)
      closed.WorldTopTen = end.TopTenScore;
    if (services.club) {
      const online::SeriesFacts report{ReportKind(series), series.DealsPlayed,
                                       series.Records.Counters.SeriesScore, series.Records.GameComplete};
      closed.Reported = online::RequestSeriesReport(*services.club, report);
    }
  }
  return closed;
}

std::optional<EndGameWindow> SubmitAccountCycle(online::RequestSender& services, online::TKexUser& user,
                                                int score, const AskRepeat& ask) {
  const TextLine question{{text_row::kUnableToWriteResult, {}}, {-1, " "}, {text_row::kRepeat, {}}};
  int place = online::RequestSubmitAccountRecord(services, user, score);
  while (place <= 0) {
    if (!ask || !ask(question)) return std::nullopt;
    place = online::RequestSubmitAccountRecord(services, user, score);
  }
  // The services have credited the place's reward: the balance is read again.
  if (const online::Read<int> balance = online::RequestBalance(services, user.Nick); balance.done)
    user.R04 = balance.value;
  return EndGameWindowFor(place, score, PlayKind::Account, true, online::RewardForPlace(place));
}

}  // namespace tarvel
