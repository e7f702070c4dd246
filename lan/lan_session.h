#pragma once
// One network game over TCP as the main window drives it: the host listens on the LAN port, a client
// keeps one connection to the host. The game itself (`LanGame`) knows no sockets; the session moves its
// bytes, reads a bounded amount per event, keeps what waits in a socket small, runs the pause after
// replayed moves and the once-a-second tick, and turns the game's texts into the table's.
//
// The main window:
//   - starts a host with StartHost or a client with StartClient (the waiting window watches the state);
//   - on the host calls BeginGame when the waiting window's "Ok" is pressed; on a client calls BeginGame
//     once the seat assignment arrived (`seatAssigned`);
//   - forwards every Presenter::Announce of its presenter to Announce;
//   - calls AfterUserAction after every card click and main-button press at the table;
//   - sends chat lines with SendChat and leaves with Leave.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "engine/game.h"
#include "lan/lan_game.h"
#include "net/admitting_server.h"
#include "net/socket_pump.h"

namespace tarvel {

// The error box's text when a peer left: text_row::kOneOfThePlayers, kHasInterruptedGame and
// kPressOkForMainMenu ("One of player has interrupted game! Press OK ..."), looked up by `tr`.
QString InterruptedMessage(const std::function<QString(int row)>& tr);

class LanSession : public QObject {
 public:
  explicit LanSession(Game& game, QObject* parent = nullptr, LanLimits limits = {});
  ~LanSession() override;

  // --- Waiting ----------------------------------------------------------------------------------
  // Listens on `port` for up to three clients; false (and idle) when the port cannot be opened.
  // `name` is the player's name in Windows-1251; `gameKind` the number every joiner must send.
  bool StartHost(quint16 port, const std::string& name, int gameKind = kThisGameKind);
  // Connects to a host and sends the join request as soon as the connection is up.
  void StartClient(const QHostAddress& host, quint16 port, const std::string& name,
                   int gameKind = kThisGameKind);
  // Host: the waiting window's "Ok"; no further join request is honoured, so the clients counted for
  // the game stay the clients that play it.
  void CloseLobby() { lan_.CloseLobby(); }
  // The waiting window's "Cancel": stops listening or closes the connection; the link state becomes idle.
  void Cancel();
  // Client: after its connection to the host dropped during a game, connects again to the same address
  // and port and asks for the seat back with the token the host gave at the join (same name). The
  // waiting window follows as for a join; `seatAssigned` comes with the deal as it stands. False when
  // there is no seat to ask for.
  bool StartRejoin();
  // Client: "Join again" may be offered (a game dropped and its token is kept).
  bool CanRejoin() const { return lan_.CanRejoin(); }

  int OwnSeat() const { return lan_.OwnSeat(); }
  int ClientCount() const { return lan_.ClientCount(); }
  LinkState Link() const { return lan_.Link(); }
  // Client: set from the start of connecting until the seat assignment, and by a socket error.
  bool Refused() const { return lan_.Refused(); }
  // Host: a game can start with one or three clients.
  bool CanBegin() const { return lan_.CanBegin(); }
  quint16 ListeningPort() const;
  // Names of network seats 1..4 in Windows-1251 as the seat messages carry them ("PC  " for a computer).
  const SeatNames& Names() const { return lan_.Names(); }

  // --- The game ---------------------------------------------------------------------------------
  // Host: the first deal, sent to the clients. Client: the game waits for (or lays out) the host's deal.
  // False when the game cannot start (a host without one or three clients, a client without a seat).
  bool BeginGame();
  // The presenter's announcement of a move of this machine; moves replayed from the network are
  // ignored here (they are never sent back).
  void Announce(const MoveNote& note);
  // After the user's card or button at the table: sends a new deal (host), lets the computer seats of a
  // game of two people answer, and sets the main button.
  void AfterUserAction();
  // Sends a non-empty chat line (at most 15 characters are taken) and shows it at once.
  void SendChat(const QString& text);
  // "Exit to menu" during a game: stops listening or closes the connection; the others see it dropped.
  void Leave();
  bool GameRunning() const { return lan_.GameRunning(); }
  // Client: from the start of connecting until the first deal is laid out ("Expectation of the
  // server..." over the host's hand).
  bool WaitingForDeal() const { return lan_.WaitingForDeal(); }
  // Where this machine's engine puts the host (the hand "Expectation of the server..." is written over).
  int HostPosition() const { return lan_.HostPosition(); }
  // Deals laid out in this game (the first one clears the chat panel).
  int DealsLaidOut() const { return lan_.DealsLaidOut(); }
  bool ChatEnabled() const { return lan_.ChatEnabled(); }
  // True when the position of this machine's engine is played by a person.
  bool HumanAt(int position) const { return lan_.HumanAt(position); }
  // The seats held for players whose connection dropped, soonest ending first.
  const std::vector<SeatHold>& Holds() const { return lan_.Holds(); }

  // --- What the main window is told ---------------------------------------------------------------
  std::function<void(int clients)> peersChanged;  // host: accepted clients; client: clients known
  // Before the game: the client at `seat` left (its name in UTF-8); the clients after it moved up a seat.
  std::function<void(int seat, const std::string& utf8)> playerLeft;
  std::function<void()> seatAssigned;  // client: the waiting window closes with success
  std::function<void()> dealLaidOut;   // a deal was sent or received and laid out
  std::function<void()> moveApplied;   // a peer's move was replayed: redraw the table
  std::function<void(int seat, const std::string& utf8)> chatLine;
  std::function<void(bool enabled)> chatEnabledChanged;
  // The game ended because a peer left during a deal, the host sent "abort" or the machines fell out
  // of step: "WWrongs" has played, the sockets are closing; the main window shows InterruptedMessage in
  // an error box and returns to the menu.
  std::function<void()> gameInterrupted;
  std::function<void(const std::string& name, bool wait)> playEffect;
  // A seat began or stopped being held, or its seconds changed: the table shows Holds().
  std::function<void()> holdsChanged;

  // Test and diagnosis figures.
  const LanGame& Core() const { return lan_; }
  int SentMoves() const { return lan_.SentMoves(); }
  int PausedMoves() const { return lan_.PausedMoves(); }
  void SetMovePause(int ms) { lan_.SetMovePause(ms); }
  int RefusedMoves() const { return lan_.RefusedMoves(); }
  int AppliedMoves() const { return lan_.AppliedMoves(); }
  bool Busy() const { return lan_.Busy(); }
  // Bytes waiting in the sockets and in the game for every connection.
  qint64 QueuedBytes() const;

 private:
  void OnNewConnections();
  // Client: a socket to the host for the connection `id`; the request goes out once it is up.
  void Connect(ConnId id);
  // After every call into the game: bytes out, connections closed, the listening socket, the pause
  // and the follow-up.
  void Service();
  std::int64_t Now() const { return clock_.elapsed(); }

  LanGame lan_;
  net::AdmittingServer* server_ = nullptr;
  net::SocketPump pump_;
  QElapsedTimer clock_;
  QTimer pauseTimer_;
  QTimer tickTimer_;
  bool followUpQueued_ = false;
  bool servicing_ = false;
  // Client: where the last join went, for a rejoin.
  QHostAddress hostAddress_;
  quint16 hostPort_ = 0;
};

}  // namespace tarvel
