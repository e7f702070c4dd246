/*
 * History window with a combo box listing the history files in the program folder and a
 * seven-column grid showing the chosen file's rows. Choosing a file writes its number back through
 * the caller's int, which the constructor reads to preselect the same file next time. The replay
 * button opens a replay window for the series of the selected row, or of the last row when none is
 * selected.
 */
#include "windows/history_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

#include "settings/text_rows.h"
#include "table/qt_text.h"
#include "windows/replay_window.h"

namespace tarvel {

namespace {
constexpr int kColumnWidths[7] = {45, 65, 210, 45, 55, 55, 80};
constexpr int kPlayerColumn = 2;
constexpr int kTypeColumn = 6;

}  // namespace

QColor TFormHistory::TypeColour(HistoryTypeColour colour, const QPalette& palette) {
  switch (colour) {
    case HistoryTypeColour::Green:
      return QColor(0, 128, 0);
    case HistoryTypeColour::Red:
      return QColor(255, 0, 0);
    case HistoryTypeColour::Blue:
      return QColor(0, 0, 255);
    case HistoryTypeColour::WindowText:
      break;
  }
  // WindowText, and any value not matched above, falls back to the palette's text colour.
  return palette.color(QPalette::Text);
}

TFormHistory::TFormHistory(WindowContext& context, int* chosenFile, QWidget* parent)
    : AuxWindow(context, parent), chosen_(chosenFile) {
  setWindowTitle(context.Tr(text_row::kHistoryOfGames));
  SetClientSize(kClientWidth, kClientHeight);
  AddHeading(context.Tr(text_row::kHistoryOfGames), QRect(20, 12, 260, 28), 18,
             Qt::AlignLeft | Qt::AlignVCenter);

  list_ = new QComboBox(this);
  list_->setObjectName(QStringLiteral("fileList"));
  list_->setFont(WidgetFont(13, false));
  Place(list_, QRect(290, 13, 300, 26));

  grid_ = new QTableWidget(0, 7, this);
  grid_->setObjectName(QStringLiteral("grid"));
  grid_->setFont(WidgetFont(12, false));
  grid_->horizontalHeader()->setFont(WidgetFont(12, true));
  QStringList headers;
  for (int c = 0; c < 7; ++c) {
    // The header texts are seven consecutive text rows starting at kHistoryTimeHeader.
    headers << context.Tr(text_row::kHistoryTimeHeader + c);
    // Korean has no text of its own for the player's column; the table's word for a player serves.
    if (headers.back().isEmpty()) headers.back() = context.Tr(text_row::kPlayer);
  }
  grid_->setHorizontalHeaderLabels(headers);
  // A column is as wide as its heading needs ("Результат", "Valoración"); the player's column gives up
  // what the others took, so that the grid keeps its width.
  QHeaderView* top = grid_->horizontalHeader();
  int taken = 0;
  for (int c = 0; c < 7; ++c) {
    if (c == kPlayerColumn) continue;
    // Example at scale 1: a heading that needs 70 px in the 55 px column takes 15 px extra.
    const int width = std::max(Sc(kColumnWidths[c]), top->sectionSizeHint(c));
    grid_->setColumnWidth(c, width);
    taken += width - Sc(kColumnWidths[c]);
  }
  // With that 15 px taken, the player's column shrinks from 210 to 195, but never below its own
  // heading's hint.
  grid_->setColumnWidth(
      kPlayerColumn, std::max(Sc(kColumnWidths[kPlayerColumn]) - taken, top->sectionSizeHint(kPlayerColumn)));
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(Sc(20));
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The grid is as wide as its columns and its scroll bar, centred.
  int columns = 0;
  for (int c = 0; c < 7; ++c) columns += grid_->columnWidth(c);
  // The frame is counted on both sides.
  const int gridWidth = columns + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth();
  const QRect area = Sc(QRect(15, 50, 580, 322));
  // The left edge centres the grid within the 580-wide area; a grid wider than the area starts to
  // its left.
  grid_->setGeometry(area.x() + (area.width() - gridWidth) / 2, area.y(), gridWidth, area.height());

  TKexCardsButton* ok = AddButton(QStringLiteral("Ok"), QRect(185, 385, 100, 32), "ok");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // The kept deals of the chosen entry's series (of the newest series when none is chosen).
  TKexCardsButton* replay = AddButton(context.Tr(text_row::kReplay), QRect(305, 385, 120, 32), "replay");
  connect(replay, &QPushButton::clicked, this, [this] { OpenReplay(); });

  files_ = ListHistoryFiles(context.programDir);
  // With no files there is a disabled notice, an empty grid and no activated handler, so
  // ChooseItem never runs.
  if (files_.empty()) {
    list_->addItem(context.Tr(text_row::kNoHistoryFiles));
    list_->setEnabled(false);
    return;
  }
  int index = static_cast<int>(files_.size()) - 1;  // the last valid file unless one was chosen before
  for (std::size_t i = 0; i < files_.size(); ++i) {
    list_->addItem(Q(files_[i].Text));
    if (chosen_ && files_[i].Number == *chosen_) index = static_cast<int>(i);
  }
  list_->setCurrentIndex(index);
  ShowFile(files_[static_cast<std::size_t>(index)].Number);
  connect(list_, &QComboBox::activated, this, [this](int i) { ChooseItem(i); });
}

std::filesystem::path TFormHistory::ReplayFileOfChosenEntry() const {
  int row = grid_->currentRow();
  // With no selection, the last row is used, which is the newest entry.
  if (row < 0) row = grid_->rowCount() - 1;
  // With an empty grid, the first listed replay file is used, or an empty path when there is none.
  if (row < 0)
    return ListReplayFiles(Context().programDir).empty() ? std::filesystem::path()
                                                         : ListReplayFiles(Context().programDir).front();
  const auto cell = [&](int c) { return grid_->item(row, c) ? grid_->item(row, c)->text() : QString(); };
  // The series is found from the row's time, its player and the integer in column 3.
  return TFormReplay::SeriesFor(Context().programDir,
                                HistoryEntryKey{cell(0), cell(kPlayerColumn), cell(3).toInt()});
}

void TFormHistory::OpenReplay() {
  // The replay window lives on the stack as a modal dialog. When openReplay is set, it receives
  // the window instead of exec being called.
  TFormReplay window(Context(), ReplayFileOfChosenEntry(), -1, this);
  if (openReplay)
    openReplay(window);
  else
    window.exec();
}

void TFormHistory::ChooseItem(int index) {
  // Indexes outside the file list are ignored.
  if (index < 0 || index >= static_cast<int>(files_.size())) return;
  list_->setCurrentIndex(index);
  const int number = files_[static_cast<std::size_t>(index)].Number;
  // The chosen number is written back so that the next window opens on this file.
  if (chosen_) *chosen_ = number;
  ShowFile(number);
}

void TFormHistory::ShowFile(int number) {
  shown_ = number;
  const std::vector<HistoryRow> rows = ReadHistoryRows(Context().programDir, number);
  // clearContents drops the old items before the row count changes; each new item is handed to the
  // grid with setItem.
  grid_->clearContents();
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const HistoryRow& row = rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < 7; ++c) {
      auto* item = new QTableWidgetItem(Q(row.Cells[static_cast<std::size_t>(c)]));
      item->setTextAlignment(c == kPlayerColumn ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
      // Only the player's column gets a font from CoveringFont for its own text, and only the type
      // column is coloured by TypeColour.
      if (c == kPlayerColumn) item->setFont(CoveringFont(grid_->font(), item->text()));
      if (c == kTypeColumn) item->setForeground(TypeColour(row.TypeColour, grid_->palette()));
      grid_->setItem(r, c, item);
    }
  }
  // The newest entry is the last; show it.
  if (!rows.empty()) grid_->scrollToBottom();
}

}  // namespace tarvel
