#pragma once
// A host and its clients joined through memory: a small switchboard passes their bytes, so whole network
// games, every way of leaving, dropped connections and hostile peers are played out without sockets or
// timers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/invariants.h"
#include "lan/lan_game.h"
#include "tests/lan/lan_fixtures.h"

namespace tarvel::testing {

class Forwarder : public Presenter {
 public:
  LanGame* lan = nullptr;
  void Announce(const MoveNote& note) override {
    if (lan) lan->Announce(note);
  }
};

struct Machine {
  Machine(std::uint64_t seed, LanLimits limits)
      : game(&view, &computer, nullptr, seed),
        lan(game, limits),
        user(seed + 100, 30),
        computer(seed + 200, 30) {
    view.lan = &lan;
    game.rules.OptFirstMove = 3;
    lan.events.seatAssigned = [this] { assigned = true; };
    lan.events.gameInterrupted = [this] { ++interrupted; };
    lan.events.dealLaidOut = [this] { ++deals; };
    lan.events.chatLine = [this](int seat, const std::string& text) { chat.push_back({seat, text}); };
    lan.events.playEffect = [this](const std::string& name, bool) { effects.push_back(name); };
    lan.events.holdsChanged = [this] { holds = lan.Holds(); };
  }
  Forwarder view;
  Game game;
  LanGame lan;
  RandomChooser user;
  RandomChooser computer;
  ConnId toHost = kNoConnection;  // client: its connection
  ConnId onHost = kNoConnection;  // client: the host's id of that connection
  bool open = false;
  bool assigned = false;
  bool deaf = false;  // reads nothing the host sends
  int interrupted = 0;
  int deals = 0;
  std::vector<std::pair<int, std::string>> chat;
  std::vector<std::string> effects;
  std::vector<SeatHold> holds;  // as the table was last told
  int Seat() const { return lan.OwnSeat(); }
};

// A host and its clients joined through memory. Clients begin their game as soon as their seat is
// assigned, as the real windows do.
class Switchboard {
 public:
  explicit Switchboard(std::uint64_t seed = 1, LanLimits limits = {}) : seed_(seed), limits_(limits) {
    limits_.movePauseMs = 0;
    host = std::make_unique<Machine>(seed, limits_);
    host->lan.StartHost("Host");
  }

  // Connects a client; its join request goes out when `Join` is called for it.
  Machine& Connect(const std::string& name) {
    clients.push_back(std::make_unique<Machine>(seed_ + 10 * (clients.size() + 1), limits_));
    Machine& c = *clients.back();
    c.toHost = c.lan.StartClient(name);
    c.onHost = host->lan.Opened(now);
    c.open = c.onHost != kNoConnection;
    return c;
  }
  void Join(Machine& c) {
    c.lan.Opened(now);
    Run();
  }

  // Passes bytes, closes, pauses and follow-ups until nothing moves.
  void Run() {
    for (bool moved = true; moved;) {
      moved = false;
      for (auto& c : clients) {
        if (!c->open) continue;
        if (!c->deaf) {
          const std::string down = host->lan.TakeOutput(c->onHost);
          if (!down.empty()) {
            c->lan.Received(c->toHost, down, now);
            moved = true;
          }
        }
        std::string up = c->lan.TakeOutput(c->toHost);
        if (upstream && !up.empty()) up = upstream(*c, up);
        if (!up.empty()) {
          host->lan.Received(c->onHost, up, now);
          moved = true;
        }
      }
      for (const LanGame::Closing& closing : host->lan.TakeClosing()) {
        moved = true;
        for (auto& c : clients)
          if (c->open && c->onHost == closing.conn) {
            c->open = false;
            if (!c->deaf && !closing.lastOutput.empty()) c->lan.Received(c->toHost, closing.lastOutput, now);
            c->lan.Closed(c->toHost);
          }
      }
      for (auto& c : clients)
        for (const LanGame::Closing& closing : c->lan.TakeClosing()) {
          moved = true;
          if (!c->open) continue;
          c->open = false;
          if (!closing.lastOutput.empty()) host->lan.Received(c->onHost, closing.lastOutput, now);
          host->lan.Closed(c->onHost);
        }
      for (Machine* m : All()) {
        if (m->lan.PauseMs() > 0) {
          m->lan.Resume();
          moved = true;
        }
        if (m->lan.FollowUpDue()) {
          m->lan.FollowUp();
          moved = true;
        }
        if (m != host.get() && m->assigned && !m->lan.GameRunning() && m->deals == 0 && m->interrupted == 0) {
          m->assigned = false;
          ASSERT_TRUE(m->lan.BeginGame());
          moved = true;
        }
      }
    }
  }

  std::vector<Machine*> All() {
    std::vector<Machine*> out{host.get()};
    for (auto& c : clients) out.push_back(c.get());
    return out;
  }

  // `people` - 1 clients joined in `order` (indexes into the connections), then the host's first deal.
  void Start(int people, std::vector<int> order = {}) {
    for (int i = 0; i < people - 1; ++i) Connect("C" + std::to_string(i + 2));
    if (order.empty())
      for (int i = 0; i < people - 1; ++i) order.push_back(i);
    for (int i : order) Join(*clients[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(host->lan.CanBegin());
    ASSERT_TRUE(host->lan.BeginGame());
    Run();
    for (auto& c : clients) ASSERT_EQ(c->deals, 1);
  }

  // The client's connection breaks, on both sides at once, without a word from either.
  void Cut(Machine& c) {
    c.open = false;
    c.lan.Closed(c.toHost);
    host->lan.Closed(c.onHost);
    Run();
  }

  // The client asks for its seat back over a new connection; when it is given, its game begins again
  // as the window's "Join again" does. False when no rejoin could start.
  bool Rejoin(Machine& c) {
    c.toHost = c.lan.StartRejoin();
    if (c.toHost == kNoConnection) return false;
    c.onHost = host->lan.Opened(now);
    c.open = c.onHost != kNoConnection;
    c.assigned = false;
    if (c.open) {
      c.lan.Opened(now);
    } else {
      c.lan.Closed(c.toHost);  // nobody listens: the connection fails
    }
    Run();
    if (c.assigned) {
      c.assigned = false;
      EXPECT_TRUE(c.lan.BeginGame());
      Run();
    }
    return true;
  }

  // Time passes and every machine's once-a-second tick runs.
  void Pass(std::int64_t ms) {
    now += ms;
    for (Machine* m : All()) m->lan.Tick(now);
    Run();
  }

  // Machines out of the game (a connection cut) are left out.
  std::string Differences() {
    for (auto& c : clients) {
      if (!c->lan.GameRunning()) continue;
      const std::string d = Difference(host->game.st, 1, c->game.st, c->Seat());
      if (!d.empty()) return "seat " + std::to_string(c->Seat()) + ": " + d;
    }
    return {};
  }

  // The machine whose user can act now; null when none can.
  Machine* Acting() {
    Machine* acting = nullptr;
    for (Machine* m : All()) {
      if (!m->lan.GameRunning()) continue;
      const GameState& st = m->game.st;
      const bool can = st.GameOn && !st.DealOver &&
                       ((st.StartPhase == 1 && m->game.controls.main.enabled) ||
                        (st.StartPhase == 2 && (Actor(st) == 4 || m->game.controls.main.enabled)));
      if (!can) continue;
      EXPECT_EQ(acting, nullptr) << "two machines may act";
      acting = m;
    }
    return acting;
  }

  // One action of the user who may act. False when nobody can. "To Begin" sends nothing: until the
  // first move the others still show the deal's first stage, so `announced` tells whether the machines
  // can be compared.
  bool Step(bool* announced = nullptr) {
    Machine* m = Acting();
    if (!m) return false;
    const int sent = m->lan.SentMoves();
    EXPECT_TRUE(testing::UserActs(m->game, m->user));
    m->lan.AfterUserAction();
    Run();
    if (announced) *announced = m->lan.SentMoves() != sent;
    return true;
  }

  std::unique_ptr<Machine> host;
  std::vector<std::unique_ptr<Machine>> clients;
  std::int64_t now = 0;
  // Sees (and may change) every client's bytes on their way to the host.
  std::function<std::string(Machine& from, const std::string& bytes)> upstream;

 private:
  std::uint64_t seed_;
  LanLimits limits_;
};

// Plays the running deal to its end, comparing every machine with the host after every action.
inline void PlayDeal(Switchboard& net) {
  for (int step = 0; step < 3000 && !net.host->game.st.DealOver; ++step) {
    bool announced = false;
    ASSERT_TRUE(net.Step(&announced)) << "nobody can act at step " << step;
    if (!announced) continue;
    ASSERT_EQ(net.Differences(), "") << "step " << step;
    ASSERT_EQ(CheckInvariants(net.host->game.st), "") << "step " << step;
  }
  ASSERT_TRUE(net.host->game.st.DealOver);
  for (Machine* m : net.All()) {
    ASSERT_TRUE(m->game.st.DealOver);
    Tick(m->game);  // shows the result and sets the end-of-deal buttons
  }
}

inline void PlayBlockOfThree(Switchboard& net) {
  for (int deal = 1; deal <= 3; ++deal) {
    PlayDeal(net);
    if (::testing::Test::HasFatalFailure() || deal == 3) break;
    ASSERT_TRUE(net.host->game.controls.main.enabled);  // "We play still!" on the host only
    for (auto& c : net.clients) ASSERT_FALSE(c->game.controls.main.enabled);
    MainButton(net.host->game);
    net.host->lan.AfterUserAction();
    net.Run();
    for (auto& c : net.clients) ASSERT_EQ(c->deals, deal + 1);
    ASSERT_EQ(net.Differences(), "") << "deal " << deal + 1;
  }
  for (Machine* m : net.All()) {
    EXPECT_FALSE(m->game.controls.main.enabled);
    EXPECT_TRUE(m->game.controls.exit.enabled);
    EXPECT_EQ(m->lan.RefusedMoves(), 0);
    EXPECT_EQ(m->interrupted, 0);
  }
  EXPECT_EQ(net.host->lan.RelayMismatches(), 0);
}

}  // namespace tarvel::testing
