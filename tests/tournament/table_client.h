#pragma once
// A tournament player as the tests need him, without a window: the game's own TournamentLink over a game
// whose user, when his seat must act, lets a seeded chooser pick a legal answer. The tests drive four of
// them over a referee in memory or over real sockets, and look at what each received.
#include <string>
#include <utility>
#include <vector>

#include "engine/game.h"
#include "engine/presenter.h"
#include "tests/engine/fixtures.h"
#include "tournament/frame_reader.h"
#include "tournament/frames.h"
#include "tournament/tournament_deal.h"
#include "tournament/tournament_link.h"

namespace tarvel::testing {

class TableClient : public Presenter {
 public:
  // `key`: the seat's key, when this player comes back to a held seat.
  explicit TableClient(int seat, std::uint64_t seed = 1, std::string key = {})
      : seat(seat),
        chooser(seed * 31 + static_cast<std::uint64_t>(seat)),
        game(this, &chooser),
        link(game, seat, std::move(key)) {
    link.events.moveApplied = [this] { ++applied; };
    link.events.chatLine = [this](int from, const std::string& text) {
      chat.push_back(std::to_string(from) + ":" + text);
    };
    link.events.gameEnded = [this](tournament::GameEnd end, int about) {
      if (end == tournament::GameEnd::Over) ended = true;
      if (end == tournament::GameEnd::Left) leftSeat = about;
      if (end == tournament::GameEnd::TimeUp) timedOutSeat = about;
    };
  }
  TableClient(const TableClient&) = delete;
  TableClient& operator=(const TableClient&) = delete;

  // The announce frame (and the key after it, for a comeback).
  std::string Connected() {
    link.Connected();
    return link.TakeOutput();
  }
  // What the server sent: kept for the tests to look at, and handed to the link (its pauses between
  // moves are not waited for).
  void Feed(std::string_view bytes) {
    for (const tournament::ReadFrame& f : recorder.Feed(bytes)) received.push_back(f.bytes);
    link.Received(bytes);
    while (link.PauseMs() > 0) link.Resume();
  }

  bool dealt() const { return link.Dealt(); }
  int refused() const { return link.RefusedMoves(); }
  // The seat that must act in this client's game (0 when none).
  int ActingSeat() const {
    const int position = tournament::ActingPosition(game);
    return position ? SeatAt(seat, position) : 0;
  }
  bool MyTurn() const { return dealt() && ActingSeat() == seat; }

  // Makes this seat's step as a user would; the link holds the frames for it.
  void Step() {
    bool stepped = false;
    if (game.st.StartPhase == 1) StartPlay(game);
    const UserMove m = UserMoveKind(game.st);
    if (m.allowed) {
      const MoveAnswer a = chooser.ChooseMove(game.st, m.kind, 4, false);
      if (!a.stop && a.slot >= 1) stepped = PlayStep(game, StepAnswer::Card(a.slot));
    }
    if (!stepped) PlayStep(game, StepAnswer::Decline());
    AnnounceStockEmpty(game);
  }
  // The step, and the frames the link sends for it.
  std::vector<std::string> Act() {
    Step();
    const std::string out = link.TakeOutput();
    std::vector<std::string> frames;
    for (std::size_t at = 0; at + tournament::kFrameLength <= out.size(); at += tournament::kFrameLength)
      frames.push_back(out.substr(at, tournament::kFrameLength));
    return frames;
  }

  void Announce(const MoveNote& note) override { link.Announce(note); }

  int seat;
  RandomChooser chooser;
  Game game;
  tournament::TournamentLink link;
  tournament::FrameReader recorder{true};
  std::vector<std::string> received;
  std::vector<std::string> chat;
  bool ended = false;
  int leftSeat = 0;
  int timedOutSeat = 0;
  int applied = 0;
};

}  // namespace tarvel::testing
