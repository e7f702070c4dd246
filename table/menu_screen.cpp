/*
 * Builds and runs the start menu widget. The eleven buttons, the club-list header and three hidden
 * top-ten panels are made once. ShowMenu then recomputes the factors and layout, prepares the
 * pictures, colours, places and labels the controls, and renders everything static into the cached
 * `scene_` pixmap. paintEvent draws that scene and overlays what changes between builds: the
 * lights, the calendar leaves, the clock and the statistics display. MenuTick, called from outside
 * at an interval requested through tickInterval, moves these on and rests the menu after
 * inactivity, while pointer activity wakes it. Choices leave the widget through the buttonClicked
 * and linkClicked callbacks.
 */
#include "table/menu_screen.h"

#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QTimer>

#include "settings/text_rows.h"
#include "table/account_star.h"
#include "table/font_substitutes.h"
#include "table/qt_text.h"
#include "table/window_scale.h"
#include "table/window_texts.h"

namespace tarvel {

namespace {

// Field for field: Rect's left, top, width and height become QRect's x, y, width and height.
QRect ToQ(const Rect& r) {
  return {r.left, r.top, r.width, r.height};
}

// The text-table rows of buttons 6-11; buttons 1-5 show the club list and take no row.
constexpr int kCaptionRows[] = {0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                text_row::kNewPlayer,
                                text_row::kTopTen,
                                text_row::kHistory,
                                text_row::kOptions,
                                text_row::kMode,
                                text_row::kExit};

// Measures in the units of the 760 x 500 design: the list's width limits are given there, and the font
// grows with the window.
class FontMeter : public TextMeter {
 public:
  FontMeter(const QFont& font, double scale) : metrics_(font), scale_(scale) {}
  int Width(std::string_view text) const override {
    // Pixels are converted into design units: with s = 1.6, a text 160 pixels wide reports 100.
    // The cast truncates.
    return static_cast<int>(metrics_.horizontalAdvance(Q(text)) / scale_);
  }

 private:
  QFontMetrics metrics_;
  double scale_;
};

QImage Recoloured(QImage image, int k) {
  // Colour 1 is the artwork's own red, so the image is returned without being converted.
  if (k == 1 || image.isNull()) return image;
  // ARGB32 lets each scan line be read as QRgb words, and the alpha channel is written back
  // unchanged in the loop below.
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const Rgb c = RecolourCaptionPixel({qRed(line[x]), qGreen(line[x]), qBlue(line[x])}, k);
      line[x] = qRgba(c.r, c.g, c.b, qAlpha(line[x]));
    }
  }
  return image;
}

}  // namespace

MenuScreen::MenuScreen(Options& options, const TextTable& texts, PictureSource& pictures, QWidget* parent)
    : QWidget(parent), options_(options), texts_(texts), pictures_(pictures) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);  // the link icons show the hand and their hints
  // The index i is both the slot in `buttons_` and the MenuButton value that buttonClicked
  // receives.
  for (int i = 1; i <= 11; ++i) {
    auto* b = new TKexCardsButton(this);
    b->setObjectName(QString("menuButton%1").arg(i));
    const auto which = static_cast<MenuButton>(i);
    connect(b, &QPushButton::clicked, this, [this, which] {
      if (buttonClicked) buttonClicked(which);
    });
    b->installEventFilter(this);  // the pointer over a button wakes a resting menu too
    buttons_[i] = b;
  }
  panel4_ = new TKexCardsButton(this);
  // The header is a display only: mouse events pass through it to the menu behind.
  panel4_->setAttribute(Qt::WA_TransparentForMouseEvents);
  for (int i = 1; i <= 3; ++i) {
    panels_[i] = new TKexCardsButton(this);
    panels_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    panels_[i]->hide();
  }
  for (int i = 0; i < 2; ++i) {
    animations_[i] = new QLabel(this);
    animations_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    animations_[i]->hide();
  }
  calendarTimer_ = new QTimer(this);
  // The right calendar leaf moves on every ten seconds, in CalendarTick.
  calendarTimer_->setInterval(10000);
  connect(calendarTimer_, &QTimer::timeout, this, &MenuScreen::CalendarTick);
  // The menu starts hidden; ShowMenu lays it out and shows it.
  hide();
}

QPixmap MenuScreen::Picture(const QString& name) {
  return pictures_.Named(name);
}

QFont MenuScreen::ListFont() const {
  // The member lines are columns padded with spaces: a fixed-pitch font keeps them aligned.
  QFont f(Q(options_.FontSpecial2));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  // The pixel size is never below 8, however small the window.
  f.setPixelSize(std::max(8, FontHeight(Scaled(14, factors_), options_.ScaleSpecial2)));
  f.setBold(true);
  return f;
}

void MenuScreen::ColourButtons() {
  const bool cards = options_.MenuDesign == 1;
  const QColor cardsText(255, 235, 170);  // light on the special design's dark buttons
  for (int i = 1; i <= 11; ++i) {
    TKexCardsButton* b = buttons_[i];
    // Buttons 1-6 (the club list and New player) share the member colours; 7-11 are the red
    // command buttons.
    const bool member = i <= 6;
    if (cards) {
      b->SetColorSB(TColorSB::DCards);
      b->SetFontColor(cardsText);
    } else if (member) {
      // Button 5's colour is left to LabelButtons, which picks red or navy by whether the list
      // puts the account on it.
      if (i != 5) b->SetColorSB(TColorSB::DNavy);
      b->SetFontColor(QColor(0, 255, 255));
    } else {
      b->SetColorSB(TColorSB::DRed);
      b->SetFontColor(Qt::white);
    }
    b->SetColorMouse(QColor(255, 255, 0));
    b->SetFramed(options_.NewButtons);
    b->SetGrayDis(true);
  }
  panel4_->SetColorSB(cards ? TColorSB::DCards : TColorSB::DBlue);
  panel4_->SetKLightSB(cards ? 50 : 0);
  if (cards)
    panel4_->SetFontColor(QColor(128, 50, 50));
  else
    panel4_->SetFontColor(options_.NewButtons ? QColor(0, 0, 255) : QColor(200, 255, 255));
  panel4_->SetFramed(options_.NewButtons);
  // Medal glyphs need both the framed buttons and a large window; the names run GMEDAL01 to
  // GMEDAL03.
  const bool medals = options_.NewButtons && factors_.s >= 1.6;
  for (int i = 1; i <= 3; ++i) {
    panels_[i]->SetColorSB(cards ? TColorSB::DCards : TColorSB::DNavy);
    panels_[i]->SetFontColor(options_.NewButtons ? QColor(Qt::white) : QColor(255, 200, 255));
    panels_[i]->SetFramed(options_.NewButtons);
    panels_[i]->SetGlyph(medals ? Picture(QString("GMEDAL%1").arg(i, 2, 10, QChar('0'))).toImage()
                                : QImage());
  }
}

void MenuScreen::LabelButtons() {
  for (int i = 6; i <= 11; ++i) buttons_[i]->setText(Q(texts_.Text(kCaptionRows[i])));
  // The header rows are consecutive, starting with the score header for list mode 1. When clubList
  // is set, the row it returns takes the header's place below.
  panel4_->setText(Q(texts_.Text(text_row::kClubListHeaderScore - 1 + options_.ClubListMode)));
  const QFont list = ListFont();
  // Fonts are set after the buttons have been placed, because fit measures against each button's
  // current width.
  for (int i = 1; i <= 5; ++i) buttons_[i]->setFont(list);
  panel4_->setFont(list);
  for (int i = 1; i <= 3; ++i) panels_[i]->setFont(list);
  QFont command(Q(options_.FontSmall));
  command.setPixelSize(std::max(8, FontHeight(Scaled(14, factors_), options_.ScaleSmall)));
  command.setBold(true);
  // A caption longer than its button in some language takes a smaller font rather than being cut.
  const auto fit = [](TKexCardsButton* b) { b->setFont(FittingFont(b->font(), b->text(), b->width() - 10)); };
  for (int i = 6; i <= 11; ++i) {
    buttons_[i]->setFont(command);
    fit(buttons_[i]);
  }
  if (clubList) {
    // The callback gets a meter in design units, so it can pad and cut the list lines to widths
    // given in the 760 x 500 design.
    const ClubList list = clubList(FontMeter(ListFont(), factors_.s));
    for (int i = 1; i <= 5; ++i) buttons_[i]->setText(Q(list.Buttons[static_cast<std::size_t>(i)]));
    for (int i = 1; i <= 3; ++i) panels_[i]->setText(Q(list.Panels[static_cast<std::size_t>(i)]));
    panel4_->setText(Q(texts_.Text(list.HeaderRow)));
    fit(panel4_);
    // Only the standard design recolours button 5; design 1 keeps every button in the cards
    // colour.
    if (options_.MenuDesign == 0)
      buttons_[5]->SetColorSB(list.Button5Account ? TColorSB::DRed : TColorSB::DNavy);
  }
}

void MenuScreen::resizeEvent(QResizeEvent*) {
  // A hidden menu does not lay itself out here; the next ShowMenu does.
  if (menuShown_) ShowMenu();
}

void MenuScreen::ShowMenu() {
  factors_ = FactorsFor(options_.WindowSize, width(), height());
  // The scrolls make room for the leaves while the calendar is shown.
  layout_ = MenuLayoutFor(factors_, width(), height(), ShowCalendar());
  pictures_.UseDesign(options_.MenuDesign);
  pictures_.Prepare(71, 96, width(), height());

  ColourButtons();
  const auto place = [](TKexCardsButton* b, const Rect& r) {
    // The artwork height first: it resizes the button, and the place must have the last word.
    b->SetHeightSB(r.height <= 37 ? THeightSB::D30 : r.height <= 52 ? THeightSB::D45 : THeightSB::D60);
    b->setGeometry(ToQ(r));
  };
  for (int i = 1; i <= 5; ++i) place(buttons_[i], layout_.members[static_cast<std::size_t>(i)]);
  place(buttons_[6], layout_.newPlayer);
  place(buttons_[7], layout_.topTen);
  place(buttons_[8], layout_.history);
  place(buttons_[9], layout_.options);
  place(buttons_[10], layout_.mode);
  place(buttons_[11], layout_.exit);
  place(panel4_, layout_.panel4);
  for (int i = 1; i <= 3; ++i) {
    place(panels_[i], layout_.topPanels[static_cast<std::size_t>(i)]);
    // The top-ten panels get their places but stay hidden.
    panels_[i]->hide();
  }
  for (int i = 1; i <= 11; ++i) buttons_[i]->show();
  panel4_->show();
  LabelButtons();

  // The clock needs both the size rule of ClockShown and a large window (s >= 1.6).
  clockShown_ = ClockShown(options_.WindowSize, width(), height()) && factors_.s >= 1.6;
  BuildScene();
  // The statistics display is filled at once for the current minute rather than waiting for second
  // 1 in MenuTick.
  if (clockShown_) DrawStatsPanel(StatsModeFor(now().time().minute(), accountState));

  if (!menuShown_) {
    news_ = newsCheck && newsCheck();
    chat_ = chatCheck && chatCheck();
    BuildScene();
  }
  PlaceSirens();
  resting_ = false;
  lastActivity_ = now();
  // ClockFace never returns a negative value, so -1 makes the first MenuTick repaint the clock.
  clockFace_ = -1;
  StartAnimations();
  menuShown_ = true;
  show();
  update();
}

void MenuScreen::StartAnimations() {
  const QRect places[] = {ToQ(layout_.animation1), ToQ(layout_.animation2)};
  const QString names[] = {QStringLiteral("GifMenu1"), QStringLiteral("GifMenu2")};
  for (int i = 0; i < 2; ++i) {
    animations_[i]->setGeometry(places[i]);
    const QString path = pictures_.AnimationPath(names[i]);
    if (path.isEmpty()) {
      animations_[i]->hide();
      continue;
    }
    // The movie is recreated only when the file changes; otherwise the existing one is reused.
    if (!movies_[i] || movies_[i]->fileName() != path) {
      delete movies_[i];
      movies_[i] = new QMovie(path, {}, this);
      movies_[i]->setScaledSize(places[i].size());
      movies_[i]->setCacheMode(QMovie::CacheAll);
      animations_[i]->setMovie(movies_[i]);
    }
    if (options_.GifAnimation) {
      // Stopping first makes start begin again from the first frame.
      movies_[i]->stop();
      movies_[i]->start();
    } else {
      // With animation off, the frame saved by HideMenu is shown, paused, so the picture does not
      // jump.
      movies_[i]->jumpToFrame(frozenFrame_[i]);
      movies_[i]->setPaused(true);
    }
    animations_[i]->show();
  }
}

bool MenuScreen::ShowCalendar() {
  const QDate today = now().date();
  leaves_ = TInfoCal{};  // fresh leaves: the blank leaf is drawn over nothing left from another day
  calendarShown_ =
      BuildCalendarLeaves(pictures_.ResourceDir(), {today.day(), today.month(), today.year()},
                          QStringLiteral("Comic Sans MS"), 0, 0, leaves_, leafCount_, options_.Language);
  calendarDate_ = today;
  // Leaf 1 is always on the left; the right one cycles from 2.
  rightLeaf_ = 2;
  if (calendarShown_) {
    calendarTimer_->start();
  } else {
    calendarTimer_->stop();
    leafCount_ = 0;
  }
  // Both leaf areas are repainted, so the leaves appear or vanish at once.
  update(ToQ(layout_.calendarLeft));
  update(ToQ(layout_.calendarRight));
  return calendarShown_;
}

void MenuScreen::CalendarTick() {
  if (!menuShown_ || !calendarShown_) return;
  // A new day: checked on every tick rather than only just after midnight, so that a machine that slept
  // through midnight shows the right day too.
  if (now().date() != calendarDate_) {
    if (!ShowCalendar()) ShowMenu();  // the library has gone: the scrolls close in again
    return;
  }
  // With 4 leaves, the right leaf runs 2, 3, 4, 2, ...
  rightLeaf_ = rightLeaf_ >= leafCount_ ? 2 : rightLeaf_ + 1;
  update(ToQ(layout_.calendarRight));
}

void MenuScreen::HideMenu() {
  calendarTimer_->stop();
  for (int i = 0; i < 2; ++i) {
    if (movies_[i]) {
      // currentFrameNumber can be -1 when no frame has been shown, so the frame is clamped to 0.
      frozenFrame_[i] = std::max(0, movies_[i]->currentFrameNumber());
      movies_[i]->setPaused(true);
    }
    animations_[i]->hide();
  }
  for (int i = 0; i < 2; ++i) {
    if (sirenMovies_[i]) sirenMovies_[i]->setPaused(true);
    if (sirens_[i]) sirens_[i]->hide();
  }
  menuShown_ = false;
  hide();
}

void MenuScreen::SetOnlineFlags(bool news, bool chat) {
  news_ = news;
  chat_ = chat;
  // While hidden, the sirens wait for ShowMenu to place them.
  if (menuShown_) PlaceSirens();
}

bool MenuScreen::SirenShown(int which) const {
  return sirens_[which] && sirens_[which]->isVisible();
}

bool MenuScreen::SirenRunning(int which) const {
  // A paused movie is not in the Running state, so a siren held on its first frame does not count.
  return SirenShown(which) && sirenMovies_[which] && sirenMovies_[which]->state() == QMovie::Running;
}

void MenuScreen::PlaceSirens() {
  const QString names[] = {QStringLiteral("GSirenaB"), QStringLiteral("GSirenaR")};
  const QString hints[] = {WindowTextOf(WindowText::KexNews, options_.Language),
                           WindowTextOf(WindowText::KexChat, options_.Language)};
  const bool large = factors_.s >= 1.6;
  const QRect shelf = ToQ(layout_.newsShelf);
  // On a large window the sirens stand at fixed offsets on the shelf; otherwise they take the
  // layout's small places.
  const QRect places[] = {
      large ? QRect(shelf.topLeft() + QPoint(50, 55), QSize(30, 33)) : ToQ(layout_.newsSirenSmall),
      large ? QRect(shelf.topLeft() + QPoint(140, 55), QSize(30, 33)) : ToQ(layout_.chatSirenSmall)};
  for (int i = 0; i < 2; ++i) {
    const bool flagged = i == 0 ? news_ : chat_;
    const QString path = pictures_.AnimationPath(names[i]);
    if (!sirens_[i]) {
      sirens_[i] = new QLabel(this);
      sirens_[i]->setObjectName(i == 0 ? QStringLiteral("newsSiren") : QStringLiteral("chatSiren"));
      sirens_[i]->setCursor(Qt::PointingHandCursor);
      sirens_[i]->setAttribute(Qt::WA_TranslucentBackground);
      sirens_[i]->installEventFilter(this);
    }
    // Set at every placing, so that the hint follows a change of language.
    sirens_[i]->setToolTip(hints[i]);
    // On a large window both stand on the shelf; on a smaller one only a siren with something to tell.
    if (path.isEmpty() || !menuShown_ || (!large && !flagged)) {
      if (sirenMovies_[i]) sirenMovies_[i]->setPaused(true);
      sirens_[i]->hide();
      continue;
    }
    if (!sirenMovies_[i] || sirenMovies_[i]->fileName() != path) {
      delete sirenMovies_[i];
      sirenMovies_[i] = new QMovie(path, {}, this);
      sirenMovies_[i]->setCacheMode(QMovie::CacheAll);
      sirens_[i]->setMovie(sirenMovies_[i]);
    }
    // The size and place are set on every call because the layout may have changed since the movie
    // was made.
    sirenMovies_[i]->setScaledSize(places[i].size());
    sirens_[i]->setGeometry(places[i]);
    // A siren moves only when it has something to tell, animation is on and the menu is awake.
    // Otherwise it is held on frame 0.
    if (flagged && options_.GifAnimation && !resting_) {
      if (sirenMovies_[i]->state() == QMovie::NotRunning) sirenMovies_[i]->start();
      sirenMovies_[i]->setPaused(false);
    } else {
      if (sirenMovies_[i]->state() == QMovie::NotRunning) sirenMovies_[i]->start();
      sirenMovies_[i]->jumpToFrame(0);
      sirenMovies_[i]->setPaused(true);
    }
    sirens_[i]->show();
    // Raising keeps the sirens above the menu's other child widgets.
    sirens_[i]->raise();
  }
}

void MenuScreen::BuildScene() {
  scene_ = QPixmap(size());
  // The dark green fill shows wherever the background picture does not cover the widget, or when
  // there is none.
  scene_.fill(QColor(0, 80, 30));
  QPainter p(&scene_);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QPixmap background = pictures_.Background();
  if (!background.isNull()) p.drawPixmap(rect(), background);
  const auto draw = [&](const QString& name, const Rect& r) {
    const QPixmap pic = Picture(name);
    if (!pic.isNull()) p.drawPixmap(ToQ(r), pic);
  };
  draw(QStringLiteral("GTitle"), layout_.title);
  const QPixmap caption = Picture(Q(texts_.PictureName("Cap")));
  if (!caption.isNull())
    p.drawImage(ToQ(layout_.caption), Recoloured(caption.toImage(), options_.CaptionColour));
  // LAN mode picks the "Net__" plate base, otherwise "Elite".
  const char* plateBase = options_.LanMode ? "Net__" : "Elite";
  QPixmap plate = Picture(Q(texts_.PlatePictureName(plateBase)));
  // A picture pack of its own may lack the Japanese and Korean plates: the English one then.
  if (plate.isNull()) plate = Picture(Q(texts_.PictureName(plateBase)));
  if (!plate.isNull())
    p.drawImage(ToQ(layout_.modePlate), Recoloured(plate.toImage(), options_.CaptionColour));
  draw(QStringLiteral("GScrollL"), layout_.scrollLeft);
  draw(QStringLiteral("GScrollR"), layout_.scrollRight);

  // The link icons, 48 x 48, down both edges.
  links_.clear();
  // The right-hand column is 5 pixels from the edge, matching the left one (48 + 5 = 53).
  const int right = width() - 53;
  struct Icon {
    const char* name;
    QPoint at;
    const char* hint;
  };
  const Icon icons[] = {{"AdvGiftR", {5, 5}, ""},
                        {"Android", {5, 58}, ""},
                        {"ImTR", {5, 164}, ""},
                        {"AdvGiftG", {right, 5}, ""},
                        {"Earth48", {right, 58}, "World Top 10"},
                        {"Stats", {right, 111}, ""},
                        {"Account48", {right, 164}, ""}};
  for (const Icon& icon : icons) {
    const QPixmap pic = Picture(QString::fromLatin1(icon.name));
    // An icon without a picture is neither drawn nor made clickable.
    if (pic.isNull()) continue;
    const QRect r(icon.at, QSize(48, 48));
    p.drawPixmap(r, pic);
    links_.push_back({QString::fromLatin1(icon.name), r, QString::fromLatin1(icon.hint)});
  }
  // The account's state: a red, yellow or green star in the corner of its icon.
  DrawAccountStar(p, QRectF(right + 28, 186, 22, 22), accountState);
  // The account and tournament hints come from the text table so they follow the language; the
  // static list only supplies the other hints.
  for (Link& link : links_)
    if (link.picture == QStringLiteral("Account48"))
      link.hint = Q(texts_.Text(accountState == 1 ? text_row::kNotLoggedIn : text_row::kLoggedIn));
    else if (link.picture == QStringLiteral("ImTR"))
      link.hint =
          Q(texts_.Text(text_row::kOnlineTournament)) + "\n" + Q(texts_.Text(text_row::kTakeThePlace));

  // The news shelf on large windows; on smaller ones only a siren with something to tell.
  if (factors_.s >= 1.6) {
    const QRect shelf = ToQ(layout_.newsShelf);
    const QPixmap polka = Picture(QStringLiteral("GPolkaNw"));
    if (!polka.isNull()) p.drawPixmap(shelf.topLeft() + QPoint(0, 71), polka);
    const QPixmap news = Picture(QStringLiteral("GNews072"));
    if (!news.isNull()) p.drawPixmap(shelf.topLeft() + QPoint(30, 20), news);
    const QPixmap chat = Picture(QStringLiteral("GChat072"));
    if (!chat.isNull()) p.drawPixmap(shelf.topLeft() + QPoint(107, 22), chat);
    // The news and chat pictures on the shelf become 72 x 72 click areas.
    links_.push_back({QStringLiteral("GNews072"), QRect(shelf.topLeft() + QPoint(30, 20), QSize(72, 72)),
                      WindowTextOf(WindowText::KexNews, options_.Language)});
    links_.push_back({QStringLiteral("GChat072"), QRect(shelf.topLeft() + QPoint(107, 22), QSize(72, 72)),
                      WindowTextOf(WindowText::KexChat, options_.Language)});
  }
  if (clockShown_) {
    const QPixmap bg = Picture(QStringLiteral("GClockBG"));
    if (!bg.isNull()) {
      // The clock and the statistics display share one background picture.
      p.drawPixmap(ToQ(layout_.clock).topLeft(), bg);
      p.drawPixmap(ToQ(layout_.stats).topLeft(), bg);
    }
  }
}

void MenuScreen::DrawStatsPanel(int mode) {
  // PaintStats reads the stored mode to choose the icon and the digit set.
  statsMode_ = mode;
  // The hints of modes 1-5 and 7; mode 6 has none.
  static constexpr int kHintRows[] = {0,
                                      text_row::kHintDynamicIq,
                                      text_row::kHintGamesWithComputer,
                                      text_row::kHintBestWindowsPlayer,
                                      text_row::kHintBestAndroidPlayer,
                                      text_row::kHintBestAccountPlayer,
                                      0,
                                      text_row::kClubMembers};
  // kHintRows is indexed without a clamp, so the mode must be 1-7, as StatsModeFor returns.
  statsHint_ = mode == 6 ? QString() : Q(texts_.Text(kHintRows[mode]));
  // "00" stays on the display when there is no reading or the reading's value is empty.
  statsText_ = QStringLiteral("00");
  statsSuffix_.clear();
  const std::optional<StatsReading> reading = statsValue ? statsValue(mode) : std::nullopt;
  if (!reading) {
    statsHint_ += QString::fromLatin1(NoConnectSuffix(mode).c_str());
  } else {
    statsHint_ += Q(reading->hintExtra);
    if (mode == 2) {
      // Mode 2 counts are shortened: "1234567" shows "1" with "M". A value that is not a number
      // converts to 0.
      const ShortCount c = ShortenCount(QString::fromStdString(reading->value).toLongLong());
      statsText_ = QString::fromStdString(c.digits);
      statsSuffix_ = QString::fromStdString(c.suffix);
    } else if (!reading->value.empty()) {
      statsText_ = QString::fromStdString(reading->value);
    }
  }
  update(ToQ(layout_.stats));
}

void MenuScreen::MenuTick() {
  if (!menuShown_) return;
  const QDateTime t = now();
  // Resting starts once kRestAfterMs have passed without activity.
  if (!resting_ && lastActivity_.msecsTo(t) >= kRestAfterMs) Rest();
  if (!resting_) {
    // The lights step only while awake; each repaints just its own 20 x 30 area.
    lightPhase_ = (lightPhase_ + 1) % 6;
    // Only the six lights change: each is repainted alone.
    for (int place = 0; place < 6; ++place) {
      const Rect& scroll = place < 3 ? layout_.scrollLeft : layout_.scrollRight;
      const Point at = LightPlace(place);
      update(scroll.left + at.x, scroll.top + at.y, 20, 30);
    }
  }
  if (clockShown_) {
    // ClockFace changes every minute and at each half-second boundary, so the colon blinks.
    if (const int face = ClockFace(); face != clockFace_) {
      clockFace_ = face;
      update(ToQ(layout_.clock));
    }
    // The display switches once at second 1 of each minute. statsSwitched_ prevents a second
    // switch when several ticks fall within that second.
    if (t.time().second() == 1) {
      if (!statsSwitched_) {
        statsSwitched_ = true;
        DrawStatsPanel(StatsModeFor(t.time().minute(), accountState));
      }
    } else {
      statsSwitched_ = false;
    }
  }
}

int MenuScreen::ClockFace() const {
  const QTime t = now().time();
  // 14:30 with 700 ms gives (870 x 2) + 1 = 1741.
  return (t.hour() * 60 + t.minute()) * 2 + (t.msec() > 500 ? 1 : 0);
}

void MenuScreen::Rest() {
  resting_ = true;
  // With animation off, the menu GIFs are already paused; the sirens are paused in every case.
  for (QMovie* movie : movies_)
    if (movie && options_.GifAnimation) movie->setPaused(true);
  for (QMovie* movie : sirenMovies_)
    if (movie) movie->setPaused(true);
  // While resting, the ticks slow to 500 ms if the clock is shown, so its colon keeps blinking.
  if (tickInterval) tickInterval(clockShown_ ? 500 : 0);
}

void MenuScreen::Wake() {
  // Every activity stamps the time, even while awake, so the countdown to rest starts again.
  lastActivity_ = now();
  if (!resting_ || !menuShown_) return;
  resting_ = false;
  for (QMovie* movie : movies_)
    if (movie && options_.GifAnimation) movie->setPaused(false);
  // resting_ is already false, so PlaceSirens starts any flagged siren moving again.
  PlaceSirens();
  if (tickInterval) tickInterval(20);
}

bool MenuScreen::eventFilter(QObject* watched, QEvent* event) {
  // Enter and move events reach this filter from the buttons and the sirens, so hovering over them
  // also wakes the menu.
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) Wake();
  if (event->type() == QEvent::MouseButtonRelease && linkClicked) {
    // The release is reported under the siren's picture name, and returning true keeps it from
    // reaching the label.
    if (watched == sirens_[0]) return linkClicked(QStringLiteral("GSirenaB")), true;
    if (watched == sirens_[1]) return linkClicked(QStringLiteral("GSirenaR")), true;
  }
  return QWidget::eventFilter(watched, event);
}

void MenuScreen::PaintLights(QPainter& p) {
  for (int place = 0; place < 6; ++place) {
    const Rect& scroll = place < 3 ? layout_.scrollLeft : layout_.scrollRight;
    const Point at = LightPlace(place);
    const QPixmap light = Picture(QString("GLight%1").arg(LightPicture(lightPhase_, place)));
    if (!light.isNull()) p.drawPixmap(QRect(scroll.left + at.x, scroll.top + at.y, 20, 30), light);
  }
}

void MenuScreen::PaintClock(QPainter& p) {
  const QDateTime t = now();
  const QPoint o = ToQ(layout_.clock).topLeft();
  const std::array<int, 4> digits = ClockDigits(t.time().hour(), t.time().minute());
  for (int i = 0; i < 4; ++i) {
    // A -1 digit, an hour below ten, leaves the tens place blank.
    if (digits[static_cast<std::size_t>(i)] < 0) continue;
    const QPixmap d = Picture(QString("GBClock%1").arg(digits[static_cast<std::size_t>(i)]));
    if (!d.isNull()) p.drawPixmap(o + QPoint(kClockDigitX[static_cast<std::size_t>(i)], 15), d);
  }
  // The colon shows only in the second half of each second, the same half that ClockFace counts.
  if (t.time().msec() > 500) {
    const QPixmap colon = Picture(QStringLiteral("GBClockP"));
    if (!colon.isNull()) p.drawPixmap(o + QPoint(55, 24), colon);
  }
}

void MenuScreen::PaintStats(QPainter& p) {
  const QPoint o = ToQ(layout_.stats).topLeft();
  static constexpr const char* kIcons[] = {"",        "Windows",   "Windows",  "Windows",
                                           "Android", "Account48", "GKexs128", "Account48"};
  // kIcons is indexed by statsMode_, which DrawStatsPanel has set to 1-7.
  const QPixmap icon = Picture(QString::fromLatin1(kIcons[statsMode_]));
  if (!icon.isNull()) p.drawPixmap(QRect(o + QPoint(10, 10), QSize(16, 16)), icon);
  const QString set = QString::fromStdString(StatsDigitSet(statsMode_));
  // A text of more than six characters gets count 0, so no digits are drawn.
  const DigitPlaces places = StatsDigitPlaces(static_cast<int>(statsText_.size()));
  for (int i = 0; i < places.count; ++i) {
    const QChar c = statsText_[i];
    // A minus sign is drawn with the set's "M" picture.
    const QPixmap d = Picture(set + (c == '-' ? QChar('M') : c));
    if (!d.isNull())
      p.drawPixmap(QRect(o + QPoint(places.x[static_cast<std::size_t>(i)], 15), QSize(places.width, 40)), d);
  }
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setBold(true);
  // Modes 1 and 2 get a small unit label, "IQ" in red or "D" in yellow.
  if (statsMode_ == 1 || statsMode_ == 2) {
    f.setPointSize(8);
    p.setFont(f);
    p.setPen(statsMode_ == 1 ? Qt::red : Qt::yellow);
    p.drawText(o + QPoint(90, 20), statsMode_ == 1 ? QStringLiteral("IQ") : QStringLiteral("D"));
  }
  if (!statsSuffix_.isEmpty()) {
    f.setPointSize(12);
    p.setFont(f);
    p.setPen(Qt::yellow);
    p.drawText(o + QPoint(90, 40), statsSuffix_);
  }
}

void MenuScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The scene is rebuilt whenever the widget's size differs from the size it was built at.
  if (scene_.size() != size()) BuildScene();
  p.drawPixmap(0, 0, scene_);
  PaintLights(p);
  if (calendarShown_) {
    p.drawImage(ToQ(layout_.calendarLeft).topLeft(), leaves_.TB[1]);
    p.drawImage(ToQ(layout_.calendarRight).topLeft(), leaves_.TB[static_cast<std::size_t>(rightLeaf_)]);
  }
  if (clockShown_) {
    PaintClock(p);
    PaintStats(p);
  }
}

void MenuScreen::CaptionPlateClicked() {
  // The colour is kept in the options, and the scene is rebuilt because the recoloured caption is
  // drawn into it.
  options_.CaptionColour = NextCaptionColour(options_.CaptionColour);
  BuildScene();
  update();
}

void MenuScreen::mouseMoveEvent(QMouseEvent* event) {
  Wake();
  const QPoint at = event->position().toPoint();
  for (const Link& link : links_) {
    // The first link under the pointer wins, and links come before the statistics and calendar
    // hints.
    if (!link.rect.contains(at)) continue;
    setCursor(Qt::PointingHandCursor);
    setToolTip(link.hint);
    return;
  }
  unsetCursor();
  if (clockShown_ && ToQ(layout_.stats).contains(at))
    setToolTip(statsHint_);
  else if (calendarShown_ && ToQ(layout_.calendarLeft).contains(at))
    setToolTip(leaves_.Hint[1]);
  else if (calendarShown_ && ToQ(layout_.calendarRight).contains(at))
    setToolTip(leaves_.Hint[static_cast<std::size_t>(rightLeaf_)]);
  else
    setToolTip(QString());
}

void MenuScreen::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  // The caption plate is checked before the links, so a click on it only changes the colour.
  if (ToQ(layout_.caption).contains(at)) return CaptionPlateClicked();
  for (const Link& link : links_)
    if (link.rect.contains(at) && linkClicked) return linkClicked(link.picture);
  QWidget::mouseReleaseEvent(event);
}

}  // namespace tarvel
