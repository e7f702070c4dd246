/*
 * Builds the club's welcome dialog for a member slot or a new player and decides whether it may
 * close. Accept runs the club checks on a copy of the ClubState, shows a refusal in the message
 * line, then asks the optional network confirmation. Only after all of these pass does it write
 * back the state and the player name. SetNetworkSection puts a section into the dialog, and LayOut
 * moves the message line and the buttons down by kNetworkExtra to make room.
 */
#include "windows/login_window.h"

#include <QLabel>
#include <QLineEdit>

#include "records/club_login.h"
#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "table/qt_text.h"

namespace tarvel {

namespace {
constexpr int kNameLength = 20;
constexpr int kNetworkNameLength = 4;
constexpr int kPasswordLength = 5;
// 455 - 295 = 160, the height of the network section.
constexpr int kNetworkExtra = TFormLogin::kNetworkClientHeight - TFormLogin::kClientHeight;

}  // namespace

TFormLogin::TFormLogin(WindowContext& context, const ClubLines& club, int slot, ClubState& state,
                       QWidget* parent)
    : AuxWindow(context, parent), club_(club), slot_(slot), state_(state) {
  setWindowTitle(context.Tr(text_row::kWelcome));
  heading_ = AddHeading(context.Tr(text_row::kWelcome), QRect(0, 8, kClientWidth, 36), 22);

  nameLabel_ = AddLabel(context.Tr(text_row::kEnterName), QRect(30, 50, 400, 22), 14, false);
  name_ = AddEntry(QRect(30, 73, 400, 27), kNameLength, false, "name");
  passwordLabel_ = AddLabel(context.Tr(text_row::kEnterPassword), QRect(30, 104, 400, 22), 14, false);
  password_ = AddEntry(QRect(30, 127, 150, 27), kPasswordLength, true, "password");
  againLabel_ = AddLabel(context.Tr(text_row::kOnceAgain), QRect(30, 158, 400, 22), 14, false);
  again_ = AddEntry(QRect(30, 181, 150, 27), kPasswordLength, true, "passwordAgain");
  message_ = AddLabel(QString(), QRect(20, 215, 420, 24), 14, true, Qt::AlignCenter);
  message_->setObjectName(QStringLiteral("message"));
  SetTextColour(message_, MessageColour());
  ok_ = AddButton(QStringLiteral("Ok"), QRect(90, 250, 120, 32), "ok");
  cancel_ = AddButton(context.Tr(text_row::kCancel), QRect(250, 250, 120, 32), "cancel");
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  // NewPlayer is true for any slot outside 1 to kMemberSlots.
  if (NewPlayer()) {
    // A new player is somebody else than the last one: the name entry starts empty. Only a network
    // game offers the name last used, since a player rejoining his friends usually keeps his nick.
    if (context.options.LanMode) name_->setText(Q(Cp1251ToUtf8(context.options.PlayerName)));
  } else {
    // A member's name stands as the club file holds it; only the password is asked for.
    const auto member = ParseMemberLine(ReadMember(club_, slot_));
    // A member line that fails to parse leaves the name empty.
    name_->setText(member ? Q(member->Name) : QString());
    name_->setReadOnly(true);
    name_->setFocusPolicy(Qt::NoFocus);
    againLabel_->hide();
    again_->hide();
  }
  LayOut();
  (NewPlayer() ? name_ : password_)->setFocus();
}

void TFormLogin::LayOut() {
  // With a section, the client area is 460 x 455, the message line moves to y 375, the buttons to
  // y 410, and the section fills y 212 to 372.
  const int extra = network_ ? kNetworkExtra : 0;
  SetClientSize(kClientWidth, kClientHeight + extra);
  Place(message_, QRect(20, 215 + extra, 420, 24));
  Place(ok_, QRect(90, 250 + extra, 120, 32));
  Place(cancel_, QRect(250, 250 + extra, 120, 32));
  if (network_) Place(network_, QRect(0, 212, kClientWidth, kNetworkExtra));
}

void TFormLogin::SetNetworkSection(QWidget* section) {
  network_ = section;
  if (network_) {
    network_->setParent(this);
    network_->show();
    // A member's fixed name is never shortened; only a new player's typed name is cut to 4
    // characters.
    if (NewPlayer()) {
      name_->setMaxLength(kNetworkNameLength);
      name_->setText(name_->text().left(kNetworkNameLength));
    }
  } else {
    // Removing the section restores the 20-character limit but leaves the current text as it is.
    name_->setMaxLength(kNameLength);
  }
  LayOut();
}

void TFormLogin::SetName(const QString& name) {
  // Ignored for a member, whose name is fixed by the club file.
  if (NewPlayer()) TypeInto(name_, name);
}
void TFormLogin::SetPassword(const QString& password) {
  TypeInto(password_, password);
}
void TFormLogin::SetPasswordAgain(const QString& password) {
  TypeInto(again_, password);
}
QString TFormLogin::Message() const {
  return message_->text();
}

bool TFormLogin::Accept() {
  message_->clear();
  // The checks work on a copy: the club state changes only when the window closes with success.
  ClubState next = state_;
  const std::string password = password_->text().toStdString();
  std::optional<int> refused;
  if (NewPlayer()) {
    // Each check returns the text row of its refusal, or nothing when it passes.
    refused = StartNewPlayer(name_->text().toStdString(), password, again_->text().toStdString(), next);
  } else {
    refused = LogInMember(club_, slot_, password, next);
  }
  if (refused) {
    message_->setText(ShownText(Context().Tr(*refused)));
    (NewPlayer() && *refused != 69 && name_->text().trimmed().isEmpty() ? name_ : password_)->setFocus();
    return false;
  }
  // The network confirmation runs only after the club checks pass. A false answer keeps the window
  // open and leaves state_ unchanged.
  if (confirmNetwork && !confirmNetwork()) return false;
  state_ = next;
  // The name is stored back in cp1251, the form the options hold.
  Context().options.PlayerName = Utf8ToCp1251(state_.Name);
  accept();
  return true;
}

}  // namespace tarvel
