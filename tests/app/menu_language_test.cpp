// The start menu and the table follow a change of language made while they are shown: the sirens' hints
// and the table's buttons too.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include "app/main_window.h"
#include "engine/bout_phase.h"
#include "settings/text_rows.h"
#include "table/qt_text.h"
#include "table/window_texts.h"
#include "tests/app/test_window.h"

namespace tarvel {
namespace {

TEST(MenuLanguage, TheNewsAndChatHintsFollowASwitchOfLanguage) {
  Options options = QuietOptions();
  options.WindowSize = 4;  // both sirens stand on the shelf
  TestWindow t(options);
  MainWindow& w = t.w;
  w.show();
  w.StartIntro();
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w.Intro(), &release);
  ASSERT_TRUE(w.Menu().MenuShown());
  auto* news = w.Menu().findChild<QLabel*>(QStringLiteral("newsSiren"));
  auto* chat = w.Menu().findChild<QLabel*>(QStringLiteral("chatSiren"));
  ASSERT_TRUE(news && chat);
  EXPECT_EQ(news->toolTip(), WindowTextOf(WindowText::KexNews, 0));
  for (int language : {1, 8}) {
    t.options.Language = static_cast<std::uint8_t>(language);
    w.OptionsChanged();
    EXPECT_EQ(news->toolTip(), WindowTextOf(WindowText::KexNews, language)) << language;
    EXPECT_EQ(chat->toolTip(), WindowTextOf(WindowText::KexChat, language)) << language;
  }
  EXPECT_NE(news->toolTip(), WindowTextOf(WindowText::KexNews, 0));
}

// The buttons keep their caption's row, not its text: a switch relabels them at once, not at the next step.
TEST(TableLanguage, TheButtonsFollowASwitchOfLanguage) {
  TestWindow t;
  MainWindow& w = t.w;
  w.show();
  w.SeedDeals(1);  // a deal in which the user holds a card that does not beat seat 3's lead
  w.StartSeries();
  w.StepTimer().stop();
  const auto caption = [&] { return w.Screen().MainButton()->text(); };
  const auto row = [&](int r) { return Q(w.Texts().Text(r)); };
  ASSERT_EQ(caption(), row(text_row::kToBegin));
  GameState& st = w.GameOf().st;
  st.Hod = 3;  // seat 3 attacks the user
  w.Screen().MainButton()->click();
  Tick(w.GameOf());
  ASSERT_EQ(st.Step, kDCover);
  const QString english = caption();
  ASSERT_EQ(english, row(text_row::kITake));
  for (int language : {1, 8, 0}) {
    t.options.Language = static_cast<std::uint8_t>(language);
    w.OptionsChanged();
    EXPECT_EQ(caption(), row(text_row::kITake)) << language;
    EXPECT_EQ(caption() == english, language == 0) << language;
  }
  // The reason for a refused card follows a switch too, while the table waits for the same answer.
  bool refused = false;
  for (int k = 1; k <= st.KolCards[kUserSeat]; ++k) {
    const TStr2 card = st.CardsI[kUserSeat][k];
    if (RefusalOf(st, card, st.CardsJ[kUserSeat][k], MoveKind::Cover) != Refusal::DoesNotBeat) continue;
    w.Screen().CardClick(k, Qt::LeftButton);
    const QString englishLine = w.Screen().UserLine();
    ASSERT_EQ(englishLine, w.Screen().RefusalText(Refusal::DoesNotBeat, card));
    t.options.Language = 1;
    w.OptionsChanged();
    EXPECT_EQ(w.Screen().UserLine(), w.Screen().RefusalText(Refusal::DoesNotBeat, card));
    EXPECT_NE(w.Screen().UserLine(), englishLine);
    refused = true;
    break;
  }
  std::string hand;
  for (int k = 1; k <= st.KolCards[kUserSeat]; ++k)
    hand +=
        std::to_string(st.CardsJ[kUserSeat][k]) + "/" + std::to_string(st.CardsI[kUserSeat][k].Suit()) + " ";
  EXPECT_TRUE(refused) << "the deal gives the user no card that fails to beat the lead " << int(st.DostHod)
                       << "/" << int(st.KartaHod.Suit()) << " (trumps " << int(st.Koz) << ", leader "
                       << int(st.Hod) << ", deal " << st.KonAll << ", step " << int(st.Step) << "): " << hand;
}

}  // namespace
}  // namespace tarvel
