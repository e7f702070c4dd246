/*
 * Builds the network part of the welcome window: a choice of server or client, the server address
 * and the port, and six read-only fields for the machine's addresses. The address and the port are
 * checked keystroke by keystroke. A rejected edit snaps back to the last accepted text, and
 * accepted text is saved into the options. LayOut scales fixed design rectangles to the current
 * size. Confirm checks the name, the address and the port, starts the session as host or client,
 * runs the waiting window, and cancels the session when the game did not start.
 */
#include "windows/lan_welcome_section.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "lan/entry_checks.h"
#include "settings/text_rows.h"
#include "table/kex_cards_button.h"
#include "windows/lan_waiting_window.h"

namespace tarvel {

namespace {
// Pairs a widget with its rectangle in design coordinates of kDesignWidth by kDesignHeight.
struct Place {
  QWidget* widget;
  QRect design;
};
}  // namespace

LanWelcomeSection::LanWelcomeSection(WindowContext& context, LanSession& session, QWidget* parent)
    : QWidget(parent), ctx_(context), session_(session) {
  group_ = new QLabel(ctx_.Tr(text_row::kServerOrClient), this);
  server_ = new QRadioButton(ctx_.Tr(text_row::kServerCreatesGame), this);
  client_ = new QRadioButton(ctx_.Tr(text_row::kClientEntersGame), this);
  addressLabel_ = new QLabel(ctx_.Tr(text_row::kEnterServerAddress), this);
  address_ = new QLineEdit(this);
  // This 20-character limit is matched by the checks in TypeAddress and the cut in ChooseClient.
  address_->setMaxLength(20);
  portLabel_ = new QLabel(ctx_.Tr(text_row::kEnterServerPort), this);
  port_ = new QLineEdit(this);
  port_->setMaxLength(5);
  gamesLabel_ = new QLabel(ctx_.Tr(text_row::kNumberOfGames), this);
  games_ = new QSpinBox(this);
  // The number of games is fixed at 3 and shown only for information.
  games_->setRange(3, 3);
  games_->setEnabled(false);
  receive_ = new TKexCardsButton(this);
  receive_->setText(ctx_.Tr(text_row::kReceiveAddresses));
  help_ = new TKexCardsButton(this);
  help_->setText(QStringLiteral("?"));
  // Help stays hidden until `openRouterHelp` is set. LayOut recomputes its visibility, so a
  // callback set later needs a resize or a LayOut call to show the button.
  help_->hide();
  for (QLineEdit*& f : fields_) {
    f = new QLineEdit(this);
    f->setReadOnly(true);
    f->hide();
  }
  message_ = new QLabel(this);
  message_->setStyleSheet(QStringLiteral("color: #c00000"));

  connect(server_, &QRadioButton::clicked, this, [this] { ChooseServer(); });
  connect(client_, &QRadioButton::clicked, this, [this] { ChooseClient(); });
  // `textEdited` fires only on user edits and not on setText, so the rollbacks in TypeAddress do
  // not re-enter it.
  connect(address_, &QLineEdit::textEdited, this, [this](const QString& t) { TypeAddress(t); });
  connect(port_, &QLineEdit::textEdited, this, [this](const QString& t) { TypePort(t); });
  connect(receive_, &QPushButton::clicked, this, [this] { ReceiveAddresses(); });
  connect(help_, &QPushButton::clicked, this, [this] {
    if (openRouterHelp) openRouterHelp();
  });

  // On opening: the server is chosen, the address entry is off and empty, the port shows `LanPort`.
  lastPort_ = QString::fromStdString(ctx_.options.LanPort);
  if (!PortTextAllowed(ctx_.options.LanPort)) lastPort_.clear();
  port_->setText(lastPort_);
  ChooseServer();
  resize(kDesignWidth, kDesignHeight);
  LayOut();
}

void LanWelcomeSection::LayOut() {
  help_->setVisible(static_cast<bool>(openRouterHelp));
  // At twice the design width and the design height, port_ goes from {360,26,95,20} to
  // {720,26,190,20}.
  const double sx = width() / double(kDesignWidth), sy = height() / double(kDesignHeight);
  const Place places[] = {
      {group_, {10, 2, 200, 18}},         {server_, {10, 20, 210, 20}},      {client_, {10, 42, 210, 20}},
      {addressLabel_, {230, 2, 130, 18}}, {address_, {360, 2, 95, 20}},      {portLabel_, {230, 26, 130, 18}},
      {port_, {360, 26, 95, 20}},         {gamesLabel_, {230, 50, 130, 18}}, {games_, {360, 50, 95, 20}},
      {receive_, {10, 68, 210, 28}},      {help_, {425, 70, 30, 26}},        {message_, {10, 138, 440, 20}},
  };
  auto scaled = [&](const QRect& r) {
    return QRect(qRound(r.x() * sx), qRound(r.y() * sy), qRound(r.width() * sx), qRound(r.height() * sy));
  };
  for (const Place& p : places) p.widget->setGeometry(scaled(p.design));
  // Two rows of three fields: column i%3 steps 148 wide and row i/3 steps 18 down, so field 4 sits
  // at design (158,118).
  for (int i = 0; i < 6; ++i)
    fields_[i]->setGeometry(scaled(QRect(10 + (i % 3) * 148, 100 + (i / 3) * 18, 144, 17)));
}

void LanWelcomeSection::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

// The saved LanAddress in the options is kept, so choosing client again restores it.
void LanWelcomeSection::ChooseServer() {
  server_->setChecked(true);
  address_->setEnabled(false);
  address_->clear();
  lastAddress_.clear();
}

void LanWelcomeSection::ChooseClient() {
  client_->setChecked(true);
  address_->setEnabled(true);
  const QString saved = QString::fromStdString(ctx_.options.LanAddress);
  // A saved address with disallowed characters is dropped; an allowed one is cut to the field's 20
  // characters.
  lastAddress_ = AddressTextAllowed(ctx_.options.LanAddress) ? saved.left(20) : QString();
  address_->setText(lastAddress_);
}

void LanWelcomeSection::TypeAddress(const QString& text) {
  const std::string bytes = text.toStdString();
  // A rejected edit puts back the last accepted text, so the field never holds characters
  // AddressTextAllowed refuses.
  if (!AddressTextAllowed(bytes) || text.size() > 20) {
    address_->setText(lastAddress_);
    return;
  }
  lastAddress_ = text;
  if (address_->text() != text) address_->setText(text);
  // Only a non-empty address typed as client is saved into the options.
  if (client_->isChecked() && !text.isEmpty()) ctx_.options.LanAddress = bytes;
}

void LanWelcomeSection::TypePort(const QString& text) {
  const std::string bytes = text.toStdString();
  // PortTextAllowed judges the characters only; the numeric range is checked later by PortNumber
  // in Confirm.
  if (!PortTextAllowed(bytes) || text.size() > 5) {
    port_->setText(lastPort_);
    return;
  }
  lastPort_ = text;
  if (port_->text() != text) port_->setText(text);
  // Every accepted keystroke, an empty field included, is saved at once.
  ctx_.options.LanPort = bytes;
}

void LanWelcomeSection::ReceiveAddresses() {
  const AddressFields f =
      LayOutAddresses(InterfaceAddresses(), externalAddress ? externalAddress() : QString());
  for (int i = 0; i < 6; ++i) {
    fields_[i]->setText(f[i].text);
    fields_[i]->setToolTip(f[i].hint);
    fields_[i]->show();
  }
}

void LanWelcomeSection::Show(const QString& message) {
  message_->setText(message);
}

bool LanWelcomeSection::Confirm() {
  // Clears any earlier message, so a refusal shows only the reason for this attempt.
  Show({});
  // The name comes from the `playerName` callback when one is set, otherwise from the saved
  // options.
  const std::string name = playerName ? playerName() : ctx_.options.PlayerName;
  if (name.empty()) {
    Show(ctx_.Tr(text_row::kIncorrectName));
    return false;
  }
  const bool host = server_->isChecked();
  const std::string address = address_->text().toStdString();
  // A first shape check for a client; QHostAddress parses the address again further on.
  if (!host && !AddressLooksValid(address)) {
    Show(ctx_.Tr(text_row::kIncorrectAddress));
    address_->setFocus();
    return false;
  }
  // An empty port is refused; so is one that names no port at all (0 or above 65535), which the
  // socket could not open.
  const std::optional<unsigned short> port = PortNumber(port_->text().toStdString());
  if (!port) {
    Show(ctx_.Tr(text_row::kIncorrectPort));
    return false;
  }
  // The port is saved before the session starts, so it is kept even when the host fails to start.
  ctx_.options.LanPort = port_->text().toStdString();
  if (host) {
    if (!session_.StartHost(*port, name)) {
      Show(ctx_.Tr(text_row::kIncorrectPort));  // the port is taken by another program
      return false;
    }
  } else {
    // The address is saved before QHostAddress parses it, so text that fails the parse still
    // reaches the options.
    ctx_.options.LanAddress = address;
    QHostAddress hostAddress;
    if (!hostAddress.setAddress(address_->text())) {
      Show(ctx_.Tr(text_row::kIncorrectAddress));
      address_->setFocus();
      return false;
    }
    session_.StartClient(hostAddress, *port, name);
  }
  bool started;
  // `runWaitingWindow`, when set, replaces the modal waiting window and reports whether the game
  // started.
  if (runWaitingWindow) {
    started = runWaitingWindow();
  } else {
    LanWaitingWindow waiting(ctx_, session_, window());
    started = waiting.exec() == QDialog::Accepted;
  }
  // Any outcome but a started game cancels the session, so no host is left listening and no client
  // left connected.
  if (!started) {
    session_.Cancel();
    return false;
  }
  return true;
}

bool LanWelcomeSection::IsServer() const {
  return server_->isChecked();
}
QString LanWelcomeSection::Address() const {
  return address_->text();
}
QString LanWelcomeSection::Port() const {
  return port_->text();
}
bool LanWelcomeSection::AddressEnabled() const {
  return address_->isEnabled();
}
QString LanWelcomeSection::Message() const {
  return message_->text();
}
QString LanWelcomeSection::AddressField(int i) const {
  // An index outside 0 to 5 gives an empty string.
  return i >= 0 && i < 6 ? fields_[i]->text() : QString();
}
bool LanWelcomeSection::AddressFieldsShown() const {
  // All six fields are shown together, so the first one stands for them all.
  return !fields_[0]->isHidden();
}

}  // namespace tarvel
