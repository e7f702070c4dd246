#include "app/radio_and_music.h"

#include <QDir>
#include <QEnterEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include "settings/cp1251.h"
#include "settings/text_rows.h"
#include "windows/resource_download.h"

namespace tarvel {
namespace {

constexpr int kMusicButtonSize = 61;
constexpr int kBalloonMs = 5000;
constexpr int kPlaylistWaitMs = 10000;
constexpr qint64 kLargestPlaylist = 1 << 20;

QString Shown(const std::string& cp1251) {
  return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

// Where the resource files are looked for (and in its parent): the pictures' directory, else the
// program directory.
QString ResourceDirOf(const WindowContext& context) {
  const QString dir = context.pictures.ResourceDir();
  return dir.isEmpty() ? QString::fromStdString(context.programDir.string()) : dir;
}

// The widget's lamp and hint follow the radio; a left press toggles it, a right press opens the window.
class RadioWidget : public QLabel {
 public:
  RadioWidget(QWidget* parent, std::function<void()> left, std::function<void()> right)
      : QLabel(parent), left_(std::move(left)), right_(std::move(right)) {
    setObjectName(QStringLiteral("RadioWidget"));
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && left_) left_();
    if (event->button() == Qt::RightButton && right_) right_();
  }
  // The main window's pop-up menu does not open over the widget: its right press is the radio window.
  void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }

 private:
  std::function<void()> left_, right_;
};

}  // namespace

MusicButton::MusicButton(QWidget* parent, std::function<void(QPoint)> clicked)
    : QWidget(parent), clicked_(std::move(clicked)) {
  setFixedSize(kMusicButtonSize, kMusicButtonSize);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_TranslucentBackground);
}

void MusicButton::SetPicture(const QPixmap& picture, const QString& text) {
  picture_ = picture;
  text_ = text;
  update();
}

void MusicButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect place = pressed_ ? rect().adjusted(2, 2, 0, 0) : rect().adjusted(0, 0, -2, -2);
  p.drawPixmap(place, picture_);
  if (pressed_) p.fillRect(place, QColor(0, 0, 0, 40));
  if (!text_.isEmpty()) {
    QFont font = p.font();
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(place, Qt::AlignCenter, text_);
  }
}

void MusicButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = true;
  update();
}

void MusicButton::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_) return;
  pressed_ = false;
  update();
  if (rect().contains(event->position().toPoint()) && clicked_) clicked_(event->position().toPoint());
}

void MusicButton::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (entered) entered();
}

RadioAndMusic::RadioAndMusic(const WindowContext& context, QString server, QWidget* menu, QWidget* window)
    : QObject(window),
      context_(context),
      server_(server),
      window_(window),
      library_(ResourceDirOf(context)),
      radio_(ResourceDirOf(context), server),
      music_(server) {
  message = [this](const QString& text) {
    QMessageBox::information(window_, context_.Tr(text_row::kKexInternetRadio), text);
  };
  widget_ = new RadioWidget(
      menu, [this] { ToggleRadio(); }, [this] { OpenRadioWindow(); });
  widget_->hide();
  buttons_[0] = new MusicButton(window, [this](QPoint) { music_.PlayPause(); });
  buttons_[1] = new MusicButton(window, [this](QPoint) { music_.Next(); });
  // The volume button: a click right of x = 34 raises, a click at x <= 25 lowers.
  buttons_[2] = new MusicButton(window, [this](QPoint at) {
    if (at.x() > 34) music_.ChangeVolume(true);
    if (at.x() <= 25) music_.ChangeVolume(false);
  });
  const char* names[] = {"MusicPlay", "MusicNext", "MusicVolume"};
  for (int i = 0; i < 3; ++i) {
    buttons_[static_cast<std::size_t>(i)]->setObjectName(QString::fromLatin1(names[i]));
    buttons_[static_cast<std::size_t>(i)]->hide();
  }
  // Pointing at play/pause shows the song in a balloon for five seconds.
  buttons_[0]->entered = [this] {
    if (const online::PlaylistSong* song = music_.Current())
      QToolTip::showText(buttons_[0]->mapToGlobal(QPoint(kMusicButtonSize / 2, 0)),
                         QString::fromStdString(song->Artist) + "\n" + QString::fromStdString(song->Title),
                         buttons_[0], {}, kBalloonMs);
  };
  music_.changed = [this] { ShowMusicState(); };
  // Two streams at once would drown each other: whichever starts stops the other.
  radio_.started = [this] {
    if (music_.State().Play) music_.PlayPause();
  };
  music_.started = [this] {
    if (!radio_.State().Enabled) return;
    radio_.ToggleRadio();
    ShowRadioState();
  };
}

RadioAndMusic::~RadioAndMusic() {
  radio_.Player().Stop();
  // A radio never set up, or one that could not be used in this run (its station list did not come), has
  // nothing of the user's to keep: the settings of the last run stay as they are.
  if (initialised_ && radio_.State().CanUse) radio_.SaveRadio();
}

bool RadioAndMusic::FetchStationList(const QString& target) const {
  // Fetched beside the target under its own name, then put in place as KexRadio.ser.
  QTemporaryDir work(QFileInfo(target).absolutePath() + "/KexRadio-XXXXXX");
  if (!work.isValid()) return false;
  DownloadLimits limits;
  limits.stallMs = 5000;
  limits.totalMs = 20000;
  limits.maxBytes = 4 << 20;
  if (!DownloadResourceFile(server_, Radio::kStationListFile, work.path().toStdString(), limits))
    return false;
  QFile::remove(target);
  return QFile::rename(QDir(work.path()).filePath(Radio::kStationListFile), target);
}

std::optional<std::string> RadioAndMusic::FetchPlaylist() const {
  // A synchronous GET, as the program's other service requests: a local event loop with a time-out.
  QNetworkAccessManager http;
  QUrl url(server_);
  url.setPath(QString::fromLatin1(online::kMusicPath.data(), online::kMusicPath.size()) +
              QString::fromLatin1(online::kPlaylistName.data(), online::kPlaylistName.size()));
  QNetworkReply* reply = http.get(QNetworkRequest(url));
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(kPlaylistWaitMs, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  std::optional<std::string> text;
  if (reply->isFinished() && reply->error() == QNetworkReply::NoError &&
      reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
    const QByteArray body = reply->read(kLargestPlaylist);
    text = body.toStdString();
  }
  reply->abort();
  reply->deleteLater();
  return text;
}

void RadioAndMusic::Init() {
  initialised_ = true;
  radio_.InitRadio(library_.Loads(), context_.options.RadioListFromServer,
                   [this](const QString& target) { return FetchStationList(target); });
  ShowRadioState();
  music_.InitMusic(FetchPlaylist());
  ShowMusicState();
}

void RadioAndMusic::ReloadStationList() {
  if (!initialised_) return;  // set up at start-up; nothing to read again before that
  // The state so far is kept through the settings file; a playing radio plays on from the new list.
  if (radio_.State().CanUse) radio_.SaveRadio();
  radio_.InitRadio(library_.Loads(), context_.options.RadioListFromServer,
                   [this](const QString& target) { return FetchStationList(target); });
  radio_.Autostart();
  ShowRadioState();
}

bool RadioAndMusic::EnterMenuAfterIntro() {
  const bool started = radio_.Autostart();
  ShowRadioState();
  return started;
}

void RadioAndMusic::MenuShown(QRect radioPlace, double scale) {
  scale_ = scale;
  widget_->setGeometry(radioPlace);
  widget_->setVisible(scale >= 1.6);
  ShowRadioState();
  PlaceMusicButtons(scale, true);
}

void RadioAndMusic::PlaceMusicButtons(double scale, bool introOver) {
  scale_ = scale;
  introOver_ = introOver;
  const int top = window_->height() - 70;
  const int lefts[] = {10, 75, 140};
  const bool shown = music_.State().Create && scale >= 1.5 && introOver;
  for (int i = 0; i < 3; ++i) {
    MusicButton* b = buttons_[static_cast<std::size_t>(i)];
    b->move(lefts[i], top);
    b->setVisible(shown);
    if (shown) b->raise();
  }
  ShowMusicState();
}

void RadioAndMusic::ToggleRadio() {
  if (!radio_.State().CanUse) {
    message(context_.Tr(text_row::kCannotFind) + QString::fromLatin1(Radio::kStationListFile) + " + " +
            QString::fromLatin1(Radio::kLibraryFile));
    return;
  }
  radio_.ToggleRadio();
  ShowRadioState();
}

void RadioAndMusic::OpenRadioWindow() {
  if (!radio_.State().CanUse) return;
  RadioWindow window(context_, radio_, library_, window_);
  window.changed = [this] { ShowRadioState(); };
  window.exec();
  ShowRadioState();
}

void RadioAndMusic::ShowRadioState() {
  const TRadio& r = radio_.State();
  const QString lamp = !r.CanUse   ? QStringLiteral("GRadioB")
                       : r.Enabled ? QStringLiteral("GRadioG")
                                   : QStringLiteral("GRadioR");
  const QPixmap picture = context_.pictures.Named(lamp);
  widget_->setPixmap(picture.isNull() ? QPixmap::fromImage(MissingPicture(lamp, QSize(220, 125))) : picture);
  widget_->setToolTip(context_.Tr(text_row::kRadio) + ": " + Shown(r.Name));
}

void RadioAndMusic::ShowMusicState() {
  const TMyMediaPL& m = music_.State();
  auto named = [this](const char* name) {
    const QPixmap p = context_.pictures.Named(QString::fromLatin1(name));
    return p.isNull() ? QPixmap::fromImage(MissingPicture(QString::fromLatin1(name), QSize(61, 61))) : p;
  };
  buttons_[0]->SetPicture(named(m.Play ? "MP_Pause" : "MP_Play"));
  buttons_[1]->SetPicture(named("MP_Next"));
  buttons_[2]->SetPicture(named("MP_Volume"), QString::number(m.Volume));
  if (const online::PlaylistSong* song = music_.Current())
    buttons_[0]->setToolTip(QString::fromStdString(song->Artist) + "  :  " +
                            QString::fromStdString(song->Title));
}

}  // namespace tarvel
