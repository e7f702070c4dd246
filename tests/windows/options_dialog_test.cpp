/*
 * Tests the options dialog by building it over a temporary program directory, an Options value and
 * a recording effects object, then driving its controls by object name and checking both the
 * Options fields they write and the notifications they raise. RecordingEffects counts each
 * notification under a name and collects shown messages; it also answers the dialog's questions
 * about the screen size and whether the menu is shown. Libraries the dialog looks for are stood up
 * by writing empty Qt resource files into the program directory or its parent; where one is
 * absent, the dialog falls back and shows a "Can`t find the file" message. OptionsFixture::Open
 * must run before Find, since Find searches the dialog Open last built.
 */
#include "windows/options_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <map>
#include <memory>

#include "settings/text_rows.h"
#include "settings/text_table.h"
#include "table/kex_cards_button.h"
#include "tests/support/window_shot.h"
#include "tests/windows/built_in_pictures.h"
#include "windows/speed_chooser.h"
#include "windows/window_size_list.h"

namespace tarvel {
namespace {

// Records every notification and message of the dialog.
struct RecordingEffects : OptionsEffects {
  // Calls per notification name; a name never called has no key, and Count reads it as zero.
  std::map<std::string, int> calls;
  QStringList messages;
  // Tests change these answers before Open to see how the dialog reacts to a hidden menu or a
  // small screen.
  bool menuShown = true;
  QSize screen{1920, 1080};

  void WindowSizeChanged() override { ++calls["WindowSize"]; }
  void LanguageChanged() override { ++calls["Language"]; }
  void LanModeChanged() override { ++calls["LanMode"]; }
  void SoundChanged() override { ++calls["Sound"]; }
  void MusicChanged() override { ++calls["Music"]; }
  void GifAnimationChanged() override { ++calls["GifAnimation"]; }
  void FlyCardsChanged() override { ++calls["FlyCards"]; }
  void CursorChanged() override { ++calls["Cursor"]; }
  void ButtonStyleChanged() override { ++calls["ButtonStyle"]; }
  void SpeedChanged() override { ++calls["Speed"]; }
  void CardSetChanged() override { ++calls["CardSet"]; }
  void DeckBackChanged() override { ++calls["DeckBack"]; }
  void FontsChanged() override { ++calls["Fonts"]; }
  void BackgroundChanged() override { ++calls["Background"]; }
  void DesignChanged() override { ++calls["Design"]; }
  void RulesChanged() override { ++calls["Rules"]; }
  void SaveGamesChanged() override { ++calls["SaveGames"]; }
  void RadioListChanged() override { ++calls["RadioList"]; }
  void SaluteChanged() override { ++calls["Salute"]; }
  bool MenuShown() const override { return menuShown; }
  QSize ScreenSize() const override { return screen; }
  void ShowMessage(const QString& text) override { messages << text; }

  int Count(const std::string& name) const {
    const auto it = calls.find(name);
    return it == calls.end() ? 0 : it->second;
  }
  // Summing every notification lets a test prove that opening the dialog raised none at all.
  int Total() const {
    int n = 0;
    for (const auto& [name, count] : calls) n += count;
    return n;
  }
};

// An empty but well-formed Qt binary resource file: enough for a library to count as present and open.
QByteArray EmptyResourceFile() {
  // Every u32 appends its value big-endian, most significant byte first; for example, u32(20)
  // appends 00 00 00 14. The header is "qres" plus four words, 4 + 4 * 4 = 20 bytes, so tree, data
  // and names all start right after it.
  QByteArray bytes("qres");
  auto u32 = [&bytes](quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.append(static_cast<char>((v >> shift) & 0xFF));
  };
  u32(1);                             // format version
  u32(20);                            // tree
  u32(20);                            // data
  u32(20);                            // names
  u32(0);                             // root: name offset
  bytes.append('\0').append('\x02');  // root: a directory
  u32(0);                             // no children
  u32(0);
  return bytes;
}

// A program directory "prog" inside a temporary directory, the options, the texts and a dialog over them.
struct OptionsFixture : ::testing::Test {
  // QTemporaryDir removes itself with the fixture, so libraries written for one test never reach
  // another.
  QTemporaryDir root;
  QString prog;
  Options options;
  TextTable texts{options};
  test::BuiltInPictures pictures;
  QStringList played;
  RecordingEffects effects;
  // Held by unique_ptr so Open can replace the dialog and Find always searches the latest one.
  std::unique_ptr<OptionsDialog> dialog;

  OptionsFixture() {
    prog = root.filePath("prog");
    QDir().mkpath(prog);
  }
  // Built anew on each call over the fixture's own options, so whatever the dialog writes lands
  // where the test reads it; each sound the dialog plays is appended to played.
  WindowContext Context() {
    return WindowContext{options, texts, pictures, prog.toStdString(),
                         [this](const std::string& name, bool) { played << QString::fromStdString(name); }};
  }
  // inParent writes the file next to prog rather than inside it, for testing that the dialog also
  // finds libraries one directory up.
  void AddLibrary(const QString& name, bool inParent = false) {
    QFile file(inParent ? root.filePath(name) : prog + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EmptyResourceFile());
  }
  OptionsDialog& Open() {
    dialog = std::make_unique<OptionsDialog>(Context(), effects);
    return *dialog;
  }
  template <typename T>
  T* Find(const char* name) {
    T* control = dialog->findChild<T*>(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, so a control that cannot be found is reported by its name.
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
};

// Sizes 1 and 2 are offered on any screen, even an empty QSize; the larger ones need the window
// plus its frame to fit. For example, 990 x 650 needs 1006 x 690, which leaves 16 pixels across
// and 40 rows down. The stored size is added even when it does not fit.
TEST(WindowSizeList, OfferedSizesFollowTheScreen) {
  struct Case {
    QSize screen;
    int current;
    std::vector<int> offered;
  };
  const Case cases[] = {
      {{1005, 768}, 1, {1, 2}},     // 990 + 16 of frame is one pixel too wide
      {{1006, 690}, 1, {1, 2, 3}},  // exactly room for 990 x 650 and its frame
      {{1006, 689}, 1, {1, 2}},
      {{1366, 768}, 1, {1, 2, 3}},
      {{1366, 900}, 2, {1, 2, 3, 4}},  // 1290 x 850 just fits
      {{1920, 1080}, 1, {1, 2, 3, 4, 5}},
      {{1920, 1000}, 1, {1, 2, 3, 4}},  // 1000 rows leave no room for the title bar
      {{1000, 768}, 5, {1, 2, 5}},      // the stored size is always shown
      {{}, 1, {1, 2}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OfferedWindowSizes(c.screen, c.current), c.offered)
        << c.screen.width() << "x" << c.screen.height();
}

// On a 1366 x 768 screen the list holds three sizes, in the order small, full screen and average
// 1, so item 2 carries WindowSize 3. Its pixel size is in the tooltip.
TEST_F(OptionsFixture, WindowSizeListOffersWhatFitsAndResizesAtOnce) {
  effects.screen = QSize(1366, 768);
  Open();
  auto* sizes = Find<QComboBox>("WindowSizeList");
  ASSERT_EQ(sizes->count(), 3);
  EXPECT_EQ(sizes->itemText(0), "Small window");
  EXPECT_EQ(sizes->itemText(1), "Full screen");
  EXPECT_EQ(sizes->itemText(2), "Average window 1");
  EXPECT_EQ(sizes->itemData(2, Qt::ToolTipRole).toString(), "990 x 650");
  EXPECT_EQ(effects.Total(), 0) << "opening the dialog changes nothing";
  sizes->setCurrentIndex(2);
  EXPECT_EQ(options.WindowSize, 3);
  EXPECT_EQ(effects.Count("WindowSize"), 1);
}

// The dialog starts with KexCards06B present and back 2 fixed to one deck. Back 9 forces Random
// and disables the other two choices. Back 3 turns a selected Random into "change decks" and
// enables AlwaysOneDeck again. Back 12 leaves the first two choices as they were. The five
// DeckBack notifications are the three list changes and the two radio clicks.
TEST_F(OptionsFixture, DeckBackListRulesOfTheModificationGroup) {
  AddLibrary("KexCards06B.dll");
  options.DeckBack = 2;
  options.DeckBackFixed = true;
  Open();
  auto* backs = Find<QComboBox>("DeckBackList");
  auto* change = Find<QRadioButton>("ChangeDecks");
  auto* one = Find<QRadioButton>("AlwaysOneDeck");
  auto* random = Find<QRadioButton>("RandomDecks");
  EXPECT_TRUE(one->isChecked());
  EXPECT_FALSE(random->isEnabled());

  backs->setCurrentIndex(9);
  EXPECT_EQ(options.DeckBack, 9);
  EXPECT_TRUE(random->isChecked());
  EXPECT_TRUE(random->isEnabled());
  EXPECT_FALSE(change->isEnabled());
  EXPECT_FALSE(one->isEnabled());
  EXPECT_FALSE(options.DeckBackFixed);

  backs->setCurrentIndex(3);
  EXPECT_TRUE(change->isChecked()) << "a selected Random turns into To change decks";
  EXPECT_FALSE(random->isEnabled());
  EXPECT_TRUE(one->isEnabled());
  EXPECT_FALSE(options.DeckBackFixed);

  one->click();
  EXPECT_TRUE(options.DeckBackFixed);
  backs->setCurrentIndex(12);  // item 12 keeps the first two choices
  EXPECT_TRUE(one->isChecked());
  EXPECT_TRUE(options.DeckBackFixed);
  change->click();
  EXPECT_FALSE(options.DeckBackFixed);
  EXPECT_EQ(effects.Count("DeckBack"), 5);
  EXPECT_TRUE(effects.messages.isEmpty());
}

// With no library written, each choice that needs one is rolled back. Back 4 and card set 12
// return to 0, and background item 6 falls to background 2, variant 0, shown at item 1. One
// message appears per missing file, in the order the choices were made. The card set change still
// raises one CardSet notification, for the fallback.
TEST_F(OptionsFixture, MissingLibrariesSendTheChoiceBackToTheBuiltInSet) {
  Open();
  Find<QComboBox>("DeckBackList")->setCurrentIndex(4);
  EXPECT_EQ(options.DeckBack, 0);
  EXPECT_EQ(Find<QComboBox>("DeckBackList")->currentIndex(), 0);

  Find<QComboBox>("CardSetList")->setCurrentIndex(12);
  EXPECT_EQ(options.CardSet, 0);
  EXPECT_EQ(Find<QComboBox>("CardSetList")->currentIndex(), 0);
  EXPECT_EQ(effects.Count("CardSet"), 1);

  Find<QComboBox>("BackgroundList")->setCurrentIndex(6);
  EXPECT_EQ(options.Background, 2);
  EXPECT_EQ(options.BackgroundVariant, 0);
  EXPECT_EQ(Find<QComboBox>("BackgroundList")->currentIndex(), 1);
  EXPECT_EQ(effects.messages,
            (QStringList{"Can`t find the file KexCards06B.dll", "Can`t find the file KexCards06A.dll",
                         "Can`t find the file KexBackG03.dll"}));
}

// A library one directory above prog is found, so card set 12 is kept without a message. For this
// set the preview measures 63 * 3 + 71 = 260 by 96.
TEST_F(OptionsFixture, CardSetFromALibraryInTheParentDirectoryIsKept) {
  AddLibrary("KexCards06A.dll", true);
  Open();
  Find<QComboBox>("CardSetList")->setCurrentIndex(12);
  EXPECT_EQ(options.CardSet, 12);
  EXPECT_EQ(effects.Count("CardSet"), 1);
  EXPECT_TRUE(effects.messages.isEmpty());
  EXPECT_EQ(dialog->CardPreview().size(), QSize(63 * 3 + 71, 96));
}

// Under WindowSize 2 the GIF box is disabled but still shows the stored true, and the capture list
// stays enabled because it follows that stored value. Item 0 is WindowSize 1, which enables the
// box; unchecking it then disables the capture list, the frame delay and its label.
TEST_F(OptionsFixture, GifRecordingBoxFollowsTheWindowSize) {
  options.WindowSize = 2;
  options.SaveGamesAsGif = true;
  Open();
  auto* box = Find<QCheckBox>("SaveGamesAsGif");
  EXPECT_FALSE(box->isEnabled());
  EXPECT_TRUE(box->isChecked()) << "disabled, but showing the stored state";
  EXPECT_TRUE(Find<QComboBox>("CaptureList")->isEnabled());

  Find<QComboBox>("WindowSizeList")->setCurrentIndex(0);
  ASSERT_EQ(options.WindowSize, 1);
  EXPECT_TRUE(box->isEnabled());
  box->click();
  EXPECT_FALSE(options.SaveGamesAsGif);
  EXPECT_FALSE(Find<QComboBox>("CaptureList")->isEnabled());
  EXPECT_FALSE(Find<QSpinBox>("FrameDelay")->isEnabled());
  EXPECT_FALSE(Find<QLabel>("DelayLabel")->isEnabled());
}

// The dialog follows the window size both ways: larger for a larger window and back again for a smaller one,
// its check boxes and round choices scaled with its text.
TEST_F(OptionsFixture, TheDialogGrowsAndShrinksWithTheWindowSize) {
  options.WindowSize = 1;
  Open();
  dialog->show();
  QApplication::processEvents();
  auto* sizes = Find<QComboBox>("WindowSizeList");
  // Items are looked up by their data, the WindowSize number, because which sizes are listed
  // depends on the screen.
  const auto indexOf = [&](int size) { return sizes->findData(size); };
  // Measures the square the style draws for the box, which follows the box's current font.
  const auto indicator = [&](const char* name) {
    QStyleOptionButton option;
    auto* box = Find<QAbstractButton>(name);
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).size();
  };
  const QSize small = dialog->size();
  const QSize smallBox = indicator("Sound");
  ASSERT_GE(indexOf(5), 0);
  sizes->setCurrentIndex(indexOf(5));
  QApplication::processEvents();
  const QSize large = dialog->size();
  test::Shot(*dialog, "options-large");
  // Going from size 1 to size 5 must grow the dialog by more than half each way.
  EXPECT_GT(large.width(), small.width() * 3 / 2);
  EXPECT_GT(large.height(), small.height() * 3 / 2);
  // Twice the window: the boxes twice as large, as the text beside them.
  EXPECT_GE(indicator("Sound").width(), smallBox.width() * 2 - 2);
  EXPECT_GE(indicator("Sound").height(), smallBox.height() * 2 - 2);
  // Passing through size 3 back to size 1 must bring the dialog within 4 pixels of where it
  // started, and the indicator exactly back.
  for (int size : {3, 1}) {
    sizes->setCurrentIndex(indexOf(size));
    QApplication::processEvents();
  }
  EXPECT_LE(std::abs(dialog->width() - small.width()), 4) << dialog->width() << " after " << small.width();
  EXPECT_LE(std::abs(dialog->height() - small.height()), 4)
      << dialog->height() << " after " << small.height();
  EXPECT_EQ(indicator("Sound"), smallBox);
}

// Item 2 of the slot list is "Special font 1", whose default font is FixedSys. The scale takes 50
// to 150 inclusive: 40 is refused and 100 stays, 50 is taken, 151 is refused and 50 stays, 150 is
// taken, and 49 is refused with 150 kept. Only the two values taken raise Fonts, and ScaleBig is
// untouched.
TEST_F(OptionsFixture, FontScaleOutsideFiftyToHundredFiftyIsNotTaken) {
  Open();
  auto* fontSlots = Find<QComboBox>("FontSlotList");
  auto* scale = Find<QSpinBox>("FontScale");
  fontSlots->setCurrentIndex(2);  // "Special font 1"
  EXPECT_EQ(Find<QComboBox>("FontNameList")->currentText(), "FixedSys");
  struct Step {
    int typed;
    int stored;
  };
  for (const Step step : {Step{40, 100}, Step{50, 50}, Step{151, 50}, Step{150, 150}, Step{49, 150}}) {
    scale->setValue(step.typed);
    EXPECT_EQ(options.ScaleSpecial1, step.stored) << "typed " << step.typed;
  }
  EXPECT_EQ(effects.Count("Fonts"), 2);
  EXPECT_EQ(options.ScaleBig, 100);
  // Finishing the edit puts the stored 150 back in place of the refused 49.
  emit scale->editingFinished();
  EXPECT_EQ(scale->value(), 150) << "a refused value does not stay on show";

  // A typed font name is stored only when the edit is finished; it and the defaults button raise
  // Fonts once each, for 4 in all.
  Find<QComboBox>("FontNameList")->lineEdit()->setText("Courier New");
  emit Find<QComboBox>("FontNameList")->lineEdit()->editingFinished();
  EXPECT_EQ(options.FontSpecial1, "Courier New");

  Find<TKexCardsButton>("DefaultFonts")->click();
  EXPECT_EQ(options.FontSpecial1, "FixedSys");
  EXPECT_EQ(options.ScaleSpecial1, 100);
  EXPECT_EQ(scale->value(), 100);
  EXPECT_EQ(effects.Count("Fonts"), 4);
}

// With the special menu design (1), background changes are stored but raise no Background
// notification. Item 4 of the list is background 5, and item 7 is background 8. Once the menu
// design is back to 0 the change is announced. With both designs special, both lists are disabled.
TEST_F(OptionsFixture, BackgroundUnderTheSpecialMenuDesignIsSavedButNotRedrawn) {
  AddLibrary("KexBackG03.dll");
  AddLibrary("KexCGraph1.dll");
  options.MenuDesign = 1;
  Open();
  Find<QComboBox>("BackgroundList")->setCurrentIndex(4);
  Find<QComboBox>("VariantList")->setCurrentIndex(6);  // the seventh item is variant 6
  EXPECT_EQ(options.Background, 5);
  EXPECT_EQ(options.BackgroundVariant, 6);
  EXPECT_EQ(effects.Count("Background"), 0);

  Find<QComboBox>("MenuDesignList")->setCurrentIndex(0);
  Find<QComboBox>("BackgroundList")->setCurrentIndex(7);
  EXPECT_EQ(options.Background, 8);
  EXPECT_EQ(effects.Count("Background"), 1);

  // Both special designs: the lists are out of use.
  Find<QComboBox>("MenuDesignList")->setCurrentIndex(1);
  Find<QComboBox>("TableDesignList")->setCurrentIndex(1);
  EXPECT_FALSE(Find<QComboBox>("BackgroundList")->isEnabled());
  EXPECT_FALSE(Find<QComboBox>("VariantList")->isEnabled());
}

// The member pointers let one loop check each box the same way: the box shows its field, one click
// flips the field and raises the named notification once.
TEST_F(OptionsFixture, CheckBoxesWriteTheirFieldAndTellTheProgram) {
  struct Case {
    const char* box;
    bool Options::*field;
    const char* effect;
  };
  const Case cases[] = {
      {"Multiplayer", &Options::LanMode, "LanMode"},
      {"Sound", &Options::SoundOn, "Sound"},
      {"Music", &Options::MusicOn, "Music"},
      {"GifAnimation", &Options::GifAnimation, "GifAnimation"},
      {"FlyCards", &Options::FlyCards, "FlyCards"},
      {"OwnCursor", &Options::OwnCursor, "Cursor"},
      {"NewButtons", &Options::NewButtons, "ButtonStyle"},
  };
  AddLibrary("KexCGraph1.dll");
  Open();
  ASSERT_TRUE(options.OwnCursor);
  // OwnCursor starts true, so the dialog shows the program's bitmap arrow until the OwnCursor box
  // is cleared in the loop.
  EXPECT_EQ(dialog->cursor().shape(), Qt::BitmapCursor) << "the program's own arrow";
  for (const Case& c : cases) {
    const bool before = options.*(c.field);
    auto* box = Find<QCheckBox>(c.box);
    EXPECT_EQ(box->isChecked(), before) << c.box;
    box->click();
    EXPECT_NE(options.*(c.field), before) << c.box;
    EXPECT_EQ(effects.Count(c.effect), 1) << c.box;
  }
  // Clicking NewButtons also restyles the dialog's own OK button to match the new field.
  EXPECT_EQ(Find<TKexCardsButton>("OptionsOk")->Framed(), options.NewButtons)
      << "the dialog's own buttons follow";
  EXPECT_EQ(dialog->cursor().shape(), Qt::ArrowCursor) << "the system's arrow at once";

  Find<QCheckBox>("NoFiveOfSuit")->click();
  Find<QCheckBox>("FirstDiscardFive")->click();
  Find<QCheckBox>("SaluteButtons")->click();
  Find<QCheckBox>("SaluteCards")->click();
  EXPECT_TRUE(options.Rules.OptNoFiveOfSuit);
  EXPECT_TRUE(options.Rules.OptFirstDiscardFive);
  EXPECT_TRUE(options.SaluteButtons);
  EXPECT_TRUE(options.SaluteCards);
  // The two rule boxes share the Rules notification, and the two salute boxes share Salute.
  EXPECT_EQ(effects.Count("Rules"), 2);
  EXPECT_EQ(effects.Count("Salute"), 2);
}

// The radio buttons write their numbers directly, but CaptureList item 1 stores mode 2.
// RadioFromDisk clears RadioListFromServer and raises RadioList once.
TEST_F(OptionsFixture, ListsAndChoicesWriteTheirField) {
  AddLibrary("KexCGraph1.dll");
  Open();
  Find<QRadioButton>("FirstMove1")->click();
  EXPECT_EQ(options.Rules.OptFirstMove, 1);
  Find<QRadioButton>("FirstMove3")->click();
  EXPECT_EQ(options.Rules.OptFirstMove, 3);
  EXPECT_TRUE(Find<QRadioButton>("StrengthClassic")->isChecked());
  Find<QRadioButton>("StrengthStrong")->click();
  EXPECT_EQ(options.Strength, ComputerStrength::Strong);
  Find<QRadioButton>("StrengthClassic")->click();
  EXPECT_EQ(options.Strength, ComputerStrength::Classic);
  Find<QComboBox>("CaptureList")->setCurrentIndex(1);
  EXPECT_EQ(options.GifCaptureMode, 2);
  Find<QSpinBox>("FrameDelay")->setValue(250);
  EXPECT_EQ(options.GifFrameDelay, 250);
  Find<QRadioButton>("RadioFromDisk")->click();
  EXPECT_FALSE(options.RadioListFromServer);
  EXPECT_EQ(effects.Count("RadioList"), 1);

  // The auxiliary design list: items 0-2 are designs 2, 1, 3, item 3 the special design.
  auto* aux = Find<QComboBox>("AuxDesignList");
  const std::pair<int, int> designs[] = {{1, 1}, {2, 3}, {0, 2}};
  for (const auto& [item, design] : designs) {
    aux->setCurrentIndex(item);
    EXPECT_EQ(options.AuxDesign, design) << "item " << item;
    EXPECT_FALSE(options.AuxDesignSpecial);
  }
  aux->setCurrentIndex(3);
  EXPECT_TRUE(options.AuxDesignSpecial);
  Find<QComboBox>("TableDesignList")->setCurrentIndex(1);
  EXPECT_EQ(options.TableDesign, 1);
  // Five Design notifications: three plain auxiliary items, the special item and the table design.
  EXPECT_EQ(effects.Count("Design"), 5);
  EXPECT_TRUE(effects.messages.isEmpty());
}

// Without KexCGraph1, opening the dialog itself rewrites options: the special auxiliary design 3
// becomes plain design 2, and the salute options are cleared. Choosing menu design 1 is refused
// back to 0 with a message. Auxiliary item 1, design 1, is also refused and AuxDesign stays 2,
// which adds a second message.
TEST_F(OptionsFixture, DesignsWithoutTheGraphicsLibraryFallBack) {
  options.AuxDesign = 3;
  options.AuxDesignSpecial = true;
  options.SaluteButtons = true;
  Open();
  EXPECT_EQ(options.AuxDesign, 2) << "the dialog forces the plain auxiliary design";
  EXPECT_FALSE(options.AuxDesignSpecial);
  EXPECT_FALSE(options.SaluteButtons) << "salute boxes are cleared while the library is missing";
  EXPECT_FALSE(Find<QCheckBox>("SaluteButtons")->isEnabled());

  Find<QComboBox>("MenuDesignList")->setCurrentIndex(1);
  EXPECT_EQ(options.MenuDesign, 0);
  EXPECT_EQ(Find<QComboBox>("MenuDesignList")->currentIndex(), 0);
  EXPECT_EQ(effects.messages, QStringList{"Can`t find the file KexCGraph1.dll"});
  Find<QComboBox>("AuxDesignList")->setCurrentIndex(1);
  EXPECT_EQ(options.AuxDesign, 2);
  EXPECT_EQ(effects.messages.size(), 2);
}

// Setting the Music box from the stored option while building must raise no notification, even
// once the dialog is shown and pending events have run.
TEST_F(OptionsFixture, OpeningWithMusicOnDoesNotCountAsAClick) {
  options.MusicOn = true;
  Open();
  dialog->show();
  QApplication::processEvents();
  EXPECT_EQ(effects.Count("Music"), 0);
  EXPECT_TRUE(Find<QCheckBox>("Music")->isChecked());
}

// Clearing the box stops the same QMovie and keeps its last frame on the label; checking it again
// restarts that movie rather than loading a new one.
TEST_F(OptionsFixture, GifAnimationRunsOrFreezesTheDialogsOwnAnimation) {
  Open();
  auto* label = Find<QLabel>("DialogAnimation");
  QMovie* movie = label->movie();
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->state(), QMovie::Running);
  Find<QCheckBox>("GifAnimation")->click();
  EXPECT_FALSE(options.GifAnimation);
  EXPECT_EQ(movie->state(), QMovie::NotRunning);
  EXPECT_FALSE(label->pixmap().isNull()) << "a frozen frame stays on show";
  Find<QCheckBox>("GifAnimation")->click();
  EXPECT_EQ(label->movie(), movie);
  EXPECT_EQ(movie->state(), QMovie::Running);
}

// While the menu is hidden the box is disabled; a state set on it in code is put back, the option
// stays true, and no notification is raised.
TEST_F(OptionsFixture, GifAnimationIsTakenOnlyWhileTheMenuIsShown) {
  effects.menuShown = false;
  Open();
  auto* box = Find<QCheckBox>("GifAnimation");
  EXPECT_FALSE(box->isEnabled());
  box->setChecked(false);  // as a click would, were the box enabled
  EXPECT_TRUE(options.GifAnimation);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(effects.Count("GifAnimation"), 0);
}

// The list index is the language number. After the change, every label is reread from the text
// table in German, including the title (row 2) and card set item 47 (row 351). The last check
// guards against a German row that simply repeats the English.
TEST_F(OptionsFixture, LanguageChangeRelabelsTheDialogAtOnce) {
  Open();
  ASSERT_EQ(dialog->windowTitle(), "Options");
  Find<QComboBox>("LanguageList")->setCurrentIndex(kGerman);
  EXPECT_EQ(options.Language, kGerman);
  EXPECT_EQ(effects.Count("Language"), 1);
  auto german = [](int row) {
    return QString::fromUtf8(Text(row, kGerman).data(), static_cast<qsizetype>(Text(row, kGerman).size()));
  };
  EXPECT_EQ(dialog->windowTitle(), german(2));
  EXPECT_EQ(dialog->Tabs()->tabText(0), german(text_row::kGeneralTab));
  EXPECT_EQ(Find<QCheckBox>("Sound")->text(), german(text_row::kSound));
  EXPECT_EQ(Find<QComboBox>("WindowSizeList")->itemText(0), german(text_row::kSmallWindow));
  EXPECT_EQ(Find<QComboBox>("CardSetList")->itemText(47), german(351));
  EXPECT_NE(german(2), "Options");
}

// A file counts as present in prog or in its parent. The fetch buttons for present files are
// disabled and carry the file name as tooltip; the copies on the Cards tab, named Fetch_, must
// agree with the Dll_ ones.
TEST_F(OptionsFixture, FetchButtonsAreEnabledOnlyForMissingFiles) {
  AddLibrary("KexCards06A.dll");
  AddLibrary("KexRadio.rad", true);
  Open();
  for (const char* file : {"KexCards06A.dll", "KexRadio.rad"}) {
    auto* button = Find<TKexCardsButton>((std::string("Dll_") + file).c_str());
    EXPECT_FALSE(button->isEnabled()) << file;
    EXPECT_EQ(button->toolTip(), file);
  }
  auto* missing = Find<TKexCardsButton>("Dll_KexCGraph1.dll");
  EXPECT_TRUE(missing->isEnabled());
  EXPECT_GT(missing->KLightSB(), 0) << "an enabled button is drawn lighter";
  EXPECT_FALSE(Find<TKexCardsButton>("Fetch_KexCards06A.dll")->isEnabled())
      << "the copy on the Cards tab agrees";
  EXPECT_TRUE(Find<TKexCardsButton>("Fetch_KexCards06B.dll")->isEnabled());
}

// The chooser is modal, so button->click blocks in its event loop; the zero timer runs inside that
// loop, sets the slider to its maximum of 6 and closes the chooser with its OK button.
TEST_F(OptionsFixture, SpeedChooserSetsTheSpeedAndTheButtonShowsIt) {
  options.Speed = 4;
  Open();
  auto* button = Find<TKexCardsButton>("SpeedButton");
  EXPECT_EQ(button->text(), "Speed=4");
  QTimer::singleShot(0, [] {
    auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    auto* bar = chooser->findChild<QSlider*>("SpeedTrackBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 6);
    bar->setValue(6);
    chooser->findChild<TKexCardsButton*>("SpeedOk")->click();
  });
  button->click();
  EXPECT_EQ(options.Speed, 6);
  EXPECT_EQ(button->text(), "Speed=6");
  EXPECT_EQ(effects.Count("Speed"), 1);
}

// Every slider move is written to the options at once; 9 lands as 6 because the slider caps its
// value at its maximum.
TEST_F(OptionsFixture, SpeedChooserWritesAtOnce) {
  const WindowContext context = Context();
  SpeedChooser chooser(context);
  EXPECT_EQ(chooser.windowTitle(), "Choice of speed");
  chooser.TrackBar()->setValue(2);
  EXPECT_EQ(options.Speed, 2);
  chooser.TrackBar()->setValue(9);
  EXPECT_EQ(options.Speed, 6);
}

// Pictures of three tabs, for looking at.
TEST_F(OptionsFixture, GrabsOfTabs) {
  Open();
  dialog->resize(560, 460);
  dialog->show();
  // The pictures go under the build root, and tabs 0, 1 and 7 are each saved as tabN.png.
  const QString dir = QStringLiteral(TARVEL_BUILD_ROOT) + "/options_dialog_shots";
  QDir().mkpath(dir);
  for (int tab : {0, 1, 7}) {
    dialog->Tabs()->setCurrentIndex(tab);
    QApplication::processEvents();
    const QImage shot = dialog->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/tab%1.png").arg(tab)));
  }
}

}  // namespace
}  // namespace tarvel
