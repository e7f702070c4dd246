#include "tournament/table_referee.h"

#include <algorithm>
#include <utility>

#include "engine/presenter.h"
#include "lan/move_message.h"
#include "lan/rejoin_token.h"
#include "lan/seat_table.h"
#include "tournament/tournament_deal.h"

namespace tarvel::tournament {

// Keeps the announcement of the step a view makes for its own seat.
struct TableReferee::Catcher : Presenter {
  std::vector<MoveNote> notes;
  void Announce(const MoveNote& note) override { notes.push_back(note); }
};

TableReferee::TableReferee(int table, RefereeLimits limits, std::uint64_t seed)
    : table_(table),
      limits_(limits),
      random_(seed == 0 ? DealRandom() : DealRandom(seed)),
      conns_(limits.maxOutput) {}

TableReferee::~TableReferee() = default;

void TableReferee::Log(const std::string& text) {
  if (events.log) events.log("table " + std::to_string(table_) + ": " + text);
}

void TableReferee::Send(Conn* c, const std::string& bytes) {
  if (!c || c->dropped) return;
  if (!conns_.Write(c, bytes))
    Log("seat " + std::to_string(c->seat) + " reads nothing; its connection is dropped");
}

void TableReferee::SendToSeats(const std::string& bytes, int exceptSeat) {
  for (int seat = 1; seat <= 4; ++seat)
    if (seat != exceptSeat) Send(conns_.AtSeat(seat), bytes);
}

// Connections dropped for their output or their conduct are handled as closed by their peers.
void TableReferee::Reap(std::int64_t nowMs) {
  conns_.Reap([&](int seat) {
    if (seat) SeatGone(seat, Ending::Left, nowMs);
  });
}

std::size_t TableReferee::Waiting(const std::string& address) const {
  return conns_.UnjoinedFrom(address);
}

std::vector<ConnId> TableReferee::Unannounced() const {
  std::vector<ConnId> ids;
  for (const Conn* c : conns_.Unjoined()) ids.push_back(c->id);
  return ids;
}

TableReferee::Conn* TableReferee::OldestUnannounced() const {
  const std::vector<Conn*> waiting = conns_.Unjoined();
  return waiting.empty() ? nullptr : waiting.front();
}

ConnId TableReferee::Opened(const std::string& address, std::int64_t nowMs) {
  if (Waiting(address) >= limits_.connectionsPerAddress) {
    Log("a connection from " + address + " is refused: too many from there");
    return kNoConnection;
  }
  if (conns_.Size() >= 2 * limits_.maxConnections) {
    // The oldest silent connection has had the longest to announce itself; announced ones stay.
    Conn* oldest = OldestUnannounced();
    if (!oldest) {
      Log("a connection from " + address + " is refused: the table is full");
      return kNoConnection;
    }
    Log("a connection from " + oldest->address + " that never announced itself makes room for a newcomer");
    conns_.Close(oldest);
  }
  Conn& c = conns_.Open(address, nowMs);
  c.extra.chat = net::SlidingLimit(limits_.chatLinesPerWindow, limits_.chatWindowMs);
  return c.id;
}

void TableReferee::Received(ConnId conn, std::string_view bytes, std::int64_t nowMs) {
  // A slice at a time: once a frame has closed the connection, the rest of a flood is not even cut up.
  constexpr std::size_t kSlice = 32 * kFrameLength;
  for (std::size_t at = 0; at < bytes.size(); at += kSlice) {
    Conn* c = conns_.Find(conn);
    if (!c || c->dropped) break;
    for (const ReadFrame& f : c->extra.reader.Feed(bytes.substr(at, kSlice))) {
      c = conns_.Find(conn);  // a frame may have closed it
      if (!c || c->dropped) break;
      Handle(c, f, nowMs);
    }
  }
  Reap(nowMs);
}

void TableReferee::Closed(ConnId conn, std::int64_t nowMs) {
  const int seat = conns_.Forget(conn);
  if (seat > 0) SeatDropped(seat, nowMs);
  Reap(nowMs);
}

void TableReferee::Tick(std::int64_t nowMs) {
  for (std::size_t n = conns_.CloseLate(nowMs, limits_.joinDeadlineMs); n > 0; --n)
    Log("a connection did not announce its seat in time");
  CheckClaims(nowMs);
  if (clockSeat_ && nowMs > deadline_) {
    const int seat = clockSeat_;
    Log("seat " + std::to_string(seat) + " let its time run out");
    if (phase_ == TablePhase::Playing) {
      SendToSeats(TimeUpFrame(seat), seat);
      Forfeit(seat, Ending::TimedOut);
    } else {
      SendToSeats(EndFrame(), 0);
    }
    EndGame();
  }
  Reap(nowMs);
}

// Seats the seat list holds for players who never announce themselves are freed after a while.
void TableReferee::CheckClaims(std::int64_t nowMs) {
  constexpr std::int64_t kEvery = 5000;
  if (phase_ != TablePhase::Gathering || !events.heldSeats) return;
  if (lastClaimCheck_ >= 0 && nowMs - lastClaimCheck_ < kEvery) return;
  lastClaimCheck_ = nowMs;
  const std::array<std::string, 5> held = events.heldSeats();
  for (int seat = 1; seat <= 4; ++seat) {
    if (held[seat].empty() || conns_.AtSeat(seat)) {
      claimNick_[seat].clear();
    } else if (held[seat] != claimNick_[seat]) {
      claimNick_[seat] = held[seat];
      claimSince_[seat] = nowMs;
    } else if (nowMs - claimSince_[seat] > limits_.claimMs) {
      Log(held[seat] + " took seat " + std::to_string(seat) + " and never came; the seat is freed");
      if (events.clearSeats) events.clearSeats(seat);
      for (int later = seat; later <= 4; ++later) {
        claimNick_[later].clear();
        conns_.Close(conns_.AtSeat(later));
      }
      return;
    }
  }
}

void TableReferee::Bad(Conn* c, const std::string& why) {
  Log("seat " + std::to_string(c->seat) + " sent " + why + "; dropped");
  if (++c->extra.badFrames > limits_.badFramesAllowed) {
    Log("seat " + std::to_string(c->seat) + " sent too many bad frames; its connection is closed");
    c->dropped = true;
  }
}

void TableReferee::Handle(Conn* c, const ReadFrame& f, std::int64_t nowMs) {
  const std::optional<ClientFrame> frame = ParseClientFrame(f.bytes);
  if (c->seat == 0) {
    if (c->extra.comebackSeat) return Unlock(c, frame, nowMs);
    // Before its announce frame a connection may send nothing else.
    if (!frame || frame->kind != ClientFrameKind::Announce) {
      Log("a connection sent something before announcing its seat; closed");
      return conns_.Close(c);
    }
    Announce(c, frame->seat, nowMs);
    return;
  }
  const bool move = f.bytes[0] == 'h';
  if (!frame || frame->seat != c->seat) {
    if (move) ++droppedMoves_;
    return Bad(c, frame ? "a frame signed by seat " + std::to_string(frame->seat) : "a malformed frame");
  }
  switch (frame->kind) {
    case ClientFrameKind::Announce:
      return Bad(c, "a second announce frame");
    case ClientFrameKind::Move:
      return Move(c, frame->text, nowMs);
    case ClientFrameKind::Chat:
      return Chat(c, frame->text, nowMs);
    case ClientFrameKind::Leave: {
      const int seat = c->seat;
      conns_.Close(c);
      return SeatGone(seat, Ending::Left, nowMs);
    }
    case ClientFrameKind::TimeOut:
      if (phase_ == TablePhase::Gathering) return Bad(c, "a time out before the deal");
      if (phase_ == TablePhase::AfterDeal) {
        if (c->seat != 1) return Bad(c, "a time out while seat 1's result is due");
        SendToSeats(EndFrame(), 0);
        return EndGame();
      }
      Log("seat " + std::to_string(c->seat) + " reports its time is up");
      SendToSeats(TimeUpFrame(c->seat), c->seat);
      Forfeit(c->seat, Ending::TimedOut);
      return EndGame();
    case ClientFrameKind::Result:
      return Result(c, frame->result);
    case ClientFrameKind::Unlock:
      return Bad(c, "a key while it holds its seat");
  }
}

void TableReferee::Announce(Conn* c, int seat, std::int64_t nowMs) {
  if (phase_ == TablePhase::AfterDeal) {
    Log("seat " + std::to_string(seat) + " is announced after the deal; the newcomer is closed");
    return conns_.Close(c);
  }
  const std::optional<std::string> nick =
      events.seatHolder ? events.seatHolder(seat, c->address) : std::nullopt;
  if (!nick || (phase_ == TablePhase::Playing && *nick != nicks_[seat])) {
    Log("a connection from " + c->address + " claims seat " + std::to_string(seat) +
        ", which is not its own");
    return conns_.Close(c);
  }
  if (phase_ == TablePhase::Playing) {
    // Whether the seat needs its key is the server's own record, never the newcomer's word.
    if (keys_[seat].empty()) return Rejoin(c, seat, *nick, nowMs);
    c->extra.comebackSeat = seat;
    return;
  }
  if (Conn* earlier = conns_.AtSeat(seat)) {
    // The seat changed hands since its first announce (its player gave it up and never said so here):
    // the newcomer is the one the seat list names. The same player twice keeps his first connection.
    if (*nick == nicks_[seat]) {
      Log("seat " + std::to_string(seat) + " is announced twice; the newcomer is closed");
      return conns_.Close(c);
    }
    Log("seat " + std::to_string(seat) + " went from " + nicks_[seat] + " to " + *nick);
    conns_.Close(earlier);
  }
  c->seat = seat;
  nicks_[seat] = *nick;
  Log(*nick + " is at seat " + std::to_string(seat));
  MakeRoomFor(*nick);
  for (int s = 1; s <= 4; ++s)
    if (!conns_.AtSeat(s)) return;
  Deal(nowMs);
}

void TableReferee::Deal(std::int64_t nowMs) {
  const std::string deal = DealText(random_);
  for (int seat = 1; seat <= 4; ++seat) {
    catchers_[seat] = std::make_unique<Catcher>();
    views_[seat] = std::make_unique<Game>(catchers_[seat].get(), nullptr);
    StartTournamentDeal(*views_[seat], deal, seat);
    steps_[seat].clear();
    away_[seat] = false;
    Conn* c = conns_.AtSeat(seat);
    c->extra.pendingCopies.clear();
    // The key first, so that a client has it by the time the deal can be played.
    keys_[seat] = NewRejoinToken();
    if (keys_[seat].empty())
      Log("there is no random source: seat " + std::to_string(seat) + " gets no key");
    else
      Send(c, KeyFrame(keys_[seat], seat));
    Send(c, deal);
  }
  deal_ = deal;
  phase_ = TablePhase::Playing;
  Log("dealt to " + nicks_[1] + ", " + nicks_[2] + ", " + nicks_[3] + ", " + nicks_[4]);
  StartClock(nowMs);
}

// The seat's holder got in over a full table: strangers that never announced themselves make room.
void TableReferee::MakeRoomFor(const std::string& nick) {
  while (conns_.Size() > limits_.maxConnections) {
    Conn* oldest = OldestUnannounced();
    if (!oldest) break;
    Log("a connection from " + oldest->address + " that never announced itself makes room for " + nick);
    conns_.Close(oldest);
  }
}

// A connection that announced a held seat shows its key: the seat's own key takes it back; anything else
// (no key, a wrong one, another seat's, any other frame) is refused once and closed, and the seat stays
// held for its player as if nobody had knocked.
void TableReferee::Unlock(Conn* c, const std::optional<ClientFrame>& frame, std::int64_t nowMs) {
  const int seat = c->extra.comebackSeat;
  const bool opens = frame && frame->kind == ClientFrameKind::Unlock && frame->seat == seat &&
                     SameToken(keys_[seat], frame->text);
  if (!opens) {
    Log("a connection from " + c->address + " claims seat " + std::to_string(seat) + " without " +
        (frame && frame->kind == ClientFrameKind::Unlock ? "the seat's key" : "a key") +
        "; closed, the seat stays held");
    return conns_.Close(c);
  }
  c->extra.comebackSeat = 0;
  Rejoin(c, seat, nicks_[seat], nowMs);
}

// The player of a seat is back during the deal. A connection still open at the seat is one whose drop
// the server has not noticed yet (a half-open connection): the player's new one replaces it.
void TableReferee::Rejoin(Conn* c, int seat, const std::string& nick, std::int64_t nowMs) {
  if (steps_[seat].size() > kMaxRebuildSteps) {
    Log(nick + " cannot come back to seat " + std::to_string(seat) + ": the deal is too long to rebuild");
    return conns_.Close(c);
  }
  if (Conn* earlier = conns_.AtSeat(seat)) {
    Log(nick + " comes back to seat " + std::to_string(seat) +
        " over a new connection; the old one is closed");
    conns_.Close(earlier);
  }
  c->seat = seat;
  away_[seat] = false;
  const std::int64_t left = clockSeat_ ? deadline_ - limits_.graceMs - nowMs : limits_.moveMs;
  const int seconds = static_cast<int>(std::clamp<std::int64_t>((left + 999) / 1000, 0, kMoveSeconds));
  Log(nick + " is back at seat " + std::to_string(seat) + " after " + std::to_string(steps_[seat].size()) +
      " steps");
  Send(c, RebuildFrames(deal_, steps_[seat], seconds, seat));
  for (int other = 1; other <= 4; ++other)
    if (away_[other]) Send(c, AwayFrame(other));
  SendToSeats(BackFrame(seat), seat);
  MakeRoomFor(nick);
}

int TableReferee::ActingSeat() const {
  return SeatAt(1, ActingPosition(*views_[1]));
}

void TableReferee::StartClock(std::int64_t nowMs) {
  clockSeat_ = phase_ == TablePhase::AfterDeal ? 1 : ActingSeat();
  deadline_ = nowMs + limits_.moveMs + limits_.graceMs;
}

void TableReferee::Move(Conn* c, const std::string& block, std::int64_t nowMs) {
  const int sender = c->seat;
  const int target = block[kMoveLength - 1] - '0';
  // A copy of the move just passed on, meant for another seat (the last move of the deal, too).
  std::map<int, std::string>& copies = c->extra.pendingCopies;
  if (auto it = copies.find(target); it != copies.end() && it->second.substr(4, 15) == block.substr(4, 15)) {
    copies.erase(it);
    return;
  }
  copies.clear();
  if (phase_ != TablePhase::Playing) {
    ++droppedMoves_;
    return Bad(c, "a move with no deal in play");
  }
  if (target < 1 || target > 4 || target == sender) {
    ++droppedMoves_;
    return Bad(c, "a move addressed to seat " + std::string(1, block[kMoveLength - 1]));
  }
  const MoveCheck check = CheckMove(*views_[target], block, target, 4);
  if (!check) {
    ++droppedMoves_;
    return Bad(c, std::string(check.verdict == MoveVerdict::OutOfStep ? "a move the rules do not allow"
                                                                      : "a move that is not its to make") +
                      " (" + block + ")");
  }
  // The step on the sender's own view, then on every other seat's from the announcement it makes.
  Game& own = *views_[sender];
  Catcher& catcher = *catchers_[sender];
  catcher.notes.clear();
  if (own.st.StartPhase == 1) StartPlay(own);
  PlayStep(own, StepAnswer::Of(check.slot, check.done));
  AnnounceStockEmpty(own);
  steps_[sender].push_back({sender, check.done ? 0 : check.slot, check.done});
  const auto broken = [&](const std::string& why) {
    Log("the views of the table fell out of step (" + why + "); the game ends without a result");
    SendToSeats(EndFrame(), 0);
    EndGame();
  };
  if (catcher.notes.size() != 1) return broken("no single announcement");
  const MoveNote note = catcher.notes.front();
  const std::vector<AddressedMove> relays = MoveForOthers(own.st, note, sender, 4, true);
  if (relays.size() != 3) return broken("a move the other seats cannot all be told");
  for (const AddressedMove& relay : relays) {
    const MoveCheck applied = ApplyMove(*views_[relay.target], relay.block, relay.target, 4);
    if (!applied) return broken(relay.block);
    steps_[relay.target].push_back({sender, applied.done ? 0 : applied.slot, applied.done});
    Send(conns_.AtSeat(relay.target), MoveFrame(relay.block, sender));
    if (relay.target != target) copies[relay.target] = relay.block;
  }
  ++relayedMoves_;
  if (views_[1]->st.DealOver) {
    const GameState& st = views_[1]->st;
    // Seat 1 sits at position 4 of its own view: its team is the second team count.
    teamOneScore_ = (st.TeamWins[1] - st.TeamWins[0]) * 10;
    Log("the deal is over: seats 1 and 2 score " + std::to_string(teamOneScore_));
    if (events.gameFinished) events.gameFinished({table_, nicks_, teamOneScore_, Ending::Played, 0});
    phase_ = TablePhase::AfterDeal;
  }
  StartClock(nowMs);
}

void TableReferee::Chat(Conn* c, const std::string& text, std::int64_t nowMs) {
  if (!c->extra.chat.Allow(nowMs)) {
    if (c->extra.chat.RefusedInARow() > limits_.chatLinesPerWindow) {
      Log("seat " + std::to_string(c->seat) + " floods the chat; its connection is closed");
      c->dropped = true;
    }
    return;
  }
  SendToSeats(ChatFrame(text, c->seat), c->seat);
}

void TableReferee::Result(Conn* c, const std::array<int, 5>& fields) {
  if (phase_ != TablePhase::AfterDeal || c->seat != 1)
    return Bad(c, "a result frame while no result is due from it");
  const bool agrees = fields[1] == teamOneScore_ && fields[2] == teamOneScore_ &&
                      fields[3] == -teamOneScore_ && fields[4] == -teamOneScore_;
  if (!agrees)
    Log("seat 1 reports " + std::to_string(fields[1]) + " for seats 1 and 2; the table's own result " +
        std::to_string(teamOneScore_) + " stands");
  SendToSeats(EndFrame(), 0);
  EndGame();
}

void TableReferee::SeatGone(int seat, Ending how, std::int64_t nowMs) {
  switch (phase_) {
    case TablePhase::Gathering: {
      // The seat and every later one are free again; their players must take seats anew.
      Log("seat " + std::to_string(seat) + " left before the deal");
      if (events.clearSeats) events.clearSeats(seat);
      for (int later = seat + 1; later <= 4; ++later) conns_.Close(conns_.AtSeat(later));
      return;
    }
    case TablePhase::Playing:
      Log("seat " + std::to_string(seat) + " left during the deal");
      SendToSeats(LeftFrame(seat), seat);
      Forfeit(seat, how);
      return EndGame();
    case TablePhase::AfterDeal:
      if (seat != 1) return;
      SendToSeats(EndFrame(), 0);
      EndGame();
      (void)nowMs;
      return;
  }
}

void TableReferee::SeatDropped(int seat, std::int64_t nowMs) {
  if (phase_ != TablePhase::Playing) return SeatGone(seat, Ending::Left, nowMs);
  // The seat is held: its clock runs on as ever, and the others play on where they need not wait for it.
  Log("seat " + std::to_string(seat) + " lost its connection during the deal; the seat is held");
  away_[seat] = true;
  SendToSeats(AwayFrame(seat), seat);
}

void TableReferee::Forfeit(int seat, Ending how) {
  const int score = seat <= 2 ? -10 : 10;
  if (events.gameFinished) events.gameFinished({table_, nicks_, score, how, seat});
}

void TableReferee::EndGame() {
  if (events.clearSeats) events.clearSeats(1);
  conns_.CloseAll();
  phase_ = TablePhase::Gathering;
  deal_.clear();
  for (auto& steps : steps_) steps.clear();
  away_ = {};
  keys_ = {};
  clockSeat_ = 0;
  nicks_ = {};
}

}  // namespace tarvel::tournament
