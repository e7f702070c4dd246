#pragma once
// The connections of one side of a network game (a LAN host, a tournament table's game server, a LAN
// client with its one connection to the host) without sockets: who is connected, at which seat, what
// waits to be written to each, which connections this side closes and with what last bytes.
//
// Output is bounded: a peer that stops reading gets no more than `maxOutput` bytes waiting, and is then
// marked dropped; its owner reaps dropped peers once the call that overflowed them is over, as if their
// connections had broken. The owner decides what a dropped or closed seat means for the game.
//
// `Extra` is what the owner keeps per peer besides (a message reader, chat limits, relayed copies).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/address_holder.h"

namespace tarvel::net {

using ConnId = int;
inline constexpr ConnId kNoConnection = 0;

// A connection this side closes, with the last bytes to write before it closes.
struct Closing {
  ConnId conn = kNoConnection;
  std::string lastOutput;
};

template <class Extra>
class PeerTable {
 public:
  struct Peer {
    ConnId id = kNoConnection;
    std::string address;
    std::string holder;  // who the address is for the per-address limits (Holder)
    std::int64_t openedAt = 0;
    int seat = 0;  // 0 until the peer has joined
    std::string output;
    std::size_t received = 0;  // bytes read from it so far
    bool dropped = false;      // closed at the next Reap
    Extra extra;
  };

  explicit PeerTable(std::size_t maxOutput) : maxOutput_(maxOutput) {}

  Peer& Open(std::string address, std::int64_t nowMs) {
    auto peer = std::make_unique<Peer>();
    peer->id = nextId_++;
    peer->holder = Holder(address);
    peer->address = std::move(address);
    peer->openedAt = nowMs;
    peers_.push_back(std::move(peer));
    return *peers_.back();
  }

  Peer* Find(ConnId conn) const {
    for (const auto& p : peers_)
      if (p->id == conn) return p.get();
    return nullptr;
  }
  // The live peer at `seat`; a dropped one no longer holds it.
  Peer* AtSeat(int seat) const {
    for (const auto& p : peers_)
      if (p->seat == seat && !p->dropped) return p.get();
    return nullptr;
  }
  // Every open connection, oldest first.
  const std::vector<std::unique_ptr<Peer>>& All() const { return peers_; }
  std::size_t Size() const { return peers_.size(); }
  bool Empty() const { return peers_.empty(); }
  std::vector<ConnId> Ids() const {
    std::vector<ConnId> ids;
    for (const auto& p : peers_) ids.push_back(p->id);
    return ids;
  }

  // Queues bytes for the peer; false when they were not queued (no peer, a dropped one, or one whose
  // output would pass the bound, which is dropped now and loses what waited for it).
  bool Write(Peer* peer, std::string_view bytes) {
    if (!peer || peer->dropped) return false;
    if (bytes.empty()) return true;
    if (peer->output.size() + bytes.size() > maxOutput_) {
      peer->dropped = true;
      peer->output.clear();
      return false;
    }
    peer->output += bytes;
    peakOutput_ = std::max(peakOutput_, peer->output.size());
    return true;
  }
  // The same bytes to every live seat from `first` to `last` but `except`.
  void SendToSeats(std::string_view bytes, int first, int last, int except) {
    for (int seat = first; seat <= last; ++seat)
      if (seat != except) Write(AtSeat(seat), bytes);
  }

  // This side closes the connection once what waits for it is written.
  void Close(Peer* peer) {
    if (!peer) return;
    closing_.push_back({peer->id, std::move(peer->output)});
    Erase(peer);
  }
  void CloseAll() {
    while (!peers_.empty()) Close(peers_.front().get());
  }
  // The other side closed it: nothing is left to write. The seat it held, or -1 when it was unknown.
  int Forget(ConnId conn) {
    Peer* peer = Find(conn);
    if (!peer) return -1;
    const int seat = peer->seat;
    Erase(peer);
    return seat;
  }
  // Closes every dropped peer and tells `gone` the seat each held (0: it had not joined). `gone` may
  // close or drop others; they are reaped in the same call.
  template <class Gone>
  void Reap(Gone&& gone) {
    for (;;) {
      auto it = std::find_if(peers_.begin(), peers_.end(), [](const auto& p) { return p->dropped; });
      if (it == peers_.end()) return;
      const int seat = (*it)->seat;
      Close(it->get());
      gone(seat);
    }
  }
  // Closes the peers that have not joined `deadlineMs` after they opened; how many.
  std::size_t CloseLate(std::int64_t nowMs, std::int64_t deadlineMs) {
    std::size_t n = 0;
    for (;;) {
      auto it = std::find_if(peers_.begin(), peers_.end(),
                             [&](const auto& p) { return p->seat == 0 && nowMs - p->openedAt > deadlineMs; });
      if (it == peers_.end()) return n;
      Close(it->get());
      ++n;
    }
  }

  // Live peers that have not joined, oldest first.
  std::vector<Peer*> Unjoined() const {
    std::vector<Peer*> out;
    for (const auto& p : peers_)
      if (p->seat == 0 && !p->dropped) out.push_back(p.get());
    return out;
  }
  // Live peers that have not joined from `address`, or from its IPv6 /64 network.
  std::size_t UnjoinedFrom(std::string_view address) const {
    const std::string holder = Holder(address);
    return static_cast<std::size_t>(std::count_if(peers_.begin(), peers_.end(), [&](const auto& p) {
      return p->seat == 0 && !p->dropped && p->holder == holder;
    }));
  }

  // Up to `max` bytes of what waits for the connection; they count as written.
  std::string TakeOutput(ConnId conn, std::size_t max = static_cast<std::size_t>(-1)) {
    Peer* p = Find(conn);
    if (!p) return {};
    if (max >= p->output.size()) return std::exchange(p->output, {});
    std::string out = p->output.substr(0, max);
    p->output.erase(0, max);
    return out;
  }
  std::size_t OutputSize(ConnId conn) const {
    const Peer* p = Find(conn);
    return p ? p->output.size() : 0;
  }
  std::vector<Closing> TakeClosing() { return std::exchange(closing_, {}); }
  // The largest output that ever waited for one peer.
  std::size_t PeakOutput() const { return peakOutput_; }
  void SetMaxOutput(std::size_t bytes) { maxOutput_ = bytes; }

 private:
  void Erase(Peer* peer) {
    std::erase_if(peers_, [peer](const auto& p) { return p.get() == peer; });
  }

  std::size_t maxOutput_;
  std::size_t peakOutput_ = 0;
  ConnId nextId_ = 1;
  std::vector<std::unique_ptr<Peer>> peers_;
  std::vector<Closing> closing_;
};

}  // namespace tarvel::net
