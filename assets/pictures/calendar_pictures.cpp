#include "assets/pictures/calendar_pictures.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "assets/pictures/drawing.h"
#include "settings/calendar.h"
#include "table/picture_names.h"

namespace tarvel::assets {
namespace {

const QString kLibrary = QString::fromLatin1(kCalendarLibrary.data(), kCalendarLibrary.size());

// Everything is drawn four times larger and reduced at the end, which keeps thin lines and emoji edges
// smooth.
constexpr int kOversample = 4;
constexpr int kPictureWidth = 54, kPictureHeight = 70, kSignSize = 26;

using Scene = std::function<void(QPainter&)>;

QImage Render(int width, int height, const Scene& scene) {
  QImage big = NewImage(width * kOversample, height * kOversample);
  {
    QPainter p(&big);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.scale(kOversample, kOversample);
    scene(p);
  }
  return big.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// An emoji from the colour emoji font, trimmed to what it covers.
QImage EmojiImage(const QString& emoji) {
  static const int kSize = 160;
  QImage image = NewImage(kSize * 2, kSize * 2);
  {
    QPainter p(&image);
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(kSize);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, emoji);
  }
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) < 8) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QImage() : image.copy(left, top, right - left + 1, bottom - top + 1);
}

// The emoji fitted into `box`, centred, its proportions kept. An emoji the font lacks leaves a visible mark,
// so that a missing glyph shows on the contact sheets instead of passing as an empty picture.
void Emoji(QPainter& p, const QString& emoji, const QRectF& box) {
  const QImage image = EmojiImage(emoji);
  if (image.isNull()) {
    p.fillRect(box, Qt::magenta);
    return;
  }
  const double k = std::min(box.width() / image.width(), box.height() / image.height());
  const QSizeF size(image.width() * k, image.height() * k);
  p.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
}

// A flag on a pole with a golden knob.
void FlagOnPole(QPainter& p, const QString& flag) {
  p.setPen(QPen(QColor(120, 85, 45), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(6, 8), QPointF(6, 67));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(230, 180, 40));
  p.drawEllipse(QPointF(6, 6.5), 2.6, 2.6);
  Emoji(p, flag, QRectF(7, 9, 46, 34));
}

// A round medallion behind an eastern animal: red lacquer with a gold rim.
void Medallion(QPainter& p, const QString& animal) {
  QRadialGradient g(QPointF(22, 30), 30);
  g.setColorAt(0, QColor(235, 70, 55));
  g.setColorAt(1, QColor(150, 20, 20));
  p.setPen(QPen(QColor(225, 180, 60), 2));
  p.setBrush(g);
  p.drawEllipse(QPointF(27, 36), 25, 25);
  p.setPen(QPen(QColor(255, 215, 110, 160), 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(27, 36), 22, 22);
  Emoji(p, animal, QRectF(9, 18, 36, 36));
}

// A golden Orthodox cross on an onion dome: the church's feasts.
void OrthodoxDome(QPainter& p) {
  const QColor gold(225, 175, 40), dark(150, 105, 10);
  p.setPen(QPen(dark, 0.8));
  p.setBrush(gold);
  p.drawRect(QRectF(25.5, 4, 3, 26));   // upright
  p.drawRect(QRectF(22.5, 8, 9, 2.2));  // the small top bar
  p.drawRect(QRectF(18, 13, 18, 2.8));  // the main bar
  QPolygonF foot;                       // the slanted footrest
  foot << QPointF(20, 24) << QPointF(34, 19.5) << QPointF(34, 22) << QPointF(20, 26.5);
  p.drawPolygon(foot);
  QPainterPath dome;
  dome.moveTo(27, 30);
  dome.cubicTo(33, 38, 46, 42, 44, 54);
  dome.lineTo(10, 54);
  dome.cubicTo(8, 42, 21, 38, 27, 30);
  p.setBrush(GoldGradient(10, 44));
  p.drawPath(dome);
  p.setBrush(QColor(235, 230, 215));
  p.setPen(QPen(QColor(150, 140, 120), 0.8));
  p.drawRect(QRectF(12, 54, 30, 14));
  p.setBrush(QColor(90, 70, 50));
  p.drawRoundedRect(QRectF(23.5, 58, 7, 10), 3, 3);
}

// A golden Latin cross in a halo of rays: the Catholic feasts.
void LatinCross(QPainter& p) {
  for (int i = 0; i < 16; ++i) {
    const double a = M_PI * i / 8;
    p.setPen(QPen(QColor(250, 200, 60, i % 2 ? 90 : 160), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(27 + 9 * std::cos(a), 26 + 9 * std::sin(a)),
               QPointF(27 + 24 * std::cos(a), 26 + 24 * std::sin(a)));
  }
  p.setPen(QPen(QColor(130, 85, 5), 0.9));
  p.setBrush(GoldGradient(20, 34));
  QPainterPath cross;
  cross.addRect(QRectF(23.5, 6, 7, 60));
  cross.addRect(QRectF(12, 18, 30, 7));
  p.drawPath(cross.simplified());
}

// The black and orange ribbon of the military glory days, looped like a badge.
void GeorgeRibbon(QPainter& p) {
  QPainterPath loop;
  loop.moveTo(13, 67);
  loop.cubicTo(22, 48, 40, 30, 38, 16);
  loop.cubicTo(36, 4, 18, 4, 16, 16);
  loop.cubicTo(14, 30, 32, 48, 41, 67);
  const QColor black(25, 20, 15), orange(240, 130, 20);
  const double width = 10;
  for (int stripe = 0; stripe < 5; ++stripe) {
    p.setPen(QPen(stripe % 2 ? orange : black, width * (5 - stripe) / 5, Qt::SolidLine, Qt::FlatCap,
                  Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(loop);
  }
}

// An order of the Great Patriotic War: gold rays, a ruby star, a gold centre.
void Order(QPainter& p) {
  QPainterPath rays;
  for (int i = 0; i < 16; ++i) {
    const double a = M_PI * i / 8 - M_PI / 2, r = i % 2 ? 15 : 25;
    const QPointF q(27 + r * std::cos(a), 35 + r * std::sin(a));
    i == 0 ? rays.moveTo(q) : rays.lineTo(q);
  }
  rays.closeSubpath();
  QRadialGradient g(QPointF(27, 35), 25);
  g.setColorAt(0, QColor(255, 235, 150));
  g.setColorAt(1, QColor(190, 135, 20));
  p.setPen(QPen(QColor(140, 95, 10), 0.8));
  p.setBrush(g);
  p.drawPath(rays);
  DrawStar(p, QPointF(27, 36), 19, QColor(200, 20, 30));
  p.setPen(QPen(QColor(140, 95, 10), 0.8));
  p.setBrush(QColor(240, 200, 80));
  p.drawEllipse(QPointF(27, 36), 6, 6);
  DrawStar(p, QPointF(27, 36), 4, QColor(200, 20, 30));
}

// Three painted Easter eggs.
void EasterEggs(QPainter& p) {
  struct Egg {
    QPointF centre;
    QColor colour;
    double tilt;
  };
  const Egg eggs[] = {{{15, 30}, QColor(200, 30, 40), -14},
                      {{39, 30}, QColor(40, 90, 200), 14},
                      {{27, 46}, QColor(240, 180, 30), 0}};
  for (const Egg& egg : eggs) {
    p.save();
    p.translate(egg.centre);
    p.rotate(egg.tilt);
    p.scale(1.3, 1.3);
    QPainterPath shape;
    shape.moveTo(0, -15);
    shape.cubicTo(9, -15, 12, 2, 11, 6);
    shape.cubicTo(10, 13, 5, 15, 0, 15);
    shape.cubicTo(-5, 15, -10, 13, -11, 6);
    shape.cubicTo(-12, 2, -9, -15, 0, -15);
    QRadialGradient g(QPointF(-4, -6), 20);
    g.setColorAt(0, egg.colour.lighter(150));
    g.setColorAt(1, egg.colour.darker(130));
    p.setPen(QPen(egg.colour.darker(180), 0.7));
    p.setBrush(g);
    p.drawPath(shape);
    p.setClipPath(shape);
    p.setPen(QPen(QColor(255, 250, 230), 1.4));
    QPolygonF zigzag;
    for (int i = 0; i <= 8; ++i) zigzag << QPointF(-12 + i * 3, i % 2 ? -1 : 3);
    p.drawPolyline(zigzag);
    p.drawLine(QPointF(-12, -6), QPointF(12, -6));
    p.drawLine(QPointF(-12, 8), QPointF(12, 8));
    p.restore();
  }
}

// Holiday pictures made of colour emoji, each placed in the 54 x 70 picture.
struct Placed {
  const char* emoji;
  QRectF box;
};
const std::map<QString, std::vector<Placed>>& EmojiPictures() {
  static const std::map<QString, std::vector<Placed>> pictures = {
      {"R_NEWYEAR", {{"🎄", {2, 2, 50, 56}}, {"🎁", {34, 50, 18, 18}}}},
      {"R_RUSZNAN", {{"📚", {4, 30, 46, 38}}, {"🎓", {9, 2, 36, 32}}}},
      {"R_LOVE000", {{"💘", {2, 10, 50, 50}}}},
      {"R_USAPATR", {{"☘️", {3, 10, 48, 50}}}},
      {"R_1April0", {{"🤡", {2, 10, 50, 50}}}},
      {"R_1May000", {{"🎈", {2, 2, 26, 36}}, {"🌷", {20, 22, 32, 46}}}},
      {"R_BABY000", {{"👶", {4, 4, 46, 44}}, {"🧸", {30, 44, 22, 24}}}},
      {"R_FRAMUS0", {{"🎷", {4, 18, 40, 50}}, {"🎶", {30, 2, 22, 22}}}},
      {"R_USA4JUL", {{"🎆", {2, 2, 50, 46}}, {"🇺🇸", {12, 48, 30, 20}}}},
      {"R_USAROCK", {{"🎸", {2, 8, 50, 56}}}},
      {"R_WAR0000", {{"🕊️", {2, 10, 50, 50}}}},
      {"R_OLD0000", {{"👵", {2, 6, 30, 32}}, {"👴", {22, 32, 30, 32}}}},
      {"R_TEACHER", {{"🧑‍🏫", {2, 4, 50, 48}}, {"🍎", {36, 50, 16, 18}}}},
      {"R_HALLO00", {{"🎃", {3, 20, 48, 46}}, {"🦇", {16, 2, 24, 18}}}},
      {"R_USABLAG", {{"🦃", {2, 8, 50, 54}}}},
      {"R_ROGDEST", {{"🌟", {14, 1, 26, 26}}, {"👼", {5, 24, 44, 44}}}},
  };
  return pictures;
}

// The holiday pictures drawn otherwise: flags on poles, numbers with a motif, the drawn ones.
const std::map<QString, Scene>& DrawnScenes() {
  static const std::map<QString, Scene> scenes = {
      {"R_USAFLAG", [](QPainter& p) { FlagOnPole(p, "🇺🇸"); }},
      {"R_RUSFLAG", [](QPainter& p) { FlagOnPole(p, "🇷🇺"); }},
      {"R_FRAFLAG", [](QPainter& p) { FlagOnPole(p, "🇫🇷"); }},
      {"R_ISPFLAG", [](QPainter& p) { FlagOnPole(p, "🇪🇸"); }},
      {"R_DEUFLAG", [](QPainter& p) { FlagOnPole(p, "🇩🇪"); }},
      {"R_ENGFLAG", [](QPainter& p) { FlagOnPole(p, "🇬🇧"); }},
      {"R_8MARCH0",
       [](QPainter& p) {
         OutlinedText(p, QRectF(0, 0, 54, 30), "8", 30, QColor(230, 40, 90));
         Emoji(p, "💐", QRectF(6, 26, 42, 43));
       }},
      {"R_ALLPROG",
       [](QPainter& p) {
         OutlinedText(p, QRectF(0, 2, 54, 20), "256", 17, QColor(40, 200, 90));
         Emoji(p, "💻", QRectF(3, 24, 48, 42));
       }},
      {"R_RUSORDN", Order},
      {"R_RUSGEOR", GeorgeRibbon},
      {"R_PASXA00", EasterEggs},
      {"R_PRAKRES", OrthodoxDome},
      {"R_KATKRES", LatinCross},
  };
  return scenes;
}

// The scene of a holiday picture; an empty one when the name has no drawing.
Scene HolidayScene(const QString& name) {
  if (const auto drawn = DrawnScenes().find(name); drawn != DrawnScenes().end()) return drawn->second;
  const auto placed = EmojiPictures().find(name);
  if (placed == EmojiPictures().end()) return {};
  return [&pieces = placed->second](QPainter& p) {
    for (const Placed& piece : pieces) Emoji(p, QString::fromUtf8(piece.emoji), piece.box);
  };
}

// A tear-off calendar leaf: paper under a red binding with two rings.
QImage BlankLeaf() {
  return Render(60, 100, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(2, 2, 58, 98), 3, 3);  // shadow
    QLinearGradient paper(0, 0, 0, 100);
    paper.setColorAt(0, QColor(255, 254, 248));
    paper.setColorAt(1, QColor(243, 238, 222));
    p.setPen(QPen(QColor(170, 160, 140), 0.8));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(0.5, 0.5, 57.5, 97.5), 3, 3);
    QLinearGradient band(0, 0, 0, 18);
    band.setColorAt(0, QColor(220, 50, 45));
    band.setColorAt(1, QColor(150, 20, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    QPainterPath top;
    top.addRoundedRect(QRectF(0.5, 0.5, 57.5, 19), 3, 3);
    top.addRect(QRectF(0.5, 10, 57.5, 9.5));
    p.drawPath(top.simplified());
    for (double x : {16.0, 42.0}) {
      p.setBrush(QColor(60, 10, 10));
      p.drawEllipse(QPointF(x, 10), 3, 3);
      p.setPen(QPen(QColor(200, 200, 210), 1.4));
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(x - 2.5, 1.5, 5, 9), 0, 180 * 16);
      p.setPen(Qt::NoPen);
    }
    p.setPen(QPen(QColor(200, 190, 170), 0.5, Qt::DashLine));
    p.drawLine(QPointF(2, 20.5), QPointF(56, 20.5));  // the perforation
  });
}

// A zodiac sign: its symbol in white on a disc of its element's colour.
QImage Sign(int sign) {
  static const QColor kElements[4] = {QColor(215, 70, 40), QColor(70, 140, 60), QColor(220, 160, 30),
                                      QColor(40, 110, 200)};  // fire, earth, air, water
  return Render(kSignSize, kSignSize, [sign](QPainter& p) {
    const QColor c = kElements[(sign - 1) % 4];
    QRadialGradient g(QPointF(10, 9), 16);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c.darker(120));
    p.setPen(QPen(c.darker(170), 0.8));
    p.setBrush(g);
    p.drawEllipse(QRectF(0.5, 0.5, 25, 25));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(17);
    font.setBold(true);
    QPainterPath path;
    const QString symbol(QChar(0x2648 + sign - 1));
    const QFontMetricsF fm(font);
    const QRectF bounds = fm.tightBoundingRect(symbol);
    path.addText(13 - bounds.center().x(), 13 - bounds.center().y(), font, symbol);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(path);
  });
}

}  // namespace

int RenderCalendarPictures(PictureSink& sink) {
  // Without the emoji font every animal and most holidays would come out as blank boxes.
  if (!QFontDatabase::hasFamily(QStringLiteral("Noto Color Emoji"))) {
    std::fprintf(stderr, "calendar: the font Noto Color Emoji is missing (Debian: fonts-noto-color-emoji)\n");
    return 0;
  }
  int count = 0;
  const auto put = [&](const QString& name, const QImage& image) {
    if (sink.Put(kLibrary, name, image)) ++count;
  };
  put(QStringLiteral("R_BASE"), BlankLeaf());
  for (int sign = 1; sign <= 12; ++sign) put(QString::fromStdString(SignPicture(sign)), Sign(sign));
  static const char* const kAnimals[12] = {"🐀", "🐂", "🐅", "🐇", "🐉", "🐍", "🐎", "🐐", "🐒", "🐓", "🐕", "🐖"};
  for (int animal = 0; animal < 12; ++animal) {
    const std::string_view name = AnimalPicture(animal);
    put(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
        Render(kPictureWidth, kPictureHeight,
               [animal](QPainter& p) { Medallion(p, QString::fromUtf8(kAnimals[animal])); }));
  }
  // Every picture the holiday table names, once; a name without a drawing fails the build.
  std::set<QString> named;
  for (std::string_view row : kHolidayTable) {
    TInfoX holiday;
    if (ParseHolidayRow(row, holiday)) named.insert(QString::fromStdString(holiday.Picture));
  }
  for (const QString& name : named) {
    const Scene scene = HolidayScene(name);
    if (!scene) {
      std::fprintf(stderr, "calendar: no drawing for the holiday picture %s\n", qPrintable(name));
      return 0;
    }
    put(name, Render(kPictureWidth, kPictureHeight, scene));
  }
  return count;
}

}  // namespace tarvel::assets
