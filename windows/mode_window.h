#pragma once
// The "Mode" window of the start menu: a game against the computer or a network game (`LanMode`, which
// also chooses the club file the menu shows) or the online account ("My account", which opens the account
// window and from there the games for the global rating) or the online tournament, open to a logged-in
// account. OK stores the choice; Cancel and Escape keep the old one.
#include "windows/aux_window.h"

class QRadioButton;

namespace tarvel {

enum class GameMode { Local, Network, Account, Tournament };

class TFormMode : public AuxWindow {
 public:
  // `tournamentOpen`: an account is logged in, so the tournament may be chosen.
  explicit TFormMode(WindowContext& context, QWidget* parent = nullptr, bool tournamentOpen = false);

  // Selects a choice as a click does; a switched-off choice is refused (false).
  bool Choose(GameMode mode);
  GameMode Chosen() const;
  // The OK button: writes LanMode and closes with success.
  void Accept();

 private:
  QRadioButton* radios_[4] = {};
};

}  // namespace tarvel
