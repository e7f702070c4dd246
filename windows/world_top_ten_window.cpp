/*
 * Shows the world top-ten views, each fetched through a loader callback that is given a view
 * number and a ranking key. The arrow buttons step through views 1 to kWorldViews with
 * wrap-around. In view 5, three buttons choose the tournament ranking by key 's', 'r' or 'k'.
 * ShowView stores the loaded view and repaints. PaintContents then draws the title, the loaded
 * lines, the record count, the player's own lines and, for a tournament place, a medal or the
 * written place.
 */
#include "windows/world_top_ten_window.h"

#include <QPainter>

#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "table/font_substitutes.h"
#include "table/qt_text.h"
#include "windows/country_flags.h"

namespace tarvel {

namespace {
constexpr int kRowsTop = 96;
constexpr int kRowHeight = 28;
}  // namespace

TFormWorldTopTen::TFormWorldTopTen(WindowContext& context, Loader load, int view, QWidget* parent)
    : AuxWindow(context, parent), load_(std::move(load)) {
  setWindowTitle(context.Own(WindowText::WorldTopTen));
  SetClientSize(kClientWidth, kClientHeight);
  TKexCardsButton* previous = AddButton(QStringLiteral("<"), QRect(14, 14, 44, 36), "previous");
  TKexCardsButton* next = AddButton(QStringLiteral(">"), QRect(542, 14, 44, 36), "next");
  // Stepping wraps: previous from view 1 goes to kWorldViews, and next from kWorldViews goes back
  // to 1. The current ranking is kept.
  connect(previous, &QPushButton::clicked, this,
          [this] { ShowView(view_.View == 1 ? online::kWorldViews : view_.View - 1, ranking_); });
  connect(next, &QPushButton::clicked, this,
          [this] { ShowView(view_.View == online::kWorldViews ? 1 : view_.View + 1, ranking_); });
  // The tournament's three rankings.
  const char* names[] = {"byScore", "byRating", "byDeals"};
  const char keys[] = {'s', 'r', 'k'};
  // Score, rating (the history's rating column) and games.
  const int rows[] = {text_row::kScore, text_row::kHistoryTimeHeader + 5, text_row::kGames};
  for (int i = 0; i < 3; ++i) {
    rankings_[static_cast<std::size_t>(i)] =
        AddButton(context.Tr(rows[i]), QRect(110 + i * 130, 56, 120, 30), names[i]);
    connect(rankings_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
            [this, key = keys[i]] { ShowView(5, key); });
  }
  TKexCardsButton* close = AddButton(context.Tr(text_row::kCloseButton), QRect(230, 514, 140, 36), "close");
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  ShowView(view);
}

void TFormWorldTopTen::ShowView(int view, char ranking) {
  // An out-of-range view number opens view 3 instead.
  if (view < 1 || view > online::kWorldViews) view = 3;
  ranking_ = ranking;
  // Without a loader the view is default-constructed. View is then set from the request, so the
  // arrows step from the requested view whatever the loader returned.
  view_ = load_ ? load_(view, ranking) : online::WorldTopTenView{};
  view_.View = view;
  for (TKexCardsButton* b : rankings_) b->setVisible(view == 5);
  update();
}

void TFormWorldTopTen::PaintLine(QPainter& p, const online::TopTenLine& line, int y, bool utf8) {
  // The view's Utf8 flag tells whether its strings are already UTF-8 or are CP1251 bytes that need
  // converting.
  const auto text = [utf8](const std::string& s) { return utf8 ? Q(s) : Q(Cp1251ToUtf8(s)); };
  p.drawText(QRect(20, y, 40, kRowHeight), Qt::AlignRight | Qt::AlignVCenter,
             QString::number(line.Place) + ".");
  if (!line.Flag.empty()) p.drawPixmap(QRect(68, y + 8, 16, 11), CountryCodeFlag(line.Flag));
  if (line.Face) {
    // Any Sex other than 'M' gets the woman's face, and a missing picture draws nothing.
    const QPixmap face = Context().pictures.Named(line.Sex == 'M' ? QStringLiteral("FaceMan16")
                                                                  : QStringLiteral("FaceWoman16"));
    if (!face.isNull()) p.drawPixmap(QRect(90, y + 6, 16, 16), face);
  }
  const QString nick = text(line.Nick);
  const QFont font = p.font();
  // One font covers both the nick and the place text. The original font is restored afterwards for
  // the score.
  p.setFont(CoveringFont(font, nick + text(line.Where)));
  p.drawText(QRect(112, y, 160, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(nick, Qt::ElideRight, 160));
  p.drawText(QRect(276, y, 210, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(text(line.Where), Qt::ElideRight, 210));
  p.setFont(font);
  p.drawText(QRect(490, y, 90, kRowHeight), Qt::AlignRight | Qt::AlignVCenter, text(line.Score).trimmed());
}

void TFormWorldTopTen::PaintContents(QPainter& p) {
  // "CUENTA. CLASIFICACIÓN. TODAS LAS PARTIDAS" and its kind take a smaller font between the arrows.
  const QString title = WorldViewTitleOf(view_.View, Context().options.Language);
  p.setFont(FittingFont(DesignFont(17, true, true), title, 470));
  p.setPen(Look().Accent);
  p.drawText(QRect(60, 14, 480, 36), Qt::AlignCenter, title);
  p.setFont(DesignFont(14, false));
  if (!view_.Connected) {
    p.setPen(MessageColour());
    p.drawText(QRect(20, kRowsTop, 560, kRowHeight), Qt::AlignCenter, Context().Own(WindowText::NoConnect));
    return;
  }
  p.setPen(Look().Text);
  int y = kRowsTop;
  for (const online::TopTenLine& line : view_.Lines) {
    PaintLine(p, line, y, view_.Utf8);
    y += kRowHeight;
  }
  // The footer always starts below ten rows, at 96 + 280 + 4 = 380, however many lines were
  // loaded.
  y = kRowsTop + 10 * kRowHeight + 4;
  // A negative count means no count line is drawn.
  if (view_.Count >= 0) {
    p.drawText(QRect(20, y, 560, 24), Qt::AlignLeft | Qt::AlignVCenter,
               Context().Tr(text_row::kRecordCount) + QStringLiteral(": ") + QString::number(view_.Count));
    y += 26;
  }
  p.setPen(Look().Accent);
  // At most two own lines are drawn, in the accent colour, continuing below the footer.
  for (std::size_t i = 0; i < view_.Own.size() && i < 2; ++i, y += kRowHeight)
    PaintLine(p, view_.Own[i], y, view_.Utf8);
  // The tournament: a place among the ten earns the medal with its number, any other is written out.
  if (view_.OwnPlace >= 1 && view_.OwnPlace <= 10) {
    const QPixmap medal = Context().pictures.Named(QStringLiteral("GMedal"));
    // The number picture's name pads the place to two digits, so place 7 asks for "GPlace07".
    const QPixmap number =
        Context().pictures.Named(QStringLiteral("GPlace%1").arg(view_.OwnPlace, 2, 10, QChar('0')));
    p.drawText(QRect(20, y, 200, 40), Qt::AlignLeft | Qt::AlignVCenter,
               Context().Tr(text_row::kYourPlace) + ":");
    if (!medal.isNull()) p.drawPixmap(QRect(220, y, 40, 40), medal);
    if (!number.isNull()) p.drawPixmap(QRect(224, y + 4, 32, 32), number);
  } else if (view_.OwnPlace > 10) {
    p.drawText(QRect(20, y, 560, 28), Qt::AlignLeft | Qt::AlignVCenter,
               Context().Tr(text_row::kYourPlace) + QStringLiteral(": ") + QString::number(view_.OwnPlace));
  }
}

}  // namespace tarvel
