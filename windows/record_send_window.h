#pragma once
// The "World Top Ten" send window after a local cycle of 30 deals: the passport's nick, country and
// city, the cycle score and, once sent, the place it took; "Send" submits it to the world table once,
// "Passport" lets the player change how he appears first.
#include <functional>

#include "online/club_requests.h"
#include "windows/aux_window.h"

namespace tarvel {

class TFormRecordSend : public AuxWindow {
 public:
  TFormRecordSend(WindowContext& context, online::RequestSender& sender, int score,
                  QWidget* parent = nullptr);

  std::function<void()> openPassport;

  void Send();
  // The place the world table gave; 0 before sending, -1 after a failed try.
  int Place() const { return place_; }
  TKexCardsButton* SendButton() const { return send_; }

  static constexpr int kClientWidth = 440;
  static constexpr int kClientHeight = 300;

 protected:
  void PaintContents(QPainter& p) override;

 private:
  online::RequestSender& sender_;
  int score_;
  int place_ = 0;
  TKexCardsButton* send_ = nullptr;
};

}  // namespace tarvel
