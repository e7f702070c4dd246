// The table keeps every deal as a replay: a deal played to its end, one left half-way, and the pop-up
// menu's way to the last one.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/main_window.h"
#include "records/replay_file.h"
#include "records/replay_run.h"
#include "tests/app/test_window.h"

namespace tarvel {
namespace {

TEST(ReplayKeeping, EveryDealOfTheTableIsKeptAndPlaysBackAsItWent) {
  Options options = QuietOptions();
  options.WindowSize = 1;
  options.PlayerName = "Anna";
  TestWindow t(options);
  MainWindow& w = t.w;
  w.Presenter().firstMoveAnswer = 4;
  w.dialogs.ask = [](const QString&) { return true; };
  std::filesystem::path replayFile;
  int replayDeal = -1;
  w.dialogs.replay = [&](const std::filesystem::path& file, int deal) {
    replayFile = file;
    replayDeal = deal;
  };
  w.show();
  w.StartSeries();
  w.StepTimer().stop();
  EXPECT_FALSE(w.PopupAction(PopupItem::ReplayLastDeal)->isEnabled());
  DealRandom random(3);
  for (int step = 0; step < 5000 && !w.GameOf().st.DealShown; ++step) ASSERT_EQ(AutoplayStep(w, random), "");
  ASSERT_TRUE(w.GameOf().st.DealShown);

  std::vector<std::filesystem::path> files = ListReplayFiles(t.dir.path);
  ASSERT_EQ(files.size(), 1u);
  ReplayFileContents kept = ReadReplayFile(files[0]);
  ASSERT_EQ(kept.Deals.size(), 1u);
  const DealReplay& first = kept.Deals[0];
  EXPECT_EQ(first.Names[kUserSeat], w.GameOf().st.SeatName[kUserSeat]);
  EXPECT_EQ(first.Names[1], "PC");
  EXPECT_EQ(first.Result, OutcomeOf(w.GameOf().st.LastRes) == DealOutcome::Won    ? ReplayResult::Won
                          : OutcomeOf(w.GameOf().st.LastRes) == DealOutcome::Lost ? ReplayResult::Lost
                                                                                  : ReplayResult::Draw);
  const ReplayCheck check = CheckReplay(first);
  EXPECT_TRUE(check.ok) << check.fault;

  // The pop-up menu offers the deal just kept.
  ASSERT_TRUE(w.PopupAction(PopupItem::ReplayLastDeal)->isEnabled());
  w.PopupItemChosen(PopupItem::ReplayLastDeal);
  EXPECT_EQ(replayFile, files[0]);
  EXPECT_EQ(replayDeal, 0);

  // The next deal, left to the menu after a few steps: kept unfinished in the same series.
  w.Screen().MainButton()->click();
  for (int step = 0; step < 8; ++step) ASSERT_EQ(AutoplayStep(w, random), "");
  w.PopupItemChosen(PopupItem::ExitToMenu);
  kept = ReadReplayFile(files[0]);
  ASSERT_EQ(kept.Deals.size(), 2u);
  EXPECT_EQ(kept.Deals[1].Deal, 2);
  EXPECT_EQ(kept.Deals[1].Result, ReplayResult::Unfinished);
  EXPECT_TRUE(CheckReplay(kept.Deals[1]).ok) << CheckReplay(kept.Deals[1]).fault;

  // A new series from the menu gets a file of its own.
  w.StartSeries();
  w.StepTimer().stop();
  for (int step = 0; step < 5000 && !w.GameOf().st.DealShown; ++step) ASSERT_EQ(AutoplayStep(w, random), "");
  EXPECT_EQ(ListReplayFiles(t.dir.path).size(), 2u);
}

}  // namespace
}  // namespace tarvel
