#pragma once
// The radio window ("Radio"): the 28 countries with their flags, the stations of the chosen country, the
// station's logo in its frame, the radio set (a click turns the radio on or off) and the volume scale with
// its minus and plus buttons. Every choice takes effect at once; OK or Escape closes. The pictures come
// from the radio library KexRadio02.dll.
#include <QDialog>
#include <QPixmap>
#include <functional>
#include <vector>

#include "media/radio.h"
#include "table/picture_library.h"
#include "windows/window_context.h"

class QLabel;
class QListWidget;

namespace tarvel {

class TKexCardsButton;

// The radio library's pictures, read from the program directory or its parent.
class RadioLibrary {
 public:
  explicit RadioLibrary(const QString& programDir) : libraries_(programDir) {}
  bool Loads() { return libraries_.Open(Radio::kLibraryFile); }
  // The picture, or a plate with its name when the library or the picture is missing.
  QPixmap Picture(const QString& name, QSize fallbackSize = {});

 private:
  PictureLibraries libraries_;
};

class RadioWindow : public QDialog {
 public:
  RadioWindow(const WindowContext& context, Radio& radio, RadioLibrary& pictures, QWidget* parent = nullptr);

  // Called after anything the main window's widget shows has changed (on/off, station).
  std::function<void()> changed;

  QListWidget* Countries() const { return countries_; }
  QListWidget* Stations() const { return stations_; }
  QLabel* RadioSet() const { return set_; }
  QLabel* VolumeScale() const { return volume_; }
  TKexCardsButton* Minus() const { return minus_; }
  TKexCardsButton* Plus() const { return plus_; }
  // As a click on the radio set.
  void RadioSetClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillStations();
  void StationChosen(int row);
  void ShowState();

  WindowContext context_;
  Radio& radio_;
  RadioLibrary& pictures_;
  QListWidget* countries_;
  QListWidget* stations_;
  QLabel* logo_;
  QLabel* set_;
  QLabel* volume_;
  TKexCardsButton* minus_;
  TKexCardsButton* plus_;
  TKexCardsButton* ok_;
  std::vector<RadioStation> shown_;  // the stations in the list, in its order
  bool filling_ = false;
};

}  // namespace tarvel
