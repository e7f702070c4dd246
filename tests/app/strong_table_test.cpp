// A local game against the Strong computer players: their searches run on a worker while the window's
// own step timer and event loop go on, and a whole deal plays through the window to its result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "ai/playout_state.h"
#include "app/autoplay.h"
#include "tests/app/test_window.h"
#include "tests/support/window_shot.h"

namespace tarvel {
namespace {

// Runs the event loop until `done` holds; false when a generous minute passed first.
template <typename Condition>
bool RunUntil(Condition done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 60000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

TEST(StrongTable, AWholeDealWithTheSearchOffTheWindowThread) {
  Options options = QuietOptions();
  options.WindowSize = 1;
  options.Speed = 6;
  options.PlayerName = "Anna";
  options.Strength = ComputerStrength::Strong;
  TestWindow t(options);
  MainWindow& w = t.w;
  w.Presenter().firstMoveAnswer = 4;
  w.show();
  w.StartSeries();
  DealRandom random(3);
  const GameState& st = w.GameOf().st;
  for (int step = 0; step < 5000 && !st.DealShown; ++step) {
    const int actor = Actor(st);
    if (st.StartPhase == 2 && !st.DealOver && actor >= 1 && actor <= 3) {
      // The step timer asks the search; the seat's answer changes the position.
      w.StepTimer().setInterval(5);
      if (!w.StepTimer().isActive()) w.StepTimer().start();
      const int answered = w.Search().Answered();
      ASSERT_TRUE(RunUntil([&] { return w.Search().Answered() > answered || st.DealOver; }))
          << "seat " << actor << " did not answer";
      ASSERT_EQ(CheckInvariants(st), "");
      continue;
    }
    ASSERT_EQ(AutoplayStep(w, random), "") << "step " << step;
  }
  EXPECT_TRUE(st.DealShown);
  EXPECT_GT(w.Search().Answered(), 10);
  EXPECT_FALSE(w.Search().Running());
}

// With TARVEL_SHOTS=DIR set, the window's picture goes there.
using test::Shot;

TEST(StrongTable, TheHintShowsALegalAnswerWithItsChance) {
  struct Case {
    int language;
    int windowSize;  // the smallest and the largest
  };
  const Case cases[] = {{kEnglish, 1}, {kEnglish, 5}, {kRussian, 1}, {kRussian, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowSize);
    Options options = QuietOptions();
    options.Language = static_cast<std::uint8_t>(c.language);
    options.WindowSize = c.windowSize;
    options.Speed = 6;
    options.PlayerName = "Anna";
    TestWindow t(options);
    MainWindow& w = t.w;
    w.Presenter().firstMoveAnswer = 4;
    w.show();
    w.StartSeries();
    w.StepTimer().stop();
    const GameState& st = w.GameOf().st;
    // Play on (the computer seats by the designed player) until the user has a choice of answers.
    DealRandom random(static_cast<std::uint64_t>(c.windowSize));
    auto choice = [&] {
      if (st.StartPhase != 2 || st.DealOver || Actor(st) != kUserSeat) return false;
      const LegalAnswers legal = PlayStateOf(st).Legal();
      return bits::Count(legal.cards) + (legal.decline ? 1 : 0) >= 2;
    };
    for (int step = 0; step < 2000 && !choice() && !st.DealOver; ++step)
      ASSERT_EQ(AutoplayStep(w, random), "");
    ASSERT_TRUE(choice());
    ASSERT_TRUE(w.Screen().HintButton()->isVisible());
    w.Screen().HintButton()->click();
    ASSERT_TRUE(RunUntil([&] { return w.Screen().HintShown(); }));
    const int slot = w.Screen().HintSlot();
    const UserMove move = UserMoveKind(st);
    if (slot == 0) {
      EXPECT_NE(move.kind, MoveKind::Lead) << "a lead cannot be declined";
    } else {
      const CardTest t = TestUserCard(st, st.CardsI[kUserSeat][slot], st.CardsJ[kUserSeat][slot], move.kind);
      EXPECT_FALSE(t.limitReached || t.wrongCard);
    }
    Shot(w, QStringLiteral("hint-%1-size%2").arg(c.language == kEnglish ? "en" : "ru").arg(c.windowSize));
    // The hint goes with the position: the user's move takes it away.
    if (slot > 0)
      ClickAt(&w.Screen(),
              w.Screen().HandCardPosition(kUserSeat, slot) + QPoint(3, w.Screen().Card().height / 2));
    else
      w.Screen().MainButton()->click();
    EXPECT_FALSE(w.Screen().HintShown());
  }
}

}  // namespace
}  // namespace tarvel
