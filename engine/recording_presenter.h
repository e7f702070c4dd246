/*
 * Almost every overridden call appends one text line to `events`, the call's name first and its
 * arguments after, so a test can compare a deal with an expected list. Two calls leave no line:
 * announcements are kept whole in `notes`, and each button change replaces `controls`, so only the
 * latest state stays. Tests read the log directly or pick lines by their first words with
 * Starting. Clear empties the log and the notes but leaves `controls` and `firstMoveAnswer` as
 * they are.
 */
#pragma once
// A presenter that writes every call down as one short line, for tests and for debugging a deal.
#include <string>
#include <vector>

#include "engine/presenter.h"

namespace tarvel {

class RecordingPresenter : public Presenter {
 public:
  // One line per call, in call order; cards appear through AsciiName.
  std::vector<std::string> events;
  std::vector<MoveNote> notes;
  // Only the latest state is kept; earlier button changes are not logged.
  TableControls controls;
  int firstMoveAnswer = 4;  // what the "The first move" dialog answers

  // The recorded lines that start with the prefix, in order.
  std::vector<std::string> Starting(const std::string& prefix) const;
  // controls and firstMoveAnswer keep their values across a clear.
  void Clear() {
    events.clear();
    notes.clear();
  }

  void ResetTable() override { Add("reset"); }
  void DrawHand(int seat, bool faceUp) override {
    Add("hand " + std::to_string(seat) + (faceUp ? " up" : " down"));
  }
  void ShowLowTrump(int seat, TStr2 card) override {
    Add("lowtrump " + std::to_string(seat) + " " + AsciiName(card));
  }
  void DrawStock(int count, TStr2 trump) override {
    Add("stock " + std::to_string(count) + " " + AsciiName(trump));
  }
  void DrawTable() override { Add("table"); }
  void DrawDealPanel(int deal) override { Add("dealpanel " + std::to_string(deal)); }
  void DrawTeamPanel(int team, int wins) override {
    Add("team " + std::to_string(team) + " " + std::to_string(wins));
  }
  void SetSeatMarker(int seat) override { Add("marker " + std::to_string(seat)); }
  void ShowFirstBoutMarker(bool shown) override { Add(shown ? "firstbout on" : "firstbout off"); }
  // Example: konAll 3 and a cycle of 8 log "hints 3/8".
  void SetDealHints(int konAll, int cycle) override {
    Add("hints " + std::to_string(konAll) + "/" + std::to_string(cycle));
  }
  void Say(int seat, Speech what) override;
  void ShowResult(DealOutcome o) override {
    Add(o == DealOutcome::Lost ? "result lost" : o == DealOutcome::Won ? "result won" : "result draw");
  }
  void HideTableForMenu() override { Add("hide"); }
  void FlyToTable(int seat, TStr2 card, MoveKind kind, int n) override;
  void FlyTableToHand(int seat, int cards) override {
    Add("fly take " + std::to_string(seat) + " " + std::to_string(cards));
  }
  void FlyTableToDiscard(int cards) override { Add("fly discard " + std::to_string(cards)); }
  void FlyStockToHand(int seat, TStr2 card) override {
    Add("fly draw " + std::to_string(seat) + " " + AsciiName(card));
  }
  // A waited sound gets " wait" at the end, e.g. "sound WHodsDo wait".
  void PlaySound(std::string_view name, bool wait) override {
    Add("sound " + std::string(name) + (wait ? " wait" : ""));
  }
  void ControlsChanged(const TableControls& c) override { controls = c; }
  void SetStepInterval(int ms) override { Add("interval " + std::to_string(ms)); }
  void SetStepTimer(bool running) override { Add(running ? "timer on" : "timer off"); }
  // The question is logged before the answer, so a test can see that the dialog was asked.
  int AskFirstMove() override {
    Add("ask firstmove");
    return firstMoveAnswer;
  }
  // Notes stay structured and never appear in events.
  void Announce(const MoveNote& note) override { notes.push_back(note); }
  void ThinkingText(int seat, const std::string& text) override {
    // The text goes in verbatim and may itself contain spaces.
    Add("think " + std::to_string(seat) + " " + text);
  }

 private:
  void Add(std::string line) { events.push_back(std::move(line)); }
};

}  // namespace tarvel
