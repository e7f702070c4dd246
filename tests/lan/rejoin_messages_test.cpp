// The messages of a rejoin: what the builders write is what the parsers read back, the reader cuts them
// from a stream in any pieces, and every malformed variant is refused.
#include "lan/rejoin_messages.h"

#include <gtest/gtest.h>

#include "lan/message_reader.h"
#include "lan/rejoin_token.h"

namespace tarvel {
namespace {

// A 32-character token of upper-case hex digits; the malformed cases show that lower-case and
// shorter tokens are refused.
const std::string kToken = "0123456789ABCDEF0123456789ABCDEF";

// Fills every field of a Rebuild so the round trip can compare them one by one. The names are
// padded to four characters, the deal comes from DealMessage on a newly dealt game, and the three
// steps, each a slot and a flag, add 9 bytes after the header.
Rebuild SampleRebuild() {
  Game g(nullptr, nullptr, nullptr, 5);
  NewDeal(g, false);
  Rebuild r;
  r.seat = 3;
  r.clients = 3;
  r.names = {"", "Host", "Bo  ", "Cy  ", "Di\xE0 "};
  r.wins12 = 1;
  r.wins34 = 0;
  r.lastWinner = 1;
  r.dealNumber = 2;
  r.deal = DealMessage(g.st, g.rules);
  r.steps = {{4, true}, {0, false}, {12, true}};
  return r;
}

TEST(RejoinMessages, WhatIsWrittenIsReadBack) {
  EXPECT_EQ(ParseTokenMessage(TokenMessage(kToken)), kToken);
  const std::optional<RejoinAsk> ask = ParseRejoinRequest(RejoinRequest(16, kToken, "Al"), 16);
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->token, kToken);
  // RejoinRequest pads the two-letter name to four characters, and the parser returns it padded.
  EXPECT_EQ(ask->name, "Al  ");
  EXPECT_EQ(ParseLeaving(LeavingMessage(1)), 1);
  EXPECT_EQ(ParseLeaving(LeavingMessage(4)), 4);
  const std::optional<HoldNotice> hold = ParseHold(HoldMessage(3, 57));
  ASSERT_TRUE(hold);
  EXPECT_EQ(hold->seat, 3);
  EXPECT_EQ(hold->seconds, 57);
  // HoldMessage caps the seconds: 250 reads back as 99.
  EXPECT_EQ(ParseHold(HoldMessage(2, 250))->seconds, 99);
  EXPECT_EQ(ParseBack(BackMessage(2)), 2);

  const Rebuild r = SampleRebuild();
  const std::string bytes = RebuildMessage(r);
  // A rebuild is a fixed header plus 3 bytes per step, so this sample is kRebuildHeaderLength + 9
  // bytes. RebuildLength must work out the same total from the bytes alone.
  EXPECT_EQ(bytes.size(), kRebuildHeaderLength + 3 * r.steps.size());
  EXPECT_EQ(RebuildLength(bytes), bytes.size());
  const std::optional<Rebuild> back = ParseRebuild(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->seat, 3);
  EXPECT_EQ(back->clients, 3);
  EXPECT_EQ(back->names, r.names);
  EXPECT_EQ(back->wins12, 1);
  EXPECT_EQ(back->lastWinner, 1);
  EXPECT_EQ(back->dealNumber, 2);
  EXPECT_EQ(back->deal, r.deal);
  EXPECT_EQ(back->steps, r.steps);
  // A deal longer than the count can say is not written half.
  Rebuild tooLong = r;
  // One step more than kMaxRebuildSteps makes RebuildMessage return an empty string.
  tooLong.steps.assign(kMaxRebuildSteps + 1, {1, true});
  EXPECT_EQ(RebuildMessage(tooLong), "");
}

TEST(RejoinMessages, MalformedMessagesAreRefused) {
  const std::string rebuild = RebuildMessage(SampleRebuild());
  // Overwrites characters starting at `at` without changing the length, so each case differs from
  // a valid message only in the given characters.
  auto with = [](std::string s, std::size_t at, std::string_view put) {
    return s.replace(at, put.size(), put);
  };
  struct Case {
    const char* what;
    bool parsed;
  };
  // Each case is parsed when the array is built, and only whether parsing succeeded is kept. As
  // the case names show, the rebuild offsets touch the seat at 8, the client count at 9, and the
  // wins, winner and deal number from 26; steps start at kRebuildHeaderLength.
  const Case cases[] = {
      {"token of lower-case hex", ParseTokenMessage("TOKEN+" + std::string(32, 'a')).has_value()},
      {"short token", ParseTokenMessage("TOKEN+" + kToken.substr(1)).has_value()},
      {"rejoin for another game kind", ParseRejoinRequest(RejoinRequest(15, kToken, "Al"), 16).has_value()},
      {"rejoin of another protocol",
       ParseRejoinRequest(with(RejoinRequest(16, kToken, "Al"), 9, "26"), 16).has_value()},
      {"rejoin without a token",
       ParseRejoinRequest(with(RejoinRequest(16, kToken, "Al"), 11, "Z"), 16).has_value()},
      {"leaving seat 5", ParseLeaving("LEAVE+5").has_value()},
      {"host seat held", ParseHold("HOLD+160").has_value()},
      {"seconds not digits", ParseHold("HOLD+2x0").has_value()},
      {"seat back 0", ParseBack("BACK+0").has_value()},
      {"rebuild for the host's seat", ParseRebuild(with(rebuild, 8, "1")).has_value()},
      {"rebuild for seat 4 of two people", ParseRebuild(with(rebuild, 8, "41")).has_value()},
      {"rebuild for two clients", ParseRebuild(with(rebuild, 9, "2")).has_value()},
      {"more wins than deals played", ParseRebuild(with(rebuild, 26, "0101")).has_value()},
      {"a winner before the first deal", ParseRebuild(with(rebuild, 26, "0000101")).has_value()},
      {"deal number 0", ParseRebuild(with(rebuild, 26, "0000000")).has_value()},
      {"a step with a card and no slot",
       ParseRebuild(with(rebuild, kRebuildHeaderLength, "00C")).has_value()},
      {"a step with no card but a slot",
       ParseRebuild(with(rebuild, kRebuildHeaderLength, "04D")).has_value()},
      {"a step of another letter", ParseRebuild(with(rebuild, kRebuildHeaderLength, "04X")).has_value()},
      {"one step missing", ParseRebuild(rebuild.substr(0, rebuild.size() - 3)).has_value()},
      {"a step too many", ParseRebuild(rebuild + "01C").has_value()},
  };
  // Every variant must be refused.
  for (const Case& c : cases) EXPECT_FALSE(c.parsed) << c.what;
}

TEST(RejoinMessages, TheReaderCutsThemFromAStreamInAnyPieces) {
  // Rejoin messages are mixed with an ordinary move, so the reader must tell every kind apart in
  // one stream.
  const std::vector<std::string> sent = {TokenMessage(kToken),     HoldMessage(2, 60),
                                         "h1eiiiiiiiiiiiiiiii132", RebuildMessage(SampleRebuild()),
                                         BackMessage(2),           RejoinRequest(16, kToken, "Al"),
                                         LeavingMessage(3)};
  const std::vector<LanMessageKind> kinds = {
      LanMessageKind::Token,    LanMessageKind::SeatHeld, LanMessageKind::Move,   LanMessageKind::Rebuild,
      LanMessageKind::SeatBack, LanMessageKind::Rejoin,   LanMessageKind::Leaving};
  std::string stream;
  for (const std::string& m : sent) stream += m;
  // The pieces range from one byte at a time up to 4096 bytes, so messages are cut at many
  // different points.
  for (std::size_t piece : {1u, 7u, 150u, 4096u}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    MessageReader reader;
    std::vector<LanMessage> got;
    for (std::size_t at = 0; at < stream.size(); at += piece)
      for (LanMessage& m : reader.Feed(std::string_view(stream).substr(at, piece)))
        got.push_back(std::move(m));
    ASSERT_EQ(got.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(got[i].bytes, sent[i]);
      EXPECT_EQ(got[i].kind, kinds[i]);
    }
    // No byte of the valid stream may be discarded, whatever the piece size.
    EXPECT_EQ(reader.Dropped(), 0u);
  }
  // A rebuild header with a count that is no number does not hold the stream: it is dropped (the deal
  // inside it is found as any deal would be) and the move behind it still comes out.
  std::string broken = RebuildMessage(SampleRebuild()).substr(0, kRebuildHeaderLength);
  // The three bytes just before the header's end are overwritten, so the header keeps its length
  // while its count is no longer digits.
  broken.replace(kRebuildHeaderLength - 3, 3, "9x9");
  MessageReader reader;
  const std::vector<LanMessage> after = reader.Feed(broken + "h1eiiiiiiiiiiiiiiii132");
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back().kind, LanMessageKind::Move);
  // Nothing of the broken header is left waiting once the move has come out.
  EXPECT_EQ(reader.Pending(), 0u);
}

TEST(RejoinMessages, TokensAreUnpredictable) {
  const std::string a = NewRejoinToken();
  const std::string b = NewRejoinToken();
  EXPECT_TRUE(IsToken(a));
  EXPECT_TRUE(IsToken(b));
  // This checks only that two tokens from NewRejoinToken are well formed and differ from each
  // other.
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace tarvel
