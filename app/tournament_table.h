#pragma once
// A tournament game at the main window's table: the seat's link to the table's game server and its TCP
// connection, the deal laid out on the table, the user's moves sent and the others' applied as they
// come, the move clock shown beside the position whose clock runs, every ending of the game, and at
// "Exit to menu" the result frame, the history line with the standing's change, the series report and
// the lobby once more. When the connection drops during the deal the lobby opens at once, where one click
// on the seat the server holds brings the player back into the game as it stands.
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/game.h"
#include "tournament/lobby.h"
#include "tournament/tournament_connection.h"
#include "tournament/tournament_link.h"

class QLabel;

namespace tarvel {

class MainWindow;

class TournamentTable {
 public:
  explicit TournamentTable(MainWindow& window);
  ~TournamentTable();
  TournamentTable(const TournamentTable&) = delete;
  TournamentTable& operator=(const TournamentTable&) = delete;

  // The lobby that is open: its seat events connect to and leave the table's game server, an error on
  // the connection goes back to it, and the deal closes its window through `closeLobby`. Null when the
  // lobby goes.
  void AttachLobby(tournament::Lobby* lobby, std::function<void()> closeLobby = {});

  // A tournament game is at the table (from the deal to "Exit to menu").
  bool Playing() const { return playing_; }
  tournament::TournamentLink* Link() { return link_.get(); }
  tournament::TournamentConnection* Connection() { return connection_.get(); }
  // The "reconnecting" mark shown at a table position (empty when none), for the window's tests.
  QString AwayMark(int position) const;
  // A move made at this table, and the user's click or button after it.
  void Announce(const MoveNote& note);
  void AfterUserAction();
  void SendChat(const QString& text);
  // "Exit to menu" after the deal or after the game ended otherwise: seat 1's result, the records, the
  // series report, and the lobby again.
  void SeriesEnded(const SeriesOutcome& outcome);
  // The user left the table in the middle of the game: the connection closes, and the server ends the
  // game for the others (his team loses it).
  void Abandon();
  // The game's end as the user was told (empty while the game runs), for the window and its tests.
  const QString& EndNotice() const { return endNotice_; }

 private:
  void Connect(const tournament::GameServerAddress& server, int table, int seat);
  void Leave();
  // The deal, or the game rebuilt after the player came back.
  void DealLaidOut(bool rebuilt);
  // The "reconnecting" mark beside a seat whose player lost his connection, or none.
  void ShowAway(int seat);
  void PlaceAwayMark(int position);
  void HideAwayMarks();
  void OpenLobby();
  void TakeNames(const online::TableRows& tables);
  void ShowNames();
  void GameEnded(tournament::GameEnd end, int seat);
  void ClockShown(int position, int seconds);
  void UpdateButton();
  void Flush();
  void Drop();
  // The account's tournament standing: score, deals and rating; false when it could not be read.
  bool ReadStanding(int& score, int& kon, int& rating);
  QString Tr(int row) const;

  MainWindow& window_;
  tournament::Lobby* lobby_ = nullptr;
  std::function<void()> closeLobby_;
  std::unique_ptr<tournament::TournamentLink> link_;
  std::unique_ptr<tournament::TournamentConnection> connection_;
  int table_ = 0;
  // The seat the last link played and its key, kept in memory only: it matters for one deal.
  struct Comeback {
    int table = 0;
    int seat = 0;
    std::string key;
  } comeback_;
  std::array<std::string, 5> nicks_{};  // seats 1-4, as the table list gave them (Windows-1251)
  int scoreBefore_ = 0;
  int konBefore_ = -1;
  bool playing_ = false;
  // The connection dropped during the deal: the server holds the seat, and nothing is counted here.
  bool lostMidDeal_ = false;
  QLabel* clock_ = nullptr;             // the move clock's display, a child of the table
  std::array<QLabel*, 5> awayMarks_{};  // "reconnecting" by position, children of the table
  QString endNotice_;
};

}  // namespace tarvel
