#pragma once
// Storage in an SQL database through QtSql: SQLite (one file, WAL) by default, PostgreSQL for a club that
// outgrows one machine. The schema is brought up to date by numbered migrations when the database is
// opened; every statement is prepared with bound values; a change of two rows is one transaction.
#include <QSqlDatabase>
#include <memory>
#include <string>

#include "server/storage.h"

namespace tarvel::services {

class SqlStorage : public Storage {
 public:
  // `where` is "postgresql://user:password@host:port/database" (a "host=" query item may name a socket
  // directory) or the path of an SQLite file, created with its directory when missing. Nothing, with the
  // reason in `error`, when the database cannot be opened or migrated.
  static std::unique_ptr<SqlStorage> Open(const std::string& where, std::string* error);
  ~SqlStorage() override;

  // The schema version the database is at after opening.
  int SchemaVersion();
  // True when the database reports no corruption: SQLite's integrity check; PostgreSQL's amcheck of every
  // index and table of the schema (a scan of every table where the extension cannot be created).
  bool IntegrityOk();
  bool IsPostgres() const { return postgres_; }

  // ---- the connection, for a caller that retries (ReconnectingStorage) ----
  // Why the last StorageFailure happened. A conflict (deadlock, serialization failure, a busy SQLite
  // file) left nothing of the work done; a lost connection (a closed session, a server that went away)
  // may have cut the work off before or after its commit; a definite failure is the statement's own.
  enum class Failure { Definite, Conflict, Lost };
  Failure LastFailure();
  // Starts counting what a piece of work sends: MayHaveWritten() then tells whether a commit, or a
  // statement outside a transaction, has been sent since (whether doing the work again could do it twice).
  void BeginAttempt();
  bool MayHaveWritten();
  // A new session with a fresh statement cache; the old one is dropped only once the new one is open.
  // False, with the reason, while the database cannot be reached.
  bool Reconnect(std::string* error);
  // The cheapest read there is; throws StorageFailure when the database does not answer.
  void Ping();

  bool CreateAccount(const Account& account) override;
  bool NickTaken(std::string_view nick) override;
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
  explicit SqlStorage(QString where);
  bool Connect(std::string* error);
  bool Migrate(std::string* error);

  QString where_;
  bool postgres_;
  QString connection_;
};

}  // namespace tarvel::services
