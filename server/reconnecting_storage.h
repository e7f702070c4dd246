#pragma once
// The SQL storage kept alive through its database's failures. A lost connection (the database restarted,
// the session terminated) is opened again with a fresh statement cache, and the work is done once more when
// that cannot do it twice: a read, or a write whose commit was never sent. A deadlock or a busy SQLite file
// left nothing done, so that work is tried once more too. While the database stays away every call fails
// at once, and AwaySince() says since when, for the caller that decides to give up.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "server/sql_storage.h"
#include "server/storage.h"

namespace tarvel::services {

class ReconnectingStorage : public Storage {
 public:
  using Clock = std::chrono::steady_clock;
  // Attempts to reach a database that is away are half a second apart at least, and four times as long as
  // the last one took: a burst of requests during an outage fails at once instead of each waiting for a
  // connection, and a database host that swallows the attempts does not hold up the server's other work.
  static constexpr std::chrono::milliseconds kReconnectSpacing{500};

  explicit ReconnectingStorage(SqlStorage& storage) : sql_(storage) {}

  // Since when the database has not been reached; nothing while it answers.
  std::optional<Clock::time_point> AwaySince() const { return away_since_; }
  // Why it was last not reached.
  const std::string& LastError() const { return last_error_; }
  // The cheapest read, reconnecting first when the database was away; true when it answered.
  bool Probe();

  bool CreateAccount(const Account& account) override;
  std::optional<Account> FindAccount(std::string_view nick) override;
  int CountAccounts() override;
  std::optional<online::GameResults> Results(std::string_view nick, std::string_view key) override;
  void SaveResults(std::string_view nick, std::string_view key, const online::GameResults& results) override;
  int RatingPlace(std::string_view key, double rating) override;
  std::vector<RatingEntry> RatingTop(std::string_view key, int count) override;
  std::optional<online::ContactPage> ReadContactPage(std::string_view nick) override;
  void SaveContactPage(std::string_view nick, const online::ContactPage& page) override;
  TransferOutcome Transfer(std::string_view from, std::string_view to, int amount) override;
  int SubmitRecord(RecordEntry entry, const RecordReward* reward) override;
  std::vector<online::KexRecord> RecordTop(int table, int count, std::string_view nick,
                                           std::string_view city) override;
  int RecordCount(int table) override;
  bool NickTaken(std::string_view nick) override;
  int ThrottleCount(std::string_view key, std::int64_t now) override;
  int ThrottleAdd(std::string_view key, std::int64_t now, std::int64_t window) override;
  int SweepThrottles(std::int64_t now) override;
  online::KexStat Statistics(int gid) override;
  void ReportStart(int gid, bool first) override;
  bool ReportLike(int gid, std::string_view nick) override;
  void ReportSeries(int gid, const std::array<int, 13>& counts) override;
  std::optional<std::string> Setting(std::string_view key) override;
  void SetSetting(std::string_view key, std::string_view value) override;
  std::vector<SeatEntry> Seats() override;
  std::optional<online::KexClient> SeatAt(int table, int seat) override;
  bool TakeSeat(int table, int seat, const online::KexClient& client) override;
  bool ClearSeats(int table, int seat, std::string_view nick) override;
  std::optional<online::Standing> TournamentStanding(std::string_view nick) override;
  int TournamentPlace(Ranking ranking, int value) override;
  std::vector<online::TournamentRow> TournamentTop(Ranking ranking, int count) override;
  tournament::Glicko TournamentGlicko(std::string_view nick) override;
  void RecordTournamentGame(const std::vector<GameStanding>& players) override;

 private:
  // What doing a piece of work twice would do. A read changes nothing; an idempotent write sets values
  // that a second time sets again (an upsert of whole values); any other write may count twice.
  enum class Work { Read, Idempotent, Write };
  template <typename Run>
  auto Call(Work work, Run&& run);
  // Opens a new session; false, with the database marked away, when it cannot.
  bool Reconnect();
  // Throws while the database is away and it is not yet time to try it again.
  void Reach();

  SqlStorage& sql_;
  std::optional<Clock::time_point> away_since_;
  Clock::time_point next_attempt_{};
  std::string last_error_;
};

}  // namespace tarvel::services
