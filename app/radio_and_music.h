#pragma once
// The internet radio and the online music on the main window: the radio's widget on the start menu (its
// lamp grey while the radio cannot be used, red while off, green while playing; hint "Radio: " + station;
// a left press turns the radio on or off, a right press opens the radio window), shown when the window
// scale is 1.6 or more; the online music's three buttons at the window's lower left (play/pause, next,
// volume), shown while the player exists, the scale is 1.5 or more and the intro is over; the radio's
// start with the program when it was playing at the last exit. The radio's settings are saved when this
// goes.
#include <QLabel>
#include <QObject>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "media/online_music.h"
#include "media/radio.h"
#include "windows/radio_window.h"
#include "windows/window_context.h"

namespace tarvel {

class MusicButton;

class RadioAndMusic : public QObject {
 public:
  // `menu`: the start menu (the widget's parent); `window`: the main window (the buttons' parent).
  RadioAndMusic(const WindowContext& context, QString server, QWidget* menu, QWidget* window);
  ~RadioAndMusic() override;

  // Start-up: the radio library, the station list (fetched from the server to KexRadio.ser while
  // RadioListFromServer is on) and the radio's settings; the playlist from the server.
  void Init();
  // The station list's source changed in the options: read it again.
  void ReloadStationList();

  // The intro has ended and the menu comes: the radio starts when it was on. True when it did (the
  // caller turns the background song off).
  bool EnterMenuAfterIntro();
  // The menu was laid out (`radioPlace` in client pixels) at window scale `scale`.
  void MenuShown(QRect radioPlace, double scale);
  // The window's scale or size changed, or the intro ended: places and shows the music buttons.
  void PlaceMusicButtons(double scale, bool introOver);

  // A left press on the widget, or the pop-up menu's "Radio" opening the window.
  void ToggleRadio();
  void OpenRadioWindow();

  Radio& RadioOf() { return radio_; }
  OnlineMusic& Music() { return music_; }
  QLabel* Widget() const { return widget_; }
  MusicButton* Button(int i) const { return buttons_[static_cast<std::size_t>(i)]; }
  // Shows a message to the user (a modal information dialog by default).
  std::function<void(const QString&)> message;

 private:
  void ShowRadioState();
  void ShowMusicState();
  bool FetchStationList(const QString& target) const;
  std::optional<std::string> FetchPlaylist() const;

  WindowContext context_;
  QString server_;
  QWidget* window_;
  RadioLibrary library_;
  Radio radio_;
  OnlineMusic music_;
  QLabel* widget_;
  std::array<MusicButton*, 3> buttons_{};
  double scale_ = 1.0;
  bool introOver_ = false;
  bool initialised_ = false;
};

// One of the music buttons: its picture, drawn pressed (shifted) while the mouse button is down.
class MusicButton : public QWidget {
 public:
  MusicButton(QWidget* parent, std::function<void(QPoint at)> clicked);
  void SetPicture(const QPixmap& picture, const QString& text = {});
  bool Pressed() const { return pressed_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;

 public:
  std::function<void()> entered;

 private:
  std::function<void(QPoint)> clicked_;
  QPixmap picture_;
  QString text_;
  bool pressed_ = false;
};

}  // namespace tarvel
