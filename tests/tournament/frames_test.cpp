// The frames of the game server, the reader and the tournament deal.
#include "tournament/frames.h"

#include <gtest/gtest.h>

#include <set>

#include "lan/seat_table.h"
#include "online/replies.h"
#include "tournament/frame_reader.h"
#include "tournament/tournament_deal.h"

namespace tarvel::tournament {
namespace {

// Padding of n '#' characters, the filler that brings a frame up to kFrameLength.
std::string Hashes(std::size_t n) {
  return std::string(n, '#');
}

// A 32-character key in upper-case hex digits, the form that key and unlock frames must carry.
const std::string kKey = "0123456789ABCDEF0123456789ABCDEF";

// Each client frame is its tag and text, then '#' padding, then one seat digit in the last place,
// fifty characters in all.
TEST(TournamentFrames, ClientFramesAreFiftyCharactersSignedBySeat) {
  struct Case {
    std::string frame, expected;
  };
  const Case cases[] = {
      {ChatFrame("hi", 3), "shi" + Hashes(46) + "3"},
      {AnnounceFrame(2), "connect2" + Hashes(41) + "2"},
      {LeaveFrame(4), "disA" + Hashes(45) + "4"},
      {TimeOutFrame(1), "TOut" + Hashes(45) + "1"},
      // Seats 1 and 2 won by one point: 28 "#", so that the frame is 50 characters.
      {ResultFrame(10, 1), "o   10   10  -10  -10" + Hashes(28) + "1"},
      {ResultFrame(-10, 1), "o  -10  -10   10   10" + Hashes(28) + "1"},
      {ResultFrame(0, 1), "o    0    0    0    0" + Hashes(28) + "1"},
      {ResultFrame(1234567, 1), "o9999999999-9999-9999" + Hashes(28) + "1"},
      {LeftFrame(3), "aleft3" + Hashes(43) + "3"},
      {TimeUpFrame(2), "TOut" + Hashes(45) + "2"},
      {EndFrame(), "e" + Hashes(48) + "0"},
      {KeyFrame(kKey, 3), "key" + kKey + Hashes(14) + "3"},
      {UnlockFrame(kKey, 2), "unlock" + kKey + Hashes(11) + "2"},
  };
  // Both the exact text and the length are checked, so a change in the padding fails either way.
  for (const Case& c : cases) {
    EXPECT_EQ(c.frame, c.expected);
    EXPECT_EQ(c.frame.size(), kFrameLength);
  }
}

TEST(TournamentFrames, ChatIsFilteredAndCappedSoEveryFrameStaysFifty) {
  struct Case {
    std::string typed, sent;
  };
  const Case cases[] = {
      {"a#b", "a?b"},                                // a "#" would cut the line at the receiver
      {std::string(60, 'x'), std::string(48, 'x')},  // 49 or more would overflow the frame
      {"line\r\nend", "line??end"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Seat 2 signs each chat frame, which is read back with ParseServerFrame.
    const std::string frame = ChatFrame(c.typed, 2);
    ASSERT_EQ(frame.size(), kFrameLength) << c.typed;
    const auto parsed = ParseServerFrame(frame);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind, ServerFrameKind::Chat);
    EXPECT_EQ(parsed->seat, 2);
    // Each '#', CR and LF becomes '?' and the text is cut to 48 characters: 's' plus 48 plus the
    // seat digit makes fifty.
    EXPECT_EQ(parsed->text, c.sent);
  }
}

TEST(TournamentFrames, ClientFramesParseAndForgeriesAreRefused) {
  // The move belongs to seat 1, as its second character shows, so only seat 1 may sign it.
  const std::string move = "h1eig" + std::string("iiid") + "iiiiiiiii" + "a" + "01" + "3";
  ASSERT_EQ(move.size(), 22u);
  struct Case {
    std::string frame;
    bool ok;
    ClientFrameKind kind;
  };
  const Case cases[] = {
      {AnnounceFrame(3), true, ClientFrameKind::Announce},
      {MoveFrame(move, 1), true, ClientFrameKind::Move},
      {ChatFrame("hello", 4), true, ClientFrameKind::Chat},
      {LeaveFrame(2), true, ClientFrameKind::Leave},
      {TimeOutFrame(2), true, ClientFrameKind::TimeOut},
      {ResultFrame(10, 1), true, ClientFrameKind::Result},
      {Frame("connect3", 2), false, {}},        // announces a seat it does not sign
      {MoveFrame(move, 2), false, {}},          // a move of seat 1 signed by seat 2
      {Frame("disA", 5), false, {}},            // no seat 5
      {Frame("disA", 0), false, {}},            // the server's own signature
      {"disA" + Hashes(44) + "x1", false, {}},  // "#" only as padding
      {LeaveFrame(2).substr(1), false, {}},     // 49 characters
      {Frame("o   10   10  -10  -1x", 1), false, {}},
      {Frame("hello", 1), false, {}},
      {UnlockFrame(kKey, 3), true, ClientFrameKind::Unlock},
      {Frame("unlock" + kKey.substr(1), 3), false, {}},                 // a key cut short
      {Frame("unlock" + kKey + "0", 3), false, {}},                     // or too long
      {Frame("unlock0123456789abcdef0123456789ABCDEF", 3), false, {}},  // hex digits in upper case only
      {Frame("unlock" + kKey.substr(0, 31) + "G", 3), false, {}},       // and nothing else
  };
  // The kind is compared only for frames that should parse and did.
  for (const Case& c : cases) {
    const auto f = ParseClientFrame(c.frame);
    EXPECT_EQ(f.has_value(), c.ok) << c.frame;
    if (f && c.ok) {
      EXPECT_EQ(f->kind, c.kind) << c.frame;
    }
  }
  // An unlock frame gives its key back as text, unchanged.
  EXPECT_EQ(ParseClientFrame(UnlockFrame(kKey, 4))->text, kKey);
  const auto result = ParseClientFrame(ResultFrame(-20, 1));
  ASSERT_TRUE(result);
  // Index 0 is 0 and seats 1 to 4 follow: seats 1 and 2 lose 20, seats 3 and 4 gain 20.
  EXPECT_EQ(result->result, (std::array<int, 5>{0, -20, -20, 20, 20}));
}

// The last digit names the seat: the end frame alone is accepted with 0, and a frame naming a
// player accepts only 1 to 4.
TEST(TournamentFrames, ServerFramesCheckTheirSeatDigits) {
  struct Case {
    std::string frame;
    bool ok;
    int seat;
  };
  const Case cases[] = {
      {LeftFrame(4), true, 4},
      {"aleft9" + Hashes(43) + "9", false, 0},
      {TimeUpFrame(3), true, 3},
      {"TOut" + Hashes(45) + "7", false, 0},
      {ChatFrame("x", 1), true, 1},
      {"sx" + Hashes(47) + "0", false, 0},
      {EndFrame(), true, 0},
      {"z" + Hashes(49), false, 0},
      {AwayFrame(2), true, 2},
      {"wait" + Hashes(45) + "5", false, 0},
      {BackFrame(3), true, 3},
      {"returns" + Hashes(42) + "3", false, 0},
      {KeyFrame(kKey, 4), true, 4},
      {"key" + kKey + Hashes(14) + "0", false, 0},
      {Frame("key" + kKey.substr(1), 1), false, 0},
      {Frame("key" + kKey + "A", 1), false, 0},
      {Frame("key" + kKey.substr(0, 31) + "a", 1), false, 0},
      {"key" + kKey + Hashes(13) + "x1", false, 0},
  };
  for (const Case& c : cases) {
    const auto f = ParseServerFrame(c.frame);
    EXPECT_EQ(f.has_value(), c.ok) << c.frame;
    // The seat is checked only for frames that parsed.
    if (f) {
      EXPECT_EQ(f->seat, c.seat) << c.frame;
    }
  }
  const auto key = ParseServerFrame(KeyFrame(kKey, 2));
  ASSERT_TRUE(key);
  EXPECT_EQ(key->kind, ServerFrameKind::Key);
  EXPECT_EQ(key->text, kKey);
}

TEST(TournamentFrames, ARebuildCarriesTheDealAndEveryStepTwelveToAFrame) {
  DealRandom random(5);
  const std::string deal = DealText(random);
  std::vector<ReplayedStep> steps;
  // Thirteen steps: seats cycle 1 to 4, and every third step (k 2, 5, 8, 11) is a pass with slot
  // 0; the others name slot k + 1.
  for (int k = 0; k < 13; ++k) steps.push_back({k % 4 + 1, k % 3 == 2 ? 0 : k + 1, k % 3 == 2});
  const std::string bytes = RebuildFrames(deal, steps, 17, 3);
  // The header is "Rebuild" with the step count 013 and the seconds 17 in fixed-width fields, then
  // padding and the seat digit 3.
  EXPECT_EQ(bytes.substr(0, kFrameLength), "Rebuild01317" + Hashes(37) + "3");
  EXPECT_EQ(bytes.substr(kFrameLength, kDealLength), deal);
  // Four characters per step, seat, two-digit slot and pass flag: "1010" is seat 1, slot 01, no
  // pass; "3001" is seat 3's pass.
  EXPECT_EQ(bytes.substr(kFrameLength + kDealLength, 13), "p101020203001");
  // A steps frame takes twelve steps ('p' + 12 × 4 = 49 characters plus the server's digit), so
  // thirteen steps need two frames after the header and deal.
  ASSERT_EQ(bytes.size(), 3 * kFrameLength + kDealLength);

  // Read back as a client reads the stream.
  FrameReader reader(true);
  // The reader built with true is the client side; it hands out the deal as one piece of
  // kDealLength bytes, marked deal.
  const std::vector<ReadFrame> frames = reader.Feed(bytes);
  ASSERT_EQ(frames.size(), 4u);
  const auto header = ParseServerFrame(frames[0].bytes);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->kind, ServerFrameKind::Rebuild);
  EXPECT_EQ(header->seat, 3);
  EXPECT_EQ(header->count, 13);
  EXPECT_EQ(header->seconds, 17);
  EXPECT_TRUE(frames[1].deal);
  std::vector<ReplayedStep> back;
  for (int k : {2, 3}) {
    const auto f = ParseServerFrame(frames[static_cast<std::size_t>(k)].bytes);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, ServerFrameKind::Steps);
    back.insert(back.end(), f->steps.begin(), f->steps.end());
  }
  // The steps read back from both frames equal the originals, in order.
  EXPECT_EQ(back, steps);
  // With no steps only the header and the deal are sent, and the count field reads 000.
  EXPECT_EQ(RebuildFrames(deal, {}, 26, 1), "Rebuild00026" + Hashes(37) + "1" + deal);

  // What the client refuses.
  for (const std::string& bad : {
           "Rebuild0132" + Hashes(38) + "3",   // a field short
           "Rebuild01317" + Hashes(37) + "0",  // for no seat
           "Rebuild0x317" + Hashes(37) + "3",  // not a number
           "p" + Hashes(48) + "0",             // no step
           "p1010" + Hashes(44) + "2",         // not the server's
           "p101" + Hashes(45) + "0",          // a step cut short
           "p5010" + Hashes(44) + "0",         // no such seat
           "p1000" + Hashes(44) + "0",         // a card with no slot
           "p1011" + Hashes(44) + "0",         // a pass naming a card
           "p1370" + Hashes(44) + "0",         // a slot beyond any hand
           "p1010#1020" + Hashes(39) + "0",    // a step after the padding
       })
    EXPECT_FALSE(ParseServerFrame(bad)) << bad;
}

TEST(TournamentFrames, GameServerAddressComesFromTableOneOnly) {
  // Three records fill tables 10, 9 and 8; tables 1-7 keep their defaults and no server is known.
  online::TableRows listed;
  for (int t = 1; t <= 10; ++t) {
    listed[t].IP = "10.0.0.5";
    listed[t].Port = 25666 + t;
  }
  const std::string all = online::WriteTableList(listed);
  std::size_t cut = 0;
  // Cuts the written list after its third '*', so the text holds only the first three records.
  for (int k = 0; k < 3; ++k) cut = all.find('*', cut) + 1;
  const auto partial = online::ReadTableList(all.substr(0, cut));
  ASSERT_TRUE(partial.done);
  EXPECT_EQ(partial.value[10].IP, "10.0.0.5");
  EXPECT_EQ(partial.value[8].Port, 25674);
  EXPECT_EQ(partial.value[8].Seats[1].Nick, "X");
  EXPECT_EQ(partial.value[7].IP, "0.0.0.0");
  // Table 1 keeps its default address, so no game server is known for any table.
  EXPECT_FALSE(GameServerOf(partial.value, 4));

  online::TableRows full;
  full[1].IP = "10.0.0.5";
  full[1].Port = 25667;
  full[4].IP = "6.6.6.6";  // only table 1 names the server
  const auto server = GameServerOf(full, 4);
  ASSERT_TRUE(server);
  EXPECT_EQ(server->host, "10.0.0.5");
  // A table's port is table 1's port plus the table number minus one: 25667 + 3 = 25670 for table
  // 4.
  EXPECT_EQ(server->port, 25670);
  EXPECT_FALSE(GameServerOf(full, 11));
  full[1].Port = 65535;
  // 65535 + 3 passes the largest port, so no server is returned.
  EXPECT_FALSE(GameServerOf(full, 4));
}

TEST(TournamentFrameReader, AnySplitOrMergeOfTheServerStreamGivesEveryFrameOnce) {
  DealRandom random(5);
  const std::string deal = DealText(random);
  const std::string move1 = "h1eigiiidiiiiiiiiia013", move2 = "h3eigiiidiiiiiiiiia012";
  const std::vector<std::string> frames = {
      deal, MoveFrame(move1, 1), MoveFrame(move2, 3), ChatFrame("hi", 3), LeftFrame(2), EndFrame()};
  std::string stream;
  for (const auto& f : frames) stream += f;
  // Every piece size from one byte to the whole stream is tried, so every frame boundary falls
  // inside some read.
  for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
    FrameReader reader(true);
    std::vector<ReadFrame> got;
    for (std::size_t at = 0; at < stream.size(); at += piece)
      for (ReadFrame& f : reader.Feed(std::string_view(stream).substr(at, piece)))
        got.push_back(std::move(f));
    ASSERT_EQ(got.size(), frames.size()) << piece;
    for (std::size_t k = 0; k < frames.size(); ++k) EXPECT_EQ(got[k].bytes, frames[k]) << piece;
    EXPECT_TRUE(got[0].deal);
    // Nothing is left buffered after the last piece.
    EXPECT_EQ(reader.Pending(), 0u);
  }
  // Two moves in one read are each handed out once, with a pause after each.
  FrameReader reader(true);
  const auto two = reader.Feed(MoveFrame(move1, 1) + MoveFrame(move2, 3));
  ASSERT_EQ(two.size(), 2u);
  // Each move is marked for a pause, even when both arrive in one read.
  EXPECT_TRUE(two[0].pauseAfter && two[1].pauseAfter);
  // On the server's side a "b" is an ordinary frame: a client cannot make it wait for 109 bytes.
  FrameReader server(false);
  EXPECT_EQ(server.Feed(Frame("b", 1)).size(), 1u);
}

TEST(TournamentDeal, BlocksOfSixGoToSeatsFourThreeTwoOne) {
  DealRandom random(11);
  const std::string deal = DealText(random);
  ASSERT_EQ(deal.size(), kDealLength);
  for (int own = 1; own <= 4; ++own) {
    const auto cards = ParseTournamentDeal(deal, own);
    ASSERT_TRUE(cards);
    for (int block = 0; block < 4; ++block) {
      // Block b of the deal belongs to seat 4 − b; PositionOf maps that seat to the position seen
      // from own.
      const int position = PositionOf(own, 4 - block);
      // Card k of that hand is taken from deal index 6 × block + k.
      for (int k = 1; k <= 6; ++k) EXPECT_EQ(cards->handOrder[position][k], block * 6 + k);
    }
    // Built with two null arguments; only its rules and state are inspected.
    Game g(nullptr, nullptr);
    ASSERT_TRUE(StartTournamentDeal(g, deal, own));
    EXPECT_TRUE(g.rules.OptNoFiveOfSuit && g.rules.OptFirstDiscardFive);
    EXPECT_EQ(g.rules.OptFirstMove, 0);
    EXPECT_EQ(g.st.BoutMax, 5);
    EXPECT_EQ(g.st.Och, 25);
    // Trump is the suit of card 36 of KolodaI.
    EXPECT_EQ(g.st.Koz, g.st.KolodaI[36].Suit());
    std::set<int> seen;
    for (int p = 1; p <= 4; ++p)
      for (int k = 1; k <= 6; ++k) seen.insert(OrderNumber(g.st.CardsI[p][k]));
    // 24 distinct order numbers across the four six-card hands, so no card is dealt twice.
    EXPECT_EQ(seen.size(), 24u);
  }
  std::string twice = deal;
  // Copies the characters at 1 and 2 onto 3 and 4, which the parser must refuse as a repeated
  // card.
  twice[3] = deal[1];
  twice[4] = deal[2];
  EXPECT_FALSE(ParseTournamentDeal(twice, 1));           // a card twice
  EXPECT_FALSE(ParseTournamentDeal(deal.substr(1), 1));  // short
  EXPECT_FALSE(ParseTournamentDeal(deal, 5));            // no seat 5
}

}  // namespace
}  // namespace tarvel::tournament
