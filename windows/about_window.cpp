/*
 * Builds the about window: a title picture, or the product name in large capitals when no picture
 * is loaded, then the product name, the version, a line about the program and the credits, each
 * centred and wrapped. One layout pass, Flow, both measures and draws. The constructor runs it
 * without a painter to find where the text ends, then sizes the window and places the Ok button
 * from that. PaintContents runs it again with a painter, so the drawing matches the size.
 */
#include "windows/about_window.h"

#include <QPainter>
#include <vector>

#include "settings/text_rows.h"
#include "table/qt_text.h"
#include "table/window_texts.h"

#ifndef TARVEL_VERSION
// A build that does not define the version shows "0".
#define TARVEL_VERSION "0"
#endif

namespace tarvel {

namespace {
constexpr int kWidth = 540;
constexpr int kMargin = 28;  // the text's side margins

}  // namespace

QString TFormAbout::VersionText() {
  return QStringLiteral(TARVEL_VERSION);
}

TFormAbout::TFormAbout(WindowContext& context, QWidget* parent) : AuxWindow(context, parent) {
  setWindowTitle(context.Tr(text_row::kAbout));
  title_ = context.pictures.Named(QStringLiteral("GTitle"));
  // The window grows with its texts: every line wraps inside the margins, none is cut at a side.
  const int textEnd = Flow(nullptr);
  // The 58 pixels under the text hold the 12-pixel gap, the 32-pixel button and 14 pixels below
  // it.
  SetClientSize(kWidth, textEnd + 58);
  TKexCardsButton* ok = AddButton(QStringLiteral("Ok"), QRect(kWidth / 2 - 50, textEnd + 12, 100, 32), "ok");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Flow takes entries 0 to 2 by index and styles every entry from 3 on as a small credit line, so
// the order here is the order on screen.
QStringList TFormAbout::Lines() const {
  const int lang = Context().options.Language;
  return {WindowTextOf(WindowText::Version, lang).arg(VersionText()),
          WindowTextOf(WindowText::AboutLine, lang),
          WindowTextOf(WindowText::Credits, lang),
          WindowTextOf(WindowText::CreditCards, lang),
          WindowTextOf(WindowText::CreditVoice, lang),
          WindowTextOf(WindowText::CreditMusic, lang),
          WindowTextOf(WindowText::CreditToolkit, lang).arg(QString::fromLatin1(qVersion()))};
}

int TFormAbout::Flow(QPainter* p) const {
  const QRect titleRect(70, 14, 400, 106);
  if (p && !title_.isNull()) {
    p->drawPixmap(titleRect, title_);
  } else if (p) {
    p->setFont(DesignFont(44, true, true));
    p->setPen(Look().Accent);
    p->drawText(titleRect, Qt::AlignCenter, Q(Context().texts.ProductNameCapitals()));
  }
  const QStringList lines = Lines();
  struct Piece {
    QString text;
    QFont font;
    QColor colour;
    int gapBefore;
  };
  std::vector<Piece> pieces{{Q(Context().texts.ProductName()), DesignFont(18, true, true), Look().Text, 0},
                            {lines[0], DesignFont(14, false), Look().Text, 2},
                            {lines[1], DesignFont(14, false), Look().Text, 4},
                            {lines[2], DesignFont(14, true), Look().Accent, 10}};
  for (int i = 3; i < lines.size(); ++i) pieces.push_back({lines[i], DesignFont(12, false), Look().Text, 3});
  // The text starts at 124, just below the title area, which ends at 14 + 106 = 120.
  int y = 124;
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
  for (const Piece& piece : pieces) {
    y += piece.gapBefore;
    // The 1000-pixel height only bounds the measurement. With word wrap, the text's real height at
    // the 484-pixel width (540 less two 28-pixel margins) decides where the next piece starts.
    const QRect room(kMargin, y, kWidth - 2 * kMargin, 1000);
    const int height = QFontMetrics(piece.font).boundingRect(room, flags, piece.text).height();
    if (p) {
      p->setFont(piece.font);
      p->setPen(piece.colour);
      p->drawText(QRect(kMargin, y, kWidth - 2 * kMargin, height), flags, piece.text);
    }
    y += height;
  }
  return y;
}

void TFormAbout::PaintContents(QPainter& p) {
  Flow(&p);
}

}  // namespace tarvel
