#pragma once
// The end of a local or LAN series, from the table's last deal to what the user sees: the settlement of a
// game played for the account rating, the records (history, club file, top ten, the end-of-game window),
// the series report to the statistics service, the offer of the world top ten, and, when the series
// completed the account's cycle, the cycle's record in the account top ten with its reward. Nothing here
// shows or plays anything: the window shows what the functions return and answers their questions.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/account.h"
#include "online/request_sender.h"
#include "online/world_records.h"
#include "records/club_state.h"
#include "records/end_series.h"

namespace tarvel {

// Asked while a request keeps failing: the question's text pieces; true repeats the request.
using AskRepeat = std::function<bool(const TextLine& question)>;

struct FinishedSeries {
  // Kind Local or Lan, the counters, the player and the seat names as the table knows them; the flow sets
  // what follows from the account (the kind Account, the logged-in flag, the account rating).
  SeriesEndInput Records;
  bool Rated = false;   // played for the account rating (charged in advance)
  int LanSeat = 0;      // the own seat of a LAN game (1 the host), 0 for a game on this machine
  int DealsPlayed = 0;  // deals of this series
  int CycleScore = 0;   // the cycle score after the series: the account's settlement and cycle record
  bool Online = false;  // the club's services are in use: the report and the world top-ten offer
  bool TopTenAvailable = false;
};

// Where the flow reaches the services: the account's own client, and the club's (null when offline).
struct SeriesServices {
  online::RequestSender& account;
  online::RequestSender* club = nullptr;
};

struct ClosedSeries {
  SeriesEnd Records;                // messages, sounds and the end-of-game window to show, in that order
  bool Settled = false;             // a rated series: the services took the settlement
  std::optional<int> AccountCycle;  // the account's cycle is complete: submit this score (SubmitAccountCycle)
  std::optional<int> WorldTopTen;   // offer this score to the world top ten
  bool Reported = false;            // the series report was taken by the statistics service
};

// Runs the end of a series: settles a rated series (asking while it fails), writes the records, updates
// `club` (the counters of an unrated series, the player's new slot), and sends the series report.
ClosedSeries CloseSeries(const std::filesystem::path& programDir, const FinishedSeries& series,
                         online::Account& account, ClubState& club, SeriesServices services,
                         const AskRepeat& ask, std::time_t now);

// Submits the completed account cycle's score to the account top ten, asking while it fails; the
// services credit the place's reward, so the balance is read again into the account. The end-of-game
// window for the place, or nothing when the user gave up.
std::optional<EndGameWindow> SubmitAccountCycle(online::RequestSender& services, online::TKexUser& user,
                                                int score, const AskRepeat& ask);

}  // namespace tarvel
