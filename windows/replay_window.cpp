/*
 * Builds the replay browser: a series list of kept replay files, the deals of the chosen file, a
 * ReplayTable drawn at window size 2 and fitted to 760 x 500, step and play controls, a speed
 * choice, the open-hands switch and GIF saving. ChooseSeries rereads a file and picks its last
 * deal; ChooseDeal loads that deal into the table; StepTo and the play timer move the position;
 * ShowMoveLine describes the action that led to the shown position. SeriesFor separately finds the
 * file that best matches a history entry.
 */
#include "windows/replay_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>

#include "settings/text_rows.h"
#include "table/qt_text.h"
#include "table/table_screen.h"
#include "table/window_scale.h"
#include "windows/replay_gif.h"
#include "windows/replay_table.h"

namespace tarvel {

namespace {

// The speeds offered: the time a position stays before the next one.
constexpr int kStepMs[] = {1400, 700, 350, 175};
// Paired with kStepMs by index; the default, index 1, steps every 700 ms.
constexpr const char* kSpeedNames[] = {"\u00d70.5", "\u00d71", "\u00d72", "\u00d74"};
constexpr int kDefaultSpeed = 1;
// The window sizes offered for GIFs, kept as item data; size 2 is not among them.
constexpr int kGifSizes[] = {1, 3, 4, 5};
// The newest series listed; older files stay on the disk.
constexpr std::size_t kMaxSeriesListed = 300;

QString LocalTime(std::int64_t when, const char* format) {
  return QDateTime::fromSecsSinceEpoch(when).toString(QString::fromLatin1(format));
}

}  // namespace

// Scores each file 1 for the name prefix, 2 for the deal count and 4 for the time, so a time match
// outweighs the other two together; for example, time plus count gives 6 and beats name plus count
// at 3. The strict comparison keeps the earlier of equal files. The result is empty when no file
// has deals.
std::filesystem::path TFormReplay::SeriesFor(const std::filesystem::path& programDir,
                                             const HistoryEntryKey& entry) {
  const std::vector<std::filesystem::path> files = ListReplayFiles(programDir);
  std::filesystem::path best;
  int bestScore = -1;
  for (std::size_t i = 0; i < files.size() && i < kMaxSeriesListed; ++i) {
    const ReplayFileContents kept = ReadReplayFile(files[i]);
    if (kept.Deals.empty()) continue;
    const DealReplay& last = kept.Deals.back();
    // The history names the user first (several people of a LAN game joined by "/", a "*" after a
    // name that asked for hints).
    const QString user = Q(last.Names[kUserSeat]);
    int score = 0;
    if (!user.isEmpty() && entry.Player.startsWith(user)) score += 1;
    if (entry.Deals == static_cast<int>(kept.Deals.size())) score += 2;
    // The entry is written when the table is left, at or a little after the last deal's end.
    const QTime written = QTime::fromString(entry.Time, QStringLiteral("hh:mm"));
    const QTime ended = QDateTime::fromSecsSinceEpoch(last.Ended).time();
    if (written.isValid()) {
      // QTime differences stay within one day: a deal ending 18:40:12 and an entry at "18:45"
      // gives 288 s and scores; an entry just after midnight for a deal just before it comes out
      // negative and does not.
      const int after = ended.secsTo(written);
      if (after >= -60 && after <= 15 * 60) score += 4;
    }
    // The comma operator updates both values under the one condition.
    if (score > bestScore) bestScore = score, best = files[i];
  }
  return best;
}

TFormReplay::TFormReplay(WindowContext& context, const std::filesystem::path& file, int deal, QWidget* parent)
    : AuxWindow(context, parent) {
  setWindowTitle(context.Tr(text_row::kReplaysOfDeals));
  SetClientSize(kClientWidth, kClientHeight);

  AddLabel(context.Tr(text_row::kReplaySeries), QRect(10, 8, 70, 26), 13, true);
  series_ = new QComboBox(this);
  series_->setObjectName(QStringLiteral("seriesList"));
  series_->setFont(WidgetFont(12, false));
  Place(series_, QRect(82, 8, 330, 26));
  deals_ = new QComboBox(this);
  deals_->setObjectName(QStringLiteral("dealList"));
  deals_->setFont(WidgetFont(12, false));
  Place(deals_, QRect(420, 8, 350, 26));

  // The table: a window-size-2 table fitted to its place, so that it scales with the window.
  table_ = std::make_unique<ReplayTable>(context, 2, this);
  Place(&table_->Screen(), QRect(10, 40, 760, 500));
  table_->Screen().LayoutTable();
  // The note is placed over the middle of the table and is shown only when there is no replay or
  // it cannot play.
  note_ = AddLabel(QString(), QRect(20, 240, 740, 60), 14, true, Qt::AlignCenter);
  note_->setWordWrap(true);
  note_->hide();

  struct Step {
    const char* glyph;
    int row;
    int x;
    const char* name;
    std::function<void()> go;
  };
  // The step buttons sit 45 pixels apart at y 550; positions outside 0 to Last() are clamped by
  // ShowPosition.
  const Step steps[] = {
      {"\u23ee", text_row::kReplayToStart, 10, "toStart", [this] { StepTo(0); }},
      {"\u25c0", text_row::kReplayStepBack, 55, "stepBack", [this] { StepTo(table_->Position() - 1); }},
      {"\u25b6", text_row::kReplayStepForward, 100, "stepForward",
       [this] { StepTo(table_->Position() + 1); }},
      {"\u23ed", text_row::kReplayToEnd, 145, "toEnd", [this] { StepTo(table_->Last()); }},
  };
  for (const Step& s : steps) {
    TKexCardsButton* b = AddButton(QString::fromUtf8(s.glyph), QRect(s.x, 550, 40, 32), s.name);
    b->setToolTip(context.Tr(s.row));
    // Every step stops playback first.
    connect(b, &QPushButton::clicked, this, [this, go = s.go] {
      Play(false);
      go();
    });
  }
  playButton_ = AddButton(context.Tr(text_row::kReplayPlay), QRect(195, 550, 120, 32), "play");
  connect(playButton_, &QPushButton::clicked, this, [this] { Play(!Playing()); });
  AddLabel(context.Tr(text_row::kReplaySpeed), QRect(325, 550, 75, 32), 12, false,
           Qt::AlignRight | Qt::AlignVCenter);
  speed_ = new QComboBox(this);
  speed_->setObjectName(QStringLiteral("speed"));
  speed_->setFont(WidgetFont(12, false));
  for (const char* name : kSpeedNames) speed_->addItem(QString::fromUtf8(name));
  speed_->setCurrentIndex(kDefaultSpeed);
  Place(speed_, QRect(405, 553, 70, 26));
  connect(speed_, &QComboBox::currentIndexChanged, this,
          [this](int i) { playTimer_.setInterval(kStepMs[std::clamp(i, 0, 3)]); });
  moveLine_ = AddLabel(QString(), QRect(485, 550, 285, 32), 12, false);

  allHands_ = new QCheckBox(context.Tr(text_row::kReplayAllHandsOpen), this);
  allHands_->setObjectName(QStringLiteral("allHands"));
  allHands_->setFont(WidgetFont(12, false));
  allHands_->setChecked(true);
  Place(allHands_, QRect(10, 592, 200, 30));
  connect(allHands_, &QCheckBox::toggled, this, [this](bool open) { table_->SetAllHandsOpen(open); });

  AddLabel(context.Tr(text_row::kReplayGifSize), QRect(215, 592, 90, 30), 12, false,
           Qt::AlignRight | Qt::AlignVCenter);
  gifSize_ = new QComboBox(this);
  gifSize_->setObjectName(QStringLiteral("gifSize"));
  gifSize_->setFont(WidgetFont(12, false));
  for (const int size : kGifSizes) {
    const PixelSize px = ClientSizeFor(size);
    gifSize_->addItem(QStringLiteral("%1 x %2").arg(px.width).arg(px.height), size);
  }
  // The size the table is played at, when it is one of them.
  gifSize_->setCurrentIndex(std::max(0, gifSize_->findData(context.options.WindowSize)));
  Place(gifSize_, QRect(310, 594, 110, 26));
  gifButton_ = AddButton(context.Tr(text_row::kReplaySaveGif), QRect(428, 591, 150, 32), "saveGif");
  connect(gifButton_, &QPushButton::clicked, this, [this] { SaveGif(); });
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("gifProgress"));
  progress_->setTextVisible(false);
  Place(progress_, QRect(585, 597, 80, 20));
  progress_->hide();
  TKexCardsButton* close = AddButton(context.Tr(text_row::kReplayClose), QRect(670, 591, 100, 32), "close");
  connect(close, &QPushButton::clicked, this, &TFormReplay::reject);

  playTimer_.setInterval(kStepMs[kDefaultSpeed]);
  // The timer stops itself at the end instead of stepping past Last().
  connect(&playTimer_, &QTimer::timeout, this, [this] {
    if (table_->Position() >= table_->Last()) return Play(false);
    StepTo(table_->Position() + 1);
  });

  const std::vector<std::filesystem::path> all = ListReplayFiles(context.programDir);
  int chosen = -1;
  for (const std::filesystem::path& path : all) {
    if (files_.size() >= kMaxSeriesListed) break;
    const ReplayFileContents kept = ReadReplayFile(path);
    if (kept.Deals.empty()) continue;
    const DealReplay& first = kept.Deals.front();
    // `chosen` counts only listed files, because files without deals are skipped.
    if (!file.empty() && path == file) chosen = static_cast<int>(files_.size());
    files_.push_back(path);
    series_->addItem(QStringLiteral("%1  %2  (%3)")
                         .arg(LocalTime(first.Series, "dd.MM.yyyy hh:mm"), Q(first.Names[kUserSeat]))
                         .arg(kept.Deals.size()));
  }
  connect(series_, &QComboBox::activated, this, [this](int i) { ChooseSeries(i); });
  connect(deals_, &QComboBox::activated, this, [this](int i) { ChooseDeal(i); });
  // With no files, every button but Close is disabled and the table is hidden behind the note.
  if (files_.empty()) {
    series_->addItem(context.Tr(text_row::kReplayNone));
    series_->setEnabled(false);
    deals_->setEnabled(false);
    for (QPushButton* b : findChildren<QPushButton*>())
      if (b != close) b->setEnabled(false);
    table_->Screen().hide();
    note_->setText(context.Tr(text_row::kReplayNone));
    note_->show();
    ShowMoveLine();
    return;
  }
  // The deal asked for belongs to the file asked for; without it, the newest series' last deal.
  ChooseSeries(std::max(chosen, 0));
  // The deal index is used only when the file was found; ChooseSeries has already loaded the last
  // deal, and this replaces it.
  if (chosen >= 0 && deal >= 0 && deal < static_cast<int>(deals_list_.size())) ChooseDeal(deal);
}

TFormReplay::~TFormReplay() {
  playTimer_.stop();
  // Destroying the saver cancels it and waits for any writer before the window goes.
  saver_.reset();
}

void TFormReplay::reject() {
  // Leaving while a GIF is saved: the drawing stops and no file is written.
  if (saver_) saver_->Cancel();
  AuxWindow::reject();
}

QString TFormReplay::DealText(const DealReplay& deal) const {
  // Any result other than won, lost or draw is shown as unfinished.
  int row = text_row::kReplayUnfinished;
  if (deal.Result == ReplayResult::Won) row = text_row::kReplayWon;
  if (deal.Result == ReplayResult::Lost) row = text_row::kReplayLost;
  if (deal.Result == ReplayResult::Draw) row = text_row::kReplayDraw;
  return QStringLiteral("%1 %2  \u2013  %3  (%4)")
      .arg(Context().Tr(text_row::kReplayDeal))
      .arg(deal.Deal)
      .arg(Context().Tr(row), LocalTime(deal.Ended, "hh:mm"));
}

void TFormReplay::ChooseSeries(int index) {
  if (index < 0 || index >= static_cast<int>(files_.size())) return;
  Play(false);
  series_->setCurrentIndex(index);
  // The file is read again at each choice; empty files are not listed, and the deal list is empty
  // only when no deals are read.
  const ReplayFileContents kept = ReadReplayFile(files_[static_cast<std::size_t>(index)]);
  deals_list_ = kept.Deals;
  deals_->clear();
  for (const DealReplay& d : deals_list_) deals_->addItem(DealText(d));
  // A tooltip marks series whose file had damaged lines.
  deals_->setToolTip(kept.DamagedLines ? Context().Tr(text_row::kReplayDamaged) : QString());
  if (deals_list_.empty()) return;
  ChooseDeal(static_cast<int>(deals_list_.size()) - 1);
}

void TFormReplay::ChooseDeal(int index) {
  if (index < 0 || index >= static_cast<int>(deals_list_.size())) return;
  Play(false);
  deals_->setCurrentIndex(index);
  // A deal that fails still shows as far as it plays, and the note gives the fault.
  const bool plays = table_->Load(deals_list_[static_cast<std::size_t>(index)]);
  note_->setVisible(!plays);
  if (!plays)
    note_->setText(Context().Tr(text_row::kReplayCannotPlay) + QLatin1Char('\n') + Q(table_->Fault()));
  ShowMoveLine();
}

void TFormReplay::StepTo(int position) {
  table_->ShowPosition(position);
  ShowMoveLine();
}

void TFormReplay::Play(bool on) {
  if (on && !files_.empty()) {
    // Play at the end starts again from position 0.
    if (table_->Position() >= table_->Last()) StepTo(0);
    playTimer_.start();
  } else {
    playTimer_.stop();
  }
  // The button text follows the resulting play state.
  playButton_->setText(Context().Tr(Playing() ? text_row::kReplayPause : text_row::kReplayPlay));
}

QString TFormReplay::CardText(TStr2 card) const {
  return table_->Screen().CardLabel(card);
}

// Builds, for example, "Move 3 / 20: " followed by who played what; position 0 shows just the
// count.
void TFormReplay::ShowMoveLine() {
  if (files_.empty()) {
    moveLine_->clear();
    return;
  }
  const int at = table_->Position();
  QString line =
      QStringLiteral("%1 %2 / %3").arg(Context().Tr(text_row::kReplayMove)).arg(at).arg(table_->Last());
  if (at > 0) {
    const ReplayAction& a = table_->ActionBefore(at);
    // A close reads as take or beaten; otherwise an empty card means a pass, shown as take or
    // that's-all.
    if (a.close) {
      line += QStringLiteral(": ") + Context().Tr(a.take ? text_row::kITake : text_row::kBeaten);
    } else {
      const QString who = Q(table_->Deal().Names[static_cast<std::size_t>(a.seat)]);
      const QString what = !a.card.IsEmpty() ? CardText(a.card)
                                             : Context().Tr(a.take ? text_row::kITake : text_row::kThatsAll);
      line += QStringLiteral(": %1 %2").arg(who, what);
    }
  }
  // simplified() collapses runs of spaces, such as one left by an empty name.
  moveLine_->setText(line.simplified());
}

// The same button starts a save and, while saving, cancels it, restoring its text and hiding the
// progress bar.
void TFormReplay::SaveGif() {
  if (saver_ && saver_->Running()) {
    saver_->Cancel();
    gifButton_->setText(Context().Tr(text_row::kReplaySaveGif));
    progress_->hide();
    return;
  }
  if (deals_list_.empty()) return;
  Play(false);
  const int size = gifSize_->currentData().toInt();
  // Saves the deal loaded in the table, whatever position is shown; replacing `saver_` destroys
  // any previous saver, which waits for its writer.
  saver_ = std::make_unique<ReplayGifSaver>(Context(), table_->Deal(), size);
  saver_->progress = [this](int done, int total) {
    progress_->setRange(0, total);
    progress_->setValue(done);
  };
  saver_->finished = [this](const std::filesystem::path& file, const QString& error) {
    progress_->hide();
    gifButton_->setText(Context().Tr(text_row::kReplaySaveGif));
    lastGif_ = file;
    lastGifError_ = error;
    // The path and error are kept in `lastGif_` and `lastGifError_`, and the user gets a warning
    // or a confirmation with the file's path.
    if (!error.isEmpty())
      ShowMessage(QMessageBox::Warning, Context().Tr(text_row::kReplayGifFailed) + QLatin1Char('\n') + error);
    else
      ShowMessage(QMessageBox::Information,
                  Context().Tr(text_row::kReplayGifSaved) + QStringLiteral("\n\"") + Q(file.string()) + "\"");
  };
  progress_->setValue(0);
  progress_->show();
  gifButton_->setText(Context().Tr(text_row::kReplayCancel));
  saver_->Start();
}

}  // namespace tarvel
