#pragma once
// A fresh database of either backend for each test: an SQLite file in a temporary directory, or the
// emptied database of the throwaway PostgreSQL cluster the test run started.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "server/sql_storage.h"

namespace tarvel::services {

enum class Backend { Sqlite, Postgres };

class StorageTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens the database again, as a restarted server would.
  void Reopen();
  // Runs one statement on the database through a connection of its own (a club's administrator).
  void Execute(const std::string& sql);
  // The first column of the first row of a query, through that connection.
  long long QueryNumber(const std::string& sql);
  // A second storage on the same database: another server of the club.
  std::unique_ptr<SqlStorage> OpenAnother();

  std::string where_;
  std::unique_ptr<SqlStorage> storage_;

 private:
  QTemporaryDir dir_;
};

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

}  // namespace tarvel::services
