#include "server/sql_storage.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <unordered_map>

#include "online/world_records.h"
#include "server/cycle_ledger.h"
#include "settings/cp1251.h"

namespace tarvel::services {
namespace {

// Texts are Windows-1251 in the program and UTF-8 in the database.
QString Q(std::string_view cp1251) {
  return QString::fromStdString(Cp1251ToUtf8(cp1251));
}
std::string Text(const QVariant& v) {
  return Utf8ToCp1251(v.toString().toStdString());
}

// Each migration takes the schema from the version before it to its own number; they are applied in
// order, each in one transaction with the new version recorded.
struct Migration {
  int version;
  std::initializer_list<const char*> statements;
};

// Columns named after the record fields they keep: accounts r01-r03 the account's three spare texts
// ("xxx" when new), r05 and r06 its two spare numbers (balance is R04); records r07 the sex, r08 the
// program's version, r09 a chat line's time stamp and r10 its text ("#" in the other tables); stats stat1
// the starts, stat2 the first starts, stat3 the likes, stat4 the last liker's nick, x1-x12 the game counts
// (x1 deals and x2 cycles with the computer, x3 the points people won and x4 those they lost there, x5
// network and x6 online games, x7-x12 spare), staty and statz spare.
const Migration kMigrations[] = {
    {1,
     {"CREATE TABLE accounts (nick TEXT PRIMARY KEY, pw_hash TEXT NOT NULL, city TEXT NOT NULL, "
      "country1 TEXT NOT NULL, country2 TEXT NOT NULL, sex TEXT NOT NULL, email TEXT NOT NULL, "
      "dater TEXT NOT NULL, r01 TEXT NOT NULL, r02 TEXT NOT NULL, r03 TEXT NOT NULL, "
      "balance INTEGER NOT NULL CHECK (balance >= 0), r05 INTEGER NOT NULL, r06 INTEGER NOT NULL)",
      // Nicks differ in more than their letter case.
      "CREATE UNIQUE INDEX accounts_nick_folded ON accounts (lower(nick))",
      "CREATE TABLE results (nick TEXT NOT NULL REFERENCES accounts (nick), game_key TEXT NOT NULL, "
      "kon INTEGER NOT NULL, best INTEGER NOT NULL, rating DOUBLE PRECISION NOT NULL, "
      "sessions INTEGER NOT NULL, konl INTEGER NOT NULL, score INTEGER NOT NULL, r1 INTEGER NOT NULL, "
      "r2 TEXT NOT NULL, PRIMARY KEY (nick, game_key))",
      "CREATE INDEX results_by_rating ON results (game_key, rating)",
      "CREATE TABLE contact_pages (nick TEXT PRIMARY KEY REFERENCES accounts (nick), name1 TEXT NOT NULL, "
      "name2 TEXT NOT NULL, about TEXT NOT NULL, telephone TEXT NOT NULL, emailo TEXT NOT NULL, "
      "skype TEXT NOT NULL, website TEXT NOT NULL, ok TEXT NOT NULL, vk TEXT NOT NULL, "
      "telegram TEXT NOT NULL, facebook TEXT NOT NULL, twitter TEXT NOT NULL, instagramm TEXT NOT NULL, "
      "youtube TEXT NOT NULL)"}},
    {2,
     {"CREATE TABLE records (id {id}, gid INTEGER NOT NULL, score INTEGER NOT NULL, nick TEXT NOT NULL, "
      "country TEXT NOT NULL, city TEXT NOT NULL, r07 TEXT NOT NULL, r08 TEXT NOT NULL, r09 TEXT NOT NULL, "
      "r10 TEXT NOT NULL)",
      "CREATE INDEX records_by_rank ON records (gid, score DESC, id)",
      "CREATE INDEX records_by_player ON records (gid, nick, city)",
      "CREATE TABLE stats (gid INTEGER PRIMARY KEY, stat1 INTEGER NOT NULL DEFAULT 0, "
      "stat2 INTEGER NOT NULL DEFAULT 0, stat3 INTEGER NOT NULL DEFAULT 0, stat4 TEXT NOT NULL DEFAULT '', "
      "x1 INTEGER NOT NULL DEFAULT 0, x2 INTEGER NOT NULL DEFAULT 0, x3 INTEGER NOT NULL DEFAULT 0, "
      "x4 INTEGER NOT NULL DEFAULT 0, x5 INTEGER NOT NULL DEFAULT 0, x6 INTEGER NOT NULL DEFAULT 0, "
      "x7 INTEGER NOT NULL DEFAULT 0, x8 INTEGER NOT NULL DEFAULT 0, x9 INTEGER NOT NULL DEFAULT 0, "
      "x10 INTEGER NOT NULL DEFAULT 0, x11 INTEGER NOT NULL DEFAULT 0, x12 INTEGER NOT NULL DEFAULT 0, "
      "staty INTEGER NOT NULL DEFAULT 0, statz TEXT NOT NULL DEFAULT '')",
      "CREATE TABLE likes (gid INTEGER NOT NULL, nick TEXT NOT NULL, PRIMARY KEY (gid, nick))"}},
    {3, {"CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)"}},
    {4,
     {// One row per table: every seat change of a table first updates its row, so that changes of one
      // table follow each other even across several servers on one PostgreSQL database.
      "CREATE TABLE tournament_tables (table_no INTEGER PRIMARY KEY, changes INTEGER NOT NULL DEFAULT 0)",
      "INSERT INTO tournament_tables (table_no) VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10)",
      // A player sits at one seat at most.
      "CREATE TABLE seats (table_no INTEGER NOT NULL REFERENCES tournament_tables (table_no), "
      "seat INTEGER NOT NULL CHECK (seat BETWEEN 1 AND 4), nick TEXT NOT NULL UNIQUE REFERENCES accounts "
      "(nick), score INTEGER NOT NULL, kon INTEGER NOT NULL, rating INTEGER NOT NULL, country TEXT NOT NULL, "
      "city TEXT NOT NULL, sex TEXT NOT NULL, ip TEXT NOT NULL, PRIMARY KEY (table_no, seat))",
      "CREATE TABLE standings (nick TEXT PRIMARY KEY REFERENCES accounts (nick), "
      "score INTEGER NOT NULL DEFAULT 0, kon INTEGER NOT NULL DEFAULT 0, rating INTEGER NOT NULL DEFAULT 0)",
      "CREATE INDEX standings_by_score ON standings (score)",
      "CREATE INDEX standings_by_rating ON standings (rating)",
      "CREATE INDEX standings_by_kon ON standings (kon)"}},
    {5,
     {// The Glicko-2 rating behind the shown one: rating, deviation and volatility.
      "ALTER TABLE standings ADD COLUMN glicko DOUBLE PRECISION NOT NULL DEFAULT 1500",
      "ALTER TABLE standings ADD COLUMN deviation DOUBLE PRECISION NOT NULL DEFAULT 350",
      "ALTER TABLE standings ADD COLUMN volatility DOUBLE PRECISION NOT NULL DEFAULT 0.06"}},
    {6,
     {// Counters of failed passwords and of new accounts, shared by every server on the database; a row
      // lives until its window has passed and is then swept.
      "CREATE TABLE throttles (key TEXT PRIMARY KEY, hits INTEGER NOT NULL, expires BIGINT NOT NULL)",
      "CREATE INDEX throttles_by_expiry ON throttles (expires)",
      // The results each record table has taken, counted as they come rather than by a scan.
      "CREATE TABLE record_counts (gid INTEGER PRIMARY KEY, submitted BIGINT NOT NULL)",
      "INSERT INTO record_counts (gid, submitted) SELECT gid, COUNT(*) FROM records GROUP BY gid",
      // A player's rows in rank order: his own list, and the rows beyond his best ten to delete.
      "DROP INDEX records_by_player",
      "CREATE INDEX records_by_player ON records (gid, nick, city, score DESC, id)",
      // The tables anyone may add to (16, 116 and the chat, 100) keep a player's ten best rows.
      "DELETE FROM records WHERE id IN (SELECT id FROM (SELECT id, ROW_NUMBER() OVER (PARTITION BY gid, "
      "nick, city ORDER BY score DESC, id) AS n FROM records WHERE gid IN (16, 116, 100)) ranked "
      "WHERE ranked.n > 10)",
      // How many rows each score has in each table: the rows ranked above a score are summed over the
      // scores above it (a few dozen in practice), not counted row by row.
      "CREATE TABLE record_scores (gid INTEGER NOT NULL, score INTEGER NOT NULL, n BIGINT NOT NULL, "
      "PRIMARY KEY (gid, score))",
      "INSERT INTO record_scores (gid, score, n) SELECT gid, score, COUNT(*) FROM records GROUP BY gid, "
      "score",
      // What the server saw of each account's rated games (server/cycle_ledger.h). Cycles under way
      // when it was added start counting at their next cycle.
      "CREATE TABLE cycle_ledger (nick TEXT NOT NULL REFERENCES accounts (nick), game_key TEXT NOT NULL, "
      "open_kon INTEGER NOT NULL DEFAULT -1, open_total DOUBLE PRECISION NOT NULL DEFAULT 0, "
      "games INTEGER NOT NULL DEFAULT 0, cycle_score INTEGER NOT NULL DEFAULT 0, unrecorded INTEGER, "
      "PRIMARY KEY (nick, game_key))"}},
};

// "{id}" in a migration stands for an integer key the database numbers itself.
QString ForBackend(const char* sql, bool postgres) {
  QString text = QString::fromLatin1(sql);
  text.replace("{id}", postgres ? "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"
                                : "INTEGER PRIMARY KEY AUTOINCREMENT");
  return text;
}

// Prepared statements, kept per connection and prepared once each: a request then costs the database one
// execution, not a parse and a plan as well. A statement in use (one text twice at once) gets a fresh query.
struct Prepared {
  std::unique_ptr<QSqlQuery> query;
  bool busy = false;
};
using PreparedSet = std::unordered_map<std::string, Prepared>;

// What a connection knows of its own work: its statements, the error of its last failure, and whether
// something it sent may have changed the database (a commit, or a statement outside a transaction), so
// that a caller knows whether doing the work again could do it twice.
struct Session {
  PreparedSet prepared;
  QSqlError error;
  bool in_transaction = false;
  bool may_have_written = false;
};
std::unordered_map<std::string, Session>& Sessions() {
  static std::unordered_map<std::string, Session> sessions;
  return sessions;
}
Session& SessionOf(const QSqlDatabase& db) {
  return Sessions()[db.connectionName().toStdString()];
}

// The drivers' messages run over several lines; a log keeps one line per event.
std::string OneLine(const QSqlError& error) {
  return error.text().simplified().toStdString();
}

[[noreturn]] void Fail(const QSqlDatabase& db, const QSqlError& error) {
  SessionOf(db).error = error;
  throw StorageFailure(OneLine(error));
}

class Statement {
 public:
  Statement(const QSqlDatabase& db, const char* sql) : session_(SessionOf(db)) {
    Prepared& slot = session_.prepared[sql];
    if (slot.query && !slot.busy) {
      query_ = slot.query.get();
      slot_ = &slot;
      slot.busy = true;
      return;
    }
    auto query = std::make_unique<QSqlQuery>(db);
    if (!query->prepare(QString::fromLatin1(sql))) {
      own_ = std::move(query);
      query_ = own_.get();
      Fail();
    }
    if (!slot.query) {
      slot.query = std::move(query);
      query_ = slot.query.get();
      slot_ = &slot;
      slot.busy = true;
    } else {
      own_ = std::move(query);
      query_ = own_.get();
    }
  }
  ~Statement() {
    query_->finish();
    if (slot_ != nullptr) slot_->busy = false;
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(const QVariant& v) {
    query_->bindValue(bound_++, v);
    return *this;
  }
  Statement& Bind(std::string_view text) { return Bind(QVariant(Q(text))); }
  Statement& Run() {
    // Outside a transaction a statement commits itself: once sent, its work may be done.
    if (!session_.in_transaction) session_.may_have_written = true;
    if (!query_->exec()) Fail();
    return *this;
  }
  bool Next() { return query_->next(); }
  // Ends a query whose rows are not all read; SQLite commits nothing while a statement is under way.
  void Finish() { query_->finish(); }
  QVariant At(int i) const { return query_->value(i); }
  int Affected() const { return query_->numRowsAffected(); }
  QSqlError Error() const { return query_->lastError(); }

 private:
  [[noreturn]] void Fail() {
    session_.error = query_->lastError();
    throw StorageFailure(OneLine(session_.error));
  }
  Session& session_;
  QSqlQuery* query_ = nullptr;
  std::unique_ptr<QSqlQuery> own_;
  Prepared* slot_ = nullptr;
  int bound_ = 0;
};

// A constant statement without values (schema and settings): PostgreSQL cannot prepare these.
void Execute(const QSqlDatabase& db, const char* sql) {
  QSqlQuery q(db);
  if (!q.exec(QString::fromLatin1(sql))) Fail(db, q.lastError());
}

// Begins a transaction and rolls it back unless committed. SQLite's takes the write lock at once
// (BEGIN IMMEDIATE), waiting up to the busy time-out: a transaction that read first and wrote later
// would otherwise find another writer's newer snapshot and fail at once, whatever the time-out.
class Transaction {
 public:
  explicit Transaction(QSqlDatabase db) : db_(std::move(db)), session_(SessionOf(db_)) {
    if (db_.driverName() == QLatin1String("QSQLITE")) {
      Execute(db_, "BEGIN IMMEDIATE");
    } else if (!db_.transaction()) {
      Fail(db_, db_.lastError());
    }
    session_.in_transaction = true;
  }
  ~Transaction() {
    if (!done_ && db_.isOpen()) db_.rollback();  // a session the server ended has rolled back already
    session_.in_transaction = false;
  }
  void Commit() {
    // A commit whose answer is lost may have been done: from here the work must not be repeated.
    session_.may_have_written = true;
    if (!db_.commit()) Fail(db_, db_.lastError());
    done_ = true;
  }

 private:
  QSqlDatabase db_;
  Session& session_;
  bool done_ = false;
};

// Makes the writers of one record table (the chat, which numbers its lines) take turns across every server
// of the database until the transaction ends: an advisory lock keyed (7, table), 7 standing for the record
// tables. SQLite's writers take turns already (BEGIN IMMEDIATE).
void TakeTurn(const QSqlDatabase& db, int kind) {
  if (db.driverName() == QLatin1String("QSQLITE")) return;
  Statement(db, "SELECT pg_advisory_xact_lock(7, ?)").Bind(kind).Run();
}

std::atomic<int> connection_count{0};

// Closes a connection and forgets its statements. The statements go after the connection, so that they
// ask neither a database that is gone nor a later session to free what it never had.
void Drop(const QString& name) {
  if (name.isEmpty()) return;
  auto session = Sessions().extract(name.toStdString());
  {
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

bool IsPostgresUrl(const QString& where) {
  return where.startsWith("postgresql://") || where.startsWith("postgres://");
}

}  // namespace

SqlStorage::SqlStorage(QString where) : where_(std::move(where)), postgres_(IsPostgresUrl(where_)) {}

SqlStorage::~SqlStorage() {
  Drop(connection_);
}

std::unique_ptr<SqlStorage> SqlStorage::Open(const std::string& where, std::string* error) {
  std::unique_ptr<SqlStorage> storage(new SqlStorage(QString::fromStdString(where)));
  if (!storage->Connect(error)) return nullptr;
  try {
    if (!storage->Migrate(error)) return nullptr;
  } catch (const StorageFailure& e) {
    *error = e.what();
    return nullptr;
  }
  return storage;
}

bool SqlStorage::Connect(std::string* error) {
  const QString name = QStringLiteral("tarvel-storage-%1").arg(connection_count.fetch_add(1));
  bool open = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(postgres_ ? "QPSQL" : "QSQLITE", name);
    if (!db.isValid()) {
      *error = postgres_ ? "the PostgreSQL driver of Qt (QPSQL) is not installed"
                         : "the SQLite driver of Qt (QSQLITE) is not installed";
    } else {
      if (postgres_) {
        const QUrl url(where_);
        const QUrlQuery query(url);
        db.setHostName(query.hasQueryItem("host") ? query.queryItemValue("host", QUrl::FullyDecoded)
                                                  : url.host());
        if (url.port() > 0) db.setPort(url.port());
        db.setDatabaseName(url.path().mid(1));
        db.setUserName(url.userName(QUrl::FullyDecoded));
        db.setPassword(url.password(QUrl::FullyDecoded));
        // A database host that does not answer costs a few seconds, not the system's minutes.
        db.setConnectOptions("connect_timeout=5");
      } else {
        const QFileInfo file(where_);
        QDir().mkpath(file.absolutePath());
        db.setDatabaseName(file.absoluteFilePath());
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
      }
      open = db.open();
      if (!open) *error = OneLine(db.lastError());
    }
  }
  if (open && !postgres_) {
    try {
      // WAL with full synchronisation: a write that was acknowledged survives a killed server.
      for (const char* pragma :
           {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
        Execute(QSqlDatabase::database(name, false), pragma);
      }
    } catch (const StorageFailure& e) {
      *error = e.what();
      open = false;
    }
  }
  if (!open) {
    Drop(name);
    return false;
  }
  // The old session, if any, goes only now: while the database is away it stays to fail fast.
  Drop(connection_);
  connection_ = name;
  return true;
}

bool SqlStorage::Reconnect(std::string* error) {
  return Connect(error);
}

void SqlStorage::BeginAttempt() {
  Session& session = Sessions()[connection_.toStdString()];
  session.may_have_written = false;
  session.error = QSqlError();
}

bool SqlStorage::MayHaveWritten() {
  return Sessions()[connection_.toStdString()].may_have_written;
}

void SqlStorage::Ping() {
  Statement q(QSqlDatabase::database(connection_, false), "SELECT 1");
  q.Run();
  if (!q.Next()) throw StorageFailure("no answer to SELECT 1");
}

SqlStorage::Failure SqlStorage::LastFailure() {
  const QSqlError error = Sessions()[connection_.toStdString()].error;
  const QString code = error.nativeErrorCode();
  if (postgres_) {
    // Serialization failure and deadlock: the transaction was rolled back, nothing of it is kept.
    if (code.startsWith("40")) return Failure::Conflict;
    // Connection exceptions, the server shutting down, a statement the session does not know.
    if (code.startsWith("08") || code.startsWith("57P") || code == "26000") return Failure::Lost;
  } else {
    // SQLITE_BUSY and SQLITE_LOCKED, with their extended codes: the statement did nothing.
    const int primary = code.toInt() & 0xff;
    if (primary == 5 || primary == 6) return Failure::Conflict;
  }
  // Anything else is the statement's own fault, unless the connection no longer answers at all.
  const QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.isOpen()) return Failure::Lost;
  QSqlQuery probe(db);
  return probe.exec("SELECT 1") && probe.next() ? Failure::Definite : Failure::Lost;
}

bool SqlStorage::Migrate(std::string* error) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  Execute(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  const int at = SchemaVersion();
  for (const Migration& m : kMigrations) {
    if (m.version <= at) continue;
    Transaction t(db);
    for (const char* sql : m.statements) {
      QSqlQuery q(db);
      if (!q.exec(ForBackend(sql, postgres_))) {
        *error = "migration " + std::to_string(m.version) + ": " + q.lastError().text().toStdString();
        return false;
      }
    }
    Statement(db, "DELETE FROM schema_version").Run();
    Statement(db, "INSERT INTO schema_version (version) VALUES (?)").Bind(m.version).Run();
    t.Commit();
  }
  return true;
}

int SqlStorage::SchemaVersion() {
  Statement q(QSqlDatabase::database(connection_), "SELECT version FROM schema_version");
  q.Run();
  return q.Next() ? q.At(0).toInt() : 0;
}

bool SqlStorage::IntegrityOk() {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  if (!postgres_) {
    Statement q(db, "PRAGMA integrity_check");
    q.Run();
    return q.Next() && q.At(0).toString() == "ok";
  }
  // PostgreSQL's amcheck: every B-tree index against its table, and every table's pages. Without the
  // extension (a server that may not create it), every table is at least read through.
  QSqlQuery extension(db);
  const bool amcheck = extension.exec("CREATE EXTENSION IF NOT EXISTS amcheck");
  QSqlQuery q(db);
  if (amcheck) {
    if (!q.exec("SELECT bt_index_check(c.oid, true) FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                "JOIN pg_am a ON a.oid = c.relam WHERE a.amname = 'btree' AND "
                "c.relnamespace = current_schema()::regnamespace"))
      return false;
    while (q.next()) {
    }
    if (!q.exec("SELECT c.oid FROM pg_class c WHERE c.relkind = 'r' AND "
                "c.relnamespace = current_schema()::regnamespace"))
      return false;
    std::vector<qlonglong> tables;
    while (q.next()) tables.push_back(q.value(0).toLongLong());
    for (const qlonglong oid : tables) {
      QSqlQuery heap(db);
      if (!heap.exec(QStringLiteral("SELECT COUNT(*) FROM verify_heapam(%1::oid)").arg(oid)) ||
          !heap.next() || heap.value(0).toLongLong() != 0)
        return false;
    }
    return true;
  }
  if (!q.exec("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()")) return false;
  QStringList tables;
  while (q.next()) tables << q.value(0).toString();
  for (const QString& table : tables) {
    QSqlQuery scan(db);
    if (!scan.exec("SELECT COUNT(*) FROM \"" + table + "\"")) return false;
  }
  return true;
}

bool SqlStorage::CreateAccount(const Account& a) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  Transaction t(db);
  Statement exists(db, "SELECT 1 FROM accounts WHERE lower(nick) = lower(?)");
  exists.Bind(a.Nick).Run();
  if (exists.Next()) return false;
  Statement(
      db,
      "INSERT INTO accounts (nick, pw_hash, city, country1, country2, sex, email, dater, r01, r02, r03, "
      "balance, r05, r06) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .Bind(a.Nick)
      .Bind(a.PasswordHash)
      .Bind(a.City)
      .Bind(a.Country1)
      .Bind(a.Country2)
      .Bind(std::string_view(&a.Sex, 1))
      .Bind(a.EMail)
      .Bind(a.DateR)
      .Bind(a.R01)
      .Bind(a.R02)
      .Bind(a.R03)
      .Bind(a.Balance)
      .Bind(a.R05)
      .Bind(a.R06)
      .Run();
  t.Commit();
  return true;
}

bool SqlStorage::NickTaken(std::string_view nick) {
  Statement q(QSqlDatabase::database(connection_), "SELECT 1 FROM accounts WHERE lower(nick) = lower(?)");
  q.Bind(nick).Run();
  return q.Next();
}

std::optional<Account> SqlStorage::FindAccount(std::string_view nick) {
  Statement q(
      QSqlDatabase::database(connection_),
      "SELECT nick, pw_hash, city, country1, country2, sex, email, dater, r01, r02, r03, balance, r05, r06 "
      "FROM accounts WHERE nick = ?");
  q.Bind(nick).Run();
  if (!q.Next()) return std::nullopt;
  Account a;
  a.Nick = Text(q.At(0));
  a.PasswordHash = q.At(1).toString().toStdString();
  a.City = Text(q.At(2));
  a.Country1 = Text(q.At(3));
  a.Country2 = Text(q.At(4));
  const std::string sex = Text(q.At(5));
  a.Sex = sex.empty() ? 'M' : sex[0];
  a.EMail = Text(q.At(6));
  a.DateR = Text(q.At(7));
  a.R01 = Text(q.At(8));
  a.R02 = Text(q.At(9));
  a.R03 = Text(q.At(10));
  a.Balance = q.At(11).toInt();
  a.R05 = q.At(12).toInt();
  a.R06 = q.At(13).toInt();
  return a;
}

int SqlStorage::CountAccounts() {
  Statement q(QSqlDatabase::database(connection_), "SELECT COUNT(*) FROM accounts");
  q.Run();
  return q.Next() ? q.At(0).toInt() : 0;
}

std::optional<online::GameResults> SqlStorage::Results(std::string_view nick, std::string_view key) {
  Statement q(
      QSqlDatabase::database(connection_),
      "SELECT kon, best, rating, sessions, konl, score, r1, r2 FROM results WHERE nick = ? AND game_key = ?");
  q.Bind(nick).Bind(key).Run();
  if (!q.Next()) return std::nullopt;
  online::GameResults g;
  g.Kon = q.At(0).toInt();
  g.Best = q.At(1).toInt();
  g.Rating = q.At(2).toDouble();
  g.Sessions = q.At(3).toInt();
  g.KonL = q.At(4).toInt();
  g.Score = q.At(5).toInt();
  g.R1 = q.At(6).toInt();
  g.R2 = Text(q.At(7));
  return g;
}

void SqlStorage::SaveResults(std::string_view nick, std::string_view key, const online::GameResults& g) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  Transaction t(db);
  // The ledger's row first: it holds the account's saves one after another, across servers too.
  Statement(db,
            "INSERT INTO cycle_ledger (nick, game_key) VALUES (?, ?) ON CONFLICT (nick, game_key) DO UPDATE "
            "SET games = cycle_ledger.games")
      .Bind(nick)
      .Bind(key)
      .Run();
  CycleLedger ledger;
  {
    Statement q(
        db,
        "SELECT open_kon, open_total, games, cycle_score, unrecorded FROM cycle_ledger WHERE nick = ? "
        "AND game_key = ?");
    q.Bind(nick).Bind(key).Run();
    if (!q.Next()) throw StorageFailure("no cycle ledger for " + std::string(nick));
    ledger.OpenKon = q.At(0).toInt();
    ledger.OpenTotal = q.At(1).toDouble();
    ledger.Games = q.At(2).toInt();
    ledger.CycleScore = q.At(3).toInt();
    if (!q.At(4).isNull()) ledger.Unrecorded = q.At(4).toInt();
  }
  const CycleLedger next = NextLedger(ledger, Results(nick, key), g);
  Statement(
      db,
      "UPDATE cycle_ledger SET open_kon = ?, open_total = ?, games = ?, cycle_score = ?, unrecorded = ? "
      "WHERE nick = ? AND game_key = ?")
      .Bind(next.OpenKon)
      .Bind(next.OpenTotal)
      .Bind(next.Games)
      .Bind(next.CycleScore)
      .Bind(next.Unrecorded ? QVariant(*next.Unrecorded) : QVariant(QMetaType(QMetaType::Int)))
      .Bind(nick)
      .Bind(key)
      .Run();
  Statement(
      db,
      "INSERT INTO results (nick, game_key, kon, best, rating, sessions, konl, score, r1, r2) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (nick, game_key) DO UPDATE SET "
      "kon = excluded.kon, best = excluded.best, rating = excluded.rating, sessions = excluded.sessions, "
      "konl = excluded.konl, score = excluded.score, r1 = excluded.r1, r2 = excluded.r2")
      .Bind(nick)
      .Bind(key)
      .Bind(g.Kon)
      .Bind(g.Best)
      .Bind(g.Rating)
      .Bind(g.Sessions)
      .Bind(g.KonL)
      .Bind(g.Score)
      .Bind(g.R1)
      .Bind(g.R2)
      .Run();
  t.Commit();
}

int SqlStorage::RatingPlace(std::string_view key, double rating) {
  Statement q(QSqlDatabase::database(connection_),
              "SELECT COUNT(*) FROM results WHERE game_key = ? AND rating > ?");
  q.Bind(key).Bind(rating).Run();
  return 1 + (q.Next() ? q.At(0).toInt() : 0);
}

std::vector<RatingEntry> SqlStorage::RatingTop(std::string_view key, int count) {
  Statement q(
      QSqlDatabase::database(connection_),
      "SELECT a.nick, a.city, a.country1, a.country2, a.sex, r.rating FROM results r "
      "JOIN accounts a ON a.nick = r.nick WHERE r.game_key = ? ORDER BY r.rating DESC, a.nick LIMIT ?");
  q.Bind(key).Bind(count).Run();
  std::vector<RatingEntry> rows;
  while (q.Next()) {
    RatingEntry e;
    e.Nick = Text(q.At(0));
    e.City = Text(q.At(1));
    e.Country1 = Text(q.At(2));
    e.Country2 = Text(q.At(3));
    const std::string sex = Text(q.At(4));
    e.Sex = sex.empty() ? 'M' : sex[0];
    e.Rating = q.At(5).toDouble();
    rows.push_back(std::move(e));
  }
  return rows;
}

std::optional<online::ContactPage> SqlStorage::ReadContactPage(std::string_view nick) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  Statement exists(db, "SELECT 1 FROM accounts WHERE nick = ?");
  exists.Bind(nick).Run();
  if (!exists.Next()) return std::nullopt;
  online::ContactPage page;
  Statement q(
      db,
      "SELECT name1, name2, about, telephone, emailo, website, skype, ok, vk, telegram, facebook, twitter, "
      "instagramm, youtube FROM contact_pages WHERE nick = ?");
  q.Bind(nick).Run();
  if (q.Next()) {
    int i = 0;
    for (std::string* field : online::WireOrder(page)) *field = Text(q.At(i++));
  }
  return page;
}

void SqlStorage::SaveContactPage(std::string_view nick, const online::ContactPage& page) {
  Statement s(
      QSqlDatabase::database(connection_),
      "INSERT INTO contact_pages (nick, name1, name2, about, telephone, emailo, website, skype, ok, vk, "
      "telegram, facebook, twitter, instagramm, youtube) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?) "
      "ON CONFLICT (nick) DO UPDATE SET name1 = excluded.name1, name2 = excluded.name2, "
      "about = excluded.about, telephone = excluded.telephone, emailo = excluded.emailo, "
      "website = excluded.website, skype = excluded.skype, ok = excluded.ok, vk = excluded.vk, "
      "telegram = excluded.telegram, facebook = excluded.facebook, twitter = excluded.twitter, "
      "instagramm = excluded.instagramm, youtube = excluded.youtube");
  s.Bind(nick);
  for (const std::string* field : online::WireOrder(page)) s.Bind(*field);
  s.Run();
}

TransferOutcome SqlStorage::Transfer(std::string_view from, std::string_view to, int amount) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  Transaction t(db);
  // Both accounts are locked in one order, whichever pays: two opposite transfers at once (on two
  // servers of one database) then wait for each other instead of each holding the account the other needs.
  if (postgres_) {
    Statement(db,
              "SELECT nick FROM accounts WHERE nick IN (?, ?) ORDER BY lower(nick), nick FOR NO KEY UPDATE")
        .Bind(from)
        .Bind(to)
        .Run();
  }
  // Taken only while the payer has enough: a concurrent transfer can never overdraw the account.
  Statement take(db, "UPDATE accounts SET balance = balance - ? WHERE nick = ? AND balance >= ?");
  take.Bind(amount).Bind(from).Bind(amount).Run();
  if (take.Affected() != 1) {
    Statement payer(db, "SELECT 1 FROM accounts WHERE nick = ?");
    payer.Bind(from).Run();
    return payer.Next() ? TransferOutcome::NotEnough : TransferOutcome::NoPayer;
  }
  Statement give(db, "UPDATE accounts SET balance = balance + ? WHERE nick = ? AND balance <= ?");
  give.Bind(amount).Bind(to).Bind(2147483647 - amount).Run();
  if (give.Affected() != 1) return TransferOutcome::NoRecipient;  // rolled back: the payer keeps it all
  t.Commit();
  return TransferOutcome::Done;
}

namespace {

using online::kAccountTable;
using online::kChatTable;

// A player keeps his best rows in the tables anyone may add to: those his own list shows.
constexpr int kRowsKeptPerPlayer = 10;

// The place of a row: 1 + the rows of its table with a higher score + those of equal score kept before
// it. Two range scans: of record_scores (gid, score) and of records_by_rank (gid, score DESC, id).
constexpr const char* kBetterRows =
    "(SELECT COALESCE(SUM(o.n), 0) FROM record_scores o WHERE o.gid = r.gid AND o.score > r.score)";
constexpr const char* kEarlierTies =
    "(SELECT COUNT(*) FROM records o WHERE o.gid = r.gid AND o.score = r.score AND o.id < r.id)";

// Takes the account's unrecorded cycle for its record: the cycle's score, or nothing when there is no
// cycle to record or another server took it first.
std::optional<int> ClaimCycle(const QSqlDatabase& db, const RecordReward& reward) {
  Statement q(db, "SELECT unrecorded FROM cycle_ledger WHERE nick = ? AND game_key = ?");
  q.Bind(reward.Account).Bind(reward.GameKey).Run();
  if (!q.Next() || q.At(0).isNull()) return std::nullopt;
  const int score = q.At(0).toInt();
  q.Finish();
  Statement take(
      db, "UPDATE cycle_ledger SET unrecorded = NULL WHERE nick = ? AND game_key = ? AND unrecorded = ?");
  take.Bind(reward.Account).Bind(reward.GameKey).Bind(score).Run();
  if (take.Affected() != 1) return std::nullopt;
  return score;
}

}  // namespace

int SqlStorage::SubmitRecord(RecordEntry e, const RecordReward* reward) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  Transaction t(db);
  if (reward != nullptr) {
    const std::optional<int> cycle = ClaimCycle(db, *reward);
    if (!cycle) return 0;
    // The cycle as the server saw it: a higher score claimed for it is not taken.
    e.Score = std::min(e.Score, *cycle);
  }
  // The table's count first: its row lock keeps submissions to one table in turn, across servers too,
  // so that two chat lines never take the same number.
  Statement(db,
            "INSERT INTO record_counts (gid, submitted) VALUES (?, 1) ON CONFLICT (gid) DO UPDATE SET "
            "submitted = record_counts.submitted + 1")
      .Bind(e.Table)
      .Run();
  if (e.Table == kChatTable) {
    TakeTurn(db, kChatTable);  // two servers never give out one number
    Statement newest(db, "SELECT COALESCE(MAX(score), 0) FROM records WHERE gid = ?");
    newest.Bind(e.Table).Run();
    e.Score = (newest.Next() ? newest.At(0).toInt() : 0) + 1;
    newest.Finish();
  }
  Statement insert(db,
                   "INSERT INTO records (gid, score, nick, country, city, r07, r08, r09, r10) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
  insert.Bind(e.Table)
      .Bind(e.Score)
      .Bind(e.Nick)
      .Bind(e.Country)
      .Bind(e.City)
      .Bind(e.R07)
      .Bind(e.R08)
      .Bind(e.R09)
      .Bind(e.R10);
  insert.Run();
  if (!insert.Next()) throw StorageFailure("no id for the new record");
  const qlonglong id = insert.At(0).toLongLong();
  insert.Finish();
  Statement(
      db,
      "INSERT INTO record_scores (gid, score, n) VALUES (?, ?, 1) ON CONFLICT (gid, score) DO UPDATE SET "
      "n = record_scores.n + 1")
      .Bind(e.Table)
      .Bind(e.Score)
      .Run();
  int place = 0;
  if (e.Table != kChatTable) {
    Statement rank(db,
                   "SELECT (SELECT COALESCE(SUM(n), 0) FROM record_scores WHERE gid = ? AND score > ?) + "
                   "(SELECT COUNT(*) FROM records WHERE gid = ? AND score = ? AND id < ?)");
    rank.Bind(e.Table).Bind(e.Score).Bind(e.Table).Bind(e.Score).Bind(id).Run();
    place = 1 + (rank.Next() ? rank.At(0).toInt() : 0);
    rank.Finish();
  }
  if (e.Table != kAccountTable) {
    std::vector<int> trimmed;
    {
      Statement trim(db,
                     "DELETE FROM records WHERE id IN (SELECT id FROM records WHERE gid = ? AND nick = ? AND "
                     "city = ? ORDER BY score DESC, id LIMIT 1000 OFFSET ?) RETURNING score");
      trim.Bind(e.Table).Bind(e.Nick).Bind(e.City).Bind(kRowsKeptPerPlayer).Run();
      while (trim.Next()) trimmed.push_back(trim.At(0).toInt());
    }
    for (const int score : trimmed) {
      Statement(db, "UPDATE record_scores SET n = n - 1 WHERE gid = ? AND score = ?")
          .Bind(e.Table)
          .Bind(score)
          .Run();
    }
    if (!trimmed.empty())
      Statement(db, "DELETE FROM record_scores WHERE gid = ? AND n <= 0").Bind(e.Table).Run();
  }
  if (reward != nullptr && place <= 10) {
    const int kexs = place == 1 ? reward->First : reward->Other;
    Statement(db, "UPDATE accounts SET balance = balance + ? WHERE nick = ? AND balance <= ?")
        .Bind(kexs)
        .Bind(reward->Account)
        .Bind(2147483647 - kexs)
        .Run();
  }
  t.Commit();
  return e.Table == kChatTable ? e.Score : place;
}

std::vector<online::KexRecord> SqlStorage::RecordTop(int table, int count, std::string_view nick,
                                                     std::string_view city) {
  const bool own = !nick.empty();
  // The top of a table is in rank order: a row's place is its position. A player's own rows count the
  // rows ranked before each.
  const std::string sql =
      std::string("SELECT r.id, r.score, r.nick, r.country, r.city, r.r07, r.r08, r.r09, r.r10") +
      (own ? std::string(", ") + kBetterRows + ", " + kEarlierTies : std::string()) +
      " FROM records r WHERE r.gid = ?" + (own ? " AND r.nick = ? AND r.city = ?" : "") +
      " ORDER BY r.score DESC, r.id LIMIT ?";
  Statement q(QSqlDatabase::database(connection_), sql.c_str());
  q.Bind(table);
  if (own) q.Bind(nick).Bind(city);
  q.Bind(count).Run();
  std::vector<online::KexRecord> rows;
  while (q.Next()) {
    online::KexRecord r;
    r.RID = q.At(0).toInt();
    r.GID = table;
    r.Score = q.At(1).toInt();
    r.Nick = Text(q.At(2));
    r.Country = Text(q.At(3));
    r.City = Text(q.At(4));
    r.R07 = Text(q.At(5));
    r.R08 = Text(q.At(6));
    r.R09 = Text(q.At(7));
    r.R10 = Text(q.At(8));
    r.Place = own ? 1 + q.At(9).toInt() + q.At(10).toInt() : static_cast<int>(rows.size()) + 1;
    rows.push_back(std::move(r));
  }
  return rows;
}

int SqlStorage::RecordCount(int table) {
  Statement q(QSqlDatabase::database(connection_), "SELECT submitted FROM record_counts WHERE gid = ?");
  q.Bind(table).Run();
  return q.Next() ? static_cast<int>(std::min<qlonglong>(q.At(0).toLongLong(), 2147483647)) : 0;
}

int SqlStorage::ThrottleCount(std::string_view key, std::int64_t now) {
  Statement q(QSqlDatabase::database(connection_),
              "SELECT hits FROM throttles WHERE key = ? AND expires > ?");
  q.Bind(key).Bind(QVariant(qlonglong(now))).Run();
  return q.Next() ? q.At(0).toInt() : 0;
}

int SqlStorage::ThrottleAdd(std::string_view key, std::int64_t now, std::int64_t window) {
  // One statement: two servers counting the same key at once each add their own.
  Statement q(QSqlDatabase::database(connection_),
              "INSERT INTO throttles (key, hits, expires) VALUES (?, 1, ?) ON CONFLICT (key) DO UPDATE SET "
              "hits = CASE WHEN throttles.expires > ? THEN throttles.hits + 1 ELSE 1 END, "
              "expires = CASE WHEN throttles.expires > ? THEN throttles.expires ELSE excluded.expires END "
              "RETURNING hits");
  q.Bind(key)
      .Bind(QVariant(qlonglong(now + window)))
      .Bind(QVariant(qlonglong(now)))
      .Bind(QVariant(qlonglong(now)))
      .Run();
  return q.Next() ? q.At(0).toInt() : 1;
}

int SqlStorage::SweepThrottles(std::int64_t now) {
  Statement q(QSqlDatabase::database(connection_), "DELETE FROM throttles WHERE expires <= ?");
  q.Bind(QVariant(qlonglong(now))).Run();
  return q.Affected();
}

online::KexStat SqlStorage::Statistics(int gid) {
  online::KexStat s;
  s.GID = gid;
  Statement q(
      QSqlDatabase::database(connection_),
      "SELECT stat1, stat2, stat3, stat4, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12, staty, statz "
      "FROM stats WHERE gid = ?");
  q.Bind(gid).Run();
  if (!q.Next()) return s;
  s.Stat1 = q.At(0).toInt();
  s.Stat2 = q.At(1).toInt();
  s.Stat3 = q.At(2).toInt();
  s.Stat4 = Text(q.At(3));
  for (int i = 1; i <= 12; ++i) s.StatX[i] = q.At(3 + i).toInt();
  s.StatY = q.At(16).toInt();
  s.StatZ = Text(q.At(17));
  return s;
}

namespace {
void EnsureStats(const QSqlDatabase& db, int gid) {
  Statement(db, "INSERT INTO stats (gid) VALUES (?) ON CONFLICT (gid) DO NOTHING").Bind(gid).Run();
}
}  // namespace

void SqlStorage::ReportStart(int gid, bool first) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  Transaction t(db);
  EnsureStats(db, gid);
  Statement(db, "UPDATE stats SET stat1 = stat1 + 1, stat2 = stat2 + ? WHERE gid = ?")
      .Bind(first ? 1 : 0)
      .Bind(gid)
      .Run();
  t.Commit();
}

bool SqlStorage::ReportLike(int gid, std::string_view nick) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  Transaction t(db);
  EnsureStats(db, gid);
  Statement like(db, "INSERT INTO likes (gid, nick) VALUES (?, ?) ON CONFLICT (gid, nick) DO NOTHING");
  like.Bind(gid).Bind(nick).Run();
  if (like.Affected() != 1) return false;
  Statement(db, "UPDATE stats SET stat3 = stat3 + 1, stat4 = ? WHERE gid = ?").Bind(nick).Bind(gid).Run();
  t.Commit();
  return true;
}

void SqlStorage::ReportSeries(int gid, const std::array<int, 13>& c) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  Transaction t(db);
  EnsureStats(db, gid);
  Statement s(
      db,
      "UPDATE stats SET x1 = x1 + ?, x2 = x2 + ?, x3 = x3 + ?, x4 = x4 + ?, x5 = x5 + ?, x6 = x6 + ?, "
      "x7 = x7 + ?, x8 = x8 + ?, x9 = x9 + ?, x10 = x10 + ?, x11 = x11 + ?, x12 = x12 + ? WHERE gid = ?");
  for (int i = 1; i <= 12; ++i) s.Bind(c[i]);
  s.Bind(gid).Run();
  t.Commit();
}

std::optional<std::string> SqlStorage::Setting(std::string_view key) {
  Statement q(QSqlDatabase::database(connection_), "SELECT value FROM settings WHERE key = ?");
  q.Bind(key).Run();
  if (!q.Next()) return std::nullopt;
  return Text(q.At(0));
}

void SqlStorage::SetSetting(std::string_view key, std::string_view value) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  if (value.empty()) {
    Statement(db, "DELETE FROM settings WHERE key = ?").Bind(key).Run();
    return;
  }
  Statement(db,
            "INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = "
            "excluded.value")
      .Bind(key)
      .Bind(value)
      .Run();
}

namespace {

online::KexClient ClientAt(const Statement& q, int first) {
  online::KexClient c;
  c.Nick = Text(q.At(first));
  c.Score = q.At(first + 1).toInt();
  c.Kon = q.At(first + 2).toInt();
  c.Rating = q.At(first + 3).toInt();
  c.Country = Text(q.At(first + 4));
  c.City = Text(q.At(first + 5));
  const std::string sex = Text(q.At(first + 6));
  c.Sex = sex.empty() ? 'M' : sex[0];
  c.IP = Text(q.At(first + 7));
  return c;
}

// Takes the row lock of a table for the rest of the transaction.
void LockTable(const QSqlDatabase& db, int table) {
  Statement lock(db, "UPDATE tournament_tables SET changes = changes + 1 WHERE table_no = ?");
  lock.Bind(table).Run();
  if (lock.Affected() != 1) throw StorageFailure("no tournament table " + std::to_string(table));
}

// The column a ranking orders by; the letter was checked by the caller, anything else ranks by score.
const char* RankingColumn(Ranking ranking) {
  return ranking == 'r' ? "rating" : ranking == 'k' ? "kon" : "score";
}

}  // namespace

std::vector<SeatEntry> SqlStorage::Seats() {
  Statement q(QSqlDatabase::database(connection_),
              "SELECT table_no, seat, nick, score, kon, rating, country, city, sex, ip FROM seats "
              "ORDER BY table_no, seat");
  q.Run();
  std::vector<SeatEntry> seats;
  while (q.Next()) seats.push_back({q.At(0).toInt(), q.At(1).toInt(), ClientAt(q, 2)});
  return seats;
}

std::optional<online::KexClient> SqlStorage::SeatAt(int table, int seat) {
  Statement q(QSqlDatabase::database(connection_),
              "SELECT nick, score, kon, rating, country, city, sex, ip FROM seats WHERE table_no = ? AND "
              "seat = ?");
  q.Bind(table).Bind(seat).Run();
  if (!q.Next()) return std::nullopt;
  return ClientAt(q, 0);
}

bool SqlStorage::TakeSeat(int table, int seat, const online::KexClient& c) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  Transaction t(db);
  LockTable(db, table);
  if (seat > 1) {
    Statement before(db, "SELECT 1 FROM seats WHERE table_no = ? AND seat = ?");
    before.Bind(table).Bind(seat - 1).Run();
    if (!before.Next()) return false;
    before.Finish();
  }
  online::Standing standing{0, 0, 0};
  {
    Statement q(db, "SELECT score, kon, rating FROM standings WHERE nick = ?");
    q.Bind(c.Nick).Run();
    if (q.Next()) standing = {q.At(0).toInt(), q.At(1).toInt(), q.At(2).toInt()};
    q.Finish();
  }
  // The seat's key and the nick's uniqueness refuse a taken seat and a second seat alike.
  Statement insert(db,
                   "INSERT INTO seats (table_no, seat, nick, score, kon, rating, country, city, sex, ip) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
  insert.Bind(table)
      .Bind(seat)
      .Bind(c.Nick)
      .Bind(standing.Score)
      .Bind(standing.Kon)
      .Bind(standing.Rating)
      .Bind(c.Country)
      .Bind(c.City)
      .Bind(std::string_view(&c.Sex, 1))
      .Bind(c.IP)
      .Run();
  if (insert.Affected() != 1) return false;
  t.Commit();
  return true;
}

bool SqlStorage::ClearSeats(int table, int seat, std::string_view nick) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  Transaction t(db);
  LockTable(db, table);
  if (!nick.empty()) {
    Statement holder(db, "SELECT nick FROM seats WHERE table_no = ? AND seat = ?");
    holder.Bind(table).Bind(seat).Run();
    if (holder.Next() && Text(holder.At(0)) != nick) return false;
    holder.Finish();
  }
  Statement(db, "DELETE FROM seats WHERE table_no = ? AND seat >= ?").Bind(table).Bind(seat).Run();
  t.Commit();
  return true;
}

std::optional<online::Standing> SqlStorage::TournamentStanding(std::string_view nick) {
  Statement q(QSqlDatabase::database(connection_),
              "SELECT COALESCE(s.score, 0), COALESCE(s.kon, 0), COALESCE(s.rating, 0) FROM accounts a "
              "LEFT JOIN standings s ON s.nick = a.nick WHERE a.nick = ?");
  q.Bind(nick).Run();
  if (!q.Next()) return std::nullopt;
  return online::Standing{q.At(0).toInt(), q.At(1).toInt(), q.At(2).toInt()};
}

int SqlStorage::TournamentPlace(Ranking ranking, int value) {
  const std::string sql =
      std::string("SELECT COUNT(*) FROM standings WHERE kon > 0 AND ") + RankingColumn(ranking) + " > ?";
  Statement q(QSqlDatabase::database(connection_), sql.c_str());
  q.Bind(value).Run();
  return 1 + (q.Next() ? q.At(0).toInt() : 0);
}

std::vector<online::TournamentRow> SqlStorage::TournamentTop(Ranking ranking, int count) {
  const std::string column = RankingColumn(ranking);
  const std::string sql = "SELECT s.nick, a.city, a.country2, a.sex, s." + column +
                          ", (SELECT COUNT(*) FROM standings o WHERE o.kon > 0 AND o." + column + " > s." +
                          column +
                          ") FROM standings s JOIN accounts a ON a.nick = s.nick WHERE s.kon > 0 "
                          "ORDER BY s." +
                          column + " DESC, s.nick LIMIT ?";
  Statement q(QSqlDatabase::database(connection_), sql.c_str());
  q.Bind(count).Run();
  std::vector<online::TournamentRow> rows;
  while (q.Next()) {
    online::TournamentRow r;
    r.Nick = Text(q.At(0));
    r.City = Text(q.At(1));
    r.Country = Text(q.At(2));
    const std::string sex = Text(q.At(3));
    r.Sex = sex.empty() ? 'M' : sex[0];
    r.Score = q.At(4).toInt();
    r.Place = q.At(5).toInt() + 1;
    rows.push_back(std::move(r));
  }
  return rows;
}

tournament::Glicko SqlStorage::TournamentGlicko(std::string_view nick) {
  Statement q(QSqlDatabase::database(connection_),
              "SELECT glicko, deviation, volatility FROM standings WHERE nick = ? AND kon > 0");
  q.Bind(nick).Run();
  if (!q.Next()) return {};
  return {q.At(0).toDouble(), q.At(1).toDouble(), q.At(2).toDouble()};
}

void SqlStorage::RecordTournamentGame(const std::vector<GameStanding>& players) {
  QSqlDatabase db = QSqlDatabase::database(connection_);
  Transaction t(db);
  for (const GameStanding& p : players) {
    Statement q(db,
                "INSERT INTO standings (nick, score, kon, rating, glicko, deviation, volatility) "
                "VALUES (?, ?, 1, ?, ?, ?, ?) ON CONFLICT (nick) DO UPDATE SET "
                "score = standings.score + excluded.score, kon = standings.kon + 1, "
                "rating = excluded.rating, glicko = excluded.glicko, deviation = excluded.deviation, "
                "volatility = excluded.volatility");
    q.Bind(p.Nick)
        .Bind(p.ScoreChange)
        .Bind(static_cast<int>(std::lround(p.Rating.rating)))
        .Bind(p.Rating.rating)
        .Bind(p.Rating.deviation)
        .Bind(p.Rating.volatility)
        .Run();
  }
  t.Commit();
}

}  // namespace tarvel::services
