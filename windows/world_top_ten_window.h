#pragma once
// "World Top Ten": one of seven views at a time (account rating, account, system and mobile cycles, the
// online tournament by score, rating or deals, the local and LAN clubs), switched with the arrows beside
// the title; each row with its place, flag, face, nick, city and score, then the count of results and the
// player's own records.
#include <functional>

#include "online/world_top_ten.h"
#include "windows/aux_window.h"

namespace tarvel {

class TFormWorldTopTen : public AuxWindow {
 public:
  using Loader = std::function<online::WorldTopTenView(int view, char ranking)>;
  TFormWorldTopTen(WindowContext& context, Loader load, int view = 3, QWidget* parent = nullptr);

  void ShowView(int view, char ranking = 's');
  const online::WorldTopTenView& View() const { return view_; }

  static constexpr int kClientWidth = 600;
  static constexpr int kClientHeight = 560;

 protected:
  void PaintContents(QPainter& p) override;

 private:
  void PaintLine(QPainter& p, const online::TopTenLine& line, int y, bool utf8);

  Loader load_;
  online::WorldTopTenView view_;
  char ranking_ = 's';
  std::array<TKexCardsButton*, 3> rankings_{};
};

}  // namespace tarvel
