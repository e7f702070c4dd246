/*
 * Shows the club's statistics, read once when the window opens, and sends the player's like. The
 * constructor requests the statistics through the sender, FillLines turns the result into ten text
 * lines, and PaintContents draws the title, those lines and a footnote. Like asks an incognito
 * player for a valid nick and sends the like. It then records the like in the options, updates the
 * shown counts locally and asks for the options to be saved.
 */
#include "windows/world_stats_window.h"

#include <QInputDialog>
#include <QPainter>

#include "online/entry_rules.h"
#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "table/qt_text.h"

namespace tarvel {

namespace {
constexpr int kLinesTop = 70;
constexpr int kLineHeight = 30;
}  // namespace

TFormWorldStats::TFormWorldStats(WindowContext& context, online::RequestSender& sender, QWidget* parent)
    : AuxWindow(context, parent), sender_(sender) {
  setWindowTitle(context.Own(WindowText::WorldStats));
  SetClientSize(kClientWidth, kClientHeight);
  like_ = AddButton(context.Tr(text_row::kILikeThisGame), QRect(20, 410, 300, 40), "like");
  TKexCardsButton* close = AddButton(context.Tr(text_row::kCloseButton), QRect(340, 410, 160, 40), "close");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(like_, &QPushButton::clicked, this, &TFormWorldStats::Like);
  // The default prompt returns nothing on Cancel. An accepted empty box returns an empty nick,
  // which Like grades like any other.
  askNick = [this]() -> std::optional<QString> {
    bool ok = false;
    const QString nick = QInputDialog::getText(this, Context().Tr(text_row::kPassportNick), QString(),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok) return std::nullopt;
    return nick;
  };
  stat_ = online::RequestStatistics(sender_);
  // A like already recorded in the options keeps the button disabled every time the window opens.
  like_->setEnabled(!context.options.LikeSent);
  FillLines();
}

void TFormWorldStats::FillLines() {
  lines_ = {};
  if (!stat_.done) {
    lines_[0] = Context().Own(WindowText::NoConnect);
    return;
  }
  const online::KexStat& s = stat_.value;
  const WindowContext& c = Context();
  const auto line = [&](int row, const QString& value) { return c.Tr(row) + QStringLiteral(": ") + value; };
  lines_[0] = line(text_row::kNumberOfStarts, QString::number(s.Stat1));
  // The four start-related rows follow kNumberOfStarts one after another in the text table.
  lines_[1] = line(text_row::kNumberOfStarts + 1, QString::number(s.Stat2));
  lines_[2] = line(text_row::kNumberOfStarts + 2, QString::number(s.Stat3));
  lines_[3] = line(text_row::kNumberOfStarts + 3, Q(Cp1251ToUtf8(s.Stat4)));
  for (int i = 0; i < 6; ++i)
    lines_[static_cast<std::size_t>(4 + i)] =
        line(text_row::kGamesPlayedWithPc + i, QString::number(s.StatX[static_cast<std::size_t>(1 + i)]));
}

void TFormWorldStats::Like() {
  Options& o = Context().options;
  if (o.LikeSent) return;
  // An incognito player names himself first: the like carries the nick, and the passport keeps it.
  while (o.TopTenNick == "Incognito") {
    const std::optional<QString> typed = askNick ? askNick() : std::nullopt;
    if (!typed) return;
    const std::string nick = Utf8ToCp1251(typed->trimmed().toStdString());
    if (online::Valid(online::GradeNick(nick, true))) o.TopTenNick = nick;
  }
  // A failed request leaves LikeSent unset and the button enabled, so the player can press it
  // again.
  if (!online::RequestLike(sender_, o.TopTenNick)) return;
  like_->setEnabled(false);
  o.LikeSent = true;
  // The shown likes count and last liker are updated locally instead of being requested again.
  if (stat_.done) {
    stat_.value.Stat3 += 1;
    stat_.value.Stat4 = o.TopTenNick;
    FillLines();
  }
  if (saveOptions) saveOptions();
  update();
}

void TFormWorldStats::PaintContents(QPainter& p) {
  p.setFont(DesignFont(20, true, true));
  p.setPen(Look().Accent);
  p.drawText(QRect(0, 14, kClientWidth, 40), Qt::AlignCenter, Context().Own(WindowText::WorldStats));
  for (int i = 0; i < 10; ++i) {
    const QString& text = lines_[static_cast<std::size_t>(i)];
    if (text.isEmpty()) continue;
    // Only the no-connection line is bold.
    p.setFont(CoveringFont(DesignFont(14, i == 0 && !stat_.done), text));
    p.setPen(!stat_.done ? MessageColour() : Look().Text);
    p.drawText(QRect(24, kLinesTop + i * kLineHeight, kClientWidth - 48, kLineHeight),
               Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  if (stat_.done) {
    // Lines 5-10 have been counted only since a later version: a small note says so.
    p.setFont(DesignFont(11, false));
    p.setPen(Look().Text);
    p.drawText(QRect(24, kLinesTop + 10 * kLineHeight + 2, kClientWidth - 48, 20),
               Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("* ") + Context().Tr(text_row::kStatsSinceVersion));
  }
}

}  // namespace tarvel
