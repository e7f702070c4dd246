#include "lan/lan_game.h"

#include <algorithm>
#include <utility>

#include "engine/sounds.h"
#include "lan/move_message.h"
#include "lan/rejoin_token.h"
#include "lan/seat_table.h"
#include "settings/cp1251.h"

namespace tarvel {

namespace {
constexpr int kMaxComputerSteps = 200;
constexpr std::size_t kChatEntryLength = 15;

char Digit(int n) {
  return static_cast<char>('0' + n);
}

// The games won by network seats 1 and 2 (first) and by seats 3 and 4, from the machine of `ownSeat`.
std::pair<int, int> WinsBySeats(const GameState& st, int ownSeat) {
  const int team12 = TeamOf(PositionOf(ownSeat, 1));
  return {st.TeamWins[team12], st.TeamWins[1 - team12]};
}
}  // namespace

LanGame::LanGame(Game& game, LanLimits limits) : game_(game), limits_(limits), peers_(limits.maxOutput) {
  for (int s = 1; s <= 4; ++s) names_[s] = std::string(kComputerName);
}

LanGame::~LanGame() = default;

// --- Connections --------------------------------------------------------------------------------

LanGame::Peer* LanGame::PeerOfSeat(int seat) const {
  return peers_.AtSeat(isHost_ ? seat : 1);
}

void LanGame::SendToSeat(int seat, const std::string& bytes) {
  peers_.Write(PeerOfSeat(seat), bytes);
}

void LanGame::BroadcastToClients(const std::string& bytes, int exceptSeat) {
  peers_.SendToSeats(bytes, 2, clients_ + 1, exceptSeat);
}

void LanGame::CloseAll() {
  listening_ = false;
  peers_.CloseAll();
  incoming_.Clear();
}

// A peer whose output overflowed is dropped once the call that overflowed it is over, as if its
// connection had broken.
void LanGame::Settle() {
  peers_.Reap([this](int seat) { Dropped(seat); });
}

std::string LanGame::TakeOutput(ConnId conn, std::size_t max) {
  return peers_.TakeOutput(conn, max);
}

std::size_t LanGame::OutputSize(ConnId conn) const {
  return peers_.OutputSize(conn);
}

std::vector<ConnId> LanGame::Connections() const {
  return peers_.Ids();
}

std::vector<ConnId> LanGame::Unjoined() const {
  std::vector<ConnId> ids;
  for (const Peer* p : peers_.Unjoined()) ids.push_back(p->id);
  return ids;
}

bool LanGame::Admits(std::string_view address) const {
  if (!isHost_ || !listening_) return false;
  if (peers_.UnjoinedFrom(address) < limits_.unjoinedPerAddress) return true;
  const std::string holder = net::Holder(address);
  const std::vector<Peer*> waiting = peers_.Unjoined();
  return std::any_of(waiting.begin(), waiting.end(),
                     [&](const Peer* p) { return p->holder == holder && p->extra.reader.Dropped() > 0; });
}

bool LanGame::Crowded(std::string_view address) const {
  return peers_.Size() >= limits_.maxConnections ||
         peers_.UnjoinedFrom(address) >= limits_.unjoinedPerAddress;
}

std::vector<LanGame::Closing> LanGame::TakeClosing() {
  return peers_.TakeClosing();
}

// --- Roles --------------------------------------------------------------------------------------

void LanGame::StartHost(std::string_view name, int gameKind) {
  CloseAll();
  isHost_ = true;
  listening_ = true;
  ownSeat_ = 1;
  clients_ = 0;
  gameKind_ = gameKind;
  begun_ = waitingForDeal_ = refused_ = lobbyClosed_ = false;
  dealsLaid_ = 0;
  ownName_ = Name4(CleanText(name));
  for (int s = 1; s <= 4; ++s) names_[s] = std::string(kComputerName);
  names_[1] = ownName_;
  for (std::string& t : tokens_) t.clear();
  held_.clear();
  holds_.clear();
  link_ = LinkState::Waiting;
}

ConnId LanGame::StartClient(std::string_view name, int gameKind) {
  CloseAll();
  isHost_ = false;
  ownSeat_ = 2;
  clients_ = 0;
  gameKind_ = gameKind;
  begun_ = lobbyClosed_ = false;
  dealsLaid_ = 0;
  waitingForDeal_ = refused_ = true;
  token_.clear();
  canRejoin_ = rejoining_ = false;
  holds_.clear();
  pendingRebuild_.clear();
  ownName_ = Name4(CleanText(name));
  for (int s = 1; s <= 4; ++s) names_[s] = std::string(kComputerName);
  link_ = LinkState::Waiting;
  Peer& host = peers_.Open({}, 0);
  host.seat = 1;
  return host.id;
}

void LanGame::Cancel() {
  // Clients already seated wait for a deal that will not come: they are told, as when a client leaves.
  if (isHost_ && clients_ > 0) BroadcastToClients(std::string(kAbort), 0);
  CloseAll();
  link_ = LinkState::Idle;
  begun_ = false;
}

ConnId LanGame::StartRejoin() {
  if (!CanRejoin()) return kNoConnection;
  const std::string token = token_;
  const std::string name = ownName_;
  const ConnId conn = StartClient(name, gameKind_);
  token_ = token;
  rejoining_ = canRejoin_ = true;  // until the host seats him back or refuses
  return conn;
}

std::string LanGame::FirstRequest() const {
  return rejoining_ ? RejoinRequest(gameKind_, token_, ownName_) : JoinRequest(gameKind_, ownName_);
}

void LanGame::Leave() {
  // The others learn that this seat leaves for good, so nobody holds it.
  if (begun_) {
    if (isHost_)
      BroadcastToClients(LeavingMessage(1), 0);
    else
      SendToSeat(1, LeavingMessage(ownSeat_));
  }
  token_.clear();
  canRejoin_ = false;
  ClearHolds();
  CloseAll();
  link_ = LinkState::Idle;
  begun_ = false;
  SetChat(false);
}

ConnId LanGame::Opened(std::int64_t nowMs, std::string_view address) {
  if (!isHost_) {
    Peer* host = PeerOfSeat(1);
    if (!host) return kNoConnection;
    host->openedAt = nowMs;
    if (link_ == LinkState::Waiting) peers_.Write(host, FirstRequest());
    return host->id;
  }
  if (!listening_ || !MakeRoom(address, nowMs)) return kNoConnection;
  Peer& peer = peers_.Open(std::string(address), nowMs);
  peer.extra.chat = net::SlidingLimit(limits_.chatLinesPerWindow, limits_.chatWindowMs);
  return peer.id;
}

// Room for a newcomer is made only from connections that have not joined and have not begun a join
// request either (a player on his way in is never replaced):
//   - from an address with as many such connections as it may have, the first of that address that sent
//     what is no join request goes; when none did, the newcomer is turned away (Admits tells so before a
//     socket is made for it), so an address only ever crowds itself out, and a flood from one address is
//     turned away at the door instead of churning through the host;
//   - on a host with as many connections as it takes, the first that sent what is no join request goes,
//     else the oldest of those that had their time to send one and stayed silent; when there is none,
//     the newcomer is turned away, so strangers cannot push out a player who has just connected.
bool LanGame::MakeRoom(std::string_view address, std::int64_t nowMs) {
  const std::string holder = net::Holder(address);
  for (;;) {
    const bool addressFull = peers_.UnjoinedFrom(address) >= limits_.unjoinedPerAddress;
    if (!addressFull && peers_.Size() < limits_.maxConnections) return true;
    Peer* garbage = nullptr;
    Peer* idle = nullptr;
    for (Peer* p : peers_.Unjoined()) {
      if (addressFull && p->holder != holder) continue;
      if (p->extra.reader.Dropped() > 0) {
        garbage = p;
        break;
      }
      if (!idle && !addressFull && p->received == 0 && nowMs - p->openedAt >= limits_.joinGraceMs) idle = p;
    }
    if (!garbage && !idle) return false;
    peers_.Close(garbage ? garbage : idle);
  }
}

void LanGame::Tick(std::int64_t nowMs) {
  now_ = nowMs;
  if (!isHost_) return;
  peers_.CloseLate(nowMs, limits_.joinDeadlineMs);
  ExpireHolds();
  Settle();
}

void LanGame::Closed(ConnId conn) {
  // The connection is gone: nothing is left to write to it.
  const int seat = peers_.Forget(conn);
  if (seat < 0) return;
  Dropped(seat);
  Settle();
}

void LanGame::Dropped(int seat) {
  if (isHost_ && seat == 0) return;
  if (isHost_ && link_ == LinkState::Waiting) {
    LeaveLobby(seat);
    return;
  }
  if (!begun_) {
    // A client whose host is gone before the game began: no game is open.
    refused_ = true;
    return;
  }
  if (isHost_ && Hold(seat)) return;
  if (!isHost_ && IsToken(token_)) {
    // This machine's connection dropped: the player may take his seat again, from the menu.
    canRejoin_ = true;
    Interrupt();
    return;
  }
  SeatGone();
}

// The seat is gone for good: during a deal the game ends; between deals the others stay at the
// end-of-deal screen without the chat.
void LanGame::SeatGone() {
  if ((game_.st.GameOn && !game_.st.DealOver) || waitingForDeal_) {
    // During a deal, and on a client still waiting for its first deal: the game is over.
    Interrupt();
    return;
  }
  // Between deals the others stay at the end-of-deal screen; the chat is off.
  SetChat(false);
}

// An accepted client left while the host waited: its seat is free. The seats are numbered by
// acceptance, so the clients after it move up one, and every client still seated is told who left and
// how the seats are now. "abort" is kept for a game in progress.
void LanGame::LeaveLobby(int seat) {
  if (seat < 2 || seat > clients_ + 1) return;
  const std::string name = names_[seat];
  for (const auto& p : peers_.All())
    if (p->seat > seat) --p->seat;
  for (int s = seat; s < 4; ++s) {
    names_[s] = names_[s + 1];
    tokens_[s] = std::move(tokens_[s + 1]);
  }
  names_[4] = std::string(kComputerName);
  tokens_[4].clear();
  --clients_;
  BroadcastToClients(PlayerLeft(seat, clients_, names_), 0);
  if (events.playerLeft) events.playerLeft(seat, name);
  if (events.peersChanged) events.peersChanged(clients_);
}

void LanGame::ClearHolds() {
  held_.clear();
  if (holds_.empty()) return;
  holds_.clear();
  if (events.holdsChanged) events.holdsChanged();
}

void LanGame::Interrupt() {
  ClearHolds();
  Play(sound::kWrong, true);
  if (isHost_ && clients_ > 1) BroadcastToClients(std::string(kAbort), 0);
  CloseAll();
  begun_ = false;
  link_ = LinkState::Idle;
  SetChat(false);
  if (events.gameInterrupted) events.gameInterrupted();
}

// --- Messages -----------------------------------------------------------------------------------

void LanGame::Received(ConnId conn, std::string_view bytes, std::int64_t nowMs) {
  now_ = nowMs;
  Peer* peer = peers_.Find(conn);
  if (!peer) return;
  peer->received += bytes.size();
  // Before it joins a connection has nothing to say but its join request.
  if (isHost_ && peer->seat == 0 && peer->received > limits_.bytesBeforeJoin) {
    peers_.Close(peer);
    return;
  }
  const std::size_t firstNew = incoming_.Items().size();
  for (const LanMessage& m : peer->extra.reader.Feed(bytes)) {
    if (!peers_.Find(conn)) break;  // closed by what an earlier message did
    if (isHost_)
      HandleOnHost(conn, m, nowMs);
    else
      HandleOnClient(m);
  }
  MarkPauses(firstNew);
  ProcessIncoming();
  Settle();
}

// Several moves for this machine in one read are replayed one by one, each followed by the pause, so
// each can be seen; moves the host only passes on never wait.
void LanGame::MarkPauses(std::size_t firstNew) {
  auto replayed = [this](const Incoming& in) {
    return in.kind == LanMessageKind::Move && (!isHost_ || in.bytes[21] == '1');
  };
  std::deque<Incoming>& queued = incoming_.Items();
  const auto from = queued.begin() + static_cast<std::ptrdiff_t>(std::min(firstNew, queued.size()));
  const bool several = std::count_if(from, queued.end(), replayed) > 1;
  for (auto it = from; it != queued.end(); ++it) it->pauseAfter = several && replayed(*it);
}

void LanGame::HandleOnHost(ConnId conn, const LanMessage& m, std::int64_t nowMs) {
  Peer* peer = peers_.Find(conn);
  switch (m.kind) {
    case LanMessageKind::Chat: {
      // Chat belongs to a running game; a seat's line goes to the others as the host cleaned it.
      const std::optional<ChatLine> line = ParseChat(m.bytes);
      if (peer->seat == 0 || !begun_ || !line || line->seat != peer->seat || !peer->extra.chat.Allow(nowMs))
        return;
      BroadcastToClients(ChatMessage(line->seat, line->text), peer->seat);
      Play(sound::kNotice, false);
      if (events.chatLine) events.chatLine(line->seat, line->text);
      return;
    }
    case LanMessageKind::Join: {
      if (peer->seat != 0 || link_ != LinkState::Waiting || lobbyClosed_ || clients_ >= 3) return;
      const std::optional<std::string> name = ParseJoinRequest(m.bytes, gameKind_);
      if (name) Accept(peer, *name);
      return;
    }
    case LanMessageKind::Rejoin: {
      if (peer->seat != 0) return;
      const std::optional<RejoinAsk> ask = ParseRejoinRequest(m.bytes, gameKind_);
      if (ask) {
        SeatBack(peer, *ask);
      } else {
        peers_.Write(peer, std::string(kAbort));
        peers_.Close(peer);
      }
      return;
    }
    case LanMessageKind::Leaving: {
      // The seat leaves for good: when its connection closes it is not held.
      const std::optional<int> seat = ParseLeaving(m.bytes);
      if (seat && *seat == peer->seat) tokens_[peer->seat].clear();
      return;
    }
    case LanMessageKind::Move: {
      // A seat speaks only for itself (forged headers are dropped); the target must be a person.
      if (peer->seat == 0 || !begun_ || m.bytes[1] - '0' != peer->seat) return;
      const int target = m.bytes[21] - '0';
      if (target == 1 || (target >= 2 && target <= clients_ + 1 && target != peer->seat))
        incoming_.Push({m.kind, peer->seat, m.bytes, false});
      return;
    }
    default:
      return;  // nothing else comes from a client
  }
}

void LanGame::Accept(Peer* peer, const std::string& name) {
  ++clients_;
  peer->seat = clients_ + 1;
  names_[peer->seat] = Name4(name);
  peers_.Write(peer, SeatAssignment(peer->seat, names_));
  // The token that lets this player take his seat again if his connection drops during the game.
  tokens_[peer->seat] = NewRejoinToken();
  if (!tokens_[peer->seat].empty()) peers_.Write(peer, TokenMessage(tokens_[peer->seat]));
  if (clients_ >= 2) peers_.SendToSeats(PlayerJoined(clients_, names_), 2, peer->seat - 1, 0);
  if (events.peersChanged) events.peersChanged(clients_);
}

void LanGame::HandleOnClient(const LanMessage& m) {
  switch (m.kind) {
    case LanMessageKind::Chat: {
      const std::optional<ChatLine> line = ParseChat(m.bytes);
      if (!line || line->seat == ownSeat_ || !begun_) return;
      Play(sound::kNotice, false);
      if (events.chatLine) events.chatLine(line->seat, line->text);
      return;
    }
    case LanMessageKind::Abort:
      if (begun_) {
        token_.clear();
        Interrupt();
      } else {
        // Also the answer to a rejoin the host refuses: the seat is not held (any more).
        if (rejoining_) token_.clear();
        rejoining_ = canRejoin_ = false;
        CloseAll();
        refused_ = true;
      }
      return;
    case LanMessageKind::Token: {
      const std::optional<std::string> token = ParseTokenMessage(m.bytes);
      if (token && link_ == LinkState::SeatAssigned && !rejoining_) token_ = *token;
      return;
    }
    case LanMessageKind::Leaving:
      // The host leaves for good: its connection will close, and there is nothing to rejoin.
      if (ParseLeaving(m.bytes) == 1) token_.clear();
      return;
    case LanMessageKind::SeatHeld: {
      const std::optional<HoldNotice> hold = ParseHold(m.bytes);
      if (!hold || hold->seat == ownSeat_ || link_ != LinkState::SeatAssigned) return;
      auto it =
          std::find_if(holds_.begin(), holds_.end(), [&](const SeatHold& h) { return h.seat == hold->seat; });
      if (it == holds_.end())
        holds_.push_back({hold->seat, hold->seconds});
      else
        it->seconds = hold->seconds;
      std::sort(holds_.begin(), holds_.end(),
                [](const SeatHold& a, const SeatHold& b) { return a.seconds < b.seconds; });
      if (events.holdsChanged) events.holdsChanged();
      return;
    }
    case LanMessageKind::SeatBack: {
      const std::optional<int> seat = ParseBack(m.bytes);
      if (!seat) return;
      const auto gone =
          std::remove_if(holds_.begin(), holds_.end(), [&](const SeatHold& h) { return h.seat == *seat; });
      if (gone == holds_.end()) return;
      holds_.erase(gone, holds_.end());
      if (events.holdsChanged) events.holdsChanged();
      return;
    }
    case LanMessageKind::Rebuild: {
      // The host seats this player back: the seat, the names and the deal as it stands.
      if (!rejoining_ || link_ != LinkState::Waiting) return;
      const std::optional<Rebuild> r = ParseRebuild(m.bytes);
      if (!r) return;
      link_ = LinkState::SeatAssigned;
      rejoining_ = canRejoin_ = false;
      refused_ = false;
      ownSeat_ = r->seat;
      clients_ = r->clients;
      names_ = r->names;
      pendingRebuild_ = m.bytes;
      if (events.seatAssigned) events.seatAssigned();
      return;
    }
    case LanMessageKind::SeatAssignment:
    case LanMessageKind::PlayerJoined: {
      const std::optional<SeatMessage> s = ParseSeatMessage(m.bytes);
      if (!s) return;
      if (s->assignment) {
        if (link_ != LinkState::Waiting) return;
        link_ = LinkState::SeatAssigned;
        ownSeat_ = s->seat;
        clients_ = ownSeat_ - 1;
        refused_ = false;
        names_ = s->names;
        if (events.seatAssigned) events.seatAssigned();
        return;
      }
      // Seat 2 hears of the third and fourth player, seat 3 of the fourth, until the first deal: the
      // table may already be waiting for it.
      if (link_ != LinkState::SeatAssigned || dealsLaid_ > 0) return;
      if (s->clients <= clients_ || s->clients < ownSeat_) return;
      clients_ = s->clients;
      names_ = s->names;
      if (begun_) TakeNames();
      if (events.peersChanged) events.peersChanged(clients_);
      return;
    }
    case LanMessageKind::PlayerLeft: {
      // A client seated before this one left before the game: this seat moves up one.
      const std::optional<LeftMessage> left = ParsePlayerLeft(m.bytes);
      if (!left || link_ != LinkState::SeatAssigned || dealsLaid_ > 0 || left->seat == ownSeat_) return;
      const int seat = left->seat < ownSeat_ ? ownSeat_ - 1 : ownSeat_;
      if (left->clients < seat - 1) return;
      const std::string name = names_[left->seat];
      ownSeat_ = seat;
      clients_ = left->clients;
      names_ = left->names;
      if (begun_) {
        game_.ownNumber = ownSeat_;
        TakeNames();
      }
      if (events.playerLeft) events.playerLeft(left->seat, name);
      if (events.peersChanged) events.peersChanged(clients_);
      return;
    }
    case LanMessageKind::Deal:
      if (link_ == LinkState::SeatAssigned) incoming_.Push({m.kind, 1, m.bytes, false});
      return;
    case LanMessageKind::Move:
      // After a rebuild the moves that follow wait for the game to begin.
      if (begun_ || !pendingRebuild_.empty()) incoming_.Push({m.kind, m.bytes[1] - '0', m.bytes, false});
      return;
    default:
      return;
  }
}

void LanGame::Resume() {
  incoming_.EndPause();
  ProcessIncoming();
  Settle();
}

void LanGame::ProcessIncoming() {
  if (!begun_ && !pendingRebuild_.empty()) return;
  incoming_.Run([this](const Incoming& in) { return Replay(in); });
}

// One message for this machine; the pause it asks for after it.
int LanGame::Replay(const Incoming& in) {
  if (in.kind == LanMessageKind::Deal) {
    if (begun_)
      LayOutDeal(in.bytes);
    else
      pendingDeal_ = in.bytes;
    return 0;
  }
  if (!begun_) return 0;
  if (isHost_ && in.bytes[21] != '1') {
    Relay(in);
    return 0;
  }
  return ApplyIncoming(in);
}

int LanGame::ApplyIncoming(const Incoming& in) {
  const bool wasStarted = game_.st.StartPhase == 2;
  applying_ = true;
  const MoveCheck check = ApplyMove(game_, in.bytes, ownSeat_, clients_ + 1);
  applying_ = false;
  if (!check) {
    ++refusedMoves_;
    // The seat that acts made a step this game cannot make: the machines are out of step, and
    // waiting for each other would hang both. The game ends as when a peer leaves, and for good.
    if (check.verdict == MoveVerdict::OutOfStep) {
      if (!isHost_) SendToSeat(1, LeavingMessage(ownSeat_));
      token_.clear();
      Interrupt();
    }
    return 0;
  }
  ++appliedMoves_;
  if (isHost_) LogStep(check.slot, check.done);
  if (isHost_ && clients_ == 3) SendRelays(in.sender, check.note);
  if (!wasStarted) playSeen_ = true;
  localTurn_ = false;
  UpdateButton();
  if (events.moveApplied) events.moveApplied();
  if (!begun_ || !in.pauseAfter || limits_.movePauseMs <= 0) return 0;
  ++pausedMoves_;
  return limits_.movePauseMs;
}

// The host passes a client's move on to the other clients itself, built from the move it has just
// replayed, so what reaches them is always a move the rules allowed for the seat that made it. The
// client's own copies for them are only compared.
void LanGame::SendRelays(int sender, const MoveNote& note) {
  Peer* from = PeerOfSeat(sender);
  for (AddressedMove& m : MoveForOthers(game_.st, note, ownSeat_, clients_ + 1, DefenderHuman(), sender)) {
    m.block[1] = Digit(sender);
    SendToSeat(m.target, m.block);
    if (from) from->extra.relayed[m.target].push_back(std::move(m.block));
  }
}

void LanGame::Relay(const Incoming& in) {
  Peer* from = PeerOfSeat(in.sender);
  if (!from) return;
  std::deque<std::string>& sent = from->extra.relayed[in.bytes[21] - '0'];
  if (!sent.empty() && sent.front() == in.bytes) {
    sent.pop_front();
    return;
  }
  if (!sent.empty()) sent.pop_front();
  ++relayMismatches_;
  ++refusedMoves_;
}

// --- The game -----------------------------------------------------------------------------------

int LanGame::HostPosition() const {
  return PositionOf(ownSeat_ >= 1 ? ownSeat_ : 1, 1);
}

bool LanGame::HumanAt(int position) const {
  const int seat = SeatAt(ownSeat_, position);
  return seat >= 1 && seat <= clients_ + 1;
}

bool LanGame::DefenderHuman() const {
  return HumanAt(RolesOf(game_.st).defender);
}

void LanGame::Play(std::string_view name, bool wait) {
  if (events.playEffect) events.playEffect(std::string(name), wait);
}

void LanGame::SetChat(bool enabled) {
  if (chatEnabled_ == enabled) return;
  chatEnabled_ = enabled;
  if (events.chatEnabledChanged) events.chatEnabledChanged(enabled);
}

void LanGame::TakeNames() {
  for (int seat = 1; seat <= 4; ++seat) {
    const int position = PositionOf(ownSeat_, seat);
    game_.st.SeatName[position] = Cp1251ToUtf8(Name4(names_[seat]));
  }
}

void LanGame::SetupGame() {
  game_.kind = GameKind::Network;
  game_.ownNumber = ownSeat_;
  game_.dealer = isHost_;
  TakeNames();
  begun_ = true;
  localTurn_ = false;
  playSeen_ = false;
  dealsSent_ = dealsLaid_ = 0;
  incoming_.Clear();
}

bool LanGame::BeginGame() {
  if (isHost_) {
    if (!CanBegin()) return false;
    lobbyClosed_ = true;
    SetupGame();
    NewDeal(game_, false);
    SendDeal();
    Settle();
    return true;
  }
  if (link_ != LinkState::SeatAssigned) return false;
  if (!pendingRebuild_.empty()) {
    // What arrived after the rebuild is replayed after it.
    std::deque<Incoming> after;
    after.swap(incoming_.Items());
    SetupGame();
    after.swap(incoming_.Items());
    if (!ApplyRebuild(std::exchange(pendingRebuild_, {}))) return true;
    ProcessIncoming();
    Settle();
    return true;
  }
  SetupGame();
  if (!pendingDeal_.empty()) {
    const std::string deal = std::exchange(pendingDeal_, {});
    LayOutDeal(deal);
  }
  ProcessIncoming();
  Settle();
  return true;
}

void LanGame::SendDeal() {
  const std::string deal = DealMessage(game_.st, game_.rules);
  // What a client seated back during this deal will need: the deal, and how the game stood before it.
  const auto [wins12, wins34] = WinsBySeats(game_.st, ownSeat_);
  lastWinner_ = dealsLaid_ == 0 ? 0 : wins12 > wins12_ ? 1 : wins34 > wins34_ ? 2 : 0;
  wins12_ = wins12;
  wins34_ = wins34;
  dealBytes_ = deal;
  steps_.clear();
  SendToSeat(2, deal);
  if (clients_ == 3) {
    SendToSeat(3, deal);
    SendToSeat(4, deal);
  }
  link_ = LinkState::DealSent;
  dealsSent_ = game_.st.KonAll;
  ++dealsLaid_;
  playSeen_ = false;
  localTurn_ = false;
  SetChat(true);
  StartOfDealButton();
  if (events.dealLaidOut) events.dealLaidOut();
}

void LanGame::LayOutDeal(const std::string& bytes) {
  // A deal comes at the start of the game and after a finished deal, never during one.
  if (dealsLaid_ > 0 && !(game_.st.GameOn && game_.st.DealOver)) return;
  const std::optional<ReceivedDeal> d = ParseDeal(bytes, ownSeat_);
  if (!d) return;
  // Every player is known by now: the host sent the joins before its first deal.
  TakeNames();
  game_.rules.OptFirstMove = d->firstMove;
  game_.rules.OptFirstDiscardFive = d->firstDiscardFive;
  NewDeal(game_, dealsLaid_ > 0, &d->cards);
  ++dealsLaid_;
  waitingForDeal_ = false;
  playSeen_ = false;
  localTurn_ = false;
  SetChat(true);
  StartOfDealButton();
  if (events.dealLaidOut) events.dealLaidOut();
}

void LanGame::StartOfDealButton() {
  const bool twoPeopleHost = isHost_ && clients_ == 1;
  switch (game_.st.Hod) {
    case 4:
      SetMainButton(game_, Caption::ToBegin, true);
      break;
    case 2:
      SetMainButton(game_, Caption::ThatsAll, false);
      break;
    case 1:
      twoPeopleHost ? SetMainButton(game_, Caption::ToBegin, true) : SetMainButton(game_, Caption::Ok, false);
      break;
    default:
      twoPeopleHost ? SetMainButton(game_, Caption::ToBegin, true)
                    : SetMainButton(game_, Caption::ITake, false);
      break;
  }
}

void LanGame::Announce(const MoveNote& note) {
  if (applying_ || !begun_) return;
  if (isHost_) LogStep(note);
  // Every other person hears of the move; computer seats are nobody's machine.
  for (const AddressedMove& m : MoveForOthers(game_.st, note, ownSeat_, clients_ + 1, DefenderHuman())) {
    SendToSeat(m.target, m.block);
    ++sentMoves_;
  }
  localTurn_ = true;
  followUpDue_ = true;
}

void LanGame::AfterUserAction() {
  // Pressing "To Begin" ends the deal's first stage here: this machine moves first.
  if (begun_ && game_.st.StartPhase == 2 && !playSeen_) {
    playSeen_ = true;
    localTurn_ = true;
  }
  FollowUp();
}

void LanGame::FollowUp() {
  followUpDue_ = false;
  if (!begun_) return;
  GameState& st = game_.st;
  if (isHost_ && st.GameOn && st.StartPhase == 1 && st.KonAll != dealsSent_) {
    // "We play still!" started the next deal; every client must still be there to play it.
    // A held seat gets this deal when its player is seated back.
    for (int seat = 2; seat <= clients_ + 1; ++seat)
      if (!PeerOfSeat(seat) && !IsHeld(seat)) {
        Interrupt();
        return;
      }
    SendDeal();
    Settle();
    return;
  }
  if (localTurn_) DriveComputers();
  UpdateButton();
  followUpDue_ = false;  // the computers' own announcements need no further follow-up
  Settle();
}

void LanGame::DriveComputers() {
  if (clients_ != 1) return;
  GameState& st = game_.st;
  for (int i = 0; i < kMaxComputerSteps; ++i) {
    if (!begun_ || !st.GameOn || st.DealOver || st.StartPhase != 2) break;
    const int actor = Actor(st);
    if (actor < 1 || actor > 3 || HumanAt(actor)) break;
    if (!PlayStep(game_, StepAnswer::Ask())) break;
    AnnounceStockEmpty(game_);
  }
}

void LanGame::UpdateButton() {
  const GameState& st = game_.st;
  if (!begun_ || !st.GameOn || st.DealOver) return;
  if (st.StartPhase == 1) {
    StartOfDealButton();
    return;
  }
  const bool mine = HasNetworkButton(st, DefenderHuman(), localTurn_);
  if (mine && IsDiscardClose(st))
    SetMainButton(game_, Caption::Beaten, true);
  else
    EnableMainButton(game_, mine);
}

bool LanGame::SendChat(std::string_view text) {
  const std::string line = CleanText(text.substr(0, std::min(text.size(), kChatEntryLength)));
  if (line.empty() || !begun_ || !chatEnabled_) return false;
  const std::string message = ChatMessage(ownSeat_, line);
  if (isHost_)
    BroadcastToClients(message, 0);
  else
    SendToSeat(1, message);
  if (events.chatLine) events.chatLine(ownSeat_, line);
  Settle();
  return true;
}

// --- A dropped seat held for its player ---------------------------------------------------------

bool LanGame::IsHeld(int seat) const {
  return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.seat == seat; });
}

// Host: a client whose connection dropped during the game keeps his seat for a while, if he was given
// a token to claim it with and did not say he leaves. Every table is told; the game goes on with every
// step that does not need him.
bool LanGame::Hold(int seat) {
  if (seat < 2 || seat > clients_ + 1 || !IsToken(tokens_[seat])) return false;
  if (IsHeld(seat)) return true;
  held_.push_back({seat, now_ + limits_.seatHoldMs, -1});
  ExpireHolds();
  if (clients_ == 1) {
    // In a game of two the machine of the last move computes the computer seats; the client's machine is
    // gone, so the host does from now on.
    localTurn_ = true;
    followUpDue_ = true;
  }
  return true;
}

// Host: announces the seconds left of every held seat once a second; a seat whose time is up is gone.
void LanGame::ExpireHolds() {
  bool changed = false;
  for (std::size_t i = 0; i < held_.size();) {
    Held& h = held_[i];
    if (now_ >= h.until) {
      const int seat = h.seat;
      held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
      tokens_[seat].clear();
      PublishHolds();
      SeatGone();
      return;
    }
    const int seconds = static_cast<int>((h.until - now_ + 999) / 1000);
    if (seconds != h.shown) {
      h.shown = seconds;
      BroadcastToClients(HoldMessage(h.seat, seconds), h.seat);
      changed = true;
    }
    ++i;
  }
  if (changed) PublishHolds();
}

void LanGame::PublishHolds() {
  holds_.clear();
  for (const Held& h : held_) holds_.push_back({h.seat, std::max(h.shown, 0)});
  std::sort(holds_.begin(), holds_.end(),
            [](const SeatHold& a, const SeatHold& b) { return a.seconds < b.seconds; });
  if (events.holdsChanged) events.holdsChanged();
}

// Host: a rejoin request. Only the token given to a held seat (with that seat's name) takes it back;
// anything else is refused and its connection closed like any connection that did not join.
void LanGame::SeatBack(Peer* peer, const RejoinAsk& ask) {
  const auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) {
    return SameToken(tokens_[h.seat], ask.token) && Name4(names_[h.seat]) == Name4(ask.name);
  });
  const std::string rebuild = it == held_.end() ? std::string() : RebuildFor(it->seat);
  if (rebuild.empty()) {
    peers_.Write(peer, std::string(kAbort));
    peers_.Close(peer);
    return;
  }
  const int seat = it->seat;
  held_.erase(it);
  peer->seat = seat;
  peers_.Write(peer, rebuild);
  for (const Held& other : held_) peers_.Write(peer, HoldMessage(other.seat, std::max(other.shown, 0)));
  BroadcastToClients(BackMessage(seat), seat);
  PublishHolds();
  Play(sound::kNotice, false);
  UpdateButton();
}

std::string LanGame::RebuildFor(int seat) const {
  if (dealBytes_.empty()) return {};
  Rebuild r;
  r.seat = seat;
  r.clients = clients_;
  r.names = names_;
  r.wins12 = wins12_;
  r.wins34 = wins34_;
  r.lastWinner = lastWinner_;
  r.dealNumber = dealsLaid_;
  r.deal = dealBytes_;
  r.steps = steps_;
  return RebuildMessage(r);
}

// Host: every step of the running deal, as the seat that acted answered it, for a rebuild.
void LanGame::LogStep(int slot, bool done) {
  steps_.push_back(done ? RebuildStep{0, false} : RebuildStep{slot, true});
}

void LanGame::LogStep(const MoveNote& note) {
  switch (note.kind) {
    case NoteKind::Lead:
    case NoteKind::Add:
    case NoteKind::AddToTaker:
    case NoteKind::Cover:
      LogStep(note.slot, false);
      return;
    default:
      LogStep(0, true);
      return;
  }
}

namespace {
// Lays out a rebuilt deal without flights, sounds or speech (the table is drawn once it is done). Only
// the start of the deal as it was dealt and its steps reach the table's presenter, so what keeps the
// deal (its replay) has it whole.
class RebuildView : public Presenter {
 public:
  explicit RebuildView(Presenter& shown) : shown_(shown) {}
  bool dealStart = false;  // the deal as the host dealt it (not the one laid out to reset the game)
  void SetDealHints(int konAll, int dealsPerCycle) override {
    if (dealStart) shown_.SetDealHints(konAll, dealsPerCycle);
  }
  void Announce(const MoveNote& note) override { shown_.Announce(note); }

 private:
  Presenter& shown_;
};
}  // namespace

// Client: makes this machine's game the host's. The deal is laid out as it was sent (after the game's
// earlier results are set, so the same seat leads), then every step is replayed through the rules; a
// step they refuse means the rebuild is not the host's game, which ends this machine's game.
bool LanGame::ApplyRebuild(const std::string& bytes) {
  const std::optional<Rebuild> r = ParseRebuild(bytes);
  const std::optional<ReceivedDeal> d = r ? ParseDeal(r->deal, ownSeat_) : std::nullopt;
  if (!r || !d || r->seat != ownSeat_) {
    token_.clear();
    Interrupt();
    return false;
  }
  GameState& st = game_.st;
  game_.rules.OptFirstMove = d->firstMove;
  game_.rules.OptFirstDiscardFive = d->firstDiscardFive;
  TakeNames();
  RebuildView quiet(game_.View());
  Presenter* shown = std::exchange(game_.view, &quiet);
  quiet.dealStart = r->dealNumber == 1;
  NewDeal(game_, false, &d->cards);
  if (r->dealNumber > 1) {
    quiet.dealStart = true;
    const int team12 = TeamOf(PositionOf(ownSeat_, 1));
    st.TeamWins[team12] = r->wins12;
    st.TeamWins[1 - team12] = r->wins34;
    const bool ownTeamWon = (r->lastWinner == 1) == (ownSeat_ <= 2);
    st.LastRes = r->lastWinner == 0 ? 0 : ownTeamWon ? 4 : 1;
    st.KonAll = st.KonAtStart + r->dealNumber - 1;
    NewDeal(game_, true, &d->cards);
  }
  bool replayed = true;
  applying_ = true;  // the steps are the others' to know already: nothing goes out
  for (const RebuildStep& step : r->steps) {
    if (st.StartPhase == 1) StartPlay(game_);
    if (!PlayStep(game_, step.card ? StepAnswer::Card(step.slot) : StepAnswer::Decline())) {
      replayed = false;
      break;
    }
    AnnounceStockEmpty(game_);
  }
  applying_ = false;
  game_.view = shown;
  if (!replayed) {
    token_.clear();
    Interrupt();
    return false;
  }
  dealsLaid_ = r->dealNumber;
  waitingForDeal_ = false;
  playSeen_ = !r->steps.empty();
  localTurn_ = false;
  SetChat(true);
  if (st.StartPhase == 2) game_.View().SetStepTimer(true);
  UpdateButton();
  if (events.dealLaidOut) events.dealLaidOut();
  return true;
}

}  // namespace tarvel
