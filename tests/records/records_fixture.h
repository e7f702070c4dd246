/*
 * Gives each test its own freshly created directory under the system temporary path, removed again
 * in TearDown. Helpers write the two shipped club files, read and write raw bytes, and load a club
 * file, counting a failed load as a test failure.
 */
#pragma once
// A fresh program directory per test, holding the shipped club files when asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "records/club_file.h"
#include "records/shipped_club.h"
#include "settings/atomic_file.h"
#include "settings/file_bytes.h"

namespace tarvel::test {

class ProgramDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // Two random_device draws in the name make a clash between tests or parallel runs unlikely.
    dir_ = std::filesystem::temp_directory_path() /
           ("tarvel-records-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  const std::filesystem::path& Dir() const { return dir_; }

  void WriteShippedClubs() {
    WriteBytes(ClubFilePath(dir_, ClubKind::Local), ShippedClubFile(ClubKind::Local));
    WriteBytes(ClubFilePath(dir_, ClubKind::Lan), ShippedClubFile(ClubKind::Lan));
  }

  static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode with truncation writes the bytes exactly, without newline translation, replacing
    // any earlier contents.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  static std::string ReadBytes(const std::filesystem::path& path) {
    // Reads at most 1<<24 bytes. When ReadFileBytes gives no value, the result is an empty string.
    return ReadFileBytes(path, 1 << 24).value_or(std::string());
  }

  ClubLines LoadClub(ClubKind kind) const {
    const ClubLoad load = LoadClubFile(ClubFilePath(dir_, kind));
    // EXPECT rather than ASSERT lets the test go on, with an empty ClubLines returned after the
    // failure is reported.
    EXPECT_TRUE(load.Club.has_value()) << (load.Message ? load.Message->English() : "");
    return load.Club.value_or(ClubLines{});
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace tarvel::test
