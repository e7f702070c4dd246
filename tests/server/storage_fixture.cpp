/*
 * Gives each parameterized storage test an empty database plus side connections to it. SetUp
 * chooses the address: either a new SQLite file in the temporary directory, or the PostgreSQL
 * address read from the cluster's state file, whose public schema is dropped and recreated.
 * storage_ holds the SqlStorage under test. Execute and QueryNumber reach the same address through
 * a separate administrator connection that is opened and closed around each statement.
 */
#include "storage_fixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

namespace tarvel::services {
namespace {

QSqlDatabase AdminConnection(const std::string& where) {
  const QString address = QString::fromStdString(where);
  const bool postgres = address.startsWith("postgresql://");
  // One per backend: a test of each may run in one process.
  const QString name = postgres ? "tarvel-test-admin-pg" : "tarvel-test-admin-sqlite";
  // Reuses the named connection if it is already registered; otherwise registers it with the
  // driver chosen by the address prefix.
  QSqlDatabase db = QSqlDatabase::contains(name)
                        ? QSqlDatabase::database(name, false)
                        : QSqlDatabase::addDatabase(postgres ? "QPSQL" : "QSQLITE", name);
  // Closes first so the settings below apply on the next open.
  if (db.isOpen()) db.close();
  if (postgres) {
    const QUrl url(address);
    db.setHostName(QUrlQuery(url).queryItemValue("host", QUrl::FullyDecoded));
    db.setDatabaseName(url.path().mid(1));
    db.setUserName(url.userName());
  } else {
    db.setDatabaseName(address);
  }
  return db;
}

void RunOn(const std::string& where, const std::string& sql) {
  {
    QSqlDatabase db = AdminConnection(where);
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
    q.finish();
    db.close();
  }
}

long long NumberOn(const std::string& where, const std::string& sql) {
  // Stays -1 when the query fails or returns no row.
  long long value = -1;
  {
    QSqlDatabase db = AdminConnection(where);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
    if (q.next()) value = q.value(0).toLongLong();
    q.finish();
    db.close();
  }
  return value;
}

}  // namespace

void StorageTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  if (GetParam() == Backend::Postgres) {
    QFile state(TARVEL_POSTGRES_STATE);
    ASSERT_TRUE(state.open(QIODevice::ReadOnly)) << "the PostgreSQL cluster of the test run is not running";
    where_ = state.readAll().trimmed().toStdString();
    // CASCADE also drops every table the previous test left, so each test starts empty.
    RunOn(where_, "DROP SCHEMA public CASCADE");
    RunOn(where_, "CREATE SCHEMA public");
  } else {
    where_ = dir_.filePath("club/tarvel-services.sqlite").toStdString();
  }
  Reopen();
}

void StorageTest::TearDown() {
  storage_.reset();
}

void StorageTest::Reopen() {
  // Releases the old storage before opening the same database again.
  storage_.reset();
  std::string error;
  storage_ = SqlStorage::Open(where_, &error);
  ASSERT_TRUE(storage_) << error;
}

void StorageTest::Execute(const std::string& sql) {
  RunOn(where_, sql);
}

long long StorageTest::QueryNumber(const std::string& sql) {
  return NumberOn(where_, sql);
}

std::unique_ptr<SqlStorage> StorageTest::OpenAnother() {
  std::string error;
  std::unique_ptr<SqlStorage> another = SqlStorage::Open(where_, &error);
  EXPECT_TRUE(another) << error;
  return another;
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace tarvel::services
