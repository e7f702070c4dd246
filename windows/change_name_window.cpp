/*
 * Dialog that renames the club member for the given club kind. It shows the current name and asks
 * for the new name and the password twice, then passes all three to ChangeMemberName along with
 * the club file's path and the shared club state. A refused entry is explained in the message
 * label and the dialog stays open. A failure that carries a composed message opens a critical box
 * instead. On success the new name is copied into the options and the dialog closes.
 */
#include "windows/change_name_window.h"

#include <QLabel>
#include <QLineEdit>

#include "records/club_login.h"
#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "table/qt_text.h"

namespace tarvel {

namespace {
constexpr int kWidth = 460;

}  // namespace

TFormChangeName::TFormChangeName(WindowContext& context, ClubState& state, ClubKind kind, QWidget* parent)
    : AuxWindow(context, parent), state_(state), kind_(kind) {
  setWindowTitle(context.Tr(text_row::kChangeName));
  SetClientSize(kWidth, 295);
  AddHeading(context.Tr(text_row::kChangeName), QRect(0, 8, kWidth, 36), 22);
  AddLabel(context.Tr(text_row::kEnterName), QRect(30, 50, 400, 22), 14, false);
  // The name entry is limited to kMemberNameLength characters and starts with the current name.
  // The end of the constructor selects it all, so typing replaces it.
  name_ = AddEntry(QRect(30, 73, 400, 27), static_cast<int>(kMemberNameLength), false, "name");
  name_->setText(Q(state.Name));
  AddLabel(context.Tr(text_row::kEnterPassword), QRect(30, 104, 400, 22), 14, false);
  password_ = AddEntry(QRect(30, 127, 150, 27), 5, true, "password");
  AddLabel(context.Tr(text_row::kOnceAgain), QRect(30, 158, 400, 22), 14, false);
  again_ = AddEntry(QRect(30, 181, 150, 27), 5, true, "passwordAgain");
  // This label holds inline feedback for refused entries. Accept clears it first, so an old
  // complaint never survives a new try.
  message_ = AddLabel(QString(), QRect(20, 215, 420, 24), 14, true, Qt::AlignCenter);
  message_->setObjectName(QStringLiteral("message"));
  SetTextColour(message_, MessageColour());
  TKexCardsButton* ok = AddButton(QStringLiteral("Ok"), QRect(90, 250, 120, 32), "ok");
  TKexCardsButton* cancel = AddButton(context.Tr(text_row::kCancel), QRect(250, 250, 120, 32), "cancel");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  name_->setFocus();
  name_->selectAll();
}

void TFormChangeName::SetName(const QString& name) {
  TypeInto(name_, name);
}
void TFormChangeName::SetPassword(const QString& password) {
  TypeInto(password_, password);
}
void TFormChangeName::SetPasswordAgain(const QString& password) {
  TypeInto(again_, password);
}
QString TFormChangeName::Message() const {
  return message_->text();
}

bool TFormChangeName::Accept() {
  message_->clear();
  WindowContext& ctx = Context();
  // The result carries either a text row for an input problem, a composed error message, or
  // neither on success. This method checks them in that order.
  const NameChange change = ChangeMemberName(ClubFilePath(ctx.programDir, kind_), state_.Writable(kind_),
                                             name_->text().toStdString(), password_->text().toStdString(),
                                             again_->text().toStdString(), state_, hooks);
  // An input problem: its text row is shown in the label and the dialog stays open for another
  // try.
  if (change.Row) {
    message_->setText(ShownText(ctx.Tr(*change.Row)));
    return false;
  }
  // A failure with a message: the message is composed from the text table's rows and shown as a
  // critical box; the dialog stays open.
  if (change.Message) {
    const auto text = [&ctx](int row) { return std::string(ctx.texts.Text(row)); };
    ShowMessage(QMessageBox::Critical, Q(change.Message->Compose(text)));
    return false;
  }
  // state_.Name is converted from UTF-8 here, because the options keep the player's name in
  // CP1251.
  ctx.options.PlayerName = Utf8ToCp1251(state_.Name);
  ShowMessage(QMessageBox::Information, ctx.Tr(text_row::kNameChanged) + Q(state_.Name));
  accept();
  return true;
}

}  // namespace tarvel
