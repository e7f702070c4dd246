// Every language: the texts of the mode, about and help windows are in that language and fit their
// controls, the mode window's round marks grow with its text at every size, the about window keeps its lines
// off its edges, the top ten's title clears its sirens, the history's headings fit their columns, the options
// dialog fits the screen, and Qt's own Yes and No speak the language too.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTextBrowser>

#include "table/font_substitutes.h"
#include "table/window_texts.h"
#include "tests/windows/club_windows_fixture.h"
#include "windows/about_window.h"
#include "windows/change_name_window.h"
#include "windows/general_count_window.h"
#include "windows/help_window.h"
#include "windows/history_window.h"
#include "windows/login_window.h"
#include "windows/mode_window.h"
#include "windows/options_dialog.h"
#include "windows/options_effects.h"
#include "windows/qt_translations.h"
#include "windows/top_ten_window.h"
#include "windows/world_stats_window.h"
#include "windows/world_top_ten_window.h"

namespace tarvel::test {
namespace {

class WindowLanguages : public ClubWindows {
 protected:
  void SetUp() override {
    ClubWindows::SetUp();
    InstallFontSubstitutes();  // the program's own faces, as the game runs with them
  }
  void TearDown() override {
    UseQtTranslations(0);
    ClubWindows::TearDown();
  }
};

// The texts a window shows on its controls, in the order of its children.
QStringList ShownTexts(const QWidget& window) {
  QStringList texts{window.windowTitle()};
  for (const QWidget* child : window.findChildren<QWidget*>()) {
    if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->text().isEmpty())
      texts << label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(child)) texts << button->text();
  }
  return texts;
}

// Every label and button shows its whole text: one line within its width, or wrapped within its height.
void ExpectTextsFit(const QWidget& window, int language) {
  for (const QWidget* child : window.findChildren<QWidget*>()) {
    if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->text().isEmpty()) {
      const QRect room = label->contentsRect();
      if (label->wordWrap())
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << "language " << language << ": " << label->text().toStdString();
      else
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), room.width())
            << "language " << language << ": " << label->text().toStdString();
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(child)) {
      EXPECT_LE(radio->sizeHint().width(), radio->width())
          << "language " << language << ": " << radio->text().toStdString();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
      EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 8)
          << "language " << language << ": " << button->text().toStdString();
    }
  }
}

TEST_F(WindowLanguages, ModeWindowInEveryLanguage) {
  options.Language = 0;
  const QStringList english = ShownTexts(TFormMode(Context()));
  for (int language = 0; language < 10; ++language) {
    options.Language = static_cast<std::uint8_t>(language);
    TFormMode window(Context());
    ExpectTextsFit(window, language);
    if (language == 0) continue;
    const QStringList texts = ShownTexts(window);
    ASSERT_EQ(texts.size(), english.size());
    for (int i = 0; i < texts.size(); ++i) {
      // The OK button reads "Ok" in every language; French calls the mode "Mode" as English does.
      if (texts[i] == QStringLiteral("Ok") || (language == 3 && texts[i] == QStringLiteral("Mode"))) continue;
      EXPECT_NE(texts[i], english[i])
          << "language " << language << " shows English: " << texts[i].toStdString();
    }
  }
}

// In a window laid out for a larger size the round marks of the choices grow with the text beside them.
TEST_F(WindowLanguages, ModeWindowMarksGrowWithTheirTextAtEverySize) {
  for (const int size : {1, 3, 5}) {
    for (int language = 0; language < 10; ++language) {
      options.WindowSize = size;
      options.Language = static_cast<std::uint8_t>(language);
      TFormMode window(Context());
      window.show();
      QCoreApplication::processEvents();
      for (const QRadioButton* radio : window.findChildren<QRadioButton*>()) {
        QStyleOptionButton option;
        option.initFrom(radio);
        const QRect mark = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
        EXPECT_GE(mark.height() * 2, radio->fontMetrics().height())
            << "size " << size << ", language " << language << ": " << radio->text().toStdString();
        EXPECT_LE(radio->sizeHint().width(), radio->width())
            << "size " << size << ", language " << language << ": " << radio->text().toStdString();
      }
    }
  }
}

TEST_F(WindowLanguages, ClubWindowsShowTheirWholeTextsInEveryLanguage) {
  const ClubLines club = ClubWithMembers();
  const TCount count{"47", "17", "40", "20", "60", "  1,50", "  1,70"};
  for (int language = 0; language < 10; ++language) {
    options.Language = static_cast<std::uint8_t>(language);
    ClubState state;
    ExpectTextsFit(TFormLogin(Context(), club, 1, state), language);
    ExpectTextsFit(TFormLogin(Context(), club, kSlotNewPlayer, state), language);
    ExpectTextsFit(TFormChangeName(Context(), state, ClubKind::Local), language);
    ExpectTextsFit(TFormTopTen(Context(), club, ClubKind::Local), language);
    ExpectTextsFit(TFormCount(Context(), count, QStringLiteral("Anna"), 2), language);
  }
}

// The top ten's title keeps off the sirens beside it, and the tenth place stays above the parchment's frame,
// in every language and for both clubs.
TEST_F(WindowLanguages, TopTenTitleBetweenTheSirensAndTheRowsInsideTheFrame) {
  const ClubLines club = ClubWithMembers();
  for (const ClubKind kind : {ClubKind::Local, ClubKind::Lan}) {
    for (int language = 0; language < 10; ++language) {
      options.Language = static_cast<std::uint8_t>(language);
      TFormTopTen window(Context(), club, kind);
      for (QWidget* siren : window.findChildren<QLabel*>()) siren->hide();
      const QImage shot = window.grab().toImage();
      const auto scaled = [&window](const QRect& r) {
        const double s = window.S();
        return QRect(QPoint(qRound(r.left() * s), qRound(r.top() * s)),
                     QPoint(qRound(r.right() * s), qRound(r.bottom() * s)));
      };
      const std::string where =
          "language " + std::to_string(language) + " club " + std::to_string(static_cast<int>(kind));
      const QColor maroon(128, 0, 0), navy(0, 0, 128);
      EXPECT_GT(CountNear(shot, scaled(TFormTopTen::kTitlePlace), maroon, 60), 0) << where;
      for (const QRect& siren : {TFormTopTen::kLeftSiren, TFormTopTen::kRightSiren})
        EXPECT_EQ(CountNear(shot, scaled(siren), maroon, 60), 0) << where << ": title under a siren";
      const QRect inside = TFormTopTen::kFrameInside;
      const QRect belowFrame(QPoint(inside.left(), inside.bottom()),
                             QPoint(inside.right(), TFormTopTen::kParchment.bottom()));
      EXPECT_EQ(CountNear(shot, scaled(belowFrame), navy, 60), 0) << where << ": a row on the frame";
    }
  }
}

// The history window's headings are whole and fit their columns, the grid stays inside the window, and the
// list says in the player's language that there is no history yet.
TEST_F(WindowLanguages, HistoryHeadingsFitTheirColumnsInEveryLanguage) {
  options.Language = 0;
  const QString english = TFormHistory(Context(), nullptr).findChild<QComboBox*>()->currentText();
  for (int language = 0; language < 10; ++language) {
    options.Language = static_cast<std::uint8_t>(language);
    TFormHistory window(Context(), nullptr);
    const auto* grid = window.findChild<QTableWidget*>(QStringLiteral("grid"));
    ASSERT_NE(grid, nullptr);
    const QHeaderView* top = grid->horizontalHeader();
    for (int c = 0; c < grid->columnCount(); ++c) {
      const QString heading = grid->horizontalHeaderItem(c)->text();
      EXPECT_FALSE(heading.isEmpty()) << "language " << language << " column " << c;
      EXPECT_LE(top->sectionSizeHint(c), top->sectionSize(c))
          << "language " << language << ": " << heading.toStdString();
    }
    EXPECT_TRUE(window.rect().contains(grid->geometry())) << "language " << language;
    if (language != 0) {
      EXPECT_NE(window.findChild<QComboBox*>()->currentText(), english) << "language " << language;
    }
  }
}

// The services cannot be reached: every request fails.
struct NoServices : online::RequestSender {
  std::optional<std::string> Send(online::Request, const std::vector<std::string>&,
                                  const online::CommandParams&) override {
    return std::nullopt;
  }
};

// The program's own texts exist in every language, and the online windows show them in the player's: the
// titles, and "No Connect" where the services could not be read.
TEST_F(WindowLanguages, OnlineWindowsSpeakTheLanguageWithoutTheServices) {
  for (int t = 0; t <= static_cast<int>(WindowText::WorldView7); ++t)
    for (int language = 0; language < 10; ++language)
      EXPECT_FALSE(WindowTextOf(static_cast<WindowText>(t), language).isEmpty()) << t << " " << language;
  NoServices none;
  for (int language = 0; language < 10; ++language) {
    options.Language = static_cast<std::uint8_t>(language);
    const QString noConnect = WindowTextOf(WindowText::NoConnect, language);
    TFormWorldStats stats(Context(), none);
    EXPECT_EQ(stats.windowTitle(), WindowTextOf(WindowText::WorldStats, language));
    EXPECT_EQ(stats.Lines()[0], noConnect);
    TFormWorldTopTen top(Context(), [](int view, char) {
      online::WorldTopTenView unread;
      unread.View = view;
      unread.Connected = false;
      return unread;
    });
    EXPECT_EQ(top.windowTitle(), WindowTextOf(WindowText::WorldTopTen, language));
    if (language != 0) {
      EXPECT_NE(noConnect, "No Connect") << language;
      EXPECT_NE(stats.windowTitle(), "WORLD STATS") << language;
      EXPECT_NE(WorldViewTitleOf(6, language), WorldViewTitleOf(6, 0)) << language;
    }
  }
}

TEST_F(WindowLanguages, AboutWindowInEveryLanguageWithItsLinesOffTheEdges) {
  options.Language = 0;
  const QStringList english = TFormAbout(Context()).Lines();
  for (int language = 0; language < 10; ++language) {
    options.Language = static_cast<std::uint8_t>(language);
    TFormAbout window(Context());
    const QStringList lines = window.Lines();
    if (language != 0) {
      for (int i = 0; i < lines.size(); ++i) {
        if (lines[i] != english[i]) continue;
        // Only the word "Version" is the same in some languages.
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("Version"))) << "language " << language;
      }
    }
    // No text reaches the side margins: a clipped line would run into them.
    const QImage shot = window.grab().toImage();
    const int margin = static_cast<int>(20 * window.S());
    const QColor ink = AuxLookFor(options).Text;
    const QRect left(4, margin * 6, margin - 6, shot.height() - margin * 9);
    const QRect right(shot.width() - margin + 2, margin * 6, margin - 6, shot.height() - margin * 9);
    EXPECT_EQ(CountNear(shot, left, ink, 60), 0) << "language " << language;
    EXPECT_EQ(CountNear(shot, right, ink, 60), 0) << "language " << language;
    const QWidget* ok = window.findChild<QWidget*>(QStringLiteral("ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(window.rect().contains(ok->geometry())) << "language " << language;
  }
}

TEST_F(WindowLanguages, HelpDocumentInEveryLanguage) {
  options.Language = 0;
  const QString english = TFormHelp(Context()).Browser()->toPlainText();
  ASSERT_TRUE(english.contains(QStringLiteral("At the table")));
  for (int language = 1; language < 10; ++language) {
    options.Language = static_cast<std::uint8_t>(language);
    EXPECT_NE(TFormHelp::DocumentFor(language), TFormHelp::DocumentFor(0)) << "language " << language;
    TFormHelp window(Context());
    const QString text = window.Browser()->toPlainText();
    // A whole document, not a stub: as long as the English one give or take the script's density.
    EXPECT_GT(text.size(), english.size() / 4) << "language " << language;
    for (const char* heading : {"The rules", "At the table", "The menu", "Network game"})
      EXPECT_FALSE(text.contains(QLatin1String(heading))) << "language " << language << ": " << heading;
  }
}

TEST_F(WindowLanguages, QtsOwnYesAndNoSpeakTheLanguage) {
  for (int language = 1; language < 10; ++language) {
    ASSERT_TRUE(UseQtTranslations(language)) << "language " << language;
    const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    EXPECT_NE(yes, QStringLiteral("&Yes")) << "language " << language;  // ("No" is Spanish and Italian too)
    EXPECT_NE(cancel, QStringLiteral("Cancel")) << "language " << language;
  }
  UseQtTranslations(0);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

struct NoEffects : OptionsEffects {
  void ShowMessage(const QString&) override {}
};

TEST_F(WindowLanguages, OptionsDialogFitsTheSmallestScreenInEveryLanguage) {
  NoEffects effects;
  for (int language = 0; language < 10; ++language) {
    options.Language = static_cast<std::uint8_t>(language);
    OptionsDialog dialog(Context(), effects);
    EXPECT_LE(dialog.width(), 1280) << "language " << language;
    EXPECT_LE(dialog.height(), 800) << "language " << language;
  }
}

}  // namespace
}  // namespace tarvel::test
