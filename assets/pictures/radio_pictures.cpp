/*
 * Draws the radio window's pictures and the online music buttons with QPainter and hands each one
 * to the sink, counting those it stores. Each drawing helper builds its own canvas from NewImage
 * and paints shapes in order, so later shapes cover earlier ones. RenderRadioPictures stores the
 * radio set, the volume scale, the frame and the station logos first. It then stores flags loaded
 * from PNG files, then the four music buttons under kBuiltIn. A flag that cannot be loaded ends
 * the run early with 0.
 */
#include "assets/pictures/radio_pictures.h"

#include <QPainterPath>
#include <functional>

#include "assets/pictures/drawing.h"
#include "media/radio_files.h"

namespace tarvel::assets {
namespace {

const QString kLibrary = QStringLiteral("KexRadio02.dll");
constexpr char kFlagDir[] = "/usr/share/flags/countries/16x11/";

// The radio set: a wooden cabinet with a speaker cloth, a tuning scale, two knobs and the lamp.
QImage RadioSet(bool on) {
  QImage image = NewImage(100, 100);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.drawLine(QPointF(62, 24), QPointF(84, 4));  // the aerial
  p.setBrush(QColor(200, 200, 200));
  p.drawEllipse(QPointF(84, 4), 3, 3);
  GlossyPlate(p, QRectF(4, 24, 92, 70), QColor(130, 75, 35), 12);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 45, 25));
  p.drawRoundedRect(QRectF(12, 32, 46, 54), 6, 6);
  p.setPen(QPen(QColor(160, 120, 70), 1.5));
  // Ten cloth lines, at y = 37, 42, … 82.
  for (double y = 37; y < 84; y += 5) p.drawLine(QPointF(15, y), QPointF(55, y));
  p.setPen(Qt::NoPen);
  p.setBrush(on ? QColor(255, 230, 150) : QColor(90, 80, 60));  // the scale glows while playing
  p.drawRoundedRect(QRectF(62, 32, 28, 14), 3, 3);
  p.setPen(QPen(QColor(120, 30, 20), 1.5));
  p.drawLine(QPointF(72, 33), QPointF(72, 45));
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(230, 210, 170));
  p.drawEllipse(QPointF(70, 74), 7, 7);
  p.drawEllipse(QPointF(86, 74), 5, 5);
  QRadialGradient lamp(QPointF(76, 56), 6);
  // The lamp is green while playing and red when off.
  const QColor light = on ? QColor(60, 240, 80) : QColor(240, 40, 40);
  lamp.setColorAt(0, light.lighter(160));
  lamp.setColorAt(1, light.darker(130));
  p.setBrush(lamp);
  p.drawEllipse(QPointF(76, 56), 5, 5);
  return image;
}

// The volume scale: ten bars rising from left to right, the first `step` lit.
QImage VolumeScale(int step) {
  QImage image = NewImage(150, 30);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 10; ++i) {
    // Heights grow from 6 to 25.8 px while every bar's bottom stays at y = 28; bar 9 spans x 134.5
    // to 145.5, inside the 150 px width.
    const double height = 6 + 2.2 * i;
    const QRectF bar(4 + 14.5 * i, 28 - height, 11, height);
    QColor colour = i < 6 ? QColor(60, 200, 70) : i < 8 ? QColor(240, 200, 40) : QColor(230, 60, 40);
    // Bars from index step onward are grey. Step 0 greys all ten, step 10 lights all of them, and
    // step 7 lights six green bars and one yellow bar.
    if (i >= step) colour = QColor(70, 70, 80);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(colour);
    p.drawRoundedRect(bar, 2, 2);
  }
  return image;
}

// A gilded frame with a clear middle, laid round the station's logo.
QImage Frame() {
  QImage image = NewImage(172, 102);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(1, 1, 170, 100), 10, 10);
  // The inner rectangle is added to the same path and, under the default odd-even fill, cut out of
  // the outer one. This leaves a 6 px gold ring whose opening is 158 x 88, the same size Logo
  // draws.
  path.addRoundedRect(QRectF(7, 7, 158, 88), 6, 6);
  p.setPen(QPen(QColor(90, 60, 10), 1));
  p.setBrush(GoldGradient(0, 172));
  p.drawPath(path);
  return image;
}

// A station's logo: a plate with its emblem and its name.
QImage Logo(QColor colour, const QString& title, const QString& emblem) {
  QImage image = NewImage(158, 88);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  GlossyPlate(p, QRectF(0, 0, 158, 88), colour, 6);
  // The emblem fills the upper 50 px with a named font; the title is drawn in the lower 30 px
  // without a font argument.
  OutlinedText(p, QRectF(0, 2, 158, 50), emblem, 38, QColor(255, 240, 200), QStringLiteral("DejaVu Sans"));
  OutlinedText(p, QRectF(0, 52, 158, 30), title, 17, QColor(255, 255, 255));
  return image;
}

// A round glossy button of the online music with its symbol.
QImage MusicButton(const std::function<void(QPainter&)>& symbol) {
  QImage image = NewImage(61, 61);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient body(QPointF(24, 20), 40);
  body.setColorAt(0, QColor(120, 170, 255));
  body.setColorAt(1, QColor(20, 50, 140));
  p.setPen(QPen(QColor(10, 20, 60), 2));
  p.setBrush(body);
  p.drawEllipse(QRectF(2, 2, 57, 57));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 60));
  p.drawEllipse(QRectF(12, 6, 37, 20));
  // White fill and a thin dark outline are set before the symbol callback runs, so each symbol
  // only has to draw its shapes.
  p.setBrush(QColor(255, 255, 255));
  p.setPen(QPen(QColor(10, 20, 60), 1));
  symbol(p);
  return image;
}

}  // namespace

int RenderRadioPictures(PictureSink& sink) {
  int n = 0;
  // Counts only the pictures the sink stores; a failed Put is recorded by the sink and skipped
  // here.
  auto put = [&](const QString& library, const QString& name, const QImage& image) {
    if (sink.Put(library, name, image)) ++n;
  };
  put(kLibrary, QStringLiteral("RRADIO_MAING"), RadioSet(true));
  put(kLibrary, QStringLiteral("RRADIO_MAINR"), RadioSet(false));
  for (int step = 0; step <= 10; ++step)
    put(kLibrary, QString("RRADIO_VOLUME%1").arg(step, 2, 10, QChar('0')), VolumeScale(step));
  put(kLibrary, QStringLiteral("RRADIO_RAMKA"), Frame());
  // The name is built from data and size, so it does not depend on a terminating zero.
  put(kLibrary, QString::fromLatin1(kDefaultStationLogo.data(), kDefaultStationLogo.size()),
      Logo(QColor(20, 110, 60), QStringLiteral("Tarvel Club Radio"),
           QString::fromUtf8("\u2660\u2665\u2663\u2666")));
  put(kLibrary, QStringLiteral("RRADIO_LOGO_CLUB"),
      Logo(QColor(40, 60, 150), QStringLiteral("Club Radio"), QString::fromUtf8("\u266B")));
  put(kLibrary, QString::fromLatin1(kUnknownStationLogo.data(), kUnknownStationLogo.size()),
      Logo(QColor(90, 90, 100), QStringLiteral("Radio"), QStringLiteral("?")));
  for (const RadioCountry& country : kRadioCountries) {
    const QImage flag(QString::fromLatin1(kFlagDir) +
                      QString::fromLatin1(country.Flag.data(), country.Flag.size()) + ".png");
    // A null image means the flag file could not be loaded. The return discards the count, though
    // the pictures stored so far stay written.
    if (flag.isNull()) return 0;
    put(kLibrary, "RFLAG_" + QString::fromLatin1(country.Code.data(), country.Code.size()), flag);
  }

  put(kBuiltIn, QStringLiteral("MP_Play"), MusicButton([](QPainter& p) {
        // The triangle's tip sits at y = 30.5, the vertical middle of the 61 px button.
        p.drawPolygon(QPolygonF({QPointF(24, 18), QPointF(24, 43), QPointF(44, 30.5)}));
      }));
  put(kBuiltIn, QStringLiteral("MP_Pause"), MusicButton([](QPainter& p) {
        p.drawRect(QRectF(21, 18, 7, 25));
        p.drawRect(QRectF(33, 18, 7, 25));
      }));
  put(kBuiltIn, QStringLiteral("MP_Next"), MusicButton([](QPainter& p) {
        p.drawPolygon(QPolygonF({QPointF(16, 19), QPointF(16, 42), QPointF(30, 30.5)}));
        p.drawPolygon(QPolygonF({QPointF(30, 19), QPointF(30, 42), QPointF(44, 30.5)}));
        p.drawRect(QRectF(44, 19, 3, 23));
      }));
  // The volume button: minus on the left (clicks up to x = 25), plus on the right (from x = 35); the
  // program writes the value in the middle.
  put(kBuiltIn, QStringLiteral("MP_Volume"), MusicButton([](QPainter& p) {
        p.drawRect(QRectF(9, 29, 11, 3));
        p.drawRect(QRectF(41, 29, 11, 3));
        // This vertical bar crosses the middle of the right bar at (46.5, 30.5), turning it into a
        // plus.
        p.drawRect(QRectF(45, 25, 3, 11));
      }));
  return n;
}

}  // namespace tarvel::assets
