#pragma once
// The replay window: the kept deals of every series, newest first; the chosen deal on a table of its own,
// with all hands open or as the user saw them, stepped forward and back or played at a chosen speed, and
// saved as a GIF at a chosen window size.
#include <QTimer>
#include <filesystem>
#include <memory>
#include <vector>

#include "records/replay_file.h"
#include "windows/aux_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;

namespace tarvel {

class ReplayGifSaver;
class ReplayTable;

// A history entry as the history window shows it, to find the series it records.
struct HistoryEntryKey {
  QString Time;  // "hh:nn" of the entry
  QString Player;
  int Deals = 0;
};

class TFormReplay : public AuxWindow {
 public:
  // Opens on the series kept in `file` at its deal `deal` (0-based; -1: the last one); with no file, on
  // the newest series.
  TFormReplay(WindowContext& context, const std::filesystem::path& file = {}, int deal = -1,
              QWidget* parent = nullptr);
  ~TFormReplay() override;

  // The series file of the newest series that matches a history entry best (its player, its number of
  // deals, the time its last deal ended); empty when no series is kept.
  static std::filesystem::path SeriesFor(const std::filesystem::path& programDir,
                                         const HistoryEntryKey& entry);

  void ChooseSeries(int index);
  void ChooseDeal(int index);
  void StepTo(int position);
  void Play(bool on);
  void SaveGif();

  ReplayTable& Table() { return *table_; }
  QComboBox* SeriesList() const { return series_; }
  QComboBox* DealList() const { return deals_; }
  QLabel* MoveLine() const { return moveLine_; }
  QProgressBar* Progress() const { return progress_; }
  bool Playing() const { return playTimer_.isActive(); }
  // The GIF being saved; null when none is.
  ReplayGifSaver* Saver() const { return saver_.get(); }
  // The last GIF written, or the reason the last one was not.
  const std::filesystem::path& LastGif() const { return lastGif_; }
  const QString& LastGifError() const { return lastGifError_; }

  static constexpr int kClientWidth = 780;
  static constexpr int kClientHeight = 632;

 protected:
  void reject() override;

 private:
  void ShowMoveLine();
  QString DealText(const DealReplay& deal) const;
  QString CardText(TStr2 card) const;

  std::vector<std::filesystem::path> files_;
  std::vector<DealReplay> deals_list_;
  std::unique_ptr<ReplayTable> table_;
  std::unique_ptr<ReplayGifSaver> saver_;
  QComboBox* series_ = nullptr;
  QComboBox* deals_ = nullptr;
  QLabel* moveLine_ = nullptr;
  QLabel* note_ = nullptr;
  QCheckBox* allHands_ = nullptr;
  QComboBox* speed_ = nullptr;
  QComboBox* gifSize_ = nullptr;
  QProgressBar* progress_ = nullptr;
  TKexCardsButton* playButton_ = nullptr;
  TKexCardsButton* gifButton_ = nullptr;
  QTimer playTimer_;
  std::filesystem::path lastGif_;
  QString lastGifError_;
};

}  // namespace tarvel
