/*
 * Chat window that loads the chat file, reads the chat table through the request sender and paints
 * up to ten lines in fixed 50-pixel slots. Sending converts the entry to CP1251 and stamps it with
 * the local short time and date. When the send succeeds, the entry is closed and the send button
 * hidden. The 15-second reenable timer runs ReenableTick, which reopens them only while the
 * passport's nick and city grade as valid. The order switch and the open-on-new switch write
 * straight into the chat file, and the order switch also locks until the next tick.
 */
#include "windows/chat_window.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>

#include "online/entry_rules.h"
#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "table/qt_text.h"
#include "windows/country_flags.h"

namespace tarvel {

namespace {

constexpr int kSlotsTop = 10;
const QColor kHeaderBand(40, 70, 120);
const QColor kTextBand(250, 246, 232);

// Stored chat text is CP1251; it passes through online::ShownChatText before being converted to
// UTF-8 for painting.
QString Shown(const std::string& cp1251) {
  return Q(Cp1251ToUtf8(online::ShownChatText(cp1251)));
}

}  // namespace

TFormChat::TFormChat(WindowContext& context, online::RequestSender& sender, std::filesystem::path seenDir,
                     int seenBefore, QWidget* parent)
    : AuxWindow(context, parent), sender_(sender), seenDir_(std::move(seenDir)), seenAtOpening_(seenBefore) {
  setWindowTitle(context.Tr(text_row::kChatTitle));
  SetClientSize(kClientWidth, kClientHeight);
  // The file is loaded before the switches are built, because their starting states come from it.
  file_ = LoadChatFile(seenDir_);

  entry_ = AddEntry(QRect(10, 524, 560, 30), static_cast<int>(online::kChatLineLength), false, "entry");
  send_ = AddButton(context.Tr(text_row::kSend), QRect(580, 522, 130, 34), "send");
  const auto addSwitch = [&](int row, int y, bool on, const char* name) {
    auto* box = new QCheckBox(context.Tr(row), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(WidgetFont(13, false));
    box->setChecked(on);
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, Look().Text);
    box->setPalette(palette);
    box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(Sc(15)));
    Place(box, QRect(10, y, 410, 26));
    return box;
  };
  bottom_ = addSwitch(text_row::kLastMessageAtBottom, 566, file_.LastAtBottom, "lastAtBottom");
  openOnNew_ = addSwitch(text_row::kOpenOnNewMessage, 600, file_.OpenOnNew, "openOnNew");
  TKexCardsButton* passport =
      AddButton(context.Tr(text_row::kPassport), QRect(430, 596, 135, 34), "passport");
  TKexCardsButton* close = AddButton(context.Tr(text_row::kCloseButton), QRect(575, 596, 135, 34), "close");

  connect(entry_, &QLineEdit::returnPressed, this, &TFormChat::SendLine);
  connect(send_, &QPushButton::clicked, this, &TFormChat::SendLine);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(passport, &QPushButton::clicked, this, [this] {
    if (openPassport) openPassport();
    ReenableTick();
  });
  connect(bottom_, &QCheckBox::toggled, this, [this](bool on) {
    file_.LastAtBottom = on;
    SaveFile();
    update();
    bottom_->setEnabled(false);  // until the next tick, as after sending
  });
  connect(openOnNew_, &QCheckBox::toggled, this, [this](bool on) {
    file_.OpenOnNew = on;
    SaveFile();
  });
  reenable_.setInterval(15000);
  connect(&reenable_, &QTimer::timeout, this, &TFormChat::ReenableTick);
  reenable_.start();

  // The passport is judged once at opening instead of waiting 15 seconds for the first timeout;
  // Reload then fetches the list.
  ReenableTick();
  Reload();
}

bool TFormChat::PassportValid() const {
  const Options& o = Context().options;
  return online::Valid(online::GradeNick(o.TopTenNick, true)) &&
         online::Valid(online::GradeCity(o.TopTenCity));
}

void TFormChat::ReenableTick() {
  // The entry and the send button follow the passport's validity. The order switch reopens on
  // every tick, whatever the passport says.
  const bool valid = PassportValid();
  entry_->setEnabled(valid);
  send_->setVisible(valid);
  bottom_->setEnabled(true);
}

void TFormChat::SaveFile() {
  SaveChatFile(seenDir_, file_);
}

void TFormChat::Reload() {
  rows_ = online::RequestRecordList(sender_, online::kChatTable);
  update();
}

bool TFormChat::MarkedNew(int row) const {
  const online::KexRecord& r = rows_.value[static_cast<std::size_t>(row)];
  // seenAtOpening_ is fixed at construction, so the new marks do not change while the window stays
  // open. An empty row is never marked.
  return !r.Empty() && r.Score > seenAtOpening_;
}

void TFormChat::SendLine() {
  const std::string text = Utf8ToCp1251(entry_->text().toStdString());
  // An empty line or a closed entry sends nothing. The entry's enabled state is the passport gate
  // that ReenableTick sets.
  if (text.empty() || !entry_->isEnabled()) return;
  const Options& o = Context().options;
  const QDateTime now = QDateTime::currentDateTime();
  const QLocale system = QLocale::system();
  const std::string stamp =
      online::ChatStamp(system.toString(now.time(), QLocale::ShortFormat).toStdString(),
                        system.toString(now.date(), QLocale::ShortFormat).toStdString(), "Tarvel");
  // nullopt means the send failed; otherwise the value is the sent line's number.
  const std::optional<int> number =
      online::SendChatLine(sender_, {o.TopTenNick, o.TopTenCountry, o.TopTenCity, o.TopTenSex}, text, stamp);
  if (!number) {
    ShowMessage(QMessageBox::Warning, Context().Tr(text_row::kUnableToSendMessage));
    return;
  }
  entry_->clear();
  entry_->setEnabled(false);
  send_->hide();
  // The seen number only rises: it becomes at least the sent line's number, and it is saved before
  // the list is read again.
  file_.Seen = std::max(file_.Seen, *number);
  SaveFile();
  Reload();
}

void TFormChat::PaintContents(QPainter& p) {
  // While no read has finished, a single notice replaces the slots.
  if (!rows_.done) {
    p.setFont(DesignFont(18, true));
    p.setPen(MessageColour());
    p.drawText(QRect(10, kSlotsTop, 700, 40), Qt::AlignCenter, Context().Own(WindowText::NoConnect));
    return;
  }
  for (int slot = 1; slot <= 10; ++slot) {
    // ChatSlotRow maps slots 1 to 10 onto table rows according to the chosen order.
    const int row = online::ChatSlotRow(slot, file_.LastAtBottom);
    const online::KexRecord& r = rows_.value[static_cast<std::size_t>(row)];
    // For example, slot 3 gives y = 10 + 2 * 50 = 110, with the header band at 110–134 and the
    // text band at 134–158. y is computed before the empty check, so an empty row leaves its slot
    // blank rather than closing the gap.
    const int y = kSlotsTop + (slot - 1) * kSlotHeight;
    if (r.Empty()) continue;
    p.fillRect(QRect(10, y, 700, 24), kHeaderBand);
    p.fillRect(QRect(10, y + 24, 700, 24), kTextBand);
    p.setFont(DesignFont(12, true));
    p.setPen(Qt::white);
    p.drawText(QRect(15, y + 4, 50, 18), Qt::AlignLeft | Qt::AlignVCenter, QString::number(r.Score) + ".");
    p.drawPixmap(QRect(70, y + 6, 16, 11), CountryCodeFlag(r.Country));
    const QPixmap face =
        Context().pictures.Named(r.R07 == "M" ? QStringLiteral("FaceMan16") : QStringLiteral("FaceWoman16"));
    if (!face.isNull()) p.drawPixmap(QRect(90, y + 4, 16, 16), face);
    const QString header = Q(Cp1251ToUtf8(online::ChatHeader(r)));
    p.drawText(QRect(115, y + 4, 525, 18), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(header, Qt::ElideRight, 525));
    p.setFont(DesignFont(13, false));
    p.setPen(QColor(20, 20, 40));
    const QString text = Shown(r.R10);
    p.setFont(CoveringFont(p.font(), text));
    p.drawText(QRect(15, y + 27, 630, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
    if (MarkedNew(row)) {
      const QPixmap mark = Context().pictures.Named(QStringLiteral("GNew"));
      if (!mark.isNull()) {
        // The mark is drawn on both the header band and the text band.
        p.drawPixmap(QPoint(660, y + 5), mark);
        p.drawPixmap(QPoint(660, y + 30), mark);
      }
    }
  }
}

}  // namespace tarvel
