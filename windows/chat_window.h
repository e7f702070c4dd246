#pragma once
// "Kex Games Chat": the ten newest lines of the club's chat, each a header band (number, flag, face, city,
// time stamp, nick) over its text; an entry of 80 characters that opens only while the passport's nick and
// city are valid, and is closed after each line until the next 15-second tick; the order switch and the
// "open by itself" switch, both kept in the chat file.
#include <QTimer>
#include <filesystem>

#include "online/club_requests.h"
#include "settings/seen_files.h"
#include "windows/aux_window.h"

class QCheckBox;
class QLineEdit;

namespace tarvel {

class TFormChat : public AuxWindow {
 public:
  // `seenDir` holds the chat file; lines numbered above `seenBefore` (the seen number of the last chat
  // check, before opening marked everything as seen) carry the "new" mark.
  TFormChat(WindowContext& context, online::RequestSender& sender, std::filesystem::path seenDir,
            int seenBefore, QWidget* parent = nullptr);

  // "Passport": opens the passport window; the entry is then judged again.
  std::function<void()> openPassport;

  // Reads the list again and redraws.
  void Reload();
  // Sends what the entry holds (Enter or the send button).
  void SendLine();
  // The 15-second step: the entry and the order switch open again while the passport is valid.
  void ReenableTick();

  bool Connected() const { return rows_.done; }
  const online::RecordRows& Rows() const { return rows_.value; }
  // Whether a shown message carries the "new" mark.
  bool MarkedNew(int row) const;
  QLineEdit* Entry() const { return entry_; }
  QTimer* ReenableTimer() { return &reenable_; }
  const ChatFile& File() const { return file_; }

  static constexpr int kClientWidth = 720;
  static constexpr int kClientHeight = 640;
  static constexpr int kSlotHeight = 50;

 protected:
  void PaintContents(QPainter& p) override;

 private:
  bool PassportValid() const;
  void SaveFile();

  online::RequestSender& sender_;
  std::filesystem::path seenDir_;
  ChatFile file_;
  int seenAtOpening_ = 0;
  online::Read<online::RecordRows> rows_;
  QLineEdit* entry_ = nullptr;
  TKexCardsButton* send_ = nullptr;
  QCheckBox* bottom_ = nullptr;
  QCheckBox* openOnNew_ = nullptr;
  QTimer reenable_;
};

}  // namespace tarvel
