#pragma once
// One network game as a state machine without sockets or timers: the host or the client side of the
// lobby, the deals, the moves, the chat and every way of leaving. It is fed what the transport saw
// (a connection opened, bytes read, a connection closed, the time) and answers with bytes to write per
// connection, connections to close and events for the table. The engine (`Game`) stays its owner's; the
// game calls into it for the deals, the replayed moves and, in a game of two people, the computer seats.
//
// The transport (LanSession over TCP, or a test in memory):
//   - after every call drains TakeOutput for each connection, closes what TakeClosing names once its
//     output is written, waits PauseMs before calling Resume, and calls FollowUp soon (not inside the
//     engine's step) when FollowUpDue says so;
//   - calls Tick about once a second, so connections that never join are closed and the seats held for
//     clients whose connection dropped count down.
// A client whose connection drops during the game keeps his seat for LanLimits::seatHoldMs: the host
// gave him a token at his join, and a rejoin that shows it gets the seat back with a rebuild of the deal.
// Everything a peer sends is bounded: what a connection may send before it joins, how long it may take
// to join, how much output may wait for a peer that does not read, how many chat lines a seat may send.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game.h"
#include "lan/lan_messages.h"
#include "lan/message_reader.h"
#include "lan/rejoin_messages.h"
#include "net/peer_table.h"
#include "net/replay_queue.h"
#include "net/sliding_limit.h"

namespace tarvel {

enum class LinkState : int { Idle = 0, Waiting = 1, SeatAssigned = 2, DealSent = 3 };

using net::ConnId;
using net::kNoConnection;

struct LanLimits {
  std::size_t maxConnections = 24;  // open connections on the host, joined or not
  // Connections from one address that have not joined yet: two addresses cannot fill the host.
  std::size_t unjoinedPerAddress = 10;
  // A silent newcomer is not replaced for a newcomer from elsewhere before this: time to send its join.
  std::int64_t joinGraceMs = 1000;
  std::size_t bytesBeforeJoin = 256;    // a join request is 19 bytes
  std::int64_t joinDeadlineMs = 10000;  // from opening to the join request
  std::size_t maxOutput = 64 * 1024;    // output waiting for one peer; more drops the peer
  int chatLinesPerWindow = 5;           // chat lines a seat may send per window
  std::int64_t chatWindowMs = 2000;
  int movePauseMs = 100;  // after each of several moves that arrived together
  // How long the host holds the seat of a client whose connection dropped during a game.
  std::int64_t seatHoldMs = 60000;
};

// A seat whose player's connection dropped, held for him; `seconds` left until the game ends without him.
struct SeatHold {
  int seat = 0;
  int seconds = 0;
};

// What the table is told. Texts are Windows-1251 as they travel; the table converts them to show them.
struct LanEvents {
  std::function<void(int clients)> peersChanged;  // host: accepted clients; client: clients known
  // Before the game: the client at `seat` left (its name as it was); the clients after it moved up a seat.
  std::function<void(int seat, const std::string& name)> playerLeft;
  std::function<void()> seatAssigned;  // client: the waiting window closes with success
  std::function<void()> dealLaidOut;   // a deal was sent or received and laid out
  std::function<void()> moveApplied;   // a peer's move was replayed: redraw the table
  std::function<void(int seat, const std::string& text)> chatLine;
  std::function<void(bool enabled)> chatEnabledChanged;
  // The game ended because a peer left during a deal, the host sent "abort" or the machines fell out of
  // step: "WWrongs" has played and every connection is closing.
  std::function<void()> gameInterrupted;
  std::function<void(const std::string& name, bool wait)> playEffect;
  // A seat began or stopped being held, or its seconds changed: the table shows Holds().
  std::function<void()> holdsChanged;
};

class LanGame {
 public:
  explicit LanGame(Game& game, LanLimits limits = {});
  ~LanGame();

  LanEvents events;

  // --- Roles ----------------------------------------------------------------------------------
  // `name` is the player's name in Windows-1251; `gameKind` the number every joiner must send.
  void StartHost(std::string_view name, int gameKind = kThisGameKind);
  // The connection to the host is being made: its id. Opened sends the join request once it is up.
  ConnId StartClient(std::string_view name, int gameKind = kThisGameKind);
  // Host: the waiting window's "Ok"; no further join request is honoured.
  void CloseLobby() { lobbyClosed_ = true; }
  // The waiting window's "Cancel": seated clients are told, every connection closes, the link is idle.
  void Cancel();
  // "Exit to menu" during a game: the host is told that this seat leaves for good (it is not held), and
  // every connection closes.
  void Leave();
  // Client: after its connection to the host dropped during a game, the same player asks for his seat
  // back with the token the host gave him; the id of the new connection. Opened sends the request; the
  // host answers with the rebuild (seatAssigned follows, then BeginGame lays out the deal as it stands)
  // or closes the connection.
  ConnId StartRejoin();
  // Client: a token from a game whose connection dropped is kept: "Join again" may be offered.
  bool CanRejoin() const { return !isHost_ && canRejoin_ && IsToken(token_); }
  // The seats held now, soonest ending first (host and clients alike).
  const std::vector<SeatHold>& Holds() const { return holds_; }

  // --- The transport's side -------------------------------------------------------------------
  // Host: a connection from `address` was accepted; its id, or kNoConnection when it must be closed at
  // once (the host is not listening, or every connection that could make room for it is already sending
  // its join request). Client: the connection to the host is up; the join request goes out.
  ConnId Opened(std::int64_t nowMs, std::string_view address = {});
  void Received(ConnId conn, std::string_view bytes, std::int64_t nowMs);
  // The peer closed the connection or it failed.
  void Closed(ConnId conn);
  void Tick(std::int64_t nowMs);
  // Up to `max` bytes of the output waiting for the connection; they count as written.
  std::string TakeOutput(ConnId conn, std::size_t max = static_cast<std::size_t>(-1));
  std::size_t OutputSize(ConnId conn) const;
  std::vector<ConnId> Connections() const;
  // Host: the connections that have not joined yet, oldest first. Before the host makes room for a
  // newcomer the transport hands it what they have already sent, so a join on its way is not lost.
  std::vector<ConnId> Unjoined() const;
  // Host: false when a newcomer from `address` would be turned away whatever the others sent: the address
  // holds as many connections that have not joined as it may, and none of them sent garbage. Asked before
  // a socket is made for the newcomer.
  bool Admits(std::string_view address) const;
  // Host: a newcomer from `address` gets in only if room is made for it.
  bool Crowded(std::string_view address) const;
  // Connections this machine closes, each with the last bytes to write before it closes.
  using Closing = net::Closing;
  std::vector<Closing> TakeClosing();
  // Host: true while the transport must listen for new connections.
  bool Listening() const { return listening_; }
  // A pause is due before the next queued move (0: none); Resume goes on after it.
  int PauseMs() const { return incoming_.PauseMs(); }
  void Resume();
  bool FollowUpDue() const { return followUpDue_; }
  // After a move of this machine: lets the computer seats of a game of two people answer, sends the
  // next deal after "We play still!" and sets the main button.
  void FollowUp();

  // --- The table's side -----------------------------------------------------------------------
  // Host: the first deal, sent to the clients. Client: the game waits for (or lays out) the host's
  // deal. False when the game cannot start (a host without one or three clients, a client without a
  // seat).
  bool BeginGame();
  // The presenter's announcement of a move of this machine; moves replayed from the network are not
  // sent back.
  void Announce(const MoveNote& note);
  // After the user's card or button at the table.
  void AfterUserAction();
  // Sends a chat line (Windows-1251, at most 15 characters are taken); false when nothing was sent.
  bool SendChat(std::string_view text);

  // --- State ----------------------------------------------------------------------------------
  bool IsHost() const { return isHost_; }
  int OwnSeat() const { return ownSeat_; }
  int ClientCount() const { return clients_; }
  LinkState Link() const { return link_; }
  bool Refused() const { return refused_; }
  bool CanBegin() const { return isHost_ && link_ == LinkState::Waiting && (clients_ == 1 || clients_ == 3); }
  // Names of network seats 1..4, four Windows-1251 characters each ("PC  " for a computer seat).
  const SeatNames& Names() const { return names_; }
  bool GameRunning() const { return begun_; }
  bool WaitingForDeal() const { return waitingForDeal_; }
  int HostPosition() const;
  int DealsLaidOut() const { return dealsLaid_; }
  bool ChatEnabled() const { return chatEnabled_; }
  bool HumanAt(int position) const;
  bool Busy() const { return !incoming_.Empty() || incoming_.PauseMs() > 0; }

  // Figures for tests and diagnosis.
  int SentMoves() const { return sentMoves_; }
  int PausedMoves() const { return pausedMoves_; }
  int RefusedMoves() const { return refusedMoves_; }
  int AppliedMoves() const { return appliedMoves_; }
  // Host: copies of a move that a client sent for another client and that differ from the copy the
  // host sent on its behalf (a peer out of step or forging).
  int RelayMismatches() const { return relayMismatches_; }
  // Largest output that ever waited for one connection.
  std::size_t PeakOutput() const { return peers_.PeakOutput(); }
  void SetMovePause(int ms) { limits_.movePauseMs = ms; }

 private:
  struct PeerState {
    MessageReader reader;
    net::SlidingLimit chat;
    // Host, four people: the copies of this peer's moves that the host sent to the other clients, by
    // target seat, until the peer's own copies for them arrive.
    std::deque<std::string> relayed[5];
  };
  using Peer = net::PeerTable<PeerState>::Peer;
  struct Incoming {
    LanMessageKind kind;
    int sender;  // network seat
    std::string bytes;
    bool pauseAfter;
  };

  Peer* PeerOfSeat(int seat) const;
  void SendToSeat(int seat, const std::string& bytes);
  void BroadcastToClients(const std::string& bytes, int exceptSeat);
  void CloseAll();
  void Settle();
  void Dropped(int seat);
  void SeatGone();
  bool Hold(int seat);
  void ExpireHolds();
  void PublishHolds();
  void ClearHolds();
  void SeatBack(Peer* peer, const RejoinAsk& ask);
  bool IsHeld(int seat) const;
  void LogStep(const MoveNote& note);
  void LogStep(int slot, bool done);
  std::string RebuildFor(int seat) const;
  bool ApplyRebuild(const std::string& bytes);
  std::string FirstRequest() const;

  void HandleOnHost(ConnId conn, const LanMessage& m, std::int64_t nowMs);
  void HandleOnClient(const LanMessage& m);
  void Accept(Peer* peer, const std::string& name);
  void LeaveLobby(int seat);
  bool MakeRoom(std::string_view address, std::int64_t nowMs);
  void Interrupt();
  void ProcessIncoming();
  int Replay(const Incoming& in);
  int ApplyIncoming(const Incoming& in);
  void MarkPauses(std::size_t firstNew);
  void Relay(const Incoming& in);
  void SendRelays(int sender, const MoveNote& note);

  void TakeNames();
  void SetupGame();
  void SendDeal();
  void LayOutDeal(const std::string& bytes);
  void StartOfDealButton();
  void DriveComputers();
  void UpdateButton();
  bool DefenderHuman() const;
  void SetChat(bool enabled);
  void Play(std::string_view name, bool wait);

  Game& game_;
  LanLimits limits_;
  bool isHost_ = false;
  bool listening_ = false;
  int ownSeat_ = 0;
  int clients_ = 0;
  int gameKind_ = kThisGameKind;
  LinkState link_ = LinkState::Idle;
  bool refused_ = false;
  bool begun_ = false;
  bool waitingForDeal_ = false;
  bool chatEnabled_ = false;
  bool applying_ = false;
  bool lobbyClosed_ = false;
  bool localTurn_ = false;  // the last step was made on this machine
  bool followUpDue_ = false;
  bool playSeen_ = false;  // the current deal's "To Begin" stage is over on this machine
  int dealsSent_ = 0;
  int dealsLaid_ = 0;
  std::string ownName_;
  SeatNames names_;
  std::string pendingDeal_;
  std::int64_t now_ = 0;  // the latest time the transport gave

  // Host: the token of each client seat, and the seats held for clients whose connection dropped.
  struct Held {
    int seat = 0;
    std::int64_t until = 0;
    int shown = -1;  // the seconds last announced
  };
  std::string tokens_[5];
  std::vector<Held> held_;
  std::vector<SeatHold> holds_;
  // Host: what a client seated back needs to rebuild the running deal: the deal as sent, the games won
  // before it by seats 1-2 and 3-4, the team that won the deal before, and every step since.
  std::string dealBytes_;
  int wins12_ = 0;
  int wins34_ = 0;
  int lastWinner_ = 0;
  std::vector<RebuildStep> steps_;
  // Client: the token, kept for a rejoin after the connection dropped.
  std::string token_;
  bool canRejoin_ = false;
  bool rejoining_ = false;
  std::string pendingRebuild_;

  net::PeerTable<PeerState> peers_;  // host: every client connection; client: the host
  net::ReplayQueue<Incoming> incoming_;

  int sentMoves_ = 0;
  int pausedMoves_ = 0;
  int refusedMoves_ = 0;
  int appliedMoves_ = 0;
  int relayMismatches_ = 0;
};

}  // namespace tarvel
