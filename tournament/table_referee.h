#pragma once
// The game server of one tournament table as a state machine without sockets or timers: the
// connections of the four seats, the deal, every move and chat line, the clock and every way a game
// ends. It is the table's authority: it keeps the game as every seat sees it, replays each move with the
// network play's move check and passes on only moves the rules allow to the seat that acts now, built
// from its own replay; a move that is illegal, not the sender's to make or addressed wrongly is dropped
// and logged. Its own clock times out a seat that stays silent, whatever the client says, and it
// computes the result itself (seat 1's result frame is only compared with it).
//
// A seat whose connection breaks during the deal is held rather than forfeited: its clock runs on (a
// time out is still a loss), the other three are told it is reconnecting and play on where they need
// not wait for it, and when the seat list's holder announces it again from the seat's address and shows
// the seat's key he gets the deal and every step his seat's game has made, to rebuild it exactly. Each
// seat's connection is sent a key of its own as the deal starts: the seat list and the address are no
// proof (anyone behind the same address who knows the nick passes them), so a comeback without the key
// the server gave that seat is refused and closed, and the seat stays held for its player. Only a seat
// that was sent no key (there was no random source) comes back on the seat list's word as before.
// "disA", a connection closed for its conduct, and any drop before or after the deal end the game as
// they always did.
//
// The transport (GameServers over TCP, or a test in memory) calls Opened, Received, Closed and Tick
// (about four times a second) with the time in milliseconds, then drains TakeOutput for every
// connection and closes what TakeClosing names once its last bytes are written.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game.h"
#include "net/peer_table.h"
#include "net/sliding_limit.h"
#include "tournament/frame_reader.h"
#include "tournament/frames.h"

namespace tarvel::tournament {

using net::ConnId;
using net::kNoConnection;

struct RefereeLimits {
  std::int64_t moveMs = kMoveSeconds * 1000;  // every action, and seat 1's result after the deal
  std::int64_t graceMs = 4000;                // the network's delay allowed beyond the client's clock
  std::int64_t joinDeadlineMs = 10000;        // from opening a connection to its announce frame
  // Open connections of the table, announced or not. A full table still takes newcomers, up to twice as
  // many, since one of them may hold a seat: its announce evicts the oldest connections that have not
  // announced themselves, and a newcomer beyond twice the bound evicts the oldest such connection. So
  // strangers who open connections and stay silent can never keep a seat's holder out.
  std::size_t maxConnections = 8;
  std::size_t connectionsPerAddress = 6;  // at this table, not yet announced
  // Connections not yet announced that one address may have open across all ten tables, counted by the
  // transport: a few addresses cannot crowd every table.
  std::size_t waitingPerAddress = 8;
  std::size_t maxOutput = 64 * 1024;  // output waiting for a peer that does not read; more drops it
  int badFramesAllowed = 20;          // malformed or forged frames before the connection is closed
  // Chat lines a seat may send in a window; beyond that they are dropped, and a seat that sends as many
  // again before the window lets a line through is flooding: its connection is closed, as if it left.
  int chatLinesPerWindow = 5;
  std::int64_t chatWindowMs = 2000;
  // A seat the seat list gives to a player who never announces himself here is freed after this long,
  // so that a player whose game vanished does not block a table.
  std::int64_t claimMs = 60000;
};

// How a game that was dealt ended.
enum class Ending { Played, TimedOut, Left };

// A game to count in the standings.
struct GameRecord {
  int table = 0;
  std::array<std::string, 5> nicks;  // seats 1-4
  // The score of seats 1 and 2 over seats 3 and 4, times 10: 10 won, 0 a draw, -10 lost.
  int teamOneScore = 0;
  Ending ending = Ending::Played;
  int seat = 0;  // TimedOut, Left: the seat whose team forfeits
};

struct RefereeEvents {
  // The nick holding `seat` when the table's seat list has it and the announcing connection comes from
  // the address the seat was taken from; nothing otherwise.
  std::function<std::optional<std::string>(int seat, const std::string& address)> seatHolder;
  // The nicks the seat list holds at seats 1-4 ("" where a seat is free); read every few seconds.
  std::function<std::array<std::string, 5>()> heldSeats;
  // The seat `from` and every later seat of the table must be freed in the seat list.
  std::function<void(int from)> clearSeats;
  std::function<void(const GameRecord&)> gameFinished;
  std::function<void(const std::string&)> log;
};

enum class TablePhase { Gathering, Playing, AfterDeal };

class TableReferee {
 public:
  // `seed` 0: every deal from fresh entropy.
  TableReferee(int table, RefereeLimits limits = {}, std::uint64_t seed = 0);
  ~TableReferee();

  RefereeEvents events;

  // A connection was accepted; kNoConnection when it must be closed at once (too many).
  ConnId Opened(const std::string& address, std::int64_t nowMs);
  void Received(ConnId conn, std::string_view bytes, std::int64_t nowMs);
  // The peer closed the connection or it failed.
  void Closed(ConnId conn, std::int64_t nowMs);
  void Tick(std::int64_t nowMs);

  std::string TakeOutput(ConnId conn, std::size_t max = static_cast<std::size_t>(-1)) {
    return conns_.TakeOutput(conn, max);
  }
  std::size_t OutputSize(ConnId conn) const { return conns_.OutputSize(conn); }
  using Closing = net::Closing;
  std::vector<Closing> TakeClosing() { return conns_.TakeClosing(); }

  TablePhase Phase() const { return phase_; }
  // The seat whose clock runs (0 when none) and when it runs out.
  int ClockSeat() const { return clockSeat_; }
  std::int64_t ClockDeadline() const { return deadline_; }
  std::size_t Connections() const { return conns_.Size(); }
  // Connections from `address` that have not announced themselves yet.
  std::size_t Waiting(const std::string& address) const;
  // The connections that have not announced themselves yet, oldest first: the transport reads what they
  // sent before the table is crowded enough to evict one of them.
  std::vector<ConnId> Unannounced() const;
  int DroppedMoves() const { return droppedMoves_; }
  int RelayedMoves() const { return relayedMoves_; }
  // The seat's connection dropped during the deal and it has not come back yet.
  bool Away(int seat) const { return seat >= 1 && seat <= 4 && away_[seat]; }
  // The game as seat `seat` sees it (for tests and diagnosis).
  const Game* View(int seat) const { return seat >= 1 && seat <= 4 ? views_[seat].get() : nullptr; }

 private:
  struct PeerState {
    FrameReader reader{false};
    int badFrames = 0;
    // Chat lines let through lately; a seat that sends as many again while refused is flooding.
    net::SlidingLimit chat;
    // Copies of the sender's last move still expected for other seats, by target seat; the server has
    // passed on its own replay already, so a matching copy is taken without effect.
    std::map<int, std::string> pendingCopies;
    // The held seat this connection announced during the deal: its next frame must show the seat's key.
    int comebackSeat = 0;
  };
  using Conn = net::PeerTable<PeerState>::Peer;
  struct Catcher;

  void Send(Conn* c, const std::string& bytes);
  void SendToSeats(const std::string& bytes, int exceptSeat);
  void Log(const std::string& text);
  void Reap(std::int64_t nowMs);
  Conn* OldestUnannounced() const;

  void Handle(Conn* c, const ReadFrame& f, std::int64_t nowMs);
  void Bad(Conn* c, const std::string& why);
  void Announce(Conn* c, int seat, std::int64_t nowMs);
  void Deal(std::int64_t nowMs);
  void Move(Conn* c, const std::string& block, std::int64_t nowMs);
  void Chat(Conn* c, const std::string& text, std::int64_t nowMs);
  void SeatGone(int seat, Ending how, std::int64_t nowMs);
  // A seat's connection broke (not a leave): during the deal the seat is held for its player.
  void SeatDropped(int seat, std::int64_t nowMs);
  void MakeRoomFor(const std::string& nick);
  void Unlock(Conn* c, const std::optional<ClientFrame>& frame, std::int64_t nowMs);
  void Rejoin(Conn* c, int seat, const std::string& nick, std::int64_t nowMs);
  void Result(Conn* c, const std::array<int, 5>& fields);
  void StartClock(std::int64_t nowMs);
  void CheckClaims(std::int64_t nowMs);
  int ActingSeat() const;
  void Forfeit(int seat, Ending how);
  void EndGame();

  int table_;
  RefereeLimits limits_;
  DealRandom random_;
  TablePhase phase_ = TablePhase::Gathering;
  net::PeerTable<PeerState> conns_;
  std::array<std::string, 5> nicks_;
  std::array<std::unique_ptr<Catcher>, 5> catchers_;
  std::array<std::unique_ptr<Game>, 5> views_;
  // What a seat that comes back rebuilds its game from: the deal and every step its view made.
  std::string deal_;
  std::array<std::vector<ReplayedStep>, 5> steps_;
  std::array<bool, 5> away_{};
  // The key sent to each seat's connection with the deal; empty for a seat that was sent none.
  std::array<std::string, 5> keys_;
  int teamOneScore_ = 0;
  int clockSeat_ = 0;
  std::int64_t deadline_ = 0;
  int droppedMoves_ = 0;
  int relayedMoves_ = 0;
  std::array<std::string, 5> claimNick_;
  std::array<std::int64_t, 5> claimSince_{};
  std::int64_t lastClaimCheck_ = -1;
};

}  // namespace tarvel::tournament
