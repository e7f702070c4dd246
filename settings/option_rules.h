#pragma once
// The rules the options dialog applies when a choice changes: which deck-back modes a set allows, and the
// fall-backs when a choice needs a resource file that cannot be opened (the deck backs, the backgrounds,
// the graphics of the designs). The dialog shows the result; the rules work on the options record alone.
#include <array>
#include <functional>

#include "settings/options.h"

namespace tarvel {

// Deck backs 8-11 come in ten pictures drawn at random; the others change by the weekday or stay fixed.
bool IsRandomBackSet(int set);

enum class DeckMode { ChangeDecks = 0, AlwaysOne = 1, Random = 2 };

struct DeckModes {
  DeckMode Checked = DeckMode::ChangeDecks;
  std::array<bool, 3> Enabled{};  // by DeckMode
};
// The modes the chosen set allows and the one checked: a random set is always Random; any other keeps
// the mode it had unless that was Random, which becomes ChangeDecks. `o.DeckBackFixed` follows.
DeckModes ApplyDeckRules(Options& o, DeckMode checked);

// The set chosen in the list; any set but the first needs the deck-back file, and without it the first
// set is taken back. False when it fell back (the dialog says which file is missing).
bool ChooseDeckBack(Options& o, int set, const std::function<bool()>& libraryOpens);

// The background and its variant chosen; one that is not drawn by the program needs the background file,
// and without it the second background, first variant, is taken. False when it fell back.
bool ChooseBackground(Options& o, int background, int variant,
                      const std::function<bool(int background, int variant)>& builtIn,
                      const std::function<bool()>& libraryOpens);

// The three design lists' items: menu and table 0 customizable, 1 special; auxiliary 0-2 a grey design,
// 3 the special one.
struct DesignItems {
  int Menu = 0, Table = 0, Aux = 0;
};
inline constexpr int kSpecialAuxItem = 3;
// True when the designs of `o` draw from the graphics file.
bool DesignNeedsGraphics(const Options& o);
// Takes the chosen designs; when they need the graphics file and it cannot be opened, every design goes
// back to its plain default. False when it fell back (the lists go back to their first items).
bool ChooseDesigns(Options& o, DesignItems items, const std::function<bool()>& graphicsOpens);

}  // namespace tarvel
