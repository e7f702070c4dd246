/*
 * Lays out the world-table send window: three buttons along the bottom and four label/value rows
 * painted from the passport options, the score and the place. Send submits the nick, country, city
 * and sex with the score through the request sender and keeps the returned place; the rows are
 * repainted after every send or passport change.
 */
#include "windows/record_send_window.h"

#include <QPainter>

#include "online/countries.h"
#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "settings/text_table.h"
#include "table/qt_text.h"

namespace tarvel {

TFormRecordSend::TFormRecordSend(WindowContext& context, online::RequestSender& sender, int score,
                                 QWidget* parent)
    : AuxWindow(context, parent), sender_(sender), score_(score) {
  setWindowTitle(context.Own(WindowText::WorldTopTen));
  SetClientSize(kClientWidth, kClientHeight);
  // The three 130-wide buttons sit at x 15, 155 and 295 with 10-pixel gaps, ending at 425 in the
  // 440-wide client.
  send_ = AddButton(context.Tr(text_row::kSend), QRect(15, 246, 130, 38), "send");
  TKexCardsButton* passport =
      AddButton(context.Tr(text_row::kPassport), QRect(155, 246, 130, 38), "passport");
  TKexCardsButton* close = AddButton(context.Tr(text_row::kCloseButton), QRect(295, 246, 130, 38), "close");
  send_->setDefault(true);
  connect(send_, &QPushButton::clicked, this, &TFormRecordSend::Send);
  connect(passport, &QPushButton::clicked, this, [this] {
    // The painted rows read the passport options, so the window repaints after the passport is
    // opened.
    if (openPassport) openPassport();
    update();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormRecordSend::Send() {
  const Options& o = Context().options;
  place_ = online::RequestSubmitRecord(sender_, online::kSystemTable,
                                       {o.TopTenNick, o.TopTenCountry, o.TopTenCity, o.TopTenSex}, score_);
  // Only a positive place counts as success and disables Send; otherwise a warning is shown and
  // Send stays enabled for another try.
  if (place_ > 0) {
    send_->setEnabled(false);
  } else {
    ShowMessage(QMessageBox::Warning, Context().Tr(text_row::kUnableToWriteResult));
  }
  update();
}

void TFormRecordSend::PaintContents(QPainter& p) {
  const Options& o = Context().options;
  const WindowContext& c = Context();
  QString country;
  // A code that does not parse leaves the country empty; the Russian name is used only when the
  // language is Russian, and the English one otherwise.
  if (const auto place = online::ParseCountryCode(o.TopTenCountry)) {
    const online::Country& entry =
        online::CountriesOf(place->Continent)[static_cast<std::size_t>(place->Index)];
    country = QString::fromUtf8(o.Language == Language::kRussian ? entry.Russian : entry.English);
  }
  const QString lines[][2] = {
      {c.Tr(text_row::kPassportNick), Q(Cp1251ToUtf8(o.TopTenNick))},
      {c.Tr(text_row::kPassportCountry) + " & " + c.Tr(text_row::kPassportCity),
       country + ", " + Q(Cp1251ToUtf8(o.TopTenCity))},
      {c.Tr(text_row::kYourScore), QString::number(score_)},
      {c.Tr(text_row::kYourPlace), place_ > 0 ? QString::number(place_) : QStringLiteral("-")},
  };
  p.setFont(DesignFont(20, true, true));
  p.setPen(Look().Accent);
  p.drawText(QRect(0, 10, kClientWidth, 36), Qt::AlignCenter, Context().Own(WindowText::WorldTopTen));
  // Rows start at y 60, 102, 144 and 186, each 34 high.
  for (int i = 0; i < 4; ++i) {
    const int y = 60 + i * 42;
    p.setFont(DesignFont(14, false));
    p.setPen(Look().Text);
    p.drawText(QRect(20, y, 190, 34), Qt::AlignLeft | Qt::AlignVCenter, lines[i][0] + ":");
    p.setFont(CoveringFont(DesignFont(15, true), lines[i][1]));
    // The place is drawn in the accent color only once it is known.
    p.setPen(i == 3 && place_ > 0 ? Look().Accent : Look().Text);
    // Long values are cut with an ellipsis at the 205-pixel column width.
    p.drawText(QRect(215, y, 205, 34), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(lines[i][1], Qt::ElideRight, 205));
  }
}

}  // namespace tarvel
