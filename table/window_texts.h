#pragma once
// The program's own texts of its windows (the mode and about windows, the online windows' titles, the
// menu's hints): rows 641-669 of the text table, in the order of this enumeration.
#include <QString>

namespace tarvel {

enum class WindowText {
  LocalGame,  // the mode window's first choice
  LocalGameHint,
  NetworkGameHint,  // under "Multiplayer"
  AccountHint,      // under "My account"
  TournamentHint,   // under "Online-Tournament"
  NotYetAvailable,  // beside the choices that are switched off
  Version,          // "Version %1"
  AboutLine,        // what the program is
  Credits,          // the heading of the credits
  CreditCards,
  CreditVoice,
  CreditMusic,
  CreditToolkit,     // "%1" is the Qt version
  WorldTopTen,       // the world records' window and the send window
  WorldStats,        // the club's statistics window
  NoConnect,         // in place of what could not be read from the services
  KexNews,           // the news siren's and icon's hint
  KexChat,           // the chat siren's and icon's hint
  OnlineTournament,  // the tournament lobby's title
  TopTenButton,      // the lobby's button to the tournament's top ten
  ServerOn,
  ServerOff,
  // The seven views of the world records, in their order (also the titles of the local and network top
  // tens: views 6 and 7).
  WorldView1,
  WorldView2,
  WorldView3,
  WorldView4,
  WorldView5,
  WorldView6,
  WorldView7,
};

QString WindowTextOf(WindowText text, int language);
// The title of view 1-7 of the world records.
QString WorldViewTitleOf(int view, int language);

}  // namespace tarvel
