/*
 * Builds the radio dialog in three columns: the country list, the station list and a side panel
 * with logo, set, volume and OK. Every choice is passed straight to the shared Radio, and
 * ShowState then redraws the side panel from radio_.State(). The `changed` callback reports on/off
 * and station changes to the owner. The `filling_` flag is set around list changes the window
 * makes itself, so that they do not reach the Radio. Pictures come through RadioLibrary, which
 * falls back to a name plate when a picture is missing.
 */
#include "windows/radio_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "table/kex_cards_button.h"

namespace tarvel {
namespace {

// Stored names are CP1251 bytes; they are converted to UTF-8 before becoming a QString.
QString Shown(const std::string& cp1251) {
  return QString::fromStdString(Cp1251ToUtf8(cp1251));
}
// Uses the view's size, so the text needs no terminating zero.
QString Latin(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QPixmap RadioLibrary::Picture(const QString& name, QSize fallbackSize) {
  const QImage image = libraries_.Picture(Radio::kLibraryFile, name);
  // A null image means the library or the picture is missing; a plate of `fallbackSize` is drawn
  // in its place.
  return QPixmap::fromImage(image.isNull() ? MissingPicture(name, fallbackSize) : image);
}

RadioWindow::RadioWindow(const WindowContext& context, Radio& radio, RadioLibrary& pictures, QWidget* parent)
    : QDialog(parent), context_(context), radio_(radio), pictures_(pictures) {
  setObjectName(QStringLiteral("RadioWindow"));
  setWindowTitle(context.Tr(text_row::kRadio));
  setModal(true);

  auto* layout = new QHBoxLayout(this);
  countries_ = new QListWidget(this);
  countries_->setObjectName(QStringLiteral("RadioCountries"));
  countries_->setIconSize(QSize(24, 16));
  // One row per kRadioCountries entry, in its order, so a row number is the same index that
  // ChooseCountry takes and State().KakStations holds.
  for (const RadioCountry& country : kRadioCountries) {
    auto* item = new QListWidgetItem(Latin(country.Name), countries_);
    // The flag's fallback plate is 16 x 11; it is stretched to 24 x 16, ignoring the aspect ratio,
    // so that every icon fills the list's icon size.
    item->setIcon(QIcon(pictures_.Picture("RFLAG_" + Latin(country.Code), QSize(16, 11))
                            .scaled(24, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  }
  countries_->setMinimumWidth(190);
  layout->addWidget(countries_);

  stations_ = new QListWidget(this);
  stations_->setObjectName(QStringLiteral("RadioStations"));
  stations_->setIconSize(QSize(24, 16));
  stations_->setMinimumWidth(210);
  layout->addWidget(stations_);

  auto* side = new QVBoxLayout;
  logo_ = new QLabel(this);
  logo_->setObjectName(QStringLiteral("RadioLogo"));
  logo_->setFixedSize(172, 102);
  side->addWidget(logo_, 0, Qt::AlignHCenter);
  set_ = new QLabel(this);
  set_->setObjectName(QStringLiteral("RadioSet"));
  set_->setFixedSize(100, 100);
  set_->setCursor(Qt::PointingHandCursor);
  set_->installEventFilter(this);
  side->addWidget(set_, 0, Qt::AlignHCenter);
  auto* volumeRow = new QHBoxLayout;
  minus_ = new TKexCardsButton(this);
  minus_->setObjectName(QStringLiteral("RadioVolumeMinus"));
  minus_->setText(QStringLiteral("-"));
  minus_->setFixedSize(30, 30);
  volume_ = new QLabel(this);
  volume_->setObjectName(QStringLiteral("RadioVolume"));
  volume_->setFixedSize(150, 30);
  plus_ = new TKexCardsButton(this);
  plus_->setObjectName(QStringLiteral("RadioVolumePlus"));
  plus_->setText(QStringLiteral("+"));
  plus_->setFixedSize(30, 30);
  volumeRow->addWidget(minus_);
  volumeRow->addWidget(volume_);
  volumeRow->addWidget(plus_);
  side->addLayout(volumeRow);
  side->addSpacing(12);
  side->addStretch(1);
  ok_ = new TKexCardsButton(this);
  ok_->setObjectName(QStringLiteral("RadioOk"));
  ok_->setText(QStringLiteral("OK"));
  ok_->setFixedSize(90, 30);
  ok_->setDefault(true);
  side->addWidget(ok_, 0, Qt::AlignHCenter);
  layout->addLayout(side);
  for (TKexCardsButton* b : {minus_, plus_, ok_}) b->SetFramed(context.options.NewButtons);
  // The minus and plus buttons end up 36 x 30 with a bold 20-pixel font, replacing the 30 x 30
  // size set when they were made.
  for (TKexCardsButton* b : {minus_, plus_}) {
    QFont font = b->font();
    font.setPixelSize(20);
    font.setBold(true);
    b->setFont(font);
    b->setFixedSize(36, 30);
  }
  setMinimumHeight(400);

  connect(countries_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 comes from a cleared list and is ignored.
    if (filling_ || row < 0) return;
    radio_.ChooseCountry(row);
    FillStations();
  });
  connect(stations_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_) StationChosen(row);
  });
  connect(minus_, &QPushButton::clicked, this, [this] {
    radio_.ChangeVolume(false);
    ShowState();
  });
  connect(plus_, &QPushButton::clicked, this, [this] {
    radio_.ChangeVolume(true);
    ShowState();
  });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  // Selecting the saved country is guarded, so ChooseCountry is not called for a country that is
  // already chosen; the stations are then filled explicitly.
  filling_ = true;
  countries_->setCurrentRow(radio_.State().KakStations);
  filling_ = false;
  FillStations();
  ShowState();
}

// Refills the station list for the current country and selects the current station without telling
// the Radio, because it is already chosen.
void RadioWindow::FillStations() {
  filling_ = true;
  stations_->clear();
  shown_ = radio_.StationsOf(radio_.State().KakStations);
  // State().KakStations must be a valid index into kRadioCountries.
  const RadioCountry& country = kRadioCountries[static_cast<std::size_t>(radio_.State().KakStations)];
  const QIcon flag(pictures_.Picture("RFLAG_" + Latin(country.Code), QSize(16, 11))
                       .scaled(24, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  int selected = -1;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    auto* item = new QListWidgetItem(flag, Shown(shown_[i].Name), stations_);
    item->setToolTip(Shown(shown_[i].Name));
    // When two stations share a name, the first one wins.
    if (selected < 0 && shown_[i].Name == radio_.State().Name) selected = static_cast<int>(i);
  }
  filling_ = false;
  // An empty country selects no row, so the radio keeps its station.
  if (shown_.empty()) return;
  // The current station when the country has it; else the country's first, taken as the current one.
  if (selected >= 0) {
    filling_ = true;
    stations_->setCurrentRow(selected);
    filling_ = false;
  } else {
    // This call is outside `filling_`, so currentRowChanged reaches StationChosen(0), and the
    // radio switches to the country's first station and reports `changed`.
    stations_->setCurrentRow(0);
  }
}

void RadioWindow::StationChosen(int row) {
  // Rejects -1, which comes from a cleared list, and any row beyond `shown_`.
  if (row < 0 || row >= static_cast<int>(shown_.size())) return;
  // The line is found again by its identifier, as the list may hold two stations of one name.
  const std::string id = shown_[static_cast<std::size_t>(row)].Id;
  // When no station carries the id, nothing is chosen, but the state is still redrawn and
  // `changed` still fires.
  for (const RadioStation& s : radio_.StationsOf(radio_.State().KakStations)) {
    if (s.Id != id) continue;
    radio_.ChooseStation(s);
    break;
  }
  ShowState();
  if (changed) changed();
}

// The 172 x 102 frame gets the station logo drawn at (7, 7) in 158 x 88, which leaves a 7-pixel
// border on each side (7 + 158 + 7 = 172, 7 + 88 + 7 = 102).
void RadioWindow::ShowState() {
  const TRadio& r = radio_.State();
  QPixmap framed = pictures_.Picture(QStringLiteral("RRADIO_RAMKA"), QSize(172, 102));
  {
    QPainter p(&framed);
    const QPixmap logo = pictures_.Picture(QString::fromStdString(r.Resurs), QSize(158, 88));
    p.drawPixmap(QRect(7, 7, 158, 88), logo);
  }
  logo_->setPixmap(framed);
  logo_->setToolTip(Shown(r.Name));
  // One of two set pictures, chosen by whether the radio is enabled.
  set_->setPixmap(pictures_.Picture(
      r.Enabled ? QStringLiteral("RRADIO_MAING") : QStringLiteral("RRADIO_MAINR"), QSize(100, 100)));
  volume_->setPixmap(pictures_.Picture(QString::fromStdString(VolumePicture(r.Volume)), QSize(150, 30)));
  // The tooltip shows the number, for example "60 %".
  volume_->setToolTip(QString("%1 %").arg(r.Volume));
}

void RadioWindow::RadioSetClicked() {
  radio_.ToggleRadio();
  ShowState();
  if (changed) changed();
}

bool RadioWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only a left press on the set is taken, and it is consumed; everything else goes on to QDialog.
  if (watched == set_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    RadioSetClicked();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tarvel
