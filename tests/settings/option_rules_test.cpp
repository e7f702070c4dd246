/*
 * Tests the rules that keep options consistent. ApplyDeckRules decides the checked deck mode and
 * which modes are enabled from the deck set, and writes DeckBackFixed. ChooseDeckBack and
 * ChooseBackground take a callback that tries to open the needed file and fall back to defaults
 * when it fails. ChooseDesigns does the same for designs that need the graphics file, falling back
 * on all of them together.
 */
#include "settings/option_rules.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(OptionRules, DeckModesFollowTheSet) {
  using M = DeckMode;
  // Sets 8 and 11 force Random and enable only the third mode; sets 0, 3 and 12 disable Random and
  // turn a checked Random into ChangeDecks.
  const struct {
    int set;
    M checked;
    M expected;
    bool changeEnabled, randomEnabled, fixed;
  } cases[] = {
      {0, M::ChangeDecks, M::ChangeDecks, true, false, false},
      {3, M::AlwaysOne, M::AlwaysOne, true, false, true},
      {3, M::Random, M::ChangeDecks, true, false, false},  // left over from a random set
      {8, M::AlwaysOne, M::Random, false, true, false},
      {11, M::ChangeDecks, M::Random, false, true, false},
      {12, M::Random, M::ChangeDecks, true, false, false},
  };
  for (const auto& c : cases) {
    Options o;
    o.DeckBack = c.set;
    // Starting from the opposite value proves ApplyDeckRules writes the flag rather than leaving
    // it as it was.
    o.DeckBackFixed = !c.fixed;
    const DeckModes modes = ApplyDeckRules(o, c.checked);
    EXPECT_EQ(modes.Checked, c.expected) << c.set;
    EXPECT_EQ(modes.Enabled[0], c.changeEnabled) << c.set;
    EXPECT_EQ(modes.Enabled[1], c.changeEnabled) << c.set;
    EXPECT_EQ(modes.Enabled[2], c.randomEnabled) << c.set;
    EXPECT_EQ(o.DeckBackFixed, c.fixed) << c.set;
  }
}

TEST(OptionRules, AChoiceWhoseFileIsMissingFallsBack) {
  int opened = 0;
  // Each opener counts its calls and reports ok, so the test can tell whether the file was tried
  // at all.
  const auto opens = [&opened](bool ok) {
    return [&opened, ok] {
      ++opened;
      return ok;
    };
  };
  Options o;
  EXPECT_TRUE(ChooseDeckBack(o, 0, opens(false)));
  EXPECT_EQ(opened, 0) << "the first set is drawn by the program";
  EXPECT_TRUE(ChooseDeckBack(o, 5, opens(true)));
  EXPECT_EQ(o.DeckBack, 5);
  EXPECT_FALSE(ChooseDeckBack(o, 9, opens(false)));
  // A refused choice returns false and resets the set to 0.
  EXPECT_EQ(o.DeckBack, 0);

  // Backgrounds up to 2 with variant 0 need no file.
  const auto builtIn = [](int background, int variant) { return background <= 2 && variant == 0; };
  EXPECT_TRUE(ChooseBackground(o, 1, 0, builtIn, opens(false)));
  EXPECT_TRUE(ChooseBackground(o, 0, 3, builtIn, opens(false))) << "no background needs nothing";
  EXPECT_TRUE(ChooseBackground(o, 7, 2, builtIn, opens(true)));
  EXPECT_EQ(o.Background, 7);
  EXPECT_EQ(o.BackgroundVariant, 2);
  EXPECT_FALSE(ChooseBackground(o, 7, 4, builtIn, opens(false)));
  // A failed choice falls back to background 2, variant 0.
  EXPECT_EQ(o.Background, 2);
  EXPECT_EQ(o.BackgroundVariant, 0);
}

TEST(OptionRules, DesignsThatNeedTheGraphicsFileFallBackTogether) {
  // The third item is not stored as given: 0 becomes AuxDesign 2, 2 becomes 3, and 3 becomes 2
  // with AuxDesignSpecial set; without the file, every design falls back to 0, 0, 2.
  const struct {
    DesignItems items;
    bool graphics;
    bool taken;
    int menu, table, aux;
    bool special;
  } cases[] = {
      {{0, 0, 0}, false, true, 0, 0, 2, false},  // the plain designs need no file
      {{1, 0, 0}, true, true, 1, 0, 2, false},
      {{0, 0, 1}, true, true, 0, 0, 1, false},
      {{0, 0, 2}, true, true, 0, 0, 3, false},
      {{0, 0, 3}, true, true, 0, 0, 2, true},  // the special design keeps the grey one behind it
      {{0, 1, 2}, false, false, 0, 0, 2, false},
      {{1, 1, 3}, false, false, 0, 0, 2, false},
  };
  for (const auto& c : cases) {
    Options o;
    const bool taken = ChooseDesigns(o, c.items, [&c] { return c.graphics; });
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(o.MenuDesign, c.menu);
    EXPECT_EQ(o.TableDesign, c.table);
    EXPECT_EQ(o.AuxDesign, c.aux);
    EXPECT_EQ(o.AuxDesignSpecial, c.special);
    // After a refusal, nothing chosen may still need the graphics file.
    EXPECT_FALSE(!taken && DesignNeedsGraphics(o)) << "a fall-back never needs the file";
  }
}

}  // namespace
}  // namespace tarvel
