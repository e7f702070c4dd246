// The replay window: the kept series and deals, stepping and playing, the user's view, a deal that does not
// play through, the history window's way in, and a GIF saved from a replay.
#include "windows/replay_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>

#include "club_windows_fixture.h"
#include "gif/gif_decoder.h"
#include "records/history_file.h"
#include "records/replay_keeper.h"
#include "settings/file_bytes.h"
#include "table/table_screen.h"
#include "windows/history_window.h"
#include "windows/replay_gif.h"
#include "windows/replay_table.h"

namespace tarvel {
namespace {

// Lays the first card it may; passes or takes when none fits.
class FirstCardChooser : public MoveChooser {
 public:
  // Card indexes run from 1 to KolCards[seat]. A lead always takes card 1. Any other move takes
  // the first card that TestUserCard neither rejects as wrong nor stops at a limit. If every card
  // fails, it answers index 0 with the flag set.
  MoveAnswer ChooseMove(const GameState& g, MoveKind kind, int seat, bool) override {
    if (kind == MoveKind::Lead) return {1, false};
    for (int k = 1; k <= g.KolCards[seat]; ++k) {
      const CardTest t = TestUserCard(g, g.CardsI[seat][k], g.CardsJ[seat][k], kind);
      if (!t.limitReached && !t.wrongCard) return {k, false};
    }
    return {0, true};
  }
};

// Forwards every announced move note to the keeper, so the replay records moves as they are
// played; keeper must be set before the first Announce.
class KeeperFeed : public Presenter {
 public:
  ReplayKeeper* keeper = nullptr;
  void Announce(const MoveNote& note) override { keeper->Move(note); }
};

class ReplayView : public test::ClubWindows {
 protected:
  // A series of `deals` whole deals kept under History/, its first deal beginning at `start`.
  std::filesystem::path KeepSeries(int deals, std::int64_t start, std::uint64_t seed,
                                   const std::string& user) {
    // Deal d is laid out at start + d*100 and ended 60 later, and the table is left at start +
    // deals*100. For example, two deals from S are laid out at S and S+100, end at S+60 and S+160,
    // and are left at S+200.
    ReplayKeeper keeper(Dir());
    KeeperFeed feed;
    feed.keeper = &keeper;
    FirstCardChooser chooser;
    Game g(&feed, &chooser, nullptr, seed);
    g.userName = user;
    for (int d = 0; d < deals; ++d) {
      // The second argument is false only for the series' first deal.
      NewDeal(g, d > 0);
      keeper.DealLaidOut(g, start + d * 100);
      StartPlay(g);
      // The guard caps each deal at 3000 steps, so a deal that never reaches DealOver cannot hang
      // the test.
      for (int guard = 0; guard < 3000 && !g.st.DealOver; ++guard)
        PlayStep(g, Actor(g.st) ? StepAnswer::Ask() : StepAnswer::Decline());
      EXPECT_FALSE(keeper.DealEnded(g, start + d * 100 + 60));
    }
    keeper.LeaveTable(g, start + deals * 100);
    // The series file path is returned so a test can rewrite the kept series directly.
    return keeper.SeriesFile();
  }
};

TEST_F(ReplayView, OpensOnTheNewestSeriesAndStepsBothWays) {
  KeepSeries(1, 1'765'000'000, 3, "Anna");
  // Its later start makes this the newest series, which the checks below expect at index 0 of the
  // list, with its deal count "(2)" at the end.
  KeepSeries(2, 1'765'100'000, 4, "Boris");
  TFormReplay w(Context());
  w.show();
  ASSERT_EQ(w.SeriesList()->count(), 2);
  EXPECT_TRUE(w.SeriesList()->itemText(0).contains(QStringLiteral("Boris")));
  EXPECT_TRUE(w.SeriesList()->itemText(0).endsWith(QStringLiteral("(2)")));
  ASSERT_EQ(w.DealList()->count(), 2);
  EXPECT_EQ(w.DealList()->currentIndex(), 1);  // the last deal of the series
  EXPECT_TRUE(w.DealList()->itemText(1).startsWith(QStringLiteral("Deal 2")));

  ReplayTable& table = w.Table();
  EXPECT_TRUE(table.Fault().empty()) << table.Fault();
  ASSERT_GT(table.Last(), 10);
  // The window opens on the newest series' last deal, but at position 0 of its moves.
  EXPECT_EQ(table.Position(), 0);
  EXPECT_TRUE(w.MoveLine()->text().startsWith(QStringLiteral("Move 0 / ")));

  // A position reached going forward is the same as when reached again from the start or from beyond.
  w.StepTo(7);
  const std::vector<TableScreen::TableCard> forward = table.Screen().LaidCards();
  const QString line = w.MoveLine()->text();
  EXPECT_TRUE(line.startsWith(QStringLiteral("Move 7 / "))) << line.toStdString();
  // Stepping to the end and back to 7 checks that going backwards rebuilds the same laid cards and
  // line, and hides the result again.
  w.StepTo(table.Last());
  EXPECT_TRUE(table.Screen().ResultShown());
  w.StepTo(7);
  EXPECT_FALSE(table.Screen().ResultShown());
  EXPECT_EQ(w.MoveLine()->text(), line);
  const std::vector<TableScreen::TableCard> back = table.Screen().LaidCards();
  ASSERT_EQ(back.size(), forward.size());
  for (std::size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].card, forward[i].card);
  // Nothing of a deal being played shows: no buttons on the table.
  for (QPushButton* b : table.Screen().findChildren<QPushButton*>()) EXPECT_FALSE(b->isVisible());

  // The user's view: the others' hands closed again.
  auto* all = w.findChild<QCheckBox*>(QStringLiteral("allHands"));
  ASSERT_TRUE(all);
  all->setChecked(false);
  EXPECT_FALSE(table.AllHandsOpen());

  // Played at the quickest speed, from near the end, it stops at the end.
  w.findChild<QComboBox*>(QStringLiteral("speed"))->setCurrentIndex(3);
  // Starting three steps before the end keeps the play short; WaitFor polls until playing stops,
  // and the position must then be exactly Last.
  w.StepTo(table.Last() - 3);
  w.Play(true);
  EXPECT_TRUE(test::WaitFor([&] { return !w.Playing(); }));
  EXPECT_EQ(table.Position(), table.Last());

  // The older series and its deal.
  w.ChooseSeries(1);
  EXPECT_EQ(w.DealList()->count(), 1);
  EXPECT_EQ(table.Deal().Names[kUserSeat], "Anna");
}

TEST_F(ReplayView, ADealThatDoesNotPlayThroughSaysWhy) {
  const auto file = KeepSeries(1, 1'765'000'000, 5, "Anna");
  DealReplay deal = ReadReplayFile(file).Deals.front();
  // The first answer is replaced by the first card of the hand of the seat after FirstSeat
  // (FirstSeat 4 gives seat 1, 2 gives 3). The file is removed first so the rewritten series holds
  // only this altered deal.
  deal.Answers[0] = deal.Hands[deal.FirstSeat % 4 + 1][0];
  std::filesystem::remove(file);
  ASSERT_TRUE(AppendReplay(file, deal).Ok);
  // The window is opened on this file and its deal 0 directly.
  TFormReplay w(Context(), file, 0);
  w.show();
  EXPECT_FALSE(w.Table().Fault().empty());
  const auto labels = w.findChildren<QLabel*>();
  const bool told = std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
    return l->isVisible() && l->text().startsWith(QStringLiteral("This deal cannot be replayed:"));
  });
  EXPECT_TRUE(told);
}

TEST_F(ReplayView, WithoutReplaysTheListSaysSoInTheUsersLanguage) {
  // With language 1 and no series kept, the list holds one disabled placeholder entry, and the GIF
  // button is disabled.
  options.Language = 1;
  TFormReplay w(Context());
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Повторы раздач"));
  ASSERT_EQ(w.SeriesList()->count(), 1);
  EXPECT_EQ(w.SeriesList()->itemText(0), QStringLiteral("Повторов пока нет"));
  EXPECT_FALSE(w.SeriesList()->isEnabled());
  EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("saveGif"))->isEnabled());
}

TEST_F(ReplayView, TheHistoryOpensTheSeriesOfTheChosenEntry) {
  KeepSeries(2, 1'765'000'000, 6, "Anna");
  KeepSeries(1, 1'765'100'000, 7, "Boris");
  // Entries written when each series was left, at the local time of its last deal's end.
  const auto stampOf = [](std::int64_t when) { return StampOf(static_cast<std::time_t>(when)); };
  // Each stamp is its series' last deal end: +160 is the second deal's end in the two-deal series,
  // and +60 the only deal's end in the other.
  ASSERT_EQ(AppendHistory(Dir(), {{"Anna", 2, 10, 1.0, kAcLocal}}, stampOf(1'765'000'000 + 160)).Number, 1);
  ASSERT_EQ(AppendHistory(Dir(), {{"Boris", 1, 10, 1.0, kAcLocal}}, stampOf(1'765'100'000 + 60)).Number, 1);

  TFormHistory history(Context());
  std::string user;
  int deals = 0;
  // The callback receives the replay window instead of it being shown, so the test reads its user
  // name and deal count.
  history.openReplay = [&](TFormReplay& w) {
    user = w.Table().Deal().Names[kUserSeat];
    deals = w.DealList()->count();
  };
  // Row 0 holds the first appended entry and row 1 the second.
  history.Grid()->setCurrentCell(0, 0);
  history.OpenReplay();
  EXPECT_EQ(user, "Anna");
  EXPECT_EQ(deals, 2);
  history.Grid()->setCurrentCell(1, 0);
  history.OpenReplay();
  EXPECT_EQ(user, "Boris");
  EXPECT_EQ(deals, 1);
}

TEST_F(ReplayView, SavesTheDealAsAGifAtTheChosenSize) {
  KeepSeries(1, 1'765'000'000, 8, "Anna");
  TFormReplay w(Context());
  w.show();
  w.findChild<QComboBox*>(QStringLiteral("gifSize"))->setCurrentIndex(0);  // 760 x 500
  // Messages are swallowed so no message box blocks the test while saving.
  w.showMessage = [](QMessageBox::Icon, const QString&) {};
  w.SaveGif();
  ASSERT_TRUE(w.Saver());
  EXPECT_TRUE(w.Progress()->isVisible());
  // Drawing runs in the saver; the test waits up to 60 seconds for it to finish.
  ASSERT_TRUE(test::WaitFor([&] { return !w.Saver()->Running(); }, std::chrono::seconds(60)));
  ASSERT_TRUE(w.LastGifError().isEmpty()) << w.LastGifError().toStdString();
  EXPECT_EQ(w.LastGif().parent_path(), Dir() / "GIFGame");
  EXPECT_TRUE(w.LastGif().filename().string().ends_with("-replay-760x500.gif"));
  // The file is read with a cap of 1 << 26 bytes and decoded with a cap of 1 << 30. The frame
  // count is between 2 and one per position 0..Last, and the last frame holds kFinalDelayMs.
  const auto bytes = ReadFileBytes(w.LastGif(), 1 << 26);
  ASSERT_TRUE(bytes);
  const auto gif = gif::DecodeGif(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), std::size_t{1} << 30);
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->width, 760);
  EXPECT_EQ(gif->height, 500);
  EXPECT_GE(gif->frames.size(), 2u);
  EXPECT_LE(gif->frames.size(), static_cast<std::size_t>(w.Table().Last() + 1));
  EXPECT_EQ(gif->frames.back().delayMs, ReplayGif::kFinalDelayMs);
  EXPECT_FALSE(w.Progress()->isVisible());

  // Saved again and cancelled at once: the drawing stops and nothing more is written.
  std::filesystem::remove(w.LastGif());
  w.SaveGif();
  w.SaveGif();
  ASSERT_TRUE(test::WaitFor([&] { return !w.Saver()->Running(); }));
  EXPECT_FALSE(w.Progress()->isVisible());
  EXPECT_TRUE(std::filesystem::is_empty(Dir() / "GIFGame"));
}

}  // namespace
}  // namespace tarvel

namespace tarvel {
namespace {

// Each of the 10 languages is opened on move 5, so the table is laid out. Only language 0 may keep
// the English title. Hidden, empty and word-wrapped texts are skipped; any other text must fit its
// control's width.
TEST_F(ReplayView, EveryLanguageFitsItsButtonsAndLabels) {
  KeepSeries(1, 1'765'000'000, 9, "Anna");
  for (int language = 0; language < 10; ++language) {
    options.Language = static_cast<std::uint8_t>(language);
    TFormReplay w(Context());
    w.show();
    w.StepTo(5);
    if (language != 0) {
      EXPECT_NE(w.windowTitle(), QStringLiteral("Replays of deals")) << "language " << language;
    }
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
      if (!b->isVisible() || b->text().isEmpty()) continue;
      EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width())
          << "language " << language << ": " << b->text().toStdString();
    }
    for (QLabel* l : w.findChildren<QLabel*>()) {
      if (!l->isVisible() || l->text().isEmpty() || l->wordWrap()) continue;
      EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width())
          << "language " << language << ": " << l->text().toStdString();
    }
    auto* all = w.findChild<QCheckBox*>(QStringLiteral("allHands"));
    EXPECT_LE(all->sizeHint().width(), all->width()) << "language " << language;
  }
}

}  // namespace
}  // namespace tarvel
