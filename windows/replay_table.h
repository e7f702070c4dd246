#pragma once
// A kept deal on a table of its own: the game table's drawing, driven by an engine that plays the
// replay's answers instead of asking anybody. Any position of the deal can be shown, forward or back;
// flights and sounds are off and nothing on it answers the mouse or the keyboard. Its pictures are loaded
// for its own size from the resource files the program's pictures come from.
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "engine/game.h"
#include "records/replay_run.h"
#include "settings/options.h"

class QWidget;

namespace tarvel {

class PictureSource;
class TablePresenter;
class TableScreen;
struct WindowContext;

class ReplayTable {
 public:
  // The table drawn for window size `windowSize` (1-5; 2 fits the table to the size it is given), in the
  // look the options choose.
  ReplayTable(WindowContext& context, int windowSize, QWidget* parent);
  ~ReplayTable();

  // Takes a deal and shows its start; false, with Fault() telling why, when it does not play through
  // (the table then shows the deal as far as it goes).
  bool Load(const DealReplay& deal);
  const std::string& Fault() const { return fault_; }
  const DealReplay& Deal() const { return deal_; }

  // Positions 0 (as dealt) to Last() (every answer and close played; the result shown when it ended).
  int Last() const { return static_cast<int>(actions_.size()); }
  int Position() const { return position_; }
  void ShowPosition(int position);
  // The action that led to a position (1 ... Last()).
  const ReplayAction& ActionBefore(int position) const {
    return actions_[static_cast<std::size_t>(position - 1)];
  }

  void SetAllHandsOpen(bool open);
  bool AllHandsOpen() const { return allOpen_; }

  TableScreen& Screen() { return *screen_; }
  // The table as it is drawn now.
  QImage Grab();

 private:
  void Restart();
  void HideControls();

  Options options_;
  // Pictures of its own, at its own card size: the main table's are left as they are.
  std::unique_ptr<PictureSource> pictures_;
  Game game_;
  TableScreen* screen_;
  std::unique_ptr<TablePresenter> presenter_;
  DealReplay deal_;
  std::vector<ReplayAction> actions_;
  std::string fault_;
  int position_ = 0;
  bool allOpen_ = true;
};

}  // namespace tarvel
