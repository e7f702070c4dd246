/*
 * Wraps SqlStorage so that every Storage call runs through Call. Call first asks Reach whether the
 * database may be tried, then runs the work. On a failure, it uses the kind of failure and the
 * kind of work to decide whether to reconnect and run the work once more. Reconnect is the only
 * place that changes away_since_ and next_attempt_, so once one call marks the database away,
 * later calls throw from Reach until the spacing has passed.
 */
#include "server/reconnecting_storage.h"

#include <algorithm>
#include <cstdio>

namespace tarvel::services {

bool ReconnectingStorage::Reconnect() {
  const Clock::time_point start = Clock::now();
  std::string error;
  const bool open = sql_.Reconnect(&error);
  const Clock::time_point end = Clock::now();
  // The spacing is the larger of kReconnectSpacing and four times this attempt's duration. An
  // attempt of 300 ms puts the next one 1.2 s after it ended; one of 50 ms puts it 500 ms after.
  // It is set on success too, but Reach reads it only while away_since_ is set.
  next_attempt_ = end + std::max<Clock::duration>(kReconnectSpacing, 4 * (end - start));
  if (open) {
    // Logging happens only when the state changes: once when the database comes back, and once
    // when it first goes away.
    if (away_since_) std::fprintf(stderr, "tarvel-services: the database answers again\n");
    away_since_.reset();
    return true;
  }
  if (!away_since_) {
    // away_since_ keeps the start of the first failed attempt; later failures leave it unchanged
    // and only refresh last_error_.
    away_since_ = start;
    std::fprintf(stderr, "tarvel-services: the database cannot be reached: %s\n", error.c_str());
  }
  last_error_ = error;
  return false;
}

void ReconnectingStorage::Reach() {
  if (!away_since_) return;
  // Once the spacing has passed, the first call to arrive makes the reconnection attempt itself,
  // before doing its own work.
  if (Clock::now() < next_attempt_ || !Reconnect()) throw StorageFailure("the database cannot be reached");
}

template <typename Run>
auto ReconnectingStorage::Call(Work work, Run&& run) {
  Reach();
  for (int attempt = 1;; ++attempt) {
    sql_.BeginAttempt();
    try {
      return run();
    } catch (const StorageFailure& e) {
      // Asked of the session that failed, before a new one replaces it.
      const SqlStorage::Failure failure = sql_.LastFailure();
      const bool may_have_written = sql_.MayHaveWritten();
      // A Definite failure is passed on as it is, with no reconnect and no repeat.
      if (failure == SqlStorage::Failure::Definite) throw;
      if (failure == SqlStorage::Failure::Lost) {
        last_error_ = e.what();
        // When reopening fails, Reconnect has already marked the database away. The caller gets
        // the original failure, and the next calls fail at once in Reach.
        if (!Reconnect()) throw;
        std::fprintf(stderr, "tarvel-services: the database connection was lost and is open again (%s)\n",
                     last_error_.c_str());
      }
      // A conflict rolled everything back; after a lost connection only work that cannot count twice
      // is done again: a write whose commit may have reached the database is reported failed, not repeated.
      const bool again = attempt == 1 && (failure == SqlStorage::Failure::Conflict || work != Work::Write ||
                                          !may_have_written);
      // attempt == 1 limits any work to two runs. A Conflict repeats any kind of work. After a
      // lost connection that reopened, Read and Idempotent work repeat, and Write repeats only
      // when may_have_written is false. A second failure is rethrown.
      if (!again) throw;
    }
  }
}

bool ReconnectingStorage::Probe() {
  try {
    // Through Call, a database marked away is tried again here once the spacing has passed. Any
    // StorageFailure, including the immediate one from Reach, becomes false.
    Call(Work::Read, [&] { sql_.Ping(); });
    return true;
  } catch (const StorageFailure&) {
    return false;
  }
}

bool ReconnectingStorage::CreateAccount(const Account& account) {
  return Call(Work::Write, [&] { return sql_.CreateAccount(account); });
}
std::optional<Account> ReconnectingStorage::FindAccount(std::string_view nick) {
  return Call(Work::Read, [&] { return sql_.FindAccount(nick); });
}
int ReconnectingStorage::CountAccounts() {
  return Call(Work::Read, [&] { return sql_.CountAccounts(); });
}
std::optional<online::GameResults> ReconnectingStorage::Results(std::string_view nick, std::string_view key) {
  return Call(Work::Read, [&] { return sql_.Results(nick, key); });
}
void ReconnectingStorage::SaveResults(std::string_view nick, std::string_view key,
                                      const online::GameResults& results) {
  // Not idempotent: the same save a second time would move the account's cycle ledger again.
  Call(Work::Write, [&] { sql_.SaveResults(nick, key, results); });
}
int ReconnectingStorage::RatingPlace(std::string_view key, double rating) {
  return Call(Work::Read, [&] { return sql_.RatingPlace(key, rating); });
}
std::vector<RatingEntry> ReconnectingStorage::RatingTop(std::string_view key, int count) {
  return Call(Work::Read, [&] { return sql_.RatingTop(key, count); });
}
std::optional<online::ContactPage> ReconnectingStorage::ReadContactPage(std::string_view nick) {
  return Call(Work::Read, [&] { return sql_.ReadContactPage(nick); });
}
void ReconnectingStorage::SaveContactPage(std::string_view nick, const online::ContactPage& page) {
  // Idempotent, so after a lost connection the page is saved again even when the first commit may
  // have landed.
  Call(Work::Idempotent, [&] { sql_.SaveContactPage(nick, page); });
}
TransferOutcome ReconnectingStorage::Transfer(std::string_view from, std::string_view to, int amount) {
  return Call(Work::Write, [&] { return sql_.Transfer(from, to, amount); });
}
int ReconnectingStorage::SubmitRecord(RecordEntry entry, const RecordReward* reward) {
  return Call(Work::Write, [&] { return sql_.SubmitRecord(entry, reward); });
}
std::vector<online::KexRecord> ReconnectingStorage::RecordTop(int table, int count, std::string_view nick,
                                                              std::string_view city) {
  return Call(Work::Read, [&] { return sql_.RecordTop(table, count, nick, city); });
}
int ReconnectingStorage::RecordCount(int table) {
  return Call(Work::Read, [&] { return sql_.RecordCount(table); });
}
bool ReconnectingStorage::NickTaken(std::string_view nick) {
  return Call(Work::Read, [&] { return sql_.NickTaken(nick); });
}
int ReconnectingStorage::ThrottleCount(std::string_view key, std::int64_t now) {
  return Call(Work::Read, [&] { return sql_.ThrottleCount(key, now); });
}
int ReconnectingStorage::ThrottleAdd(std::string_view key, std::int64_t now, std::int64_t window) {
  // Write, so after a lost connection it is repeated only when sql_ reports that nothing may have
  // been written.
  return Call(Work::Write, [&] { return sql_.ThrottleAdd(key, now, window); });
}
int ReconnectingStorage::SweepThrottles(std::int64_t now) {
  // Idempotent like SetSetting, so a lost connection that reopens leads to a second run whatever
  // the first one wrote.
  return Call(Work::Idempotent, [&] { return sql_.SweepThrottles(now); });
}
online::KexStat ReconnectingStorage::Statistics(int gid) {
  return Call(Work::Read, [&] { return sql_.Statistics(gid); });
}
void ReconnectingStorage::ReportStart(int gid, bool first) {
  Call(Work::Write, [&] { sql_.ReportStart(gid, first); });
}
bool ReconnectingStorage::ReportLike(int gid, std::string_view nick) {
  return Call(Work::Write, [&] { return sql_.ReportLike(gid, nick); });
}
void ReconnectingStorage::ReportSeries(int gid, const std::array<int, 13>& counts) {
  Call(Work::Write, [&] { sql_.ReportSeries(gid, counts); });
}
std::optional<std::string> ReconnectingStorage::Setting(std::string_view key) {
  return Call(Work::Read, [&] { return sql_.Setting(key); });
}
void ReconnectingStorage::SetSetting(std::string_view key, std::string_view value) {
  Call(Work::Idempotent, [&] { sql_.SetSetting(key, value); });
}
std::vector<SeatEntry> ReconnectingStorage::Seats() {
  return Call(Work::Read, [&] { return sql_.Seats(); });
}
std::optional<online::KexClient> ReconnectingStorage::SeatAt(int table, int seat) {
  return Call(Work::Read, [&] { return sql_.SeatAt(table, seat); });
}
bool ReconnectingStorage::TakeSeat(int table, int seat, const online::KexClient& client) {
  return Call(Work::Write, [&] { return sql_.TakeSeat(table, seat, client); });
}
bool ReconnectingStorage::ClearSeats(int table, int seat, std::string_view nick) {
  return Call(Work::Write, [&] { return sql_.ClearSeats(table, seat, nick); });
}
std::optional<online::Standing> ReconnectingStorage::TournamentStanding(std::string_view nick) {
  return Call(Work::Read, [&] { return sql_.TournamentStanding(nick); });
}
int ReconnectingStorage::TournamentPlace(Ranking ranking, int value) {
  return Call(Work::Read, [&] { return sql_.TournamentPlace(ranking, value); });
}
std::vector<online::TournamentRow> ReconnectingStorage::TournamentTop(Ranking ranking, int count) {
  return Call(Work::Read, [&] { return sql_.TournamentTop(ranking, count); });
}
tournament::Glicko ReconnectingStorage::TournamentGlicko(std::string_view nick) {
  return Call(Work::Read, [&] { return sql_.TournamentGlicko(nick); });
}
void ReconnectingStorage::RecordTournamentGame(const std::vector<GameStanding>& players) {
  Call(Work::Write, [&] { sql_.RecordTournamentGame(players); });
}

}  // namespace tarvel::services
