// tarvel-make-icons OUT_DIR APP_ID
// Draws the application icon: two cards fanned on the table's green, an ace of spades before the trump
// queen of hearts. Writes OUT_DIR/hicolor/<n>x<n>/apps/APP_ID.png for the sizes a desktop asks for and
// OUT_DIR/hicolor/scalable/apps/APP_ID.svg, both from the same drawing.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <cstdio>

namespace {

constexpr double kDesign = 512;  // the drawing's own units; every size is a scale of it

// Builds a spade of height h about `centre` with width w = 0.9h: the point sits h/2 above,
// mirrored curves form the lobes, and the stem's foot spans 0.32w at h/2 below; for h = 170 that
// foot is about 49 units.
QPainterPath SpadePath(QPointF centre, double h) {
  QPainterPath p;
  const double w = h * 0.9;
  const QPointF top(centre.x(), centre.y() - h / 2);
  p.moveTo(top);
  p.cubicTo(centre.x() + w * 0.1, centre.y() - h * 0.3, centre.x() + w * 0.55, centre.y() - h * 0.05,
            centre.x() + w * 0.45, centre.y() + h * 0.18);
  p.cubicTo(centre.x() + w * 0.36, centre.y() + h * 0.36, centre.x() + w * 0.1, centre.y() + h * 0.3,
            centre.x() + w * 0.03, centre.y() + h * 0.15);
  p.lineTo(centre.x() + w * 0.16, centre.y() + h / 2);
  p.lineTo(centre.x() - w * 0.16, centre.y() + h / 2);
  p.lineTo(centre.x() - w * 0.03, centre.y() + h * 0.15);
  p.cubicTo(centre.x() - w * 0.1, centre.y() + h * 0.3, centre.x() - w * 0.36, centre.y() + h * 0.36,
            centre.x() - w * 0.45, centre.y() + h * 0.18);
  p.cubicTo(centre.x() - w * 0.55, centre.y() - h * 0.05, centre.x() - w * 0.1, centre.y() - h * 0.3, top.x(),
            top.y());
  return p;
}

// Builds a heart of height h and width 1.05h, starting at the tip h/2 below the centre; the lobes
// meet in a notch 0.25h above it.
QPainterPath HeartPath(QPointF centre, double h) {
  QPainterPath p;
  const double w = h * 1.05;
  const QPointF bottom(centre.x(), centre.y() + h / 2);
  p.moveTo(bottom);
  p.cubicTo(centre.x() - w * 0.2, centre.y() + h * 0.25, centre.x() - w * 0.55, centre.y() + h * 0.05,
            centre.x() - w * 0.5, centre.y() - h * 0.22);
  p.cubicTo(centre.x() - w * 0.45, centre.y() - h * 0.52, centre.x() - w * 0.08, centre.y() - h * 0.55,
            centre.x(), centre.y() - h * 0.25);
  p.cubicTo(centre.x() + w * 0.08, centre.y() - h * 0.55, centre.x() + w * 0.45, centre.y() - h * 0.52,
            centre.x() + w * 0.5, centre.y() - h * 0.22);
  p.cubicTo(centre.x() + w * 0.55, centre.y() + h * 0.05, centre.x() + w * 0.2, centre.y() + h * 0.25,
            bottom.x(), bottom.y());
  return p;
}

// One card, centred at the origin of the current transform.
void Card(QPainter& p, const QString& rank, const QPainterPath& suit, QColor ink, bool detail) {
  // The face spans 220 by 310 units about the origin, so the caller's translate and rotate place
  // and tilt the whole card.
  const QRectF face(-110, -155, 220, 310);
  p.setPen(QPen(QColor(60, 60, 60), 5));
  p.setBrush(QColor(252, 252, 250));
  p.drawRoundedRect(face, 22, 22);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(suit);
  if (!detail) return;
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setBold(true);
  font.setPixelSize(64);
  p.setFont(font);
  p.setPen(ink);
  // The rank's 80-unit box sits 10 units inside the face's left edge and 5 below its top.
  p.drawText(QRectF(-100, -150, 80, 80), Qt::AlignCenter, rank);
}

// Small sizes keep only the shapes: corner letters would be a blur at 16 or 24 pixels.
void DrawIcon(QPainter& p, double size, bool detail) {
  p.setRenderHint(QPainter::Antialiasing);
  // At 16 pixels the scale is 16/512 = 1/32, so the cards' coordinates keep their places at every
  // size.
  p.scale(size / kDesign, size / kDesign);
  QLinearGradient felt(0, 0, 0, kDesign);
  felt.setColorAt(0, QColor(18, 128, 62));
  felt.setColorAt(1, QColor(8, 84, 40));
  p.setPen(QPen(QColor(4, 60, 28), 8));
  p.setBrush(felt);
  // The felt is inset 12 units so the 8-unit border, which straddles the edge, stays inside the
  // image.
  p.drawRoundedRect(QRectF(12, 12, kDesign - 24, kDesign - 24), 80, 80);

  // Each card's translate and rotate are undone by restore; the queen is painted first so the ace
  // lies over it.
  p.save();
  p.translate(214, 270);
  p.rotate(-14);
  Card(p, QStringLiteral("Q"), HeartPath({0, 20}, 150), QColor(200, 20, 30), detail);
  p.restore();
  p.save();
  p.translate(300, 262);
  p.rotate(12);
  Card(p, QStringLiteral("A"), SpadePath({0, 20}, 170), QColor(20, 20, 24), detail);
  p.restore();
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform, chosen before QGuiApplication exists, lets the tool draw without a
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: tarvel-make-icons OUT_DIR APP_ID\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString id = QString::fromLocal8Bit(argv[2]);
  // Each size is drawn afresh from the design rather than scaled from a larger bitmap; sizes from
  // 48 up get rank letters.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(out).arg(size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter p(&image);
      DrawIcon(p, size, size >= 48);
    }
    // A failed directory or file write ends the tool with status 1, keeping sizes already written.
    if (!QDir().mkpath(dir) || !image.save(dir + "/" + id + ".png")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(dir));
      return 1;
    }
  }
  const QString scalable = out + "/hicolor/scalable/apps";
  QDir().mkpath(scalable);
  QSvgGenerator svg;
  svg.setFileName(scalable + "/" + id + ".svg");
  svg.setSize(QSize(512, 512));
  svg.setViewBox(QRect(0, 0, 512, 512));
  svg.setTitle(QStringLiteral("Tarvel"));
  {
    QPainter p(&svg);
    DrawIcon(p, 512, true);
  }
  return QFileInfo::exists(scalable + "/" + id + ".svg") ? 0 : 1;
}
