#pragma once
// The tournament lobby: "WORLD ONLINE TOURNAMENT", the ten tables with their four seat buttons, the
// server's picture and message, "My results", "Refresh", "Close" and "Top 10". It shows what the lobby
// (tournament/lobby.h) says and forwards the clicks to it; every ten seconds it reads the standing and
// refreshes, every second it runs the lobby's error check. It cannot be closed while a seat is held.
#include <QTimer>
#include <array>
#include <functional>

#include "tournament/lobby.h"
#include "windows/aux_window.h"

class QLabel;

namespace tarvel {

class TournamentLobbyWindow : public AuxWindow {
 public:
  TournamentLobbyWindow(WindowContext& context, tournament::Lobby& lobby, QWidget* parent = nullptr);
  ~TournamentLobbyWindow() override;

  // Opens the tournament's top ten; the button shows only when it is set.
  void SetTopTen(std::function<void()> open);

  // What the window shows, for tests.
  QString SeatCaption(int table, int seat) const;
  bool SeatEnabled(int table, int seat) const;
  QString MessageText() const;
  QString ResultLine(int line) const;
  bool RefreshEnabled() const;
  // The buttons as the user presses them.
  void PressSeat(int table, int seat);
  void PressRefresh();
  void TenSeconds();
  void OneSecond();

  void reject() override;

 private:
  void Update();
  void ShowResults();

  tournament::Lobby& lobby_;
  std::array<std::array<TKexCardsButton*, 5>, tournament::kTables + 1> seats_{};
  std::array<QLabel*, tournament::kTables + 1> titles_{};
  QLabel* picture_ = nullptr;
  QLabel* message_ = nullptr;
  std::array<QLabel*, 6> results_{};
  TKexCardsButton* refresh_ = nullptr;
  TKexCardsButton* close_ = nullptr;
  TKexCardsButton* topTen_ = nullptr;
  std::function<void()> openTopTen_;
  QTimer tenSeconds_;
  QTimer oneSecond_;
};

}  // namespace tarvel
