/*
 * Builds the modal wait for a network game over a LanSession and borrows the session's callbacks
 * while it is open. `peersChanged` drives ShowClients, which shows the connected lines and
 * switches the buttons on the host. `seatAssigned` closes the window with success. `playerLeft` is
 * swapped for the window's own notice and given back by the destructor. A one-second timer polls
 * the refused flag for a client. Ok closes the lobby and accepts. Cancel, Escape and the close box
 * all go through PressCancel, which cancels the session.
 */
#include "windows/lan_waiting_window.h"

#include <QLabel>

#include "settings/text_rows.h"

namespace tarvel {

LanWaitingWindow::LanWaitingWindow(WindowContext& context, LanSession& session, QWidget* parent)
    : AuxWindow(context, parent), session_(session) {
  SetClientSize(360, 214);
  setWindowTitle(context.Tr(text_row::kPleaseWait));
  // The host is the side that holds seat 1; every other seat waits as a client.
  const bool host = session_.OwnSeat() == 1;
  first_ = AddLabel(context.Tr(host ? text_row::kWaitingForPlayers : text_row::kWaitingForGame),
                    QRect(15, 15, 330, 24), 10, true);
  // Three consecutive text rows starting at kSecondPlayerConnected, all hidden until ShowClients
  // reveals them.
  for (int i = 0; i < 3; ++i) {
    lines_[i] =
        AddLabel(context.Tr(text_row::kSecondPlayerConnected + i), QRect(15, 50 + i * 26, 330, 22), 9, false);
    lines_[i]->hide();
  }
  left_ = AddLabel(QString(), QRect(15, 130, 330, 22), 9, false);
  left_->hide();
  ok_ = AddButton(QStringLiteral("Ok"), QRect(60, 164, 110, 30), "ok");
  cancel_ = AddButton(context.Tr(text_row::kCancel), QRect(190, 164, 110, 30), "cancel");
  // Ok stays off until the host reports one or three clients.
  ok_->setEnabled(false);
  cancel_->setEnabled(true);
  connect(ok_, &QPushButton::clicked, this, [this] { PressOk(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { PressCancel(); });

  session_.peersChanged = [this](int clients) { ShowClients(clients); };
  session_.seatAssigned = [this] { accept(); };
  // The table's own notice comes back when the window closes.
  tableLeft_ = std::move(session_.playerLeft);
  session_.playerLeft = [this](int, const std::string& name) { ShowLeft(QString::fromStdString(name)); };
  // Ticks on both sides, but CheckRefused changes the text only on a client.
  refusedTimer_.setInterval(1000);
  connect(&refusedTimer_, &QTimer::timeout, this, [this] { CheckRefused(); });
  refusedTimer_.start();
}

LanWaitingWindow::~LanWaitingWindow() {
  session_.peersChanged = nullptr;
  session_.seatAssigned = nullptr;
  session_.playerLeft = std::move(tableLeft_);
}

QString LanWaitingWindow::FirstLine() const {
  return first_->text();
}
bool LanWaitingWindow::LineShown(int line) const {
  return line >= 0 && line < 3 && !lines_[line]->isHidden();
}
QString LanWaitingWindow::LeftLine() const {
  return left_->isHidden() ? QString() : left_->text();
}
bool LanWaitingWindow::OkEnabled() const {
  return ok_->isEnabled();
}
bool LanWaitingWindow::CancelEnabled() const {
  return cancel_->isEnabled();
}

void LanWaitingWindow::ShowClients(int clients) {
  if (session_.OwnSeat() != 1) return;  // a client's window closes on its seat assignment
  // With clients = 1, only the first line shows, Ok is on and Cancel is off.
  for (int i = 0; i < 3; ++i) lines_[i]->setVisible(i < clients);
  // The host starts with one or three clients; with two it can only wait for the third or cancel.
  ok_->setEnabled(clients == 1 || clients == 3);
  cancel_->setEnabled(clients == 0 || clients == 2);
}

void LanWaitingWindow::ShowLeft(const QString& name) {
  left_->setText(Context().Tr(text_row::kPlayerLeftTheGame).arg(name.trimmed()));
  left_->show();
}

void LanWaitingWindow::CheckRefused() {
  if (session_.OwnSeat() != 1 && session_.Refused())
    first_->setText(Context().Tr(text_row::kNoGamesAvailable));
}

void LanWaitingWindow::PressOk() {
  // A disabled Ok, or a session that cannot begin yet, leaves the window open.
  if (!ok_->isEnabled() || !session_.CanBegin()) return;
  session_.CloseLobby();
  accept();
}

void LanWaitingWindow::PressCancel() {
  // While Cancel is disabled, Escape and the close box are refused as well, since reject routes
  // through here.
  if (!cancel_->isEnabled()) return;
  session_.Cancel();
  QDialog::reject();
}

// Sends every dismissal through PressCancel, so the session is cancelled whenever the window
// closes without success.
void LanWaitingWindow::reject() {
  PressCancel();
}

}  // namespace tarvel
