// The peer engine every network side shares: the connection table with its bounded output, its deadline
// and its closing with last bytes; the sliding rate limit; the replay queue with its pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/peer_table.h"
#include "net/replay_queue.h"
#include "net/sliding_limit.h"

namespace tarvel::net {
namespace {

struct Nothing {};
using Table = PeerTable<Nothing>;

TEST(PeerTable, APeerThatStopsReadingIsDroppedAtTheBoundAndReapedAsGone) {
  Table table(100);
  Table::Peer& reader = table.Open("10.0.0.1", 0);
  Table::Peer& deaf = table.Open("10.0.0.2", 0);
  reader.seat = 2;
  deaf.seat = 3;
  std::vector<int> gone;
  for (int k = 0; k < 20; ++k) {
    table.SendToSeats("0123456789", 2, 4, 0);
    table.TakeOutput(reader.id);  // only seat 2 reads
  }
  // The tenth write filled seat 3's output to the bound; the eleventh dropped it, with nothing kept.
  EXPECT_EQ(table.PeakOutput(), 100u);
  EXPECT_EQ(table.AtSeat(3), nullptr);
  ASSERT_NE(table.Find(deaf.id), nullptr);
  EXPECT_EQ(table.OutputSize(deaf.id), 0u);
  EXPECT_FALSE(table.Write(table.Find(deaf.id), "x"));
  const ConnId deafId = deaf.id;
  table.Reap([&](int seat) { gone.push_back(seat); });
  EXPECT_EQ(gone, std::vector<int>{3});
  EXPECT_EQ(table.Find(deafId), nullptr);
  ASSERT_EQ(table.TakeClosing().size(), 1u);
  EXPECT_NE(table.AtSeat(2), nullptr);
}

TEST(PeerTable, ClosingKeepsTheLastBytesAndAPeerThatLeftHasNone) {
  Table table(1000);
  Table::Peer& a = table.Open("", 0);
  Table::Peer& b = table.Open("", 0);
  a.seat = 2;
  b.seat = 3;
  const ConnId aId = a.id, bId = b.id;
  table.SendToSeats("abort", 2, 3, 0);
  table.TakeOutput(aId, 2);  // "ab" went out; "ort" still waits
  table.Close(table.Find(aId));
  EXPECT_EQ(table.Forget(bId), 3);
  EXPECT_EQ(table.Forget(bId), -1);
  const std::vector<Closing> closing = table.TakeClosing();
  ASSERT_EQ(closing.size(), 1u);
  EXPECT_EQ(closing[0].conn, aId);
  EXPECT_EQ(closing[0].lastOutput, "ort");
  EXPECT_TRUE(table.Empty());
  EXPECT_TRUE(table.TakeClosing().empty());
}

TEST(PeerTable, OnlyPeersThatNeverJoinedMissTheirDeadline) {
  Table table(1000);
  const ConnId early = table.Open("1.1.1.1", 0).id;
  Table::Peer& joined = table.Open("1.1.1.1", 0);
  joined.seat = 2;
  const ConnId late = table.Open("1.1.1.1", 5000).id;
  EXPECT_EQ(table.UnjoinedFrom("1.1.1.1"), 2u);
  EXPECT_EQ(table.UnjoinedFrom("2.2.2.2"), 0u);
  EXPECT_EQ(table.CloseLate(10000, 10000), 0u);  // exactly at the deadline it still may join
  EXPECT_EQ(table.CloseLate(10001, 10000), 1u);
  EXPECT_EQ(table.Find(early), nullptr);
  EXPECT_NE(table.AtSeat(2), nullptr);
  EXPECT_EQ(table.Unjoined().size(), 1u);
  EXPECT_EQ(table.Unjoined().front()->id, late);
}

// The per-address limits count an IPv6 caller's whole /64 as one address: one subscriber holds it whole,
// and a new address per connection would otherwise escape every limit. IPv4 addresses count one by one.
TEST(PeerTable, UnjoinedPeersAreCountedByTheirAddressOrItsIPv6Network) {
  Table table(1024);
  for (const char* address : {"2001:db8:1:2::1", "2001:db8:1:2:ffff::9", "2001:db8:1:2:0:0:0:77", "10.0.0.1"})
    table.Open(address, 0);
  table.Open("2001:db8:1:3::1", 0).seat = 2;  // joined: no longer counted
  table.Open("2001:db8:1:3::2", 0);
  EXPECT_EQ(table.UnjoinedFrom("2001:db8:1:2::abcd"), 3u);
  EXPECT_EQ(table.UnjoinedFrom("2001:db8:1:3::5"), 1u);
  EXPECT_EQ(table.UnjoinedFrom("10.0.0.1"), 1u);
  EXPECT_EQ(table.UnjoinedFrom("10.0.0.2"), 0u);
  EXPECT_EQ(Holder("2001:db8::1"), Holder("2001:db8:0:0:1::"));
  EXPECT_NE(Holder("2001:db8::1"), Holder("2001:db8:0:1::1"));
}

TEST(SlidingLimit, NoWindowAnywhereLetsMoreThanTheLimitThrough) {
  // Nine lines within 100 ms across where a fixed window would start over: five pass, not nine.
  SlidingLimit limit(5, 2000);
  int passed = 0;
  for (std::int64_t t : {1950, 1960, 1970, 1980, 1990, 2010, 2020, 2030, 2040}) passed += limit.Allow(t);
  EXPECT_EQ(passed, 5);
  EXPECT_EQ(limit.RefusedInARow(), 4);
  // Each line lets another through exactly one window after it passed, not before.
  EXPECT_FALSE(limit.Allow(3949));
  EXPECT_TRUE(limit.Allow(3950));
  EXPECT_EQ(limit.RefusedInARow(), 0);
  EXPECT_FALSE(limit.Allow(3955));
  EXPECT_TRUE(limit.Allow(3960));
  // A clock that goes back lets nothing extra through.
  EXPECT_FALSE(limit.Allow(0));
}

TEST(ReplayQueue, ItemsReplayInOrderPausingWhereAskedAndNeverInsideEachOther) {
  ReplayQueue<int> queue;
  std::vector<int> seen;
  const auto replay = [&](int item) {
    seen.push_back(item);
    if (item == 1) {
      // The replay of item 1 runs the event loop and more arrives: it waits its turn.
      queue.Push(9);
      queue.Run([&](int inner) {
        seen.push_back(-inner);
        return 0;
      });
    }
    return item == 2 ? 100 : 0;
  };
  for (int item : {1, 2, 3}) queue.Push(item);
  queue.Run(replay);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.PauseMs(), 100);
  queue.Run(replay);  // still paused
  EXPECT_EQ(seen.size(), 2u);
  queue.EndPause();
  queue.Run(replay);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 9}));
  EXPECT_TRUE(queue.Empty());
  queue.Push(2);
  queue.Run(replay);
  queue.Push(3);
  queue.Clear();
  EXPECT_EQ(queue.PauseMs(), 0);
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
}  // namespace tarvel::net
