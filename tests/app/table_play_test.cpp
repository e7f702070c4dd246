// The table in a window (offscreen): whole deals played through the window's own click and button
// handlers at every window size, and the layout's edge cases.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/autoplay.h"
#include "engine/bout_phase.h"
#include "table/library_pictures.h"
#include "table/table_layout.h"
#include "tests/app/program_dir_fixture.h"
#include "tests/app/test_window.h"
#include "tests/support/wait_for.h"

namespace tarvel {
namespace {

struct Size {
  int option, width, height;
};

TEST(TableWindow, WholeDealsAtEveryWindowSize) {
  const Size sizes[] = {{1, 0, 0}, {2, 900, 600}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
  for (const Size& size : sizes) {
    Options options = QuietOptions();
    options.WindowSize = size.option;
    options.FlyCards = size.option == 1;  // one size with flights, at full speed
    options.Speed = 6;
    options.PlayerName = "Anna";
    TestWindow t(options);
    MainWindow& w = t.w;
    w.Presenter().firstMoveAnswer = 4;
    if (size.width) w.resize(size.width, size.height);
    w.show();
    w.StepTimer().stop();
    w.StartSeries();
    w.StepTimer().stop();
    EXPECT_EQ(w.Screen().size(), w.size());
    DealRandom random(size.option);
    // Flights hold each drawn and taken card for 200 ms: one deal is enough with them on.
    const int wanted = t.options.FlyCards ? 1 : 3;
    int deals = 0;
    for (int step = 0; step < 20000 && deals < wanted; ++step) {
      const bool wasOver = w.GameOf().st.DealShown;
      const std::string fault = AutoplayStep(w, random);
      ASSERT_EQ(fault, "") << "window size " << size.option << " step " << step;
      const GameState& st = w.GameOf().st;
      if (!wasOver && st.DealShown) {
        ++deals;
        EXPECT_TRUE(w.Screen().ResultShown());
        EXPECT_EQ(w.Screen().MainButton()->text().toStdString(), "We play still!");
        EXPECT_TRUE(w.Screen().ExitButton()->isEnabled());
        if (deals < wanted) w.Screen().MainButton()->click();  // the next deal
      }
    }
    EXPECT_EQ(deals, wanted) << "window size " << size.option;
    // Leaving after the deal ends the series and brings the menu back.
    w.Screen().ExitButton()->click();
    EXPECT_FALSE(w.GameOf().st.GameOn);
    EXPECT_FALSE(w.Screen().isVisible());
    EXPECT_TRUE(w.Menu().MenuShown());
    EXPECT_FALSE(w.Screen().ResultShown());
  }
}

// The deck a main window shuffles for its first deal, dealt from the given TARVEL_DEAL_SEED (unset: none).
std::array<TStr2, 37> FirstDeck(const char* seed) {
  if (seed)
    qputenv("TARVEL_DEAL_SEED", seed);
  else
    qunsetenv("TARVEL_DEAL_SEED");
  TestWindow t;
  MainWindow& w = t.w;
  w.StartSeries();
  w.StepTimer().stop();
  return w.GameOf().st.KolodaI;
}

TEST(TableWindow, TheDealSeedGivesTheSameDealsAndABadOneIsIgnored) {
  const QByteArray before = qgetenv("TARVEL_DEAL_SEED");
  EXPECT_EQ(FirstDeck("5"), FirstDeck("5"));
  EXPECT_NE(FirstDeck("5"), FirstDeck("6"));
  // Not a whole number: every shuffle has a fresh seed, as without the variable.
  EXPECT_NE(FirstDeck("5x"), FirstDeck("5x"));
  EXPECT_NE(FirstDeck(nullptr), FirstDeck(nullptr));
  qputenv("TARVEL_DEAL_SEED", before);
}

TEST(TableWindow, AWrongCardIsRefusedWithTheSoundAndALimitSilently) {
  TestWindow t;
  MainWindow& w = t.w;
  // A deal in which seat 4 holds a card that cannot beat seat 3's lead.
  w.SeedDeals(1);
  std::vector<std::string> sounds;
  w.Presenter().playSound = [&](std::string_view name, bool) { sounds.emplace_back(name); };
  w.Screen().wrongCard = [&] { sounds.emplace_back("WWrongs"); };
  w.show();
  w.StartSeries();
  w.StepTimer().stop();
  GameState& st = w.GameOf().st;
  // Seat 3 attacks seat 4 with a card seat 4 cannot beat with some card of its hand.
  st.Hod = 3;
  w.Screen().MainButton()->click();
  Tick(w.GameOf());
  ASSERT_EQ(st.Step, kDCover);
  int wrong = 0;
  for (int k = 1; k <= st.KolCards[4]; ++k)
    if (TestUserCard(st, st.CardsI[4][k], st.CardsJ[4][k], MoveKind::Cover).wrongCard) wrong = k;
  ASSERT_NE(wrong, 0) << "every card of seat 4 beats the lead: the seed gives another deal than it did";
  sounds.clear();
  const int before = st.KolCards[4];
  // The bout waits for seat 4: its bubble carries the ring.
  EXPECT_EQ(w.Screen().AwaitedSeat(), 4);
  w.Screen().CardClick(wrong, Qt::LeftButton);
  EXPECT_EQ(st.KolCards[4], before);
  EXPECT_EQ(sounds, std::vector<std::string>{"WWrongs"});
  // The refused card is seen too: it flashes and shakes for a moment, then lies still again.
  EXPECT_EQ(w.Screen().RefusedSlot(), wrong);
  EXPECT_TRUE(test::WaitFor([&] { return w.Screen().RefusedSlot() == 0; }));
  // Taking: the ring moves on to the seat that may throw in now.
  w.Screen().MainButton()->click();
  EXPECT_NE(w.Screen().AwaitedSeat(), 4);
  EXPECT_EQ(w.Screen().AwaitedSeat(), Actor(st));
}

TEST(TableWindow, RealPicturesFromTheResourceFiles) {
  Options options;
  options.SoundOn = false;
  options.CardSet = 5;
  options.WindowSize = 3;
  std::vector<QString> messages;
  auto pictures = std::make_unique<LibraryPictures>(
      options, [&](const QString& m) { messages.push_back(m); }, QStringLiteral(TARVEL_BUILD_ROOT));
  LibraryPictures& lib = *pictures;
  ProgramDirFixture dir;
  ClubState club;
  MainWindow w(options, club, dir.path, std::move(pictures));
  w.show();
  w.StartSeries();
  w.StepTimer().stop();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(options.CardSet, 5);
  const QPixmap face = lib.CardFace(MakeCard(7, 4));
  EXPECT_EQ(face.size(), QSize(w.Screen().Card().width, w.Screen().Card().height));
  EXPECT_FALSE(lib.Named("SPRed").isNull());
  // A picture taken off the window shows the table: not one flat colour.
  const QImage shot = w.grab().toImage();
  EXPECT_NE(shot.pixel(shot.width() / 2, shot.height() - 10), shot.pixel(10, 10));
  // The touch burst shows its 30 frames, a flight step each, and leaves the table as it was.
  int frames = 0;
  const auto step = w.Screen().flightStep;
  w.Screen().flightStep = [&] {
    ++frames;
    if (step) step();
  };
  w.Screen().TouchBurst(QPoint(300, 200));
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(w.grab().toImage(), shot);
}

TEST(TableLayout, EdgeCases) {
  const WindowFactors size1 = FactorsFor(1);
  // Seven cards of seat 1 at size 1 overlap with spacing 19; the last starts at 114 and ends at 185.
  EXPECT_EQ(SpreadCards(0, ComponentRect(Component::Hand1, size1, 96).width, 7, 71),
            (std::vector<int>{0, 19, 38, 57, 76, 95, 114}));
  // Two cards of seat 4 lie side by side, centred.
  EXPECT_EQ(SpreadCards(0, ComponentRect(Component::Hand4, size1, 96).width, 2, 71),
            (std::vector<int>{146, 220}));
  EXPECT_TRUE(SpreadCards(0, 190, 0, 71).empty());
  // The stock: one card shows no back, twelve show six from 45 up to 30.
  EXPECT_TRUE(StockPileLayers(1, size1).empty());
  EXPECT_TRUE(StockPileLayers(0, size1).empty());
  EXPECT_EQ(StockPileLayers(2, size1), (std::vector<int>{45}));
  EXPECT_EQ(StockPileLayers(12, size1), (std::vector<int>{45, 42, 39, 36, 33, 30}));
  // A wider window than the uniform factor needs keeps every component centred on its place.
  const WindowFactors wide = FactorsFor(2, 1520, 500);
  const Rect table = ComponentRect(Component::Table, wide, 96);
  EXPECT_EQ(table.width, 252);
  EXPECT_EQ(table.left + table.width / 2, (249 + 126) * 2);
  EXPECT_EQ(BubblePicture(BubbleColourCode(Speech::ITake)), "SPGreen");
  EXPECT_EQ(FontHeight(18, 150), 27);
}

// The tournament's move clock stands beside its seat's hand at every size and covers nothing a player
// reads: no hand, bubble, panel, the table's middle, the buttons, or the chat box with its entry row.
TEST(TableLayout, TheMoveClockCoversNothing) {
  const WindowFactors sizes[] = {FactorsFor(1), FactorsFor(3),           FactorsFor(4),
                                 FactorsFor(5), FactorsFor(2, 900, 600), FactorsFor(2, 1520, 700)};
  for (const WindowFactors& f : sizes) {
    for (int cardSet : {0, 28}) {  // wide and narrow cards
      const CardGeometry card = CardGeometryFor(cardSet, f);
      const int width = RoundHalfEven(kDesignWidth * f.sx), height = RoundHalfEven(kDesignHeight * f.sy);
      std::vector<std::pair<const char*, Rect>> taken;
      for (int c = static_cast<int>(Component::Hand1); c <= static_cast<int>(Component::Memo); ++c)
        taken.emplace_back("component", ComponentRect(static_cast<Component>(c), f, card.height));
      const Rect memo = ComponentRect(Component::Memo, f, card.height);
      const Rect entry = MemoButtonRect(memo, f);
      taken.emplace_back("chat box", Rect{memo.left, memo.top, memo.width, entry.Bottom() - memo.top});
      taken.emplace_back("main button", PlaceRect({470, 357, 125, 30}, f));
      taken.emplace_back("exit button", PlaceRect({615, 474, 130, 24}, f));
      // (The hint button, left of the user's bubble, is not shown in a tournament: the clock may cover its
      // place.)
      for (int seat = 1; seat <= 4; ++seat) {
        const Rect clock = MoveClockRect(seat, f, card.width, card.height);
        SCOPED_TRACE(::testing::Message()
                     << "factor " << f.sx << "x" << f.sy << " cards " << cardSet << " seat " << seat);
        EXPECT_GE(clock.left, 0);
        EXPECT_GE(clock.top, 0);
        EXPECT_LE(clock.Right(), width);
        EXPECT_LE(clock.Bottom(), height);
        EXPECT_GE(clock.height, 24);
        for (const auto& [what, r] : taken) {
          const bool apart = clock.Right() <= r.left || r.Right() <= clock.left || clock.Bottom() <= r.top ||
                             r.Bottom() <= clock.top;
          EXPECT_TRUE(apart) << what << " " << r.left << "," << r.top << " " << r.width << "x" << r.height
                             << " under the clock " << clock.left << "," << clock.top << " " << clock.width
                             << "x" << clock.height;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarvel
