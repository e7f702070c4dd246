#include "windows/replay_table.h"

#include <QLineEdit>
#include <QPushButton>

#include "table/library_pictures.h"
#include "table/table_presenter.h"
#include "table/table_screen.h"
#include "windows/window_context.h"

namespace tarvel {

ReplayTable::ReplayTable(WindowContext& context, int windowSize, QWidget* parent)
    : options_(context.options), game_(nullptr, nullptr, nullptr, 1) {
  // Positions are reached by playing the deal again from its start: nothing may hold a step up.
  options_.WindowSize = windowSize;
  options_.FlyCards = false;
  options_.SoundOn = false;
  options_.GifAnimation = false;
  const QString resources = context.pictures.ResourceDir();
  pictures_ = std::make_unique<LibraryPictures>(
      options_, [](const QString&) {},  // a missing resource file was told when the program started
      resources.isEmpty() ? QString::fromStdString(context.programDir.string()) : resources);
  screen_ = new TableScreen(game_, options_, context.texts, *pictures_, parent);
  screen_->setObjectName(QStringLiteral("replayTable"));
  screen_->setAttribute(Qt::WA_TransparentForMouseEvents);
  screen_->setFocusPolicy(Qt::NoFocus);
  screen_->SetHintAvailable(false);
  presenter_ = std::make_unique<TablePresenter>(*screen_, context.texts);
  presenter_->firstMoveAnswer = 4;  // never asked: the replay names the first seat
  game_.view = presenter_.get();
}

ReplayTable::~ReplayTable() {
  // The screen draws from the game: it goes first.
  delete screen_;
}

bool ReplayTable::Load(const DealReplay& deal) {
  deal_ = deal;
  const ReplayCheck check = CheckReplay(deal);
  actions_ = check.actions;
  fault_ = check.ok ? std::string() : check.fault;
  Restart();
  return check.ok;
}

void ReplayTable::Restart() {
  StartReplay(game_, deal_);
  game_.st.ShowAllHands = allOpen_;
  position_ = 0;
  HideControls();
  screen_->update();
}

void ReplayTable::ShowPosition(int position) {
  position = std::clamp(position, 0, Last());
  if (position < position_) Restart();
  while (position_ < position) {
    if (!PlayReplayAction(game_, actions_[static_cast<std::size_t>(position_)])) break;
    ++position_;
  }
  // The end of a deal that ended: its result, as the table shows it.
  if (position_ == Last() && game_.st.DealOver && !game_.st.DealShown) ShowDealResult(game_);
  game_.st.ShowAllHands = allOpen_;
  HideControls();
  screen_->update();
}

void ReplayTable::SetAllHandsOpen(bool open) {
  allOpen_ = open;
  game_.st.ShowAllHands = open;
  screen_->update();
}

void ReplayTable::HideControls() {
  // The table's buttons, its hint and its message entry belong to a deal being played.
  for (QPushButton* b : screen_->findChildren<QPushButton*>()) b->hide();
  for (QLineEdit* e : screen_->findChildren<QLineEdit*>()) e->hide();
}

QImage ReplayTable::Grab() {
  return screen_->grab().toImage();
}

}  // namespace tarvel
