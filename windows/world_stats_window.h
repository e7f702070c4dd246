#pragma once
// "WORLD STATS": the club's counts of this game (starts, unique starts, likes and the last liker, games
// and cycles played with the computer, people's wins and losses, network and online games), and the "I
// like this game!" button, which asks an incognito player for a nick first.
#include <QString>
#include <array>
#include <functional>

#include "online/club_requests.h"
#include "windows/aux_window.h"

namespace tarvel {

class TFormWorldStats : public AuxWindow {
 public:
  TFormWorldStats(WindowContext& context, online::RequestSender& sender, QWidget* parent = nullptr);

  // Asks for a nick (the input box titled "Nick"); nothing when the player cancels. Tests replace it.
  std::function<std::optional<QString>()> askNick;
  // Saves the options after a like (the options file is otherwise saved at exit).
  std::function<void()> saveOptions;

  void Like();
  // The ten lines as shown ("No Connect" alone in the first when the statistics could not be read).
  const std::array<QString, 10>& Lines() const { return lines_; }
  TKexCardsButton* LikeButton() const { return like_; }

  static constexpr int kClientWidth = 520;
  static constexpr int kClientHeight = 470;

 protected:
  void PaintContents(QPainter& p) override;

 private:
  void FillLines();

  online::RequestSender& sender_;
  online::Read<online::KexStat> stat_;
  std::array<QString, 10> lines_;
  TKexCardsButton* like_ = nullptr;
};

}  // namespace tarvel
