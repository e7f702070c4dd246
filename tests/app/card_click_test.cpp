// The table's click handling against the rules: on many positions of self-play, a click on a card of
// the user's hand lays exactly the cards the rules allow him, as the table shows them, and refuses every
// other card with its reason on the line by the hand; the ring and the user's prompt follow the seat
// the bout waits for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <functional>

#include "app/autoplay.h"
#include "settings/text_rows.h"
#include "tests/app/test_window.h"
#include "tests/support/window_shot.h"

namespace tarvel {
namespace {

// The middle of the visible strip of a card of the user's hand.
QPoint VisibleMiddle(TableScreen& screen, const GameState& st, int slot) {
  const QPoint at = screen.HandCardPosition(kUserSeat, slot);
  const int next = slot < st.KolCards[kUserSeat] ? screen.HandCardPosition(kUserSeat, slot + 1).x()
                                                 : at.x() + screen.Card().width;
  return {(at.x() + std::min(next, at.x() + screen.Card().width)) / 2, at.y() + screen.Card().height / 2};
}

// What the rules allow, judged from the cards the table shows: a cover must beat the one attack card
// lying uncovered; a throw-in needs its rank on the table, fewer than `BoutMax` attack cards, and a
// defender holding more cards than lie uncovered.
bool RulesAllow(const TableScreen& screen, const GameState& st, MoveKind kind, TStr2 card) {
  const auto& laid = screen.LaidCards();
  int attacks = 0, covers = 0;
  TStr2 uncovered = kNoCard;
  for (const auto& c : laid) {
    if (c.cover) {
      ++covers;
    } else {
      ++attacks;
      uncovered = c.card;
    }
  }
  if (kind == MoveKind::Lead) return true;
  if (kind == MoveKind::Cover) {
    if (attacks - covers != 1) return false;
    return Beats(uncovered, LevelOf(uncovered), card, LevelOf(card), st.Koz);
  }
  bool rank = false;
  for (const auto& c : laid) rank = rank || c.card.Rank() == card.Rank();
  const int defender = RolesOf(st).defender;
  const int open = attacks - covers;
  const int defenderCards = st.KolCards[defender];
  return rank && attacks < st.BoutMax && defenderCards > 0 && defenderCards > open;
}

// A prompt's English text up to its first blank to fill.
QString PromptStart(int row) {
  const std::string_view text = Text(row, 0);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .section(QStringLiteral("%1"), 0, 0);
}

// With TARVEL_SHOTS set: the refusal's line in English and Russian at the smallest and the largest
// window, for a person to look at; `refuse` clicks the refused card again.
void Shots(MainWindow& w, Options& options, const std::function<void()>& refuse) {
  if (test::ShotsDir().isEmpty()) return;
  const Options kept = options;
  for (int language : {0, 1})
    for (int size : {1, 5}) {
      options.Language = static_cast<std::uint8_t>(language);
      options.WindowSize = static_cast<std::uint8_t>(size);
      w.OptionsChanged();
      refuse();
      test::Shot(w, QStringLiteral("refused-%1-size%2").arg(language ? "ru" : "en").arg(size));
    }
  options = kept;
  w.OptionsChanged();
}

TEST(CardClick, EveryCardTheRulesAllowIsLaidAndEveryOtherRefusedWithItsReason) {
  Options options = QuietOptions();
  options.Speed = 6;
  TestWindow t(options);
  MainWindow& w = t.w;
  int wrongSounds = 0;
  w.Screen().wrongCard = [&] { ++wrongSounds; };
  w.show();
  w.StartSeries();
  w.StepTimer().stop();
  TableScreen& screen = w.Screen();
  GameState& st = w.GameOf().st;

  bool shotTaken = false;
  DealRandom random(2024);
  // 20,000 positions in the suite; TARVEL_CLICK_POSITIONS asks for more by hand (100,000 take about ten
  // seconds of processor time in the release build).
  const int kPositions = std::max(1, qEnvironmentVariableIntValue("TARVEL_CLICK_POSITIONS") > 0
                                         ? qEnvironmentVariableIntValue("TARVEL_CLICK_POSITIONS")
                                         : 20000);
  int positions = 0, refused = 0, accepted = 0;
  QElapsedTimer clock;
  clock.start();
  for (int step = 0; positions < kPositions && step < 50 * kPositions; ++step) {
    if (st.DealOver) {
      if (!st.DealShown) Tick(w.GameOf());
      if (st.DealShown && st.GameComplete) {  // the series is over: another one
        screen.ExitButton()->click();
        w.StartSeries();
        w.StepTimer().stop();
      } else if (st.DealShown) {
        screen.MainButton()->click();  // the next deal
      }
      continue;
    }
    if (st.StartPhase == 1) {
      screen.MainButton()->click();
      continue;
    }
    // The ring is on the seat the bout waits for; the user's prompt shows only when it is he.
    const int actor = Actor(st);
    if (actor >= 1 && actor <= 3) {
      ASSERT_EQ(screen.AwaitedSeat(), actor);
      ASSERT_EQ(screen.PromptLine(), "");
      Tick(w.GameOf());
      continue;
    }
    ASSERT_EQ(screen.AwaitedSeat(), kUserSeat) << "step " << int(st.Step);
    if (actor != kUserSeat) {  // a closing phase: only the user's press closes the bout
      ASSERT_TRUE(screen.PromptLine().startsWith(PromptStart(text_row::kPromptClose))) << int(st.Step);
      screen.MainButton()->click();
      continue;
    }
    ++positions;
    const UserMove m = UserMoveKind(st);
    ASSERT_TRUE(m.allowed);
    static constexpr int kPromptOf[5] = {0, text_row::kPromptLead, text_row::kPromptThrowIn,
                                         text_row::kPromptCover, text_row::kPromptToTaker};
    ASSERT_TRUE(screen.PromptLine().startsWith(PromptStart(kPromptOf[static_cast<int>(m.kind)])))
        << screen.PromptLine().toStdString() << " kind " << static_cast<int>(m.kind);
    if (m.kind == MoveKind::Cover) {
      ASSERT_TRUE(screen.PromptLine().contains(screen.CardLabel(st.KartaHod)));
    }
    // Every card the rules refuse: clicked, refused with its reason, nothing moves.
    std::vector<int> allowed;
    for (int k = 1; k <= st.KolCards[kUserSeat]; ++k) {
      const TStr2 card = st.CardsI[kUserSeat][k];
      if (RulesAllow(screen, st, m.kind, card)) {
        allowed.push_back(k);
        continue;
      }
      const GameState before = st;
      const int sounds = wrongSounds;
      ClickAt(&screen, VisibleMiddle(screen, st, k));
      ++refused;
      ASSERT_EQ(st.KolCardsStol, before.KolCardsStol)
          << "the rules refuse " << AsciiName(card) << " but the table laid it, step " << int(st.Step);
      ASSERT_EQ(st.KolCards[kUserSeat], before.KolCards[kUserSeat]);
      const QString line = screen.UserLine();
      ASSERT_FALSE(line.isEmpty()) << "no reason for a refused " << AsciiName(card);
      const Refusal reason = RefusalOf(st, card, LevelOf(card), m.kind);
      const bool heard = reason == Refusal::DoesNotBeat || reason == Refusal::RankNotOnTable;
      EXPECT_EQ(wrongSounds, sounds + (heard ? 1 : 0));
      if (reason == Refusal::DoesNotBeat && !shotTaken) {
        shotTaken = true;
        Shots(w, t.options, [&] { ClickAt(&screen, VisibleMiddle(screen, st, k)); });
      }
      if (reason == Refusal::DoesNotBeat) {
        ASSERT_TRUE(line.contains(screen.CardLabel(card)) && line.contains(screen.CardLabel(st.KartaHod)))
            << line.toStdString();
      }
    }
    // Throw-ins may be refused wholesale; a cover or a lead has at least one answer or a take.
    if (allowed.empty() || (m.kind != MoveKind::Lead && random.Uniform(1, 100) <= 25)) {
      if (m.kind == MoveKind::Lead) FAIL() << "a lead with no card allowed";
      ASSERT_TRUE(screen.MainButton()->isEnabled()) << "no card and no button at step " << int(st.Step);
      screen.MainButton()->click();
      continue;
    }
    // One of the allowed cards: clicked where it is seen, it is the card laid.
    const int slot =
        allowed[static_cast<std::size_t>(random.Uniform(0, static_cast<int>(allowed.size()) - 1))];
    const TStr2 card = st.CardsI[kUserSeat][slot];
    const int onTable = st.KolCardsStol;
    ClickAt(&screen, VisibleMiddle(screen, st, slot));
    ++accepted;
    ASSERT_EQ(st.KolCardsStol, onTable + 1)
        << "the rules allow " << AsciiName(card) << " but the table refused it";
    ASSERT_EQ(st.InGameI[st.KolCardsStol], card);
    ASSERT_EQ(screen.LaidCards().back().card, card);
    ASSERT_EQ(CheckInvariants(st), "");
  }
  EXPECT_EQ(positions, kPositions) << "on " << st.GameOn << " over " << st.DealOver << " shown "
                                   << st.DealShown << " complete " << st.GameComplete << " phase "
                                   << int(st.StartPhase);
  std::printf("%d positions of the user, %d cards refused, %d laid, in %lld ms\n", positions, refused,
              accepted, static_cast<long long>(clock.elapsed()));
}

void Press(QWidget& widget, QEvent::Type type, QPoint at) {
  QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

// Plays seeded self-play until the user leads from a hand of at least `cards` cards.
void PlayToALeadOfTheUser(MainWindow& w, int cards) {
  const GameState& st = w.GameOf().st;
  w.SeedDeals(5);
  w.StartSeries();
  w.StepTimer().stop();
  DealRandom random(5);
  const auto lead = [&] {
    return st.GameOn && !st.DealOver && st.StartPhase == 2 && Actor(st) == kUserSeat &&
           UserMoveKind(st).kind == MoveKind::Lead && st.KolCards[kUserSeat] >= cards;
  };
  for (int i = 0; i < 200000 && !lead(); ++i) {
    if (st.DealShown && st.GameComplete) {
      w.Screen().ExitButton()->click();
      w.StartSeries();
      w.StepTimer().stop();
    }
    ASSERT_EQ(AutoplayStep(w, random), "");
  }
  ASSERT_TRUE(lead());
}

// The card a click plays is the card the user sees under the mouse where he pressed it: the hinted card
// lifted over its neighbours, and a card whose narrow strip the hand left by a pixel or two on its way
// up. A press and a release far apart play nothing.
TEST(CardClick, TheCardPlayedIsTheCardSeenUnderThePress) {
  TestWindow t;
  MainWindow& w = t.w;
  w.show();
  TableScreen& screen = w.Screen();
  GameState& st = w.GameOf().st;
  // A lead of the user from a full hand, whose cards overlap: any card may be led.
  PlayToALeadOfTheUser(w, 9);
  if (::testing::Test::HasFatalFailure()) return;
  const int k = 3;
  const QPoint card = screen.HandCardPosition(kUserSeat, k);
  const int strip = screen.HandCardPosition(kUserSeat, k + 1).x() - card.x();
  // A point on the hinted card that its right neighbour covers while the card is not lifted.
  const QPoint onNeighbour = card + QPoint(screen.Card().width * 3 / 4, screen.Card().height / 2);
  ASSERT_LT(card.x() + strip, onNeighbour.x()) << "the cards do not overlap";
  const int lift = screen.Card().height / 10;  // the hint's lift, about 14 of the 760 x 500 design

  struct Case {
    const char* what;
    bool hinted;
    QPoint press, release;
    bool plays;  // card k is laid; otherwise nothing is
  };
  const Case cases[] = {
      {"the lifted hinted card over its neighbour", true, onNeighbour, onNeighbour, true},
      {"the lifted hinted card above the hand", true, card + QPoint(strip / 2, 2 - lift),
       card + QPoint(strip / 2, 2 - lift), true},
      {"released two pixels over the next card", false, card + QPoint(strip - 1, 20),
       card + QPoint(strip + 1, 20), true},
      {"released far away over another card", false, card + QPoint(strip / 2, 20),
       card + QPoint(3 * strip + strip / 2, 20), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameState before = st;
    const TStr2 aimed = st.CardsI[kUserSeat][k];
    if (c.hinted) {
      screen.ShowHint(k, 60);
      ASSERT_TRUE(screen.HintShown());
    }
    Press(screen, QEvent::MouseButtonPress, c.press);
    Press(screen, QEvent::MouseButtonRelease, c.release);
    EXPECT_EQ(int(st.KolCardsStol), c.plays ? 1 : 0);
    if (c.plays && st.KolCardsStol == 1) {
      EXPECT_EQ(AsciiName(st.InGameI[1]), AsciiName(aimed));
    }
    st = before;  // the same lead again for the next case
    screen.ClearTableCards();
    screen.update();
  }
}

void Key(QWidget& to, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&to, &press);
}

TEST(Keyboard, AWholeDealPlayedFromTheKeys) {
  Options options = QuietOptions();
  options.Speed = 6;
  TestWindow t(options);
  MainWindow& w = t.w;
  w.show();
  w.StartSeries();
  w.StepTimer().stop();
  TableScreen& screen = w.Screen();
  GameState& st = w.GameOf().st;
  // Esc: the pop-up menu, as the right button opens it.
  Key(screen, Qt::Key_Escape);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  QApplication::activePopupWidget()->close();

  DealRandom random(7);
  int cardsFromKeys = 0, takes = 0;
  bool shot = false;
  for (int step = 0; step < 5000 && !st.DealShown; ++step) {
    if (st.DealOver) {
      Tick(w.GameOf());
      continue;
    }
    const int actor = Actor(st);
    if (st.StartPhase == 1 || actor == 0) {  // "To Begin", or a closing only the user's press runs
      Key(screen, Qt::Key_Space);
      continue;
    }
    if (actor != kUserSeat) {
      Tick(w.GameOf());
      continue;
    }
    const UserMove m = UserMoveKind(st);
    std::vector<int> legal;
    for (int k = 1; k <= st.KolCards[kUserSeat]; ++k)
      if (RefusalOf(st, st.CardsI[kUserSeat][k], st.CardsJ[kUserSeat][k], m.kind) == Refusal::None)
        legal.push_back(k);
    if (legal.empty() || (m.kind != MoveKind::Lead && random.Uniform(1, 100) <= 30)) {
      const int before = st.Step;
      if (m.kind == MoveKind::Cover) ++takes;
      Key(screen, m.kind == MoveKind::Cover ? Qt::Key_T : Qt::Key_Space);
      ASSERT_NE(st.Step, before) << "the key for no card did nothing at step " << before;
      continue;
    }
    // Walk to the card with the arrows, then play it with Enter or ↑.
    const int target = legal[static_cast<std::size_t>(random.Uniform(0, static_cast<int>(legal.size()) - 1))];
    const TStr2 card = st.CardsI[kUserSeat][target];
    const int arrow = random.Uniform(0, 1) ? Qt::Key_Right : Qt::Key_Left;
    for (int presses = 0; screen.ChosenSlot() != target; ++presses) {
      ASSERT_LT(presses, 40) << "the arrows never reach slot " << target;
      Key(screen, arrow);
    }
    if (m.kind == MoveKind::Cover && !shot) {  // the prompt and the chosen card, for a person to look at
      shot = true;
      test::Shot(w, QStringLiteral("keyboard-cover"));
    }
    const int onTable = st.KolCardsStol;
    Key(screen, cardsFromKeys % 2 ? Qt::Key_Up : Qt::Key_Return);
    ASSERT_EQ(st.KolCardsStol, onTable + 1);
    ASSERT_EQ(st.InGameI[st.KolCardsStol], card);
    ++cardsFromKeys;
  }
  EXPECT_TRUE(st.DealShown) << "the deal did not end";
  EXPECT_GT(cardsFromKeys, 0);
  // Space after the deal: the next one.
  Key(screen, Qt::Key_Space);
  EXPECT_FALSE(st.DealOver);
  std::printf("%d cards played and %d takes from the keys\n", cardsFromKeys, takes);
}

// The card chosen from the keyboard stays chosen while the hand is sorted anew around it: here another
// card is led with the mouse, and Enter at the next lead plays the chosen card, not its old slot's.
TEST(Keyboard, TheChosenCardStaysChosenWhenTheHandChangesAroundIt) {
  TestWindow t;
  MainWindow& w = t.w;
  w.show();
  TableScreen& screen = w.Screen();
  GameState& st = w.GameOf().st;
  PlayToALeadOfTheUser(w, 4);
  if (::testing::Test::HasFatalFailure()) return;
  Key(screen, Qt::Key_Right);
  Key(screen, Qt::Key_Right);
  Key(screen, Qt::Key_Right);
  ASSERT_EQ(screen.ChosenSlot(), 3);
  const TStr2 chosen = st.CardsI[kUserSeat][3];
  screen.CardClick(1, Qt::LeftButton);  // the lowest card led with the mouse
  ASSERT_EQ(st.KolCardsStol, 1);
  ASSERT_GE(screen.ChosenSlot(), 1);
  EXPECT_EQ(AsciiName(st.CardsI[kUserSeat][screen.ChosenSlot()]), AsciiName(chosen));
}

}  // namespace
}  // namespace tarvel
