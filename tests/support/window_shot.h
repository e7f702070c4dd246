#pragma once
// Pictures for a person to look at: with TARVEL_SHOTS=DIR set, a test saves what a window shows as
// DIR/NAME.png; without it nothing is saved and nothing else changes.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace tarvel::test {

// The folder TARVEL_SHOTS names; empty when no pictures are wanted.
inline QString ShotsDir() {
  return QString::fromUtf8(qgetenv("TARVEL_SHOTS"));
}

// A picture already taken (a part of a window) as NAME.png.
inline void Shot(const QImage& picture, const QString& name) {
  const QString dir = ShotsDir();
  if (!dir.isEmpty()) picture.save(QDir(dir).filePath(name + ".png"));
}

// The window as it shows now, as NAME.png: a window not shown yet is shown first, and what it still has to
// paint is painted.
inline void Shot(QWidget& window, const QString& name) {
  const QString dir = ShotsDir();
  if (dir.isEmpty()) return;
  if (!window.isVisible()) window.show();
  QApplication::processEvents();
  window.grab().save(QDir(dir).filePath(name + ".png"));
}

}  // namespace tarvel::test
