#pragma once
// What tarvel-services keeps, as the request logic sees it: plain values in, plain values out. Texts
// are Windows-1251, as on the wire. An implementation that cannot reach its database throws
// StorageFailure; the request is then answered as failed and nothing is half written.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "online/replies.h"
#include "tournament/team_rating.h"

namespace tarvel::services {

struct StorageFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Account {
  std::string Nick, PasswordHash, City, Country1, Country2;
  char Sex = 'M';
  std::string EMail, DateR, R01 = "xxx", R02 = "xxx", R03 = "xxx";
  int Balance = 0, R05 = 0, R06 = 0;
};

struct RatingEntry {
  std::string Nick, City, Country1, Country2;
  char Sex = 'M';
  double Rating = 0;
};

// One row of a record table as submitted; the texts are the tokens that travel (no spaces).
struct RecordEntry {
  int Table = 0, Score = 0;
  std::string Nick, Country, City, R07, R08, R09, R10;
};

// A top-ten reward owed to an account for an account record: paid in the same transaction as the record.
// The record is taken only for a completed cycle that the account's cycle ledger (game `GameKey`) holds
// unrecorded, and its score is at most that cycle's; the cycle is then recorded, once, whichever server
// takes the claim.
struct RecordReward {
  std::string Account;
  std::string GameKey;
  // Places 1-10 earn `First` for place 1 and `Other` for the rest.
  int First = 25, Other = 10;
};

enum class TransferOutcome { Done, NoPayer, NoRecipient, NotEnough };

// The tournament's tables 1-10 with seats 1-4, taken in order.
inline constexpr int kTournamentTables = 10;
inline constexpr int kTournamentSeats = 4;

// An occupied seat of the tournament.
struct SeatEntry {
  int Table = 0, Seat = 0;
  online::KexClient Client;
};

// What a tournament ranking orders by: 's' score, 'r' rating, 'k' deals.
using Ranking = char;

class Storage {
 public:
  virtual ~Storage() = default;

  // False when an account of that nick (in any letter case) exists.
  virtual bool CreateAccount(const Account& account) = 0;
  // True when an account of that nick (in any letter case) exists.
  virtual bool NickTaken(std::string_view nick) = 0;
  virtual std::optional<Account> FindAccount(std::string_view nick) = 0;
  virtual int CountAccounts() = 0;

  // The results of `nick` in the game `key`; nothing when never saved.
  virtual std::optional<online::GameResults> Results(std::string_view nick, std::string_view key) = 0;
  // Saves the results and, in the same transaction, moves the account's cycle ledger by what the save
  // shows (server/cycle_ledger.h): a charge, a settlement, or nothing the ledger counts.
  virtual void SaveResults(std::string_view nick, std::string_view key,
                           const online::GameResults& results) = 0;
  // 1 + the number of accounts of game `key` whose rating is above `rating`.
  virtual int RatingPlace(std::string_view key, double rating) = 0;
  // The best ratings of game `key`, highest first (ties by nick).
  virtual std::vector<RatingEntry> RatingTop(std::string_view key, int count) = 0;

  // The page of an existing account (empty fields when never saved); nothing when there is no account.
  virtual std::optional<online::ContactPage> ReadContactPage(std::string_view nick) = 0;
  virtual void SaveContactPage(std::string_view nick, const online::ContactPage& page) = 0;

  // Keeps a record and gives its place in its table (ranked by score, highest first; of equal scores the
  // earlier first). With `reward`, the record is a claim on the account's completed cycle (see
  // RecordReward): 0 and nothing kept when there is none; otherwise the reward of the place is credited
  // to the account in the same transaction. A record of the chat (table 100) is numbered by the server:
  // its score becomes the newest number + 1, and that number is returned in place of the place, so that
  // two players sending at once each learn their own message's number.
  // The tables anyone may add to (all but the account table) keep a player's (nick and city) ten best
  // rows only: a row beyond them can never show again, in the top ten or in the player's own list, and
  // is deleted in the same transaction.
  virtual int SubmitRecord(RecordEntry entry, const RecordReward* reward) = 0;
  // The first `count` rows of a table with their places; `nick` and `city` given: only that player's rows.
  virtual std::vector<online::KexRecord> RecordTop(int table, int count, std::string_view nick = {},
                                                   std::string_view city = {}) = 0;
  // The number of results the table has taken, rows trimmed since included.
  virtual int RecordCount(int table) = 0;

  // Statistics of a game kind: all zero until something is reported.
  virtual online::KexStat Statistics(int gid) = 0;
  // Adds a start (and a first start) to the counters.
  virtual void ReportStart(int gid, bool first) = 0;
  // Counts a like once per nick; the nick becomes the last liker. False when that nick had liked before.
  virtual bool ReportLike(int gid, std::string_view nick) = 0;
  // Adds `counts` (1-12) to StatX 1-12.
  virtual void ReportSeries(int gid, const std::array<int, 13>& counts) = 0;

  // The club's settings (news, server message, tournament flag, remote configuration keys); texts.
  virtual std::optional<std::string> Setting(std::string_view key) = 0;
  // An empty value removes the setting.
  virtual void SetSetting(std::string_view key, std::string_view value) = 0;

  // ---- throttles ----
  // Counters of events per key (failed passwords, new accounts), kept in the database so that every
  // server on it sees the same counts. A key's count runs from its first event for `window` seconds,
  // then starts again; times are Unix seconds.
  // The count of `key` whose window is still open at `now` (0 when none).
  virtual int ThrottleCount(std::string_view key, std::int64_t now) = 0;
  // Counts one event of `key`; the count after it.
  virtual int ThrottleAdd(std::string_view key, std::int64_t now, std::int64_t window) = 0;
  // Deletes the counters whose window has passed; how many.
  virtual int SweepThrottles(std::int64_t now) = 0;

  // Moves `amount` (> 0) from one account to another in one transaction.
  virtual TransferOutcome Transfer(std::string_view from, std::string_view to, int amount) = 0;

  // ---- tournament ----
  // Every occupied seat.
  virtual std::vector<SeatEntry> Seats() = 0;
  // The player at a seat; nothing when it is free.
  virtual std::optional<online::KexClient> SeatAt(int table, int seat) = 0;
  // Seats `client` (an account's nick) in one transaction. Its score, deals and rating are the account's
  // standing, whatever `client` says. False when the seat is taken, the seat before it is free, or the
  // nick already sits at a table.
  virtual bool TakeSeat(int table, int seat, const online::KexClient& client) = 0;
  // Clears a seat and every later seat of its table in one transaction, when the seat is free or held by
  // `nick` (an empty nick: the club's administrator, who clears any seat). False when another player holds
  // it; nothing is then changed.
  virtual bool ClearSeats(int table, int seat, std::string_view nick) = 0;
  // The tournament standing of an account (all 0 before its first game); nothing when there is no account.
  virtual std::optional<online::Standing> TournamentStanding(std::string_view nick) = 0;
  // 1 + the number of players who played and rank above `value`.
  virtual int TournamentPlace(Ranking ranking, int value) = 0;
  // The best players who played, by `ranking`, highest first (ties by nick); a row's Score is the value
  // ranked by and its Country the account's country code.
  virtual std::vector<online::TournamentRow> TournamentTop(Ranking ranking, int count) = 0;
  // The Glicko-2 rating behind an account's tournament rating (the start values before its first game).
  virtual tournament::Glicko TournamentGlicko(std::string_view nick) = 0;
  // Counts one tournament game for each player in one transaction: the score moves by `ScoreChange`,
  // the deals by one, the rating becomes `Rating` (shown rounded).
  struct GameStanding {
    std::string Nick;
    int ScoreChange = 0;
    tournament::Glicko Rating;
  };
  virtual void RecordTournamentGame(const std::vector<GameStanding>& players) = 0;
};

}  // namespace tarvel::services
