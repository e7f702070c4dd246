/*
 * Tests the chat and news files. ParseChatFile reads three lines into Seen, LastAtBottom and
 * OpenOnNew, and ParseNewsFile reads one number. The Load and Save calls read and write these in a
 * directory.
 */
#include "settings/seen_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/settings/temp_dir.h"

namespace tarvel {
namespace {

TEST(SeenFiles, ChatFileLinesAsTheyAreRead) {
  struct Case {
    const char* text;
    int seen;
    bool bottom, open;
  };
  // An overflowing number gives 0 like any other bad first line. LF-only lines, and a last line
  // without its line end, are read too.
  const Case cases[] = {
      {"41\r\n1\r\n1\r\n", 41, true, true},
      {"41\n0\n1", 41, false, true},
      {"x41\r\n1\r\n0\r\n", 0, true, false},    // a first line that is not a number counts as 0
      {"7\r\nyes\r\n 1\r\n", 7, false, false},  // only "1" switches an option on
      {"", 0, false, false},
      {"99999999999999\r\n1", 0, true, false},
  };
  for (const Case& c : cases) {
    const ChatFile f = ParseChatFile(c.text);
    EXPECT_EQ(f.Seen, c.seen) << c.text;
    EXPECT_EQ(f.LastAtBottom, c.bottom) << c.text;
    EXPECT_EQ(f.OpenOnNew, c.open) << c.text;
  }
  EXPECT_EQ(ParseNewsFile("17\r\n"), 17);
  EXPECT_EQ(ParseNewsFile("news"), 0);
}

TEST(SeenFiles, MissingChatFileIsCreatedAndSavedFilesReadBack) {
  testing::TempDir dir;
  // A missing file is created, and its fresh Seen is 1, not the 0 an empty text parses to.
  const ChatFile fresh = LoadChatFile(dir.path());
  EXPECT_EQ(fresh.Seen, 1);
  EXPECT_FALSE(fresh.LastAtBottom);
  EXPECT_FALSE(fresh.OpenOnNew);
  ASSERT_TRUE(std::filesystem::exists(dir.path() / kChatFileName));

  ASSERT_TRUE(SaveChatFile(dir.path(), {43, true, false}));
  const ChatFile back = LoadChatFile(dir.path());
  EXPECT_EQ(back.Seen, 43);
  EXPECT_TRUE(back.LastAtBottom);
  EXPECT_FALSE(back.OpenOnNew);

  EXPECT_EQ(LoadNewsNumber(dir.path()), 0);
  ASSERT_TRUE(SaveNewsNumber(dir.path(), 17));
  EXPECT_EQ(LoadNewsNumber(dir.path()), 17);
}

TEST(SeenFiles, ADirectoryInPlaceOfTheFileCountsAsNothing) {
  testing::TempDir dir;
  // A directory under the file's name reads as 0 and makes the save fail.
  std::filesystem::create_directory(dir.path() / kChatFileName);
  const ChatFile f = LoadChatFile(dir.path());
  EXPECT_EQ(f.Seen, 0);
  EXPECT_FALSE(SaveChatFile(dir.path(), {5, false, false}));
}

}  // namespace
}  // namespace tarvel
