// tarvel-records-bench: the world record table of this game (16) filled with ROWS results of as many
// players, then read as the game reads it, through the server's own storage, and shown as the club's web
// pages show it. Prints the figures; judges nothing.
//   tarvel-records-bench [--rows N] [--reads N] SQLITE_FILE|postgresql://…
// The file is created (or the database's tables) when missing; rows already there are kept.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "server/sql_storage.h"
#include "server/web_pages.h"

namespace {

using Clock = std::chrono::steady_clock;

// Latency figures of a run of calls, in milliseconds.
struct Figures {
  std::vector<double> ms;
  void Print(const char* title) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
    std::printf("  %-40s %6zu calls  p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", title, ms.size(), at(0.5),
                at(0.99), ms.back());
  }
};

template <typename F>
Figures Time(int times, F call) {
  Figures f;
  for (int i = 0; i < times; ++i) {
    const auto start = Clock::now();
    call(i);
    f.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return f;
}

// Fills table 16 up to `rows` rows in one statement: scores as a cycle gives them (multiples of 10 from
// -300 to 300, so ties are many), every row a player of its own.
bool Fill(const QString& where, long long rows, QString* error) {
  const bool postgres = where.startsWith("postgresql://");
  QSqlDatabase db = QSqlDatabase::addDatabase(postgres ? "QPSQL" : "QSQLITE", "bench-fill");
  if (postgres) {
    const QUrl url(where);
    db.setHostName(QUrlQuery(url).hasQueryItem("host") ? QUrlQuery(url).queryItemValue("host") : url.host());
    if (url.port() > 0) db.setPort(url.port());
    db.setDatabaseName(url.path().mid(1));
    db.setUserName(url.userName());
    db.setPassword(url.password());
  } else {
    db.setDatabaseName(where);
  }
  if (!db.open()) return *error = db.lastError().text(), false;
  QSqlQuery q(db);
  if (!q.exec("SELECT COUNT(*) FROM records WHERE gid = 16") || !q.next())
    return *error = q.lastError().text(), false;
  const long long have = q.value(0).toLongLong();
  if (have < rows) {
    const QString values = "16, ((i * 37) % 61 - 30) * 10, 'p' || i, '1-001', 'Omsk', 'M', '5.7f', '#', '#'";
    const QString fill =
        postgres ? QString(
                       "INSERT INTO records (gid, score, nick, country, city, r07, r08, r09, r10) SELECT %1 "
                       "FROM generate_series(%2, %3) AS i")
                       .arg(values)
                       .arg(have + 1)
                       .arg(rows)
                 : QString(
                       "WITH RECURSIVE n(i) AS (SELECT %2 UNION ALL SELECT i + 1 FROM n WHERE i < %3) "
                       "INSERT INTO records (gid, score, nick, country, city, r07, r08, r09, r10) SELECT %1 "
                       "FROM n")
                       .arg(values)
                       .arg(have + 1)
                       .arg(rows);
    if (!q.exec(fill)) return *error = q.lastError().text(), false;
    if (!q.exec(
            QString("INSERT INTO record_counts (gid, submitted) VALUES (16, %1) ON CONFLICT (gid) DO UPDATE "
                    "SET submitted = %1")
                .arg(rows)))
      return *error = q.lastError().text(), false;
    // The counts a submission keeps, as they would stand.
    if (!q.exec("DELETE FROM record_scores WHERE gid = 16") ||
        !q.exec("INSERT INTO record_scores (gid, score, n) SELECT gid, score, COUNT(*) FROM records WHERE "
                "gid = 16 "
                "GROUP BY gid, score"))
      return *error = q.lastError().text(), false;
    q.exec("ANALYZE");
  }
  q.finish();
  db.close();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  long long rows = 1'000'000;
  int reads = 2000;
  QString where;
  const QStringList args = app.arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == "--rows" && i + 1 < args.size()) {
      rows = args[++i].toLongLong();
    } else if (args[i] == "--reads" && i + 1 < args.size()) {
      reads = args[++i].toInt();
    } else {
      where = args[i];
    }
  }
  if (where.isEmpty() || rows < 1 || reads < 1) {
    std::fprintf(stderr, "usage: tarvel-records-bench [--rows N] [--reads N] SQLITE_FILE|postgresql://...\n");
    return 2;
  }
  std::string error;
  auto storage = tarvel::services::SqlStorage::Open(where.toStdString(), &error);
  if (!storage) {
    std::fprintf(stderr, "tarvel-records-bench: %s\n", error.c_str());
    return 1;
  }
  const auto start = Clock::now();
  QString fill_error;
  if (!Fill(where, rows, &fill_error)) {
    std::fprintf(stderr, "tarvel-records-bench: filling: %s\n", fill_error.toUtf8().constData());
    return 1;
  }
  std::printf("%s, table 16 with %lld rows (filled in %.1f s), record count %d\n",
              storage->IsPostgres() ? "PostgreSQL" : "SQLite", rows,
              std::chrono::duration<double>(Clock::now() - start).count(), storage->RecordCount(16));

  tarvel::services::Storage& kept = *storage;
  Time(50, [&](int) { kept.RecordTop(16, 10); });  // warm the cache and the statements
  Time(reads, [&](int) { kept.RecordTop(16, 10); }).Print("record list (top ten)");
  Time(reads, [&](int) { storage->RecordCount(16); }).Print("record count");
  // The club's web pages written from this database, as the server writes one it does not keep.
  tarvel::services::PageOptions english;
  Time(reads, [&](int) {
    tarvel::services::RenderWebPage(kept, "/top", english);
  }).Print("web page /top (all top tens)");
  Time(reads, [&](int) { tarvel::services::RenderWebPage(kept, "/", english); }).Print("web page / (home)");
  // A player at the top, in the middle and at the bottom of the table: his place counts the rows before.
  const long long players[] = {1, rows / 2, rows - 1};
  Time(std::max(reads / 10, 3), [&](int i) {
    storage->RecordTop(16, 10, "p" + std::to_string(players[i % 3]), "Omsk");
  }).Print("own records (place counted)");
  Time(std::max(reads / 20, 3), [&](int i) {
    tarvel::services::RecordEntry e;
    e.Table = 16;
    e.Score = (i % 61 - 30) * 10;
    e.Nick = "bench" + std::to_string(i % 7);
    e.Country = "1-001";
    e.City = "Omsk";
    e.R07 = "M";
    e.R08 = "5.7f";
    e.R09 = e.R10 = "#";
    storage->SubmitRecord(e, nullptr);
  }).Print("submit record (place, trim)");
  return 0;
}
