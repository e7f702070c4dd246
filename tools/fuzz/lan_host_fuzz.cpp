// A network game's host fed by a seated client that plays for real and by the fuzzer, which decides who
// acts, and corrupts, splits, merges or replaces what the client sends; a second connection that never
// joins sends whatever it likes. After every step both engines must hold a state the rules allow.
//
// The input is a list of operations, one byte each, some followed by data:
//   0x00-0x3F  the next 1-64 bytes go to the host as the seated client's, in one read
//   0x40-0x7F  the next 1-64 bytes go to the host from the connection that never joined
//   0x80       the client's user acts (a legal card or the button), his bytes go out whole
//   0x81       the host's user acts
//   0x82       the client's pending bytes go out one byte per read
//   0x83       the next byte flips one bit of the client's pending bytes, which then go out
//   0x84       time passes (two seconds) and the host's tick runs
//   0x85       the client leaves; 0x86 the host's "We play still!"
//   other      the client's pending bytes go out whole
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/game.h"
#include "engine/invariants.h"
#include "lan/lan_game.h"

namespace {

using namespace tarvel;

class Forwarder : public Presenter {
 public:
  LanGame* lan = nullptr;
  void Announce(const MoveNote& note) override {
    if (lan) lan->Announce(note);
  }
};

// A computer player that takes the first card it may lay, and passes or takes when it may not.
class FirstCard : public MoveChooser {
 public:
  MoveAnswer ChooseMove(const GameState& st, MoveKind kind, int seat, bool) override {
    for (int k = 1; k <= st.KolCards[seat]; ++k) {
      if (kind == MoveKind::Lead) return {k, false};
      const CardTest t = TestUserCard(st, st.CardsI[seat][k], st.CardsJ[seat][k], kind);
      if (!t.wrongCard && !t.limitReached) return {k, false};
    }
    return {0, true};
  }
};

struct Machine {
  explicit Machine(std::uint64_t seed) : game(&view, &computer, nullptr, seed), lan(game) { view.lan = &lan; }
  Forwarder view;
  FirstCard computer;
  Game game;
  LanGame lan;
};

void Check(const Machine& m) {
  const std::string fault = m.game.st.GameOn ? CheckInvariants(m.game.st) : std::string();
  if (!fault.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", fault.c_str());
    std::abort();
  }
}

// What the user at position 4 does now: the first card that is allowed, else the button.
void UserActs(Machine& m) {
  GameState& st = m.game.st;
  if (!st.GameOn || st.DealOver) return;
  if (st.StartPhase == 2 && Actor(st) == 4) {
    const UserMove u = UserMoveKind(st);
    const MoveAnswer a = m.computer.ChooseMove(st, u.kind, 4, false);
    if (u.allowed && !a.stop && PlayStep(m.game, StepAnswer::Card(a.slot))) {
      m.lan.AfterUserAction();
      return;
    }
  }
  if (m.game.controls.main.enabled) {
    MainButton(m.game);
    m.lan.AfterUserAction();
  }
}

void Settle(Machine& m) {
  for (int i = 0; i < 64 && (m.lan.PauseMs() > 0 || m.lan.FollowUpDue()); ++i) {
    if (m.lan.PauseMs() > 0) m.lan.Resume();
    if (m.lan.FollowUpDue()) m.lan.FollowUp();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Machine host(1), client(2);
  host.lan.StartHost("Host");
  const ConnId toHost = client.lan.StartClient("Fuzz");
  const ConnId seated = host.lan.Opened(0);
  const ConnId stranger = host.lan.Opened(0);
  client.lan.Opened(0);
  std::int64_t now = 0;
  bool clientOpen = true;

  auto down = [&] {
    const std::string bytes = host.lan.TakeOutput(seated);
    if (clientOpen && !bytes.empty()) client.lan.Received(toHost, bytes, now);
    for (const LanGame::Closing& c : host.lan.TakeClosing())
      if (c.conn == seated && clientOpen) {
        clientOpen = false;
        if (!c.lastOutput.empty()) client.lan.Received(toHost, c.lastOutput, now);
        client.lan.Closed(toHost);
      }
    host.lan.TakeOutput(stranger);
    for (const LanGame::Closing& c : client.lan.TakeClosing())
      if (clientOpen) {
        clientOpen = false;
        host.lan.Received(seated, c.lastOutput, now);
        host.lan.Closed(seated);
      }
  };
  auto up = [&](const std::string& bytes, std::size_t piece) {
    for (std::size_t at = 0; clientOpen && at < bytes.size(); at += piece)
      host.lan.Received(seated, std::string_view(bytes).substr(at, piece), now);
  };
  auto step = [&] {
    Settle(host);
    Settle(client);
    down();
    if (client.lan.Link() == LinkState::SeatAssigned && !client.lan.GameRunning() &&
        client.lan.DealsLaidOut() == 0)
      client.lan.BeginGame();
    if (host.lan.CanBegin()) host.lan.BeginGame();
    down();
    Check(host);
    Check(client);
  };

  up(client.lan.TakeOutput(toHost), 64);
  step();
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t op = data[i++];
    if (op < 0x80) {
      const std::size_t n = std::min<std::size_t>((op & 0x3F) + 1, size - i);
      const std::string_view bytes(reinterpret_cast<const char*>(data + i), n);
      i += n;
      host.lan.Received(op < 0x40 ? seated : stranger, bytes, now);
    } else if (op == 0x80) {
      UserActs(client);
      up(client.lan.TakeOutput(toHost), 4096);
    } else if (op == 0x81) {
      UserActs(host);
    } else if (op == 0x82) {
      up(client.lan.TakeOutput(toHost), 1);
    } else if (op == 0x83 && i < size) {
      std::string bytes = client.lan.TakeOutput(toHost);
      const std::uint8_t flip = data[i++];
      if (!bytes.empty())
        bytes[flip % bytes.size()] = static_cast<char>(bytes[flip % bytes.size()] ^ (1 << (flip % 8)));
      up(bytes, 4096);
    } else if (op == 0x84) {
      now += 2000;
      host.lan.Tick(now);
    } else if (op == 0x85) {
      client.lan.Leave();
    } else if (op == 0x86) {
      if (host.game.st.DealOver && host.game.controls.main.enabled) {
        MainButton(host.game);
        host.lan.AfterUserAction();
      }
    } else {
      up(client.lan.TakeOutput(toHost), 4096);
    }
    step();
  }
  return 0;
}
