// Replays: the line and its checks, the file, and playing a kept deal again on the engine.
#include <gtest/gtest.h>

#include "ai/computer_player.h"
#include "engine/recording_presenter.h"
#include "records/replay_file.h"
#include "records/replay_keeper.h"
#include "records/replay_run.h"
#include "records/text_fields.h"
#include "records_fixture.h"
#include "replay_file_check.h"
#include "self_play.h"

namespace tarvel {
namespace {

// Deals of computer self-play, kept as the game keeps them.
std::vector<DealReplay> PlayedDeals(int deals, std::uint64_t seed, RuleSwitches rules = {}) {
  // The single current replay is reset at each deal start, filled by each move, and copied into
  // kept at each deal end.
  std::vector<DealReplay> kept;
  DealReplay current;
  SelfPlayConfig config;
  config.seed = seed;
  config.deals = deals;
  config.rules = rules;
  config.onDealStart = [&](const Game& g) { current = ReplayOfNewDeal(g); };
  config.onMove = [&](const MoveNote& note) { AddReplayAnswer(current, note); };
  config.onDealEnd = [&](const Game& g) {
    // The end time is the base time plus the deal's index, so each deal gets a distinct time.
    // Series is then set to the base time, so all deals belong to one series.
    EndReplay(current, g, 1'765'000'000 + static_cast<std::int64_t>(kept.size()));
    current.Series = 1'765'000'000;
    kept.push_back(current);
  };
  // Self-play must report no rule violation, or the kept deals would not be valid input.
  EXPECT_EQ(PlaySelf(config).violation, "");
  return kept;
}

std::string WithCrc(std::string body) {
  // Eight uppercase hex digits plus the terminating zero fill the nine bytes.
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08X", Crc32(body));
  return body + " " + crc;
}

std::string Body(const std::string& line) {
  // Drops the last nine bytes, the space and eight CRC digits that WithCrc adds.
  return line.substr(0, line.size() - 9);
}

TEST(ReplayLine, EveryPlayedDealComesBackAsItWasAndPlaysThroughToItsResult) {
  RuleSwitches rules;
  // The second run turns three rule switches on, so lines under non-default rules also round-trip.
  rules.OptNoFiveOfSuit = rules.OptFirstDiscardFive = true;
  rules.OptFirstMove = 1;
  for (const auto& deals : {PlayedDeals(40, 3), PlayedDeals(40, 11, rules)}) {
    for (const DealReplay& deal : deals) {
      const auto back = ParseReplayLine(ReplayLine(deal));
      ASSERT_TRUE(back);
      EXPECT_EQ(*back, deal);
      const ReplayCheck check = CheckReplay(*back);
      EXPECT_TRUE(check.ok) << check.fault;
      // Checking a replay yields at least one action per kept answer.
      EXPECT_GE(check.actions.size(), deal.Answers.size());
    }
  }
}

TEST(ReplayLine, NamesKeepEveryCharacterTheFileCanHold) {
  DealReplay deal = PlayedDeals(1, 5).front();
  const std::string sixty(60, 'x');
  deal.Names = {"", "Иван Петров", "50% / 50%", "tab\there", sixty};
  const auto back = ParseReplayLine(ReplayLine(deal));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Names[1], "Иван Петров");
  EXPECT_EQ(back->Names[2], "50% / 50%");
  EXPECT_EQ(back->Names[3], "tab\there");
  // A 60-character name comes back as its first 51 characters, the width of the name field.
  EXPECT_EQ(back->Names[4], sixty.substr(0, 51));
  // Even a tab inside a name never puts a line break into the replay line.
  EXPECT_EQ(ReplayLine(deal).find('\n'), std::string::npos);
}

TEST(ReplayLine, AnyChangedByteOrCutIsCaught) {
  const std::string line = ReplayLine(PlayedDeals(1, 9).front());
  for (std::size_t i = 0; i < line.size(); ++i) {
    std::string changed = line;
    // Each byte becomes 'A', or 'B' if it already was 'A', so every position really changes.
    changed[i] = changed[i] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(ParseReplayLine(changed)) << "byte " << i;
  }
  // Cuts every seven bytes, from the empty string up, must all be refused.
  for (std::size_t n = 0; n < line.size(); n += 7) EXPECT_FALSE(ParseReplayLine(line.substr(0, n)));
}

TEST(ReplayLine, LinesWithAGoodChecksumButNoDealAreRefused) {
  const std::string good = Body(ReplayLine(PlayedDeals(1, 4).front()));
  const auto field = [&](int n) {
    std::size_t pos = 0;
    // Skips n spaces to reach the start of field n, counting from 0.
    for (int i = 0; i < n; ++i) pos = good.find(' ', pos) + 1;
    return pos;
  };
  const auto replaced = [&](int n, const std::string& text) {
    std::string s = good;
    const std::size_t pos = field(n);
    return s.replace(pos, s.find(' ', pos) - pos, text);
  };
  // Field 7 holds the 36 cards of the deal. In twice, the second card repeats the first.
  std::string cards = good.substr(field(7), 36);
  std::string twice = cards;
  twice[1] = twice[0];
  const struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"other tag", replaced(0, "R2")},
      {"negative time", replaced(1, "-5")},
      {"deal 0", replaced(3, "0")},
      {"unknown kind", replaced(4, "X")},
      {"rules out of range", replaced(5, "024")},
      {"seat 5 first", replaced(6, "5-")},
      {"a card twice", replaced(7, twice)},
      {"35 cards", replaced(7, cards.substr(1))},
      {"unknown result", replaced(8, "X")},
      {"bad answer letter", replaced(9, "a")},
      {"three names", replaced(10, "a/b/c")},
      {"five names", replaced(10, "a/b/c/d/e")},
      {"bad escape", replaced(10, "a%G1/b/c/d")},
      {"one field too many", good + " x"},
  };
  // Each forged body gets a freshly computed CRC, so only the content checks can refuse it.
  for (const auto& c : cases) EXPECT_FALSE(ParseReplayLine(WithCrc(c.body))) << c.what;
  EXPECT_TRUE(ParseReplayLine(WithCrc(good)));
}

// The same deal with one thing wrong: the check names the first bad answer, or the wrong ending.
TEST(CheckReplay, FindsTheFirstFaultOfACorruptedDeal) {
  const DealReplay deal = PlayedDeals(1, 21).front();
  // At least ten answers and a finished result ensure every case below has something to alter.
  ASSERT_GE(deal.Answers.size(), 10u);
  ASSERT_NE(deal.Result, ReplayResult::Unfinished);
  // A card that seat does not hold at answer 0: one of another seat's hand.
  const int firstSeat = deal.FirstSeat;
  // Seats are numbered 1 to 4. The first card of seat 2, or of seat 1 when seat 1 leads, is never
  // in the leader's hand.
  const TStr2 foreign = deal.Hands[firstSeat == 1 ? 2 : 1][0];
  // firstPass becomes the index of the first empty answer, a pass.
  std::size_t firstPass = 0;
  while (!deal.Answers[firstPass].IsEmpty()) ++firstPass;

  struct Case {
    const char* what;
    std::function<void(DealReplay&)> change;
    // badAnswer is the index the check must name as the first bad answer.
    int badAnswer;  // -1: a wrong ending
  };
  const Case cases[] = {
      {"a card not held", [&](DealReplay& d) { d.Answers[0] = foreign; }, 0},
      {"a lead passed", [&](DealReplay& d) { d.Answers[0] = kNoCard; }, 0},
      {"a pass turned into the card led", [&](DealReplay& d) { d.Answers[firstPass] = d.Answers[0]; },
       static_cast<int>(firstPass)},
      {"an answer after the end", [&](DealReplay& d) { d.Answers.push_back(kNoCard); },
       static_cast<int>(deal.Answers.size())},
      {"the last answer lost", [&](DealReplay& d) { d.Answers.pop_back(); }, -1},
      {"the other result",
       [&](DealReplay& d) {
         d.Result = d.Result == ReplayResult::Won ? ReplayResult::Lost : ReplayResult::Won;
       },
       -1},
      {"another seat led", [&](DealReplay& d) { d.FirstSeat = d.FirstSeat % 4 + 1; }, 0},
  };
  for (const Case& c : cases) {
    // Each case works on its own copy, so one change does not carry into the next case.
    DealReplay bad = deal;
    c.change(bad);
    const ReplayCheck check = CheckReplay(bad);
    EXPECT_FALSE(check.ok) << c.what;
    EXPECT_EQ(check.badAnswer, c.badAnswer) << c.what << ": " << check.fault;
    EXPECT_FALSE(check.fault.empty()) << c.what;
  }
}

TEST(CheckReplay, AnUnfinishedDealPlaysUpToWhereItWasLeft) {
  DealReplay deal = PlayedDeals(1, 8).front();
  // Half the answers, marked Unfinished, must still check as good play up to that point.
  deal.Answers.resize(deal.Answers.size() / 2);
  deal.Result = ReplayResult::Unfinished;
  EXPECT_TRUE(CheckReplay(deal).ok) << CheckReplay(deal).fault;
}

// A deal that began after a won deal shows no low trump, though a seat holds the lowest one; a deal that
// began by the lowest trump shows it at its holder.
TEST(StartReplay, TheTableShowsTheLowTrumpTheReplayKept) {
  DealReplay deal;
  // Keeps the last of the twelve deals whose replay holds a real low trump.
  for (const DealReplay& d : PlayedDeals(12, 19))
    if (IsRealCard(d.LowTrump)) deal = d;
  ASSERT_TRUE(IsRealCard(deal.LowTrump));
  int holder = 0;
  // Only seats 1 to 3 are searched for the holder. A holder of 0 fails the assertion that follows.
  for (int seat = 1; seat <= 3; ++seat)
    for (const TStr2 card : deal.Hands[seat])
      if (card == deal.LowTrump) holder = seat;
  ASSERT_NE(holder, 0);
  for (const bool shown : {true, false}) {
    DealReplay d = deal;
    if (!shown) d.LowTrump = kNoCard;
    RecordingPresenter view;
    Game g(&view, nullptr, nullptr, 1);
    StartReplay(g, d);
    const std::vector<std::string> low = view.Starting("lowtrump");
    ASSERT_FALSE(low.empty());
    // The table records "lowtrump", then the holder and the card, or "lowtrump 0 ##" when no low
    // trump was kept.
    EXPECT_EQ(low.back(), shown ? "lowtrump " + std::to_string(holder) + " " + AsciiName(deal.LowTrump)
                                : std::string("lowtrump 0 ##"));
    EXPECT_EQ(g.st.LowTrumpShown, d.LowTrump);
    EXPECT_EQ(g.st.Hod, d.FirstSeat);
  }
}

TEST(ReplayFileCheck, StopsAtTheFirstBadLineOfAFile) {
  const std::vector<DealReplay> deals = PlayedDeals(6, 13);
  std::vector<std::string> lines;
  for (const DealReplay& d : deals) lines.push_back(ReplayLine(d));
  const ReplayFileCheck clean = CheckReplayFile(records_text::JoinLines(lines));
  // badLine counts from 1, and 0 means every line is good.
  EXPECT_EQ(clean.badLine, 0u) << clean.fault;
  EXPECT_EQ(clean.deals, deals.size());

  std::vector<std::string> flipped = lines;
  flipped[3][40] ^= 1;
  EXPECT_EQ(CheckReplayFile(records_text::JoinLines(flipped)).badLine, 4u);

  DealReplay cheat = deals[2];
  // The forged line has a valid CRC and format, so only replaying the play catches it. The fault
  // names answer 1, counting from one, and only the two lines before it count as deals.
  cheat.Answers[0] = cheat.Hands[cheat.FirstSeat % 4 + 1][0];  // a card of the next seat's hand
  std::vector<std::string> forged = lines;
  forged[2] = ReplayLine(cheat);
  const ReplayFileCheck caught = CheckReplayFile(records_text::JoinLines(forged));
  EXPECT_EQ(caught.badLine, 3u);
  EXPECT_NE(caught.fault.find("answer 1"), std::string::npos) << caught.fault;
  EXPECT_EQ(caught.deals, 2u);
}

class ReplayFiles : public test::ProgramDir {};

TEST_F(ReplayFiles, DealsAreAddedInOrderAndADamagedLineIsSkippedButKept) {
  const std::vector<DealReplay> deals = PlayedDeals(3, 2);
  const auto path = NewReplayFilePath(Dir(), deals[0].Series);
  // Replay files go into the History subdirectory of the program directory.
  EXPECT_EQ(path.parent_path(), Dir() / "History");
  ASSERT_TRUE(AppendReplay(path, deals[0]).Ok);
  // A line damaged on the disk between two deals.
  auto bytes = *ReadFileBytes(path, kMaxReplayFileBytes);
  // Byte 10 of the first line is damaged, and later appends must still succeed.
  bytes[10] = '#';
  WriteBytes(path, bytes);
  ASSERT_TRUE(AppendReplay(path, deals[1]).Ok);
  ASSERT_TRUE(AppendReplay(path, deals[2]).Ok);

  const ReplayFileContents read = ReadReplayFile(path);
  ASSERT_EQ(read.Deals.size(), 2u);
  EXPECT_EQ(read.Deals[0], deals[1]);
  EXPECT_EQ(read.Deals[1], deals[2]);
  EXPECT_EQ(read.DamagedLines, 1);
  EXPECT_EQ(read.FirstDamagedLine, 1);
  EXPECT_EQ(records_text::SplitLines(*ReadFileBytes(path, kMaxReplayFileBytes)).size(), 3u);

  // A second series that began in the same second gets a file of its own.
  const auto second = NewReplayFilePath(Dir(), deals[0].Series);
  EXPECT_NE(second, path);
  EXPECT_EQ(ListReplayFiles(Dir()), std::vector<std::filesystem::path>{path});
  ASSERT_TRUE(AppendReplay(second, deals[0]).Ok);
  // ListReplayFiles lists only files that exist, with the second file listed ahead of the first.
  EXPECT_EQ(ListReplayFiles(Dir()), (std::vector<std::filesystem::path>{second, path}));
}

TEST_F(ReplayFiles, AFailedSaveLeavesTheFileAsItWas) {
  const std::vector<DealReplay> deals = PlayedDeals(2, 6);
  const auto path = NewReplayFilePath(Dir(), 1'765'000'000);
  ASSERT_TRUE(AppendReplay(path, deals[0]).Ok);
  const std::string before = *ReadFileBytes(path, kMaxReplayFileBytes);
  // The write is cut at byte 100 without killing the process; the save reports failure with a
  // reason and leaves the earlier bytes unchanged.
  const FileWriteResult failed = AppendReplay(path, deals[1], WriteFault{100, false});
  EXPECT_FALSE(failed.Ok);
  EXPECT_FALSE(failed.Error.empty());
  EXPECT_EQ(*ReadFileBytes(path, kMaxReplayFileBytes), before);
}

TEST(ReplayFileContents, AnyBytesAreReadWithoutHarm) {
  const std::string line = ReplayLine(PlayedDeals(1, 1).front());
  const std::string samples[] = {"", "\r\n\r\n", std::string(5000, 'R'), line + "\n" + line.substr(0, 50),
                                 std::string("R1 \0\0", 5) + line};
  for (const std::string& s : samples) {
    // ReplaysOf parses bytes in memory. None of these samples yields more than one deal.
    const ReplayFileContents c = ReplaysOf(s);
    EXPECT_LE(c.Deals.size(), 1u);
  }
  // A full line followed by a line cut to 50 bytes gives one deal and one damaged line.
  EXPECT_EQ(ReplaysOf(line + "\n" + line.substr(0, 50)).DamagedLines, 1);
}

}  // namespace
}  // namespace tarvel

namespace tarvel {
namespace {

// Passes every announced move to the keeper, as the table does.
class KeeperFeed : public Presenter {
 public:
  // Only a reference is held, so the keeper must outlive the feed.
  explicit KeeperFeed(ReplayKeeper& keeper) : keeper_(keeper) {}
  void Announce(const MoveNote& note) override { keeper_.Move(note); }

 private:
  ReplayKeeper& keeper_;
};

TEST_F(ReplayFiles, TheKeeperWritesEachDealOfASeriesAndTheOneLeftUnfinished) {
  ReplayKeeper keeper(Dir());
  SelfPlayConfig config;
  config.seed = 31;
  config.deals = 3;
  std::int64_t clock = 1'765'000'000;
  config.onDealStart = [&](const Game& g) { keeper.DealLaidOut(g, clock); };
  config.onMove = [&](const MoveNote& note) { keeper.Move(note); };
  // DealEnded gives no value when the deal was written, and the clock advances one second per
  // deal.
  config.onDealEnd = [&](const Game& g) { EXPECT_FALSE(keeper.DealEnded(g, ++clock)); };
  PlaySelf(config);
  const auto first = keeper.SeriesFile();

  // A fourth deal of the same series, left after a few answers.
  KeeperFeed feed(keeper);
  ComputerPlayer player(nullptr);
  Game g(&feed, &player, nullptr, 5);
  // A fourth deal on the same keeper and file, played for five steps and then left unfinished.
  NewDeal(g, false);
  keeper.DealLaidOut(g, clock);
  StartPlay(g);
  for (int i = 0; i < 5; ++i) PlayStep(g, StepAnswer::Ask());
  EXPECT_FALSE(keeper.LeaveTable(g, ++clock));

  const ReplayFileContents kept = ReadReplayFile(first);
  ASSERT_EQ(kept.Deals.size(), 4u);
  for (std::size_t i = 0; i < kept.Deals.size(); ++i) {
    // Deals are numbered from 1 in the order written, and all carry the series start time.
    EXPECT_EQ(kept.Deals[i].Deal, static_cast<int>(i) + 1);
    EXPECT_EQ(kept.Deals[i].Series, 1'765'000'000);
    const ReplayCheck check = CheckReplay(kept.Deals[i]);
    EXPECT_TRUE(check.ok) << i << ": " << check.fault;
  }
  EXPECT_EQ(kept.Deals[3].Result, ReplayResult::Unfinished);
  EXPECT_GE(kept.Deals[3].Answers.size(), 5u);

  // Leaving again writes nothing more; the next deal begins a series of its own, in a file of its own.
  EXPECT_FALSE(keeper.LeaveTable(g, clock));
  EXPECT_EQ(ReadReplayFile(first).Deals.size(), 4u);
  NewDeal(g, false);
  keeper.DealLaidOut(g, clock);
  EXPECT_NE(keeper.SeriesFile(), first);
  EXPECT_EQ(keeper.DealsWritten(), 0);
  // Until a deal of the new series is written, the last deal is the unfinished one of the first.
  EXPECT_EQ(keeper.LastDealFile(), first);
  // The index counts from 0, so 3 is the fourth, unfinished deal.
  EXPECT_EQ(keeper.LastDealIndex(), 3);
}

TEST_F(ReplayFiles, TheKeeperSaysWhyADealWasNotWritten) {
  ReplayKeeper keeper(Dir());
  // A fault at byte 0 fails the write at once. DealEnded then returns a reason naming the replay
  // file.
  keeper.hooks = WriteFault{0, false};
  SelfPlayConfig config;
  config.deals = 1;
  std::optional<std::string> failure;
  config.onDealStart = [&](const Game& g) { keeper.DealLaidOut(g, 1'765'000'000); };
  config.onMove = [&](const MoveNote& note) { keeper.Move(note); };
  config.onDealEnd = [&](const Game& g) { failure = keeper.DealEnded(g, 1'765'000'100); };
  PlaySelf(config);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("Tarvel_R"), std::string::npos) << *failure;
  EXPECT_EQ(keeper.DealsWritten(), 0);
}

}  // namespace
}  // namespace tarvel
