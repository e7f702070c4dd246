#include "server/sql_storage.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>
#include <atomic>
#include <initializer_list>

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
};

class Statement {
 public:
  Statement(const QSqlDatabase& db, const char* sql) : query_(db) {
    if (!query_.prepare(QString::fromLatin1(sql))) Fail();
  }
  Statement& Bind(const QVariant& v) {
    query_.addBindValue(v);
    return *this;
  }
  Statement& Bind(std::string_view text) { return Bind(QVariant(Q(text))); }
  Statement& Run() {
    if (!query_.exec()) Fail();
    return *this;
  }
  bool Next() { return query_.next(); }
  QVariant At(int i) const { return query_.value(i); }
  int Affected() const { return query_.numRowsAffected(); }
  QSqlError Error() const { return query_.lastError(); }

 private:
  [[noreturn]] void Fail() { throw StorageFailure(query_.lastError().text().toStdString()); }
  QSqlQuery query_;
};

// A constant statement without values (schema and settings): PostgreSQL cannot prepare these.
void Execute(const QSqlDatabase& db, const char* sql) {
  QSqlQuery q(db);
  if (!q.exec(QString::fromLatin1(sql))) throw StorageFailure(q.lastError().text().toStdString());
}

// Begins a transaction and rolls it back unless committed.
class Transaction {
 public:
  explicit Transaction(QSqlDatabase db) : db_(std::move(db)) {
    if (!db_.transaction()) throw StorageFailure(db_.lastError().text().toStdString());
  }
  ~Transaction() {
    if (!done_) db_.rollback();
  }
  void Commit() {
    if (!db_.commit()) throw StorageFailure(db_.lastError().text().toStdString());
    done_ = true;
  }

 private:
  QSqlDatabase db_;
  bool done_ = false;
};

std::atomic<int> connection_count{0};

}  // namespace

SqlStorage::SqlStorage(QString connection, bool postgres)
    : connection_(std::move(connection)), postgres_(postgres) {}

SqlStorage::~SqlStorage() {
  {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
}

std::unique_ptr<SqlStorage> SqlStorage::Open(const std::string& where, std::string* error) {
  const QString spec = QString::fromStdString(where);
  const bool postgres = spec.startsWith("postgresql://") || spec.startsWith("postgres://");
  const QString name = QStringLiteral("tarvel-storage-%1").arg(connection_count.fetch_add(1));
  std::unique_ptr<SqlStorage> storage(new SqlStorage(name, postgres));
  QSqlDatabase db = QSqlDatabase::addDatabase(postgres ? "QPSQL" : "QSQLITE", name);
  if (!db.isValid()) {
    *error = postgres ? "the PostgreSQL driver of Qt (QPSQL) is not installed"
                      : "the SQLite driver of Qt (QSQLITE) is not installed";
    return nullptr;
  }
  if (postgres) {
    const QUrl url(spec);
    const QUrlQuery query(url);
    db.setHostName(query.hasQueryItem("host") ? query.queryItemValue("host", QUrl::FullyDecoded)
                                              : url.host());
    if (url.port() > 0) db.setPort(url.port());
    db.setDatabaseName(url.path().mid(1));
    db.setUserName(url.userName(QUrl::FullyDecoded));
    db.setPassword(url.password(QUrl::FullyDecoded));
  } else {
    const QFileInfo file(spec);
    QDir().mkpath(file.absolutePath());
    db.setDatabaseName(file.absoluteFilePath());
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
  }
  if (!db.open()) {
    *error = db.lastError().text().toStdString();
    return nullptr;
  }
  try {
    if (!postgres) {
      // WAL with full synchronisation: a write that was acknowledged survives a killed server.
      for (const char* pragma :
           {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
        Execute(db, pragma);
      }
    }
    if (!storage->Migrate(error)) return nullptr;
  } catch (const StorageFailure& e) {
    *error = e.what();
    return nullptr;
  }
  return storage;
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
      if (!q.exec(QString::fromLatin1(sql))) {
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
  if (postgres_) return true;
  Statement q(QSqlDatabase::database(connection_), "PRAGMA integrity_check");
  q.Run();
  return q.Next() && q.At(0).toString() == "ok";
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
  Statement(
      QSqlDatabase::database(connection_),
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

}  // namespace tarvel::services
