/*
 * Applies the options dialog's rules directly to an Options record. Each Choose function first
 * stores the chosen values, then asks its callback whether the needed file opens; if it does not,
 * the function resets those fields to fall-back values and returns false. ApplyDeckRules reads the
 * DeckBack that ChooseDeckBack stored. An empty callback counts as the file not opening.
 */
#include "settings/option_rules.h"

namespace tarvel {

namespace {
// The auxiliary design list: items 0-2 give `AuxDesign`.
constexpr std::array<int, 3> kAuxDesignOfItem = {2, 1, 3};
}  // namespace

bool IsRandomBackSet(int set) {
  return set >= 8 && set <= 11;
}

DeckModes ApplyDeckRules(Options& o, DeckMode checked) {
  DeckModes modes;
  const bool random = IsRandomBackSet(o.DeckBack);
  // Enabled is indexed by DeckMode, so a random set such as 9 gives {false, false, true} and only
  // Random can be picked.
  modes.Enabled = {!random, !random, random};
  // For example, set 3 with Random checked becomes ChangeDecks, while set 3 with AlwaysOne checked
  // keeps AlwaysOne and sets DeckBackFixed.
  modes.Checked = random ? DeckMode::Random : checked == DeckMode::Random ? DeckMode::ChangeDecks : checked;
  o.DeckBackFixed = modes.Checked == DeckMode::AlwaysOne;
  return modes;
}

bool ChooseDeckBack(Options& o, int set, const std::function<bool()>& libraryOpens) {
  o.DeckBack = set;
  // Set 0 needs no file, so the callback is only asked for the other sets.
  if (set == 0 || (libraryOpens && libraryOpens())) return true;
  o.DeckBack = 0;
  return false;
}

bool ChooseBackground(Options& o, int background, int variant,
                      const std::function<bool(int background, int variant)>& builtIn,
                      const std::function<bool()>& libraryOpens) {
  o.Background = background;
  o.BackgroundVariant = variant;
  // Background 0 and any pair the builtIn callback accepts skip the library check.
  const bool needsLibrary = background != 0 && !(builtIn && builtIn(background, variant));
  if (!needsLibrary || (libraryOpens && libraryOpens())) return true;
  o.Background = 2;
  o.BackgroundVariant = 0;
  return false;
}

bool DesignNeedsGraphics(const Options& o) {
  return o.MenuDesign == 1 || o.TableDesign == 1 || o.AuxDesign == 1 || o.AuxDesign == 3 ||
         o.AuxDesignSpecial;
}

bool ChooseDesigns(Options& o, DesignItems items, const std::function<bool()>& graphicsOpens) {
  o.MenuDesign = items.Menu == 1 ? 1 : 0;
  o.TableDesign = items.Table == 1 ? 1 : 0;
  o.AuxDesignSpecial = items.Aux == kSpecialAuxItem;
  // Only items 0-2 change AuxDesign; item 0 gives 2. The special item 3, or an out-of-range item,
  // leaves the stored AuxDesign as it was.
  if (items.Aux >= 0 && items.Aux < kSpecialAuxItem)
    o.AuxDesign = kAuxDesignOfItem[static_cast<std::size_t>(items.Aux)];
  if (!DesignNeedsGraphics(o) || (graphicsOpens && graphicsOpens())) return true;
  o.MenuDesign = 0;
  o.TableDesign = 0;
  o.AuxDesign = 2;
  o.AuxDesignSpecial = false;
  return false;
}

}  // namespace tarvel
