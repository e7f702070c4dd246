#pragma once
// The about window: the program's name and version, what it is, and the free software it is made with.
#include "windows/aux_window.h"

namespace tarvel {

class TFormAbout : public AuxWindow {
 public:
  explicit TFormAbout(WindowContext& context, QWidget* parent = nullptr);

  // The version of this build ("0.1").
  static QString VersionText();
  // The lines under the name, as shown.
  QStringList Lines() const;

 protected:
  void PaintContents(QPainter& p) override;

 private:
  // Lays the texts out under the title, drawing them when given a painter; returns the bottom of the
  // last line in design pixels.
  int Flow(QPainter* p) const;

  QPixmap title_;
};

}  // namespace tarvel
