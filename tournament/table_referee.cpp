#include "tournament/table_referee.h"

#include <algorithm>
#include <utility>

#include "engine/presenter.h"
#include "lan/move_message.h"
#include "lan/seat_table.h"
#include "tournament/tournament_deal.h"

namespace tarvel::tournament {

struct TableReferee::Conn {
  ConnId id = kNoConnection;
  std::string address;
  std::int64_t openedAt = 0;
  int seat = 0;  // 0 until announced
  FrameReader reader{false};
  std::string output;
  int badFrames = 0;
  bool dead = false;  // its output overflowed: gone at the end of the call
  std::deque<std::int64_t> chatTimes;
  int chatDropped = 0;  // lines dropped since the last one let through
  // Copies of the sender's last move still expected for other seats, by target seat; the server has
  // passed on its own replay already, so a matching copy is taken without effect.
  std::map<int, std::string> pendingCopies;
};

// Keeps the announcement of the step a view makes for its own seat.
struct TableReferee::Catcher : Presenter {
  std::vector<MoveNote> notes;
  void Announce(const MoveNote& note) override { notes.push_back(note); }
};

TableReferee::TableReferee(int table, RefereeLimits limits, std::uint64_t seed)
    : table_(table), limits_(limits), random_(seed == 0 ? DealRandom() : DealRandom(seed)) {}

TableReferee::~TableReferee() = default;

TableReferee::Conn* TableReferee::Find(ConnId conn) const {
  for (const auto& c : conns_)
    if (c->id == conn) return c.get();
  return nullptr;
}

TableReferee::Conn* TableReferee::AtSeat(int seat) const {
  for (const auto& c : conns_)
    if (c->seat == seat && !c->dead) return c.get();
  return nullptr;
}

void TableReferee::Log(const std::string& text) {
  if (events.log) events.log("table " + std::to_string(table_) + ": " + text);
}

void TableReferee::Send(Conn* c, const std::string& bytes) {
  if (!c || c->dead) return;
  if (c->output.size() + bytes.size() > limits_.maxOutput) {
    Log("seat " + std::to_string(c->seat) + " reads nothing; its connection is dropped");
    c->dead = true;
    c->output.clear();
    return;
  }
  c->output += bytes;
}

void TableReferee::SendToSeats(const std::string& bytes, int exceptSeat) {
  for (int seat = 1; seat <= 4; ++seat)
    if (seat != exceptSeat) Send(AtSeat(seat), bytes);
}

void TableReferee::Close(Conn* c) {
  closing_.push_back({c->id, std::move(c->output)});
  std::erase_if(conns_, [c](const std::unique_ptr<Conn>& p) { return p.get() == c; });
}

// Connections dropped for their output are handled as closed by their peers.
void TableReferee::Reap(std::int64_t nowMs) {
  for (;;) {
    auto it = std::find_if(conns_.begin(), conns_.end(), [](const auto& c) { return c->dead; });
    if (it == conns_.end()) return;
    const int seat = (*it)->seat;
    Close(it->get());
    if (seat) SeatGone(seat, Ending::Left, nowMs);
  }
}

std::size_t TableReferee::Waiting(const std::string& address) const {
  return static_cast<std::size_t>(std::count_if(conns_.begin(), conns_.end(), [&](const auto& c) {
    return c->seat == 0 && !c->dead && c->address == address;
  }));
}

std::vector<ConnId> TableReferee::Unannounced() const {
  std::vector<ConnId> ids;
  for (const auto& c : conns_)
    if (c->seat == 0 && !c->dead) ids.push_back(c->id);
  return ids;
}

// conns_ keeps the order of opening.
TableReferee::Conn* TableReferee::OldestUnannounced() const {
  for (const auto& c : conns_)
    if (c->seat == 0 && !c->dead) return c.get();
  return nullptr;
}

ConnId TableReferee::Opened(const std::string& address, std::int64_t nowMs) {
  if (Waiting(address) >= limits_.connectionsPerAddress) {
    Log("a connection from " + address + " is refused: too many from there");
    return kNoConnection;
  }
  if (conns_.size() >= 2 * limits_.maxConnections) {
    // The oldest silent connection has had the longest to announce itself; announced ones stay.
    Conn* oldest = OldestUnannounced();
    if (!oldest) {
      Log("a connection from " + address + " is refused: the table is full");
      return kNoConnection;
    }
    Log("a connection from " + oldest->address + " that never announced itself makes room for a newcomer");
    Close(oldest);
  }
  auto c = std::make_unique<Conn>();
  c->id = nextId_++;
  c->address = address;
  c->openedAt = nowMs;
  conns_.push_back(std::move(c));
  return conns_.back()->id;
}

void TableReferee::Received(ConnId conn, std::string_view bytes, std::int64_t nowMs) {
  // A slice at a time: once a frame has closed the connection, the rest of a flood is not even cut up.
  constexpr std::size_t kSlice = 32 * kFrameLength;
  for (std::size_t at = 0; at < bytes.size(); at += kSlice) {
    Conn* c = Find(conn);
    if (!c || c->dead) break;
    for (const ReadFrame& f : c->reader.Feed(bytes.substr(at, kSlice))) {
      c = Find(conn);  // a frame may have closed it
      if (!c || c->dead) break;
      Handle(c, f, nowMs);
    }
  }
  Reap(nowMs);
}

void TableReferee::Closed(ConnId conn, std::int64_t nowMs) {
  Conn* c = Find(conn);
  if (!c) return;
  const int seat = c->seat;
  c->output.clear();
  Close(c);
  if (seat) SeatGone(seat, Ending::Left, nowMs);
  Reap(nowMs);
}

void TableReferee::Tick(std::int64_t nowMs) {
  std::vector<ConnId> late;
  for (const auto& c : conns_)
    if (c->seat == 0 && nowMs - c->openedAt > limits_.joinDeadlineMs) late.push_back(c->id);
  for (ConnId id : late) {
    Log("a connection did not announce its seat in time");
    Close(Find(id));
  }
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
    if (held[seat].empty() || AtSeat(seat)) {
      claimNick_[seat].clear();
    } else if (held[seat] != claimNick_[seat]) {
      claimNick_[seat] = held[seat];
      claimSince_[seat] = nowMs;
    } else if (nowMs - claimSince_[seat] > limits_.claimMs) {
      Log(held[seat] + " took seat " + std::to_string(seat) + " and never came; the seat is freed");
      if (events.clearSeats) events.clearSeats(seat);
      for (int later = seat; later <= 4; ++later) {
        claimNick_[later].clear();
        if (Conn* c = AtSeat(later)) Close(c);
      }
      return;
    }
  }
}

std::string TableReferee::TakeOutput(ConnId conn) {
  Conn* c = Find(conn);
  return c ? std::exchange(c->output, {}) : std::string();
}

std::vector<TableReferee::Closing> TableReferee::TakeClosing() {
  return std::exchange(closing_, {});
}

void TableReferee::Bad(Conn* c, const std::string& why) {
  Log("seat " + std::to_string(c->seat) + " sent " + why + "; dropped");
  if (++c->badFrames > limits_.badFramesAllowed) {
    Log("seat " + std::to_string(c->seat) + " sent too many bad frames; its connection is closed");
    c->dead = true;
  }
}

void TableReferee::Handle(Conn* c, const ReadFrame& f, std::int64_t nowMs) {
  const std::optional<ClientFrame> frame = ParseClientFrame(f.bytes);
  if (c->seat == 0) {
    // Before its announce frame a connection may send nothing else.
    if (!frame || frame->kind != ClientFrameKind::Announce) {
      Log("a connection sent something before announcing its seat; closed");
      Close(c);
      return;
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
      Close(c);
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
  }
}

void TableReferee::Announce(Conn* c, int seat, std::int64_t nowMs) {
  if (phase_ != TablePhase::Gathering) {
    Log("seat " + std::to_string(seat) + " is announced during a game; the newcomer is closed");
    return Close(c);
  }
  const std::optional<std::string> nick =
      events.seatHolder ? events.seatHolder(seat, c->address) : std::nullopt;
  if (!nick) {
    Log("a connection from " + c->address + " claims seat " + std::to_string(seat) +
        ", which is not its own");
    return Close(c);
  }
  if (Conn* earlier = AtSeat(seat)) {
    // The seat changed hands since its first announce (its player gave it up and never said so here):
    // the newcomer is the one the seat list names. The same player twice keeps his first connection.
    if (*nick == nicks_[seat]) {
      Log("seat " + std::to_string(seat) + " is announced twice; the newcomer is closed");
      return Close(c);
    }
    Log("seat " + std::to_string(seat) + " went from " + nicks_[seat] + " to " + *nick);
    Close(earlier);
  }
  c->seat = seat;
  nicks_[seat] = *nick;
  Log(*nick + " is at seat " + std::to_string(seat));
  // The seat's holder got in over a full table: strangers that never announced themselves make room.
  while (conns_.size() > limits_.maxConnections) {
    Conn* oldest = OldestUnannounced();
    if (!oldest) break;
    Log("a connection from " + oldest->address + " that never announced itself makes room for " + *nick);
    Close(oldest);
  }
  for (int s = 1; s <= 4; ++s)
    if (!AtSeat(s)) return;
  Deal(nowMs);
}

void TableReferee::Deal(std::int64_t nowMs) {
  const std::string deal = DealText(random_);
  for (int seat = 1; seat <= 4; ++seat) {
    catchers_[seat] = std::make_unique<Catcher>();
    views_[seat] = std::make_unique<Game>(catchers_[seat].get(), nullptr);
    StartTournamentDeal(*views_[seat], deal, seat);
    AtSeat(seat)->pendingCopies.clear();
    Send(AtSeat(seat), deal);
  }
  phase_ = TablePhase::Playing;
  Log("dealt to " + nicks_[1] + ", " + nicks_[2] + ", " + nicks_[3] + ", " + nicks_[4]);
  StartClock(nowMs);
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
  if (auto it = c->pendingCopies.find(target);
      it != c->pendingCopies.end() && it->second.substr(4, 15) == block.substr(4, 15)) {
    c->pendingCopies.erase(it);
    return;
  }
  c->pendingCopies.clear();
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
  const auto broken = [&](const std::string& why) {
    Log("the views of the table fell out of step (" + why + "); the game ends without a result");
    SendToSeats(EndFrame(), 0);
    EndGame();
  };
  if (catcher.notes.size() != 1) return broken("no single announcement");
  const MoveNote note = catcher.notes.front();
  for (int seat = 1; seat <= 4; ++seat) {
    if (seat == sender) continue;
    const ButtonLetters letters = LettersFor(own.st, PositionOf(sender, seat), true);
    const std::string relay = MoveMessage(note, sender, seat, note.phaseAfter, letters);
    if (relay.empty() || !ApplyMove(*views_[seat], relay, seat, 4)) return broken(relay);
    Send(AtSeat(seat), MoveFrame(relay, sender));
    if (seat != target) c->pendingCopies[seat] = relay;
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
  while (!c->chatTimes.empty() && nowMs - c->chatTimes.front() > limits_.chatWindowMs)
    c->chatTimes.pop_front();
  if (static_cast<int>(c->chatTimes.size()) >= limits_.chatLinesPerWindow) {
    if (++c->chatDropped > limits_.chatLinesPerWindow) {
      Log("seat " + std::to_string(c->seat) + " floods the chat; its connection is closed");
      c->dead = true;
    }
    return;
  }
  c->chatDropped = 0;
  c->chatTimes.push_back(nowMs);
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
      for (int later = seat + 1; later <= 4; ++later)
        if (Conn* c = AtSeat(later)) Close(c);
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

void TableReferee::Forfeit(int seat, Ending how) {
  const int score = seat <= 2 ? -10 : 10;
  if (events.gameFinished) events.gameFinished({table_, nicks_, score, how, seat});
}

void TableReferee::EndGame() {
  if (events.clearSeats) events.clearSeats(1);
  while (!conns_.empty()) Close(conns_.front().get());
  phase_ = TablePhase::Gathering;
  clockSeat_ = 0;
  nicks_ = {};
}

}  // namespace tarvel::tournament
