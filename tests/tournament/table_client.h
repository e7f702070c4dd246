#pragma once
// A tournament client as the tests need it, without a window: it reads the server's stream with the
// game's frame reader, lays out the deal, replays every move with ApplyMove and, when its seat must
// act, lets a seeded chooser pick a legal answer and writes the three move frames a game sends. The
// tests drive four of them over a referee in memory or over real sockets.
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/presenter.h"
#include "lan/move_message.h"
#include "lan/seat_table.h"
#include "tests/engine/fixtures.h"
#include "tournament/frame_reader.h"
#include "tournament/frames.h"
#include "tournament/tournament_deal.h"

namespace tarvel::testing {

class TableClient : public Presenter {
 public:
  explicit TableClient(int seat, std::uint64_t seed = 1)
      : seat(seat), chooser(seed * 31 + static_cast<std::uint64_t>(seat)), game(this, &chooser) {}

  // A copy plays on its own: its game announces to it and asks its own chooser.
  TableClient(const TableClient& other)
      : Presenter(other), seat(other.seat), chooser(other.chooser), game(other.game) {
    game.view = this;
    game.chooser = &chooser;
  }
  TableClient& operator=(const TableClient&) = delete;

  // Handles what the server sent; returns nothing (the replies of a real client are its own moves).
  void Feed(std::string_view bytes) {
    for (const tournament::ReadFrame& f : reader.Feed(bytes)) {
      received.push_back(f.bytes);
      if (f.deal) {
        dealt = tournament::StartTournamentDeal(game, f.bytes, seat);
        continue;
      }
      const auto frame = tournament::ParseServerFrame(f.bytes);
      if (!frame) continue;
      switch (frame->kind) {
        case tournament::ServerFrameKind::Move:
          if (ApplyMove(game, frame->text, seat, 4))
            ++applied;
          else
            ++refused;
          break;
        case tournament::ServerFrameKind::Chat:
          chat.push_back(std::to_string(frame->seat) + ":" + frame->text);
          break;
        case tournament::ServerFrameKind::End:
          ended = true;
          break;
        case tournament::ServerFrameKind::Left:
          leftSeat = frame->seat;
          break;
        case tournament::ServerFrameKind::TimeUp:
          timedOutSeat = frame->seat;
          break;
      }
    }
  }

  // The seat that must act in this client's game (0 when none).
  int ActingSeat() const {
    Game scratch(nullptr, nullptr);
    scratch.st = game.st;
    scratch.rules = game.rules;
    scratch.kind = game.kind;
    scratch.ownNumber = game.ownNumber;
    if (!scratch.st.GameOn || scratch.st.DealOver) return 0;
    if (scratch.st.StartPhase == 1) StartPlay(scratch);
    const int position = IsClosePhase(scratch.st) ? RolesOf(scratch.st).defender : Actor(scratch.st);
    return position >= 1 && position <= 4 ? SeatAt(seat, position) : 0;
  }
  bool MyTurn() const { return dealt && ActingSeat() == seat; }

  // Makes this seat's step and returns the frames for the other three seats.
  std::vector<std::string> Act() {
    notes.clear();
    if (game.st.StartPhase == 1) StartPlay(game);
    // One answer as a user gives it: a card the chooser picks among the legal ones, or the button.
    bool stepped = false;
    const UserMove m = UserMoveKind(game.st);
    if (m.allowed) {
      const MoveAnswer a = chooser.ChooseMove(game.st, m.kind, 4, false);
      if (!a.stop && a.slot >= 1) stepped = PlayStep(game, StepAnswer::Card(a.slot));
    }
    if (!stepped) PlayStep(game, StepAnswer::Decline());
    AnnounceStockEmpty(game);
    std::vector<std::string> frames;
    for (const MoveNote& note : notes) {
      for (int target = 1; target <= 4; ++target) {
        if (target == seat) continue;
        const ButtonLetters letters = LettersFor(game.st, PositionOf(seat, target), true);
        frames.push_back(
            tournament::MoveFrame(MoveMessage(note, seat, target, note.phaseAfter, letters), seat));
      }
    }
    return frames;
  }

  // The score of seats 1 and 2 over seats 3 and 4 in this client's game, times 10.
  int TeamOneScore() const {
    const int team = TeamOf(PositionOf(seat, 1));  // the team of seat 1 in this view
    return (game.st.TeamWins[team] - game.st.TeamWins[1 - team]) * 10;
  }

  void Announce(const MoveNote& note) override { notes.push_back(note); }

  int seat;
  RandomChooser chooser;
  Game game;
  tournament::FrameReader reader{true};
  std::vector<MoveNote> notes;
  std::vector<std::string> received;
  std::vector<std::string> chat;
  bool dealt = false;
  bool ended = false;
  int leftSeat = 0;
  int timedOutSeat = 0;
  int applied = 0;
  int refused = 0;
};

}  // namespace tarvel::testing
