// tarvel-sheets OUT_DIR [--program-dir DIR]
// Writes contact sheets of the table's pictures as PNG files, read through the same loaders as the game:
// every card set (36 faces, small and large), every back set, every background in its seven colours, the
// table pictures, and the button in all colours, both styles, heights 30/31/45/60 and five looks.
// The resource files are looked up from DIR (default: this program's directory) and its parent.
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImageReader>
#include <QPainter>
#include <cstdio>

#include "settings/options.h"
#include "table/card_images.h"
#include "table/draw_card.h"
#include "table/kex_cards_button.h"
#include "table/picture_library.h"
#include "table/picture_names.h"

using namespace tarvel;

namespace {

// The green fill behind the card, back and table-picture sheets; the background sheet uses black
// instead, and the button sheet a dark grey.
const QColor kFelt(10, 96, 32);

// Reports each file as "wrote" or "FAILED" on standard output and returns the result, so that main
// can fold it into the exit status.
bool Save(const QImage& image, const QString& path) {
  const bool ok = image.save(path);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

// The y is the text's baseline, so a label at y 17 fits inside the 24-pixel header strip that
// every sheet leaves free at its top.
void Label(QPainter& p, int x, int y, const QString& text) {
  p.setPen(Qt::white);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(13);
  p.setFont(f);
  p.drawText(x, y, text);
}

// Loads the same set twice, at window size 1 for the small faces and at window size 5 for the
// large ones, each into its own TableImages. Any message from either load counts, and a sheet with
// even one message is not written, so a broken set shows up in the exit status.
bool CardSheet(PictureLibraries& libs, int set, const QString& out) {
  Options options;
  options.CardSet = set;
  TableImages small, large;
  int messages = 0;
  auto count = [&](const QString& m) {
    ++messages;
    std::fprintf(stderr, "%s\n", qPrintable(m));
  };
  LoadCardFaces(options, 1, FactorsFor(1), libs, small, count);
  options.CardSet = set;
  LoadCardFaces(options, 5, FactorsFor(5), libs, large, count);
  const int lw = large.card.width, lh = large.card.height;
  // Nine columns, one per level, with a 6-pixel gap, plus a 20-pixel margin. Vertically: a
  // 24-pixel header, four small rows 100 apart, a 30-pixel gap, then four large rows of the card
  // height plus 6.
  QImage sheet(9 * (lw + 6) + 20, 24 + 4 * 100 + 30 + 4 * (lh + 6), QImage::Format_ARGB32_Premultiplied);
  sheet.fill(kFelt);
  QPainter p(&sheet);
  const std::string_view code = CardStyleCode(set);
  Label(p, 10, 17,
        QString("Set %1 \"%2\" %3: small 71 x 96 (top), large %4 x %5 (below)")
            .arg(set)
            .arg(QString::fromLatin1(code.data(), code.size()))
            .arg(IsNarrowCardSet(set) ? "narrow" : "wide")
            .arg(lw)
            .arg(lh));
  for (int v = 1; v <= 36; ++v) {
    // Card orders 1..36 run through the suits first: v = 6 gives level 1 and suit 1, which is the
    // second column and the second row. Small cards step 76 across and 100 down.
    const int level = (v - 1) / 4, suit = (v - 1) % 4;
    DrawCard(p, 10 + level * 76, 24 + suit * 100, CardOfOrder(v), small);
    // The large block starts below the four small rows (24 + 400) and the 30-pixel gap.
    DrawCard(p, 10 + level * (lw + 6), 24 + 400 + 30 + suit * (lh + 6), CardOfOrder(v), large);
  }
  p.end();
  // The && short-circuits, so a set that produced messages is never saved. The number is padded to
  // two digits: set 5 becomes "cards-05.png".
  return messages == 0 && Save(sheet, QString("%1/cards-%2.png").arg(out).arg(set, 2, 10, QChar('0')));
}

// Three rows of backs: small from window size 1, and large from window size 5, first with the wide
// set 0 and then with set 33, which IsNarrowCardSet counts as narrow. The rows start at y 24, 124
// and 330, so each large row gets 206 pixels.
bool BackSheet(PictureLibraries& libs, int back, const QString& out) {
  QImage sheet(10 * 152 + 20, 30 + 100 + 2 * 206, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(kFelt);
  QPainter p(&sheet);
  const std::string_view code = DeckBackStyleCode(back);
  Label(p, 10, 17,
        QString("Back set %1 \"%2\": small, large for wide sets (B), large for narrow sets (U)")
            .arg(back)
            .arg(QString::fromLatin1(code.data(), code.size())));
  bool ok = true;
  int row = 0;
  for (auto [windowSize, cardSet] : {std::pair{1, 0}, {5, 0}, {5, 33}}) {
    Options options;
    options.CardSet = cardSet;
    options.DeckBack = back;
    TableImages images;
    auto fail = [&](const QString& m) {
      ok = false;
      std::fprintf(stderr, "%s\n", qPrintable(m));
    };
    LoadCardFaces(options, windowSize, FactorsFor(windowSize), libs, images, fail);
    LoadDeckBacks(options, libs, images, fail);
    // Backs are drawn from index 1, and each is selected through backIndex before DrawBack,
    // because DrawBack takes the whole TableImages rather than a single back. Each back gets a
    // 152-pixel column.
    for (int i = 1; i < static_cast<int>(images.backs.size()); ++i) {
      images.backIndex = i;
      DrawBack(p, 10 + (i - 1) * 152, 24 + (row == 0 ? 0 : 100 + (row - 1) * 206), images);
    }
    ++row;
  }
  p.end();
  return ok && Save(sheet, QString("%1/backs-%2.png").arg(out).arg(back, 2, 10, QChar('0')));
}

// Eight cells in a 4 x 2 grid, each 380 x 250 with a 10-pixel gutter. Cells k = 0..6 are variants
// 0..6 at window size 1. Cell 7 is variant 0 again, at window size 5.
bool BackgroundSheet(PictureLibraries& libs, int background, const QString& out) {
  QImage sheet(4 * 390 + 10, 2 * 275 + 30, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(Qt::black);
  QPainter p(&sheet);
  Label(p, 10, 17,
        QString("Background %1, variants 0-6 (window size 1), and variant 0 at the large size")
            .arg(background));
  bool ok = true;
  for (int k = 0; k < 8; ++k) {
    Options options;
    options.Background = background;
    options.BackgroundVariant = k < 7 ? k : 0;
    TableImages images;
    LoadBackground(0, options, k < 7 ? 1 : 5, libs, images, [&](const QString& m) {
      ok = false;
      std::fprintf(stderr, "%s\n", qPrintable(m));
    });
    // Every background is squeezed into the same 380 x 250 cell, whatever size it was loaded at,
    // so only its look is compared.
    p.drawImage(QRect(10 + (k % 4) * 390, 24 + (k / 4) * 275, 380, 250), images.background);
    // The caption is the resource name built from the same background, variant and window size
    // that the load used, so the sheet shows which resource each cell came from.
    Label(
        p, 14 + (k % 4) * 390, 24 + (k / 4) * 275 + 266,
        QString::fromStdString(BackgroundResourceName(background, options.BackgroundVariant, k < 7 ? 1 : 5)));
  }
  p.end();
  return ok && Save(sheet, QString("%1/background-%2.png").arg(out).arg(background, 2, 10, QChar('0')));
}

// The loaders get no message callback here, so missing pictures do not fail this sheet. Only the
// Save result counts.
bool TablePicturesSheet(PictureLibraries& libs, const QString& out) {
  QImage sheet(1200, 880, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(kFelt);
  QPainter p(&sheet);
  Label(p, 10, 17,
        QStringLiteral("Special card codes (small and large), stock, bubbles, clocks, result animations"));
  // Twelve special codes in the small row, 80 apart. Only the first nine are drawn large, because
  // nine at 130 pixels apart already reach 1180 of the sheet's 1200-pixel width.
  const char* codes[] = {"##", "Fr", "KY", "KN", "Xb", "Xr", "Xn", "Xg", "Xy", "Xv", "Xa", "Xo"};
  Options options;
  TableImages small, large;
  LoadCardFaces(options, 1, FactorsFor(1), libs, small, {});
  LoadCardFaces(options, 4, FactorsFor(4), libs, large, {});
  for (int i = 0; i < 12; ++i) {
    TStr2 code;
    code.ch[0] = static_cast<Byte>(codes[i][0]);
    code.ch[1] = static_cast<Byte>(codes[i][1]);
    DrawCard(p, 10 + i * 80, 30, code, small);
    if (i < 9) DrawCard(p, 10 + i * 130, 140, code, large);
  }
  int x = 10;
  for (const char* name :
       {"GKolodaSmall", "GKolodaSmallB", "GKolodaLarge", "GKolodaLargeB", "GTimerR", "GTimerY"}) {
    const QImage img = libs.Picture({}, QString::fromLatin1(name));
    // A missing named picture becomes a 60 x 60 MissingPicture placeholder that carries its name,
    // and the row advances by 60 for it.
    p.drawImage(x, 320, img.isNull() ? MissingPicture(QString::fromLatin1(name), QSize(60, 60)) : img);
    x += (img.isNull() ? 60 : img.width()) + 12;
  }
  int y = 460;
  for (const char* name : {"SPBlue", "SPGreen", "SPRed", "SPYellow", "SPFiolet"}) {
    // Each bubble is drawn plain and then with the "B" suffix, side by side, 46 pixels apart
    // vertically from y 460. After the five bubbles, y has reached 690.
    p.drawImage(10, y, libs.Picture({}, QString::fromLatin1(name)));
    p.drawImage(190, y, libs.Picture({}, QString::fromLatin1(name) + "B"));
    y += 46;
  }
  for (const char* name : {"GKonBads", "GKonGood", "GKonNich", "GKonNach"}) {
    // The animations reuse y from the bubble rows and draw at y - 230, in the right-hand column
    // beside the bubbles. The first animation sits at 460, and each next one 110 lower.
    QImageReader reader(libs.ResourcePath({}, QString::fromLatin1(name)));
    const int frames = reader.imageCount();
    // Three frames of each animation: the first, the middle and the last.
    for (int k = 0; k < 3; ++k) {
      reader.jumpToImage(k == 0 ? 0 : k == 1 ? frames / 2 : frames - 1);
      const QImage frame = reader.read();
      p.drawImage(540 + k * 215, y - 230,
                  frame.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    Label(p, 540, y - 236, QString("%1: %2 frames").arg(QString::fromLatin1(name)).arg(frames));
    y += 110;
  }
  p.end();
  return Save(sheet, out + "/table-pictures.png");
}

// Rows run through eight colours times four heights, and columns through five looks. Each look
// gets a fresh button, so no state such as hover or disabled carries over from one cell to the
// next.
bool ButtonSheet(bool framed, const QString& out) {
  const int heights[] = {30, 31, 45, 60};
  const char* colours[] = {"DRed", "DGreen", "DBlue", "DNavy", "DYellow", "DViolet", "DOrang", "DCards"};
  const char* looks[] = {"normal", "hover", "pressed", "disabled", "focused"};
  const int cellW = 150, cellH = 70;
  // A 110-pixel label column plus five 150-pixel cells across. Down: a 30-pixel header plus 32
  // rows of 70.
  QImage sheet(110 + 5 * cellW, 30 + 8 * 4 * cellH, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(60, 60, 70));
  QPainter p(&sheet);
  Label(p, 10, 17,
        QString("%1 style: normal, hover (light font), pressed, disabled (silver), focused")
            .arg(framed ? "Framed" : "Round"));
  bool ok = true;
  for (int c = 0; c < 8; ++c)
    for (int h = 0; h < 4; ++h) {
      // Rows are grouped by colour, then by height: c = 1 and h = 2 give row 6, so y = 30 + 6 * 70
      // = 450.
      const int y = 30 + (c * 4 + h) * cellH;
      Label(p, 6, y + 20, QString("%1 %2").arg(colours[c]).arg(heights[h]));
      for (int look = 0; look < 5; ++look) {
        TKexCardsButton button;
        button.resize(130, heights[h]);
        button.setText(QString::fromLatin1(looks[look]));
        button.SetColorSB(static_cast<TColorSB>(c));
        button.SetFramed(framed);
        // Indices 2 and 4 (labelled DBlue and DYellow) get a black caption; all the others get
        // white.
        button.SetFontColor(c == 4 || c == 2 ? Qt::black : Qt::white);
        button.SetLightFont(true);
        button.SetColorMouse(QColor(255, 255, 0));
        button.SetGrayDis(true);
        TOwnerDrawState state;
        if (look == 1) {
          // The enter event is delivered straight to the button, so it takes itself as being under
          // the mouse without a real cursor.
          QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
          QCoreApplication::sendEvent(&button, &enter);
        }
        if (look == 2) state.pressed = true;
        if (look == 3) {
          button.setEnabled(false);
          state.disabled = true;
        }
        if (look == 4) {
          button.setDefault(true);
          state.focused = true;
        }
        p.save();
        p.translate(110 + look * cellW, y);
        QString error;
        // DrawFace is called before the && so that every cell is drawn, even after an earlier
        // failure.
        ok = button.DrawFace(p, state, &error) && ok;
        p.restore();
      }
    }
  p.end();
  return ok && Save(sheet, QString("%1/buttons-%2.png").arg(out).arg(framed ? "framed" : "round"));
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform lets the tool run without a display; a platform already set in the
  // environment is left alone.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  QString out, programDir;
  // The first argument that is not --program-dir and its value becomes OUT_DIR; any further plain
  // arguments are ignored.
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == "--program-dir" && i + 1 < args.size())
      programDir = args[++i];
    else if (out.isEmpty())
      out = args[i];
  }
  if (out.isEmpty()) {
    std::fprintf(stderr, "usage: tarvel-sheets OUT_DIR [--program-dir DIR]\n");
    // Exit code 2 means a usage error, 1 means at least one sheet failed, and 0 means every sheet
    // was written.
    return 2;
  }
  QDir().mkpath(out);
  PictureLibraries libs(programDir);
  bool ok = true;
  // The call comes before && ok, so every sheet is attempted even after a failure.
  for (int set = 0; set < kCardSetCount; ++set) ok = CardSheet(libs, set, out) && ok;
  for (int back = 0; back < kDeckBackSets; ++back) ok = BackSheet(libs, back, out) && ok;
  for (int bg = 1; bg <= kBackgroundCount; ++bg) ok = BackgroundSheet(libs, bg, out) && ok;
  ok = TablePicturesSheet(libs, out) && ok;
  ok = ButtonSheet(false, out) && ok;
  ok = ButtonSheet(true, out) && ok;
  return ok ? 0 : 1;
}
