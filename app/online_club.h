#pragma once
// The game's window on the online club beside the account: the start menu's statistics display and its
// news and chat checks, the chat, news, world statistics, world top ten and passport windows, and the
// start and series reports. It talks to the services through the main window's one HTTP client.
#include <QObject>
#include <filesystem>
#include <functional>
#include <optional>

#include "online/club_requests.h"
#include "online/world_top_ten.h"
#include "table/menu_screen.h"
#include "windows/window_context.h"

namespace tarvel {

class OnlineClub : public QObject {
 public:
  // `seenDir` holds the chat and news files (the parent of the program's directory); `window` is the
  // parent of the windows it opens.
  OnlineClub(WindowContext& context, online::RequestSender& sender, HttpGetter& getter,
             std::filesystem::path seenDir, QWidget* window);

  // ---- the start menu ----
  // The statistics display's value for modes 1-5 (the balance and the club's size belong to the account).
  std::optional<MenuScreen::StatsReading> StatsValue(int mode);
  // The checks run when the menu is first built; their results become the flags.
  bool NewsCheck();
  bool ChatCheck();
  // The menu's ten-second tick: the news every third tick while the menu is shown and the news flag is
  // off; the chat every 90th while the chat flag is off, which on news sounds "WToMenK" and, during a
  // series with "Open this window when a new message" on, opens the chat by itself.
  void Tick(bool menuShown, bool seriesRunning);
  bool NewsFlag() const { return news_; }
  bool ChatFlag() const { return chat_; }

  // ---- the windows ----
  void OpenNews();
  void OpenChat();
  void OpenWorldStats();
  void OpenWorldTopTen(int view = 3);
  void OpenPassport();
  // After a local cycle of 30 deals: the window that sends its score to the world table.
  void OpenRecordSend(int score);
  bool ChatOpen() const { return chatOpen_; }

  // ---- reports ----
  // At start-up: the first start is reported until it has been taken; the options are saved after.
  void ReportStart();
  void ReportSeries(const online::SeriesFacts& facts);

  // What the main window lends: the icons redrawn after a flag changed, the options saved, the local and
  // LAN club views of the world top ten, and the account's nick and city (empty when logged out).
  std::function<void()> redrawIcons;
  std::function<void()> saveOptions;
  std::function<online::WorldTopTenView(int view)> clubView;
  std::function<std::pair<std::string, std::string>()> account;
  // Opens a window modally; tests replace it to look at the window without running it.
  std::function<void(QDialog& window)> run;

  std::string NewsUrl() const;
  // The club's services client, for the flows that send their own requests (the end of a series).
  online::RequestSender& Sender() { return sender_; }

 private:
  WindowContext& ctx_;
  online::RequestSender& sender_;
  HttpGetter& getter_;
  std::filesystem::path seenDir_;
  QWidget* window_;
  bool news_ = false, chat_ = false;
  int newsNumber_ = 0;
  online::ChatState chatState_;
  long ticks_ = 0;
  bool chatOpen_ = false;
};

}  // namespace tarvel
