/*
 * Checks that MessageReader cuts a byte stream into whole LAN messages. Each Feed returns the
 * messages finished so far, with kind and bytes, and keeps any unfinished tail, whose size Pending
 * reports; Dropped counts discarded bytes. The tests cover when moves carry pauseAfter, that every
 * way of splitting one stream gives the same messages, that junk before a message is skipped
 * without losing the message, and that an unfinished message waits while an endless one is cut.
 */
#include "lan/message_reader.h"

#include <gtest/gtest.h>

#include <random>

namespace tarvel {
namespace {

// Both move samples are 22 bytes long, which the first test asserts before it relies on them.
const std::string kMoveA = "h1eiiiiiiiiiiiiiiii132";
const std::string kMoveB = "h2iiigiiiiii107iiii061";
const std::string kJoin = "kex1625connect1Al  ";
const std::string kAssign = "connect2+2Al  Bo  PC  PC  ";
const std::string kJoined = "connect3+Al  Bo  Cy  PC  ";
const std::string kLeft = "connect0+21Al  Cy  PC  PC  ";
const std::string kChat = "s3hello\r\n";
// The deal sample is built in code: one letter, 36 two-byte pairs, 36 digit bytes and a two-byte
// tail, 111 bytes in all.
const std::string kDeal = [] {
  std::string d = "b";
  for (int i = 0; i < 36; ++i) d += "6\xF7";
  return d + std::string(36, '1') + "3\xCB";
}();

// Reduces messages to their raw bytes so a whole sequence can be compared with the sent strings in
// one assertion.
std::vector<std::string> Bytes(const std::vector<LanMessage>& ms) {
  std::vector<std::string> out;
  for (const LanMessage& m : ms) out.push_back(m.bytes);
  return out;
}

TEST(MessageReader, MovesOfOneReadPauseOnlyWhenSeveral) {
  ASSERT_EQ(kMoveA.size(), 22u);
  ASSERT_EQ(kMoveB.size(), 22u);
  MessageReader r;
  auto one = r.Feed(kMoveA);
  ASSERT_EQ(one.size(), 1u);
  // A move that arrives alone in its Feed carries no pause.
  EXPECT_FALSE(one[0].pauseAfter);
  auto two = r.Feed(kMoveA + kMoveB);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].bytes, kMoveA);
  EXPECT_EQ(two[1].bytes, kMoveB);
  // When one Feed yields two moves, both carry pauseAfter.
  EXPECT_TRUE(two[0].pauseAfter && two[1].pauseAfter);
}

TEST(MessageReader, AnySplitOfAStreamGivesTheSameMessages) {
  const std::vector<std::string> sent = {kJoin,  kAssign, kJoined, kChat, kDeal,
                                         kMoveA, "abort", kLeft,   kMoveB};
  std::string stream;
  for (const std::string& s : sent) stream += s;
  const std::vector<LanMessageKind> kinds = {
      LanMessageKind::Join,  LanMessageKind::SeatAssignment, LanMessageKind::PlayerJoined,
      LanMessageKind::Chat,  LanMessageKind::Deal,           LanMessageKind::Move,
      LanMessageKind::Abort, LanMessageKind::PlayerLeft,     LanMessageKind::Move};
  std::mt19937 random(7);
  for (int trial = 0; trial < 200; ++trial) {
    MessageReader r;
    std::vector<LanMessage> got;
    for (std::size_t pos = 0; pos < stream.size();) {
      // Trial 0 feeds one byte at a time. The other 199 trials use random piece lengths from 1 to
      // 40, seeded with 7 so every run splits the stream the same way.
      const std::size_t n = trial == 0 ? 1 : std::uniform_int_distribution<std::size_t>(1, 40)(random);
      for (LanMessage& m : r.Feed(std::string_view(stream).substr(pos, n))) got.push_back(std::move(m));
      pos += n;
    }
    ASSERT_EQ(Bytes(got), sent) << "trial " << trial;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].kind, kinds[i]);
    // After the last piece no bytes are left waiting and none were counted as dropped.
    EXPECT_EQ(r.Pending(), 0u);
    EXPECT_EQ(r.Dropped(), 0u);
  }
}

TEST(MessageReader, GarbageIsDroppedAndTheNextMessageStillArrives) {
  struct Case {
    std::string garbage;
  } cases[] = {
      {"xyz"},
      {"connect9+"},
      {"abx"},
      {"b"},  // a stray first letter of a deal does not swallow what follows
      {"hx"},
      {"s1" + std::string(200, 'q')},  // a line far longer than any chat line
      {std::string(5000, '\0')},
  };
  // Each garbage prefix is followed by a move, and the move must be the last message returned,
  // whatever the reader made of the garbage.
  for (const Case& c : cases) {
    MessageReader r;
    const auto got = r.Feed(c.garbage + kMoveA);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().bytes, kMoveA);
    EXPECT_LE(r.Pending(), 0u);
  }
}

TEST(MessageReader, AnIncompleteMessageWaitsWithoutGrowingWithoutBound) {
  MessageReader r;
  // The first 60 of the deal's 111 bytes produce nothing and are all held; the remaining 51
  // complete exactly one Deal.
  EXPECT_TRUE(r.Feed(kDeal.substr(0, 60)).empty());
  EXPECT_EQ(r.Pending(), 60u);
  const auto rest = r.Feed(kDeal.substr(60));
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].kind, LanMessageKind::Deal);
  // A chat line that never ends is dropped once it is longer than any chat line can be.
  MessageReader endless;
  // A hundred 12-byte pieces, 1200 bytes, start a chat line that never ends; the reader may keep
  // fewer than 80 of them.
  for (int i = 0; i < 100; ++i) endless.Feed("s1aaaaaaaaaa");
  EXPECT_LT(endless.Pending(), 80u);
}

}  // namespace
}  // namespace tarvel
