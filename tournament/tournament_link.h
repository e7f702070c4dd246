#pragma once
// One player's side of a tournament game as a state machine without sockets or timers: the announce
// frame, the deal, the moves both ways, the chat, the move clock and every frame or event that ends the
// game. The server gives the seat a key as the deal starts; a player whose connection dropped during the
// deal announces his seat again over a new link made with that key, which follows the announce frame; the
// server answers with the deal and every step so far, from which the link rebuilds the game at once,
// without a flight or a sound, and play goes on. The transport (a socket, or a test in memory) passes on what
// the server sent and drains TakeOutput; the table calls Tick every second and Announce for every move made
// on this machine.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/game.h"
#include "net/replay_queue.h"
#include "tournament/frame_reader.h"
#include "tournament/frames.h"
#include "tournament/lobby_rules.h"

namespace tarvel::tournament {

// How the game ended for this player.
enum class GameEnd {
  OwnTimeUp,  // "Your time is up!" with "You lose!"
  TimeUp,     // another player's time ran out: "Player … time is up!" with his team's loss
  Left,       // another player left: "Player … interrupted the game!" with his team's loss
  Over,       // the server ended the game ("e"): "Exit to menu" works
  Lost,       // the connection dropped: "Lost connection with the server!"
};

struct LinkEvents {
  std::function<void()> dealLaidOut;
  // The game was rebuilt from the server's account of the deal after the player came back.
  std::function<void()> rebuilt;
  // Another seat's connection dropped during the deal (`away`), or its player is back.
  std::function<void(int seat, bool away)> seatAway;
  std::function<void()> moveApplied;
  std::function<void(int seat, const std::string& text)> chatLine;
  // `seat` is the player the end is about (TimeUp, Left), else 0.
  std::function<void(GameEnd end, int seat)> gameEnded;
  // The clock shows `seconds` at `position`; position 0 clears every clock display.
  std::function<void(int position, int seconds)> clockShown;
  std::function<void(const std::string& name)> playEffect;
};

class TournamentLink {
 public:
  // `key`: the seat's key from the link whose connection dropped during the deal, to come back with;
  // empty for a first announce.
  TournamentLink(Game& game, int seat, std::string key = {});

  LinkEvents events;

  // The connection is up: the announce frame goes out (link 2).
  void Connected();
  void Received(std::string_view bytes);
  // The connection dropped or failed.
  void Dropped();
  // A move made on this machine: one frame for each other seat.
  void Announce(const MoveNote& note);
  // Every second while the game runs.
  void Tick();
  // Sends a chat line; false when the game does not take chat now.
  bool SendChat(std::string_view text);
  // The seat was given up before the game, or the player left during it: "disA", and the connection is
  // to close.
  void LeaveTable();
  // "Exit to menu": seat 1 sends the result it saw; the clock stops.
  void ExitToMenu();

  std::string TakeOutput() { return std::exchange(output_, {}); }
  std::string TakeOutput(std::size_t max) {
    std::string out = output_.substr(0, max);
    output_.erase(0, out.size());
    return out;
  }
  std::size_t OutputSize() const { return output_.size(); }
  // The connection is to be closed once the output is written.
  bool CloseWanted() const { return closeWanted_; }
  // A pause is due before the next queued move (0: none); Resume goes on after it.
  int PauseMs() const { return queue_.PauseMs(); }
  void Resume();

  Link LinkState() const { return link_; }
  int Seat() const { return seat_; }
  bool GameOver() const { return gameOver_; }
  bool Dealt() const { return dealt_; }
  int ClockPosition() const { return clockPosition_; }
  int ClockSeconds() const { return seconds_; }
  // The score of seats 1 and 2 over seats 3 and 4 in this machine's game, times 10.
  int TeamOneScore() const;
  int RefusedMoves() const { return refused_; }
  // The key that brings this seat back to the deal under way: the server's, or the one the link was made
  // with. Kept when the connection is lost, empty once the game ended otherwise or was left.
  const std::string& Key() const { return key_; }
  // The seat's player lost his connection and has not come back yet.
  bool Away(int seat) const { return seat >= 1 && seat <= 4 && away_[static_cast<std::size_t>(seat)]; }

 private:
  // One frame from the server; the pause it asks for after it.
  int Handle(const ReadFrame& f);
  void Process();
  void StartClock();
  void StopClock();
  void End(GameEnd end, int seat, const char* effect, bool close);
  void Play(const char* name);
  void FinishRebuild();

  Game& game_;
  int seat_;
  std::string key_;
  FrameReader reader_{true};
  net::ReplayQueue<ReadFrame> queue_;
  std::string output_;
  Link link_ = Link::Connecting;
  bool dealt_ = false;
  bool gameOver_ = false;
  bool closeWanted_ = false;
  bool applying_ = false;
  int clockPosition_ = 0;
  int seconds_ = 0;
  int refused_ = 0;
  std::array<bool, 5> away_{};
  // A rebuild under way: its header came, the deal and the steps follow.
  struct Rebuild {
    bool active = false;
    bool ours = false;  // for this seat, while it waits for its game
    int count = 0;
    int seconds = 0;
    std::string deal;
    std::vector<ReplayedStep> steps;
  } rebuild_;
};

}  // namespace tarvel::tournament
