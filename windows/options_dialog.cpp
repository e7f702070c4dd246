/*
 * Builds and runs the modal options dialog: nine tabs of controls that edit the options record
 * (options_) while the dialog is open, each change applied at once through an OptionsEffects
 * callback rather than on OK. The constructor builds the tabs, then Retranslate sets every text,
 * Fill copies the record into the controls, Connect wires the signals, and FitToMainWindow scales
 * fonts, buttons and size. Handlers write a field, call the matching effects method and refresh
 * the controls that depend on it. While Fill or a handler sets a control from the record, the
 * shared filling_ flag, raised by a Filling guard, makes that control's signal be ignored. When a
 * choice needs a resource file that cannot be opened, the handler shows a message and resets the
 * control under the same guard; fetch buttons download such files and keep the dialog from closing
 * until the download returns.
 */
#include "windows/options_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/cards.h"
#include "settings/cp1251.h"
#include "settings/option_rules.h"
#include "settings/text_rows.h"
#include "table/cursors.h"
#include "table/kex_cards_button.h"
#include "table/picture_names.h"
#include "table/qt_text.h"
#include "table/window_scale.h"
#include "windows/aux_window.h"
#include "windows/resource_files.h"
#include "windows/scaled_indicator_style.h"
#include "windows/speed_chooser.h"
#include "windows/window_size_list.h"

namespace tarvel {
namespace {

// List texts by row of the text table, in list order. The card sets' names are one row a set from
// text_row::kFirstCardSetName, the backgrounds' one row a background from text_row::kFirstBackgroundName.
// The first three deck backs are named after card sets 0 ("Classical-1"), 1 and 23.
constexpr std::array<int, kDeckBackCount> kDeckBackRows = {
    text_row::kFirstCardSetName, text_row::kCardSetMedieval1, text_row::kCardSetMedieval2,
    text_row::kDeckBackCarpet,   text_row::kDeckBackCross,    text_row::kDeckBackChess,
    text_row::kDeckBackDiamond,  text_row::kDeckBackKnightly, text_row::kDeckBackAnimals,
    text_row::kDeckBackFlowers,  text_row::kDeckBackPlaces,   text_row::kDeckBackOther,
    text_row::kDeckBackRussian};
// One text row per background colour variant, in the order of variantList_'s items; Retranslate
// gives item v the text of entry v.
constexpr std::array<int, kBackgroundVariants> kVariantRows = {
    text_row::kColourGreen,     text_row::kColourRed,      text_row::kColourOrange, text_row::kColourYellow,
    text_row::kColourLightBlue, text_row::kColourDarkBlue, text_row::kColourViolet};
// Ordinary, special.
constexpr std::array<int, 2> kMenuDesignRows = {text_row::kDesignCustomizable, text_row::kDesignPurple};
// Same two items as the menu list; DesignChosen passes the chosen index to ChooseDesigns
// unchanged.
constexpr std::array<int, 2> kTableDesignRows = {text_row::kDesignCustomizable, text_row::kDesignPurple};
// Four items. Fill maps the record onto them: AuxDesign 1 is item 1, AuxDesign 3 is item 2,
// AuxDesignSpecial is kSpecialAuxItem, and anything else (2 included) is item 0.
constexpr std::array<int, 4> kAuxDesignRows = {text_row::kDesignGrayConcise,
                                               text_row::kDesignGrayAristocratic,
                                               text_row::kDesignGrayRedRibbons, text_row::kDesignPurple};

// Maps a stored window size number to the text row of its name. Size 1, and any number not listed,
// falls to the small window; for example 4 gives kAverageWindow2.
int WindowSizeRow(int size) {
  switch (size) {
    case 2:
      return text_row::kFullScreen;
    case 3:
      return text_row::kAverageWindow1;
    case 4:
      return text_row::kAverageWindow2;
    case 5:
      return text_row::kLargeWindow;
    default:
      return text_row::kSmallWindow;
  }
}

// Button ids in deckModes_ and indices into deckMode_. ApplyDeckRules casts these numbers straight
// to DeckMode and back, so both enumerations must use the same numbering.
enum DeckModeButton { kChangeDecks = 0, kAlwaysOne = 1, kRandom = 2 };

// The four preview cards: a number card, two court cards and an ace, so every style of a set shows.
constexpr int kPreviewStep = 63;
// Each card is 71 px wide and drawn 63 px right of the previous one, so neighbours overlap by 8 px
// and the strip is 3 * 63 + 71 = 260 px wide.
constexpr int kPreviewWidth = 71;
constexpr int kPreviewHeight = 96;
// LoadPreview draws these left to right, looking up each face by its OrderNumber.
const std::array<TStr2, 4> kPreviewCards = {MakeCard(5, 2), MakeCard(6, 3), MakeCard(8, 1), MakeCard(9, 4)};

// The frozen dialog animation stands on this frame (or its last one, when it has fewer).
constexpr int kFrozenFrame = 35;
// Passed to pictures.AnimationPath; an empty path or an unreadable movie leaves the animation
// label hidden.
constexpr char kDialogAnimation[] = "GifMenu1";

// Sets a control from the record without its signal counting as a change.
class Filling {
 public:
  // Keeps the flag's previous value so that nested guards work: Fill holds one while
  // FillWindowSizes, FillFontSlot and ApplyDeckRules take their own, and each inner guard restores
  // true, not false, when it ends.
  explicit Filling(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  // Restores the value seen at construction, so the flag drops only when the outermost guard ends.
  ~Filling() { flag_ = old_; }
  // A copy would restore the flag a second time, possibly after a later guard had set it.
  Filling(const Filling&) = delete;
  Filling& operator=(const Filling&) = delete;

 private:
  bool& flag_;
  bool old_;
};

// Adds `items` empty entries so that Retranslate can set each text by index; the texts are filled
// in later.
QComboBox* MakeList(QWidget* owner, const QString& name, int items) {
  auto* list = new QComboBox(owner);
  list->setObjectName(name);
  for (int i = 0; i < items; ++i) list->addItem(QString());
  return list;
}

QCheckBox* MakeBox(QWidget* owner, const QString& name) {
  auto* box = new QCheckBox(owner);
  box->setObjectName(name);
  return box;
}

QRadioButton* MakeRadio(QWidget* owner, const QString& name) {
  auto* radio = new QRadioButton(owner);
  radio->setObjectName(name);
  return radio;
}

}  // namespace

// server_ is worked out once from the options as they stand when the dialog opens.
OptionsDialog::OptionsDialog(const WindowContext& context, OptionsEffects& effects, QWidget* parent)
    : QDialog(parent),
      context_(context),
      options_(context.options),
      effects_(effects),
      libraries_(QString::fromStdString(context.programDir.string())),
      server_(ResourceDownloadServer(context.options)) {
  // setModal only marks the dialog; exec in Run is what blocks the caller until it closes.
  setObjectName(QStringLiteral("OptionsDialog"));
  setModal(true);

  // Without the graphics library the auxiliary windows can only have the plain design.
  if (!libraries_.Open(kGraphicsLibrary)) {
    options_.AuxDesignSpecial = false;
    // AuxDesign 2 is the value Fill turns into item 0 of the auxiliary design list, so the list
    // opens on the plain design.
    options_.AuxDesign = 2;
  }

  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("OptionsTabs"));
  tabs_->setUsesScrollButtons(false);  // all nine tabs in view
  // The tab order must match tabTexts in Retranslate, which sets each tab's text by index.
  tabs_->addTab(BuildGeneralTab(), QString());
  tabs_->addTab(BuildCardsTab(), QString());
  tabs_->addTab(BuildDecksTab(), QString());
  tabs_->addTab(BuildGameTab(), QString());
  tabs_->addTab(BuildFontsTab(), QString());
  tabs_->addTab(BuildBackgroundTab(), QString());
  tabs_->addTab(BuildSaveGamesTab(), QString());
  tabs_->addTab(BuildDllTab(), QString());
  tabs_->addTab(BuildDesignTab(), QString());
  layout->addWidget(tabs_);
  // MakeButton gives a design size of 100 by 30 px; FitToMainWindow scales it later.
  ok_ = MakeButton(this, QStringLiteral("OptionsOk"), 100);
  ok_->setText(QStringLiteral("OK"));
  ok_->setDefault(true);
  layout->addWidget(ok_, 0, Qt::AlignRight);

  // Retranslate needs every widget built. Fill runs before Connect so that setting the controls
  // cannot reach a handler, and FitToMainWindow runs last so the sizes follow the final texts.
  Retranslate();
  Fill();
  Connect();
  FitToMainWindow();
}

// Called at construction and again after a language or window size change, both of which change
// text widths or the scale factor.
void OptionsDialog::FitToMainWindow() {
  const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
  // The factor comes from the window size setting and, when there is a parent, the main window's
  // current size.
  const double s = main ? FactorsFor(options_.WindowSize, main->width(), main->height()).s
                        : FactorsFor(options_.WindowSize).s;
  QFont f = QApplication::font();
  // A 13 px design font times the factor, rounded half to even and never under 8 px; s = 1.5 gives
  // 19.5, which rounds to 20.
  f.setPixelSize(std::max(8, RoundHalfEven(13 * s)));
  setFont(f);
  // The buttons keep their design width and height (recorded the first time) times the factor.
  for (TKexCardsButton* b : findChildren<TKexCardsButton*>()) {
    // The first call stores the unscaled width, so later calls scale from the design width rather
    // than compounding the previous result.
    if (!b->property("designWidth").isValid()) b->setProperty("designWidth", b->width());
    const int h = RoundHalfEven(30 * s);
    // The skin height follows the scaled height: s = 1 gives 30 (D30), s = 1.5 gives 45 (D45), and
    // s = 2 gives 60 (D60).
    b->SetHeightSB(h <= 37 ? THeightSB::D30 : h <= 52 ? THeightSB::D45 : THeightSB::D60);
    b->setFixedSize(RoundHalfEven(b->property("designWidth").toInt() * s), h);
    b->setFont(f);
  }
  // The check marks grow with the text beside them: a fresh style for the new factor (a widget given the
  // style it has already keeps its cached size).
  auto* indicators = new ScaledIndicatorStyle(s);
  // Parented to the dialog so that the last style is deleted along with it.
  indicators->setParent(this);
  for (QAbstractButton* box : findChildren<QAbstractButton*>())
    if (qobject_cast<QCheckBox*>(box) || qobject_cast<QRadioButton*>(box)) box->setStyle(indicators);
  // The previous style is deleted only after every box has been moved to the new one.
  delete indicatorStyle_;
  indicatorStyle_ = indicators;
  // The size follows the new fonts both ways: every layout takes the new size hints of its widgets now
  // (not at the next pass of the event loop), and the dialog takes the size its layout asks for, smaller too.
  for (QLayout* l : findChildren<QLayout*>()) l->invalidate();
  // Handles the queued layout requests now, so the sizeHint read below already reflects the new
  // fonts.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // Clears any minimum left by an earlier layout pass, so the dialog can shrink as well as grow.
  setMinimumSize(0, 0);
  layout()->activate();
  resize(sizeHint());
  if (main) {
    QRect g = geometry();
    g.moveCenter(main->geometry().center());
    // Never off the screen the main window is on.
    if (const QScreen* screen = main->screen()) {
      const QRect area = screen->availableGeometry();
      // std::max keeps the upper bound at or above the lower one for a dialog wider than the
      // screen; that dialog then sits at the screen's left edge. With an area of 0 to 1919 and an
      // 800 px width, left is kept within 0 to 1119.
      g.moveLeft(std::clamp(g.left(), area.left(), std::max(area.left(), area.right() - g.width())));
      g.moveTop(std::clamp(g.top(), area.top(), std::max(area.top(), area.bottom() - g.height())));
    }
    move(g.topLeft());
  }
}

OptionsDialog::~OptionsDialog() = default;

// The dialog lives on the stack only for exec; every change has already gone through effects by
// the time exec returns, so its result is not read.
void OptionsDialog::Run(const WindowContext& context, OptionsEffects& effects, QWidget* parent) {
  OptionsDialog dialog(context, effects, parent);
  dialog.exec();
}

// 30 px is the design height; FitToMainWindow scales both sides and records this width as the
// button's designWidth.
TKexCardsButton* OptionsDialog::MakeButton(QWidget* owner, const QString& name, int width) {
  auto* button = new TKexCardsButton(owner);
  button->setObjectName(name);
  button->setFixedSize(width, 30);
  button->SetLightFont(true);
  return button;
}

// Records the button with its file in fetchButtons_, which Connect and RefreshFetchButtons walk.
// It must therefore be called while the tabs are built, before Connect.
TKexCardsButton* OptionsDialog::MakeFetchButton(QWidget* owner, std::string_view file) {
  auto* button = MakeButton(owner, QStringLiteral("Fetch_") + Q(file), 150);
  button->setText(Q(file));
  button->setToolTip(Q(file));
  fetchButtons_.emplace_back(button, file);
  return button;
}

QWidget* OptionsDialog::BuildGeneralTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  languageLabel_ = new QLabel(page);
  // Language names come from LanguageName, not the text table, so Retranslate leaves these items
  // as they are.
  languageList_ = MakeList(page, QStringLiteral("LanguageList"), kLanguageCount);
  for (int language = 0; language < kLanguageCount; ++language)
    languageList_->setItemText(language, Q(LanguageName(language)));
  flag_ = new QLabel(page);
  flag_->setObjectName(QStringLiteral("LanguageFlag"));
  auto* languageRow = new QHBoxLayout;
  languageRow->addWidget(languageLabel_);
  languageRow->addWidget(languageList_, 1);
  languageRow->addWidget(flag_);
  grid->addLayout(languageRow, 0, 0);

  // Left empty here; FillWindowSizes builds the items, each carrying its size number as item data.
  sizeList_ = new QComboBox(page);
  sizeList_->setObjectName(QStringLiteral("WindowSizeList"));
  grid->addWidget(sizeList_, 1, 0);
  lanBox_ = MakeBox(page, QStringLiteral("Multiplayer"));
  grid->addWidget(lanBox_, 2, 0);

  multimedia_ = new QGroupBox(page);
  multimedia_->setObjectName(QStringLiteral("Multimedia"));
  auto* boxes = new QVBoxLayout(multimedia_);
  soundBox_ = MakeBox(multimedia_, QStringLiteral("Sound"));
  musicBox_ = MakeBox(multimedia_, QStringLiteral("Music"));
  gifBox_ = MakeBox(multimedia_, QStringLiteral("GifAnimation"));
  flyBox_ = MakeBox(multimedia_, QStringLiteral("FlyCards"));
  cursorBox_ = MakeBox(multimedia_, QStringLiteral("OwnCursor"));
  newButtonsBox_ = MakeBox(multimedia_, QStringLiteral("NewButtons"));
  for (QCheckBox* box : {soundBox_, musicBox_, gifBox_, flyBox_, cursorBox_, newButtonsBox_})
    boxes->addWidget(box);
  auto* buttons = new QHBoxLayout;
  speedButton_ = MakeButton(multimedia_, QStringLiteral("SpeedButton"), 120);
  passportButton_ = MakeButton(multimedia_, QStringLiteral("PassportButton"), 120);
  buttons->addWidget(speedButton_);
  buttons->addWidget(passportButton_);
  buttons->addStretch(1);
  boxes->addLayout(buttons);
  grid->addWidget(multimedia_, 3, 0);

  animation_ = new QLabel(page);
  animation_->setObjectName(QStringLiteral("DialogAnimation"));
  const QString path = context_.pictures.AnimationPath(QString::fromLatin1(kDialogAnimation));
  if (!path.isEmpty()) {
    movie_ = new QMovie(path, QByteArray(), this);
    // A path that exists but holds no readable movie is treated like no path: the movie is dropped
    // and the label is hidden.
    if (movie_->isValid()) {
      animation_->setMovie(movie_);
    } else {
      delete movie_;
      movie_ = nullptr;
    }
  }
  animation_->setVisible(movie_ != nullptr);
  // Column 1 beside the first four rows, so the animation stands to the right of the language,
  // size, network and multimedia rows.
  grid->addWidget(animation_, 0, 1, 4, 1, Qt::AlignTop | Qt::AlignHCenter);
  // Row 4 takes the spare height, keeping the rows above packed at the top.
  grid->setRowStretch(4, 1);
  return page;
}

QWidget* OptionsDialog::BuildCardsTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  cardSetList_ = MakeList(page, QStringLiteral("CardSetList"), kCardSetCount);
  cardSetList_->setIconSize(QSize(24, 32));
  cardSetList_->setMaxVisibleItems(12);
  // Icons are set by item index, so this needs only the empty items MakeList made, not their
  // texts.
  RefreshCardIcons();
  layout->addWidget(cardSetList_);
  cardPreview_ = new QLabel(page);
  cardPreview_->setObjectName(QStringLiteral("CardPreview"));
  // Fixed to the 260 by 96 px strip LoadPreview paints.
  cardPreview_->setFixedSize(kPreviewStep * 3 + kPreviewWidth, kPreviewHeight);
  layout->addWidget(cardPreview_, 0, Qt::AlignHCenter);
  auto* row = new QHBoxLayout;
  // The first three resource files get a second fetch button here as well as the one on the DLL
  // tab; both are in fetchButtons_.
  for (std::string_view file : {kResourceFiles[0], kResourceFiles[1], kResourceFiles[2]})
    row->addWidget(MakeFetchButton(page, file));
  layout->addLayout(row);
  layout->addStretch(1);
  return page;
}

QWidget* OptionsDialog::BuildDecksTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  deckList_ = MakeList(page, QStringLiteral("DeckBackList"), kDeckBackCount);
  layout->addWidget(deckList_);
  modification_ = new QGroupBox(page);
  modification_->setObjectName(QStringLiteral("Modification"));
  auto* modes = new QVBoxLayout(modification_);
  // Ids are the DeckModeButton values, which the idToggled handler in Connect passes to
  // DeckModeChosen.
  deckModes_ = new QButtonGroup(this);
  const std::array<QString, 3> names = {QStringLiteral("ChangeDecks"), QStringLiteral("AlwaysOneDeck"),
                                        QStringLiteral("RandomDecks")};
  for (int mode = 0; mode < 3; ++mode) {
    deckMode_[mode] = MakeRadio(modification_, names[mode]);
    deckModes_->addButton(deckMode_[mode], mode);
    modes->addWidget(deckMode_[mode]);
  }
  layout->addWidget(modification_);
  layout->addStretch(1);
  return page;
}

QWidget* OptionsDialog::BuildGameTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  minor_ = new QGroupBox(page);
  minor_->setObjectName(QStringLiteral("Minor"));
  auto* minor = new QVBoxLayout(minor_);
  noFiveBox_ = MakeBox(minor_, QStringLiteral("NoFiveOfSuit"));
  firstFiveBox_ = MakeBox(minor_, QStringLiteral("FirstDiscardFive"));
  minor->addWidget(noFiveBox_);
  minor->addWidget(firstFiveBox_);
  layout->addWidget(minor_);
  firstMove_ = new QGroupBox(page);
  firstMove_->setObjectName(QStringLiteral("FirstMove"));
  auto* choices = new QVBoxLayout(firstMove_);
  firstMoves_ = new QButtonGroup(this);
  // Ids run 0 to 2; the handler in Connect stores id + 1, so the record holds 1 to 3.
  for (int i = 0; i < 3; ++i) {
    firstMoveChoice_[i] = MakeRadio(firstMove_, QStringLiteral("FirstMove%1").arg(i + 1));
    firstMoves_->addButton(firstMoveChoice_[i], i);
    choices->addWidget(firstMoveChoice_[i]);
  }
  layout->addWidget(firstMove_);
  strength_ = new QGroupBox(page);
  strength_->setObjectName(QStringLiteral("Strength"));
  auto* strengthChoices = new QVBoxLayout(strength_);
  strengths_ = new QButtonGroup(this);
  const std::array<QString, 2> strengthNames = {QStringLiteral("StrengthClassic"),
                                                QStringLiteral("StrengthStrong")};
  // Id 1 is the strong computer and id 0 the classic one, matching Fill and the handler in
  // Connect.
  for (int i = 0; i < 2; ++i) {
    strengthChoice_[i] = MakeRadio(strength_, strengthNames[i]);
    strengths_->addButton(strengthChoice_[i], i);
    strengthChoices->addWidget(strengthChoice_[i]);
  }
  layout->addWidget(strength_);
  layout->addStretch(1);
  return page;
}

QWidget* OptionsDialog::BuildFontsTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // Four slots in the order FontName and FontScale switch on: big, small, special 1, special 2.
  fontSlotList_ = MakeList(page, QStringLiteral("FontSlotList"), 4);
  layout->addWidget(fontSlotList_);
  fontNameList_ = new QComboBox(page);
  fontNameList_->setObjectName(QStringLiteral("FontNameList"));
  fontNameList_->setEditable(true);
  // A typed family is not added to the list; FontNameChosen takes it from the edit text when
  // editing finishes.
  fontNameList_->setInsertPolicy(QComboBox::NoInsert);
  fontNameList_->addItems(QFontDatabase::families());
  layout->addWidget(fontNameList_);
  auto* scaleRow = new QHBoxLayout;
  scaleLabel_ = new QLabel(page);
  scaleSpin_ = new QSpinBox(page);
  scaleSpin_->setObjectName(QStringLiteral("FontScale"));
  // Wider than the accepted 50-150 so that a typed value outside it can be seen and refused.
  scaleSpin_->setRange(0, 999);
  scaleRow->addWidget(scaleLabel_);
  scaleRow->addWidget(scaleSpin_);
  scaleRow->addStretch(1);
  layout->addLayout(scaleRow);
  defaultFonts_ = MakeButton(page, QStringLiteral("DefaultFonts"), 120);
  layout->addWidget(defaultFonts_);
  fontWarning_ = new QLabel(page);
  fontWarning_->setObjectName(QStringLiteral("FontWarning"));
  fontWarning_->setWordWrap(true);
  layout->addWidget(fontWarning_);
  layout->addStretch(1);
  return page;
}

QWidget* OptionsDialog::BuildBackgroundTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  backgroundGroup_ = new QGroupBox(page);
  backgroundGroup_->setObjectName(QStringLiteral("Background"));
  auto* lists = new QVBoxLayout(backgroundGroup_);
  backgroundList_ = MakeList(backgroundGroup_, QStringLiteral("BackgroundList"), kBackgroundCount);
  variantList_ = MakeList(backgroundGroup_, QStringLiteral("VariantList"), kBackgroundVariants);
  lists->addWidget(backgroundList_);
  lists->addWidget(variantList_);
  layout->addWidget(backgroundGroup_);
  layout->addWidget(MakeFetchButton(page, kBackgroundLibrary));
  layout->addStretch(1);
  return page;
}

QWidget* OptionsDialog::BuildSaveGamesTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  saveGifBox_ = MakeBox(page, QStringLiteral("SaveGamesAsGif"));
  layout->addWidget(saveGifBox_);
  // Two items: index 0 stands for GifCaptureMode 1 (main window only), index 1 for mode 2
  // (screen).
  captureList_ = MakeList(page, QStringLiteral("CaptureList"), 2);
  layout->addWidget(captureList_);
  auto* delayRow = new QHBoxLayout;
  delayLabel_ = new QLabel(page);
  delayLabel_->setObjectName(QStringLiteral("DelayLabel"));
  delaySpin_ = new QSpinBox(page);
  delaySpin_->setObjectName(QStringLiteral("FrameDelay"));
  // QSpinBox holds typed and set values within this range, so the stored delay shown here cannot
  // leave it.
  delaySpin_->setRange(kGifFrameDelayMin, kGifFrameDelayMax);
  delaySpin_->setSingleStep(10);
  delayRow->addWidget(delayLabel_);
  delayRow->addWidget(delaySpin_);
  delayRow->addStretch(1);
  layout->addLayout(delayRow);
  layout->addStretch(1);
  return page;
}

QWidget* OptionsDialog::BuildDllTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  // Three buttons a row: file index 4 goes to row 1, column 1.
  for (std::size_t i = 0; i < kResourceFiles.size(); ++i) {
    TKexCardsButton* button = MakeFetchButton(page, kResourceFiles[i]);
    // Renames the button MakeFetchButton named, so the DLL tab's copies are told apart from the
    // Cards tab's copies of the same file.
    button->setObjectName(QStringLiteral("Dll_") + Q(kResourceFiles[i]));
    grid->addWidget(button, static_cast<int>(i / 3), static_cast<int>(i % 3));
  }
  layout->addLayout(grid);
  radioGroup_ = new QGroupBox(page);
  radioGroup_->setObjectName(QStringLiteral("RadioListSource"));
  auto* sources = new QVBoxLayout(radioGroup_);
  radioSources_ = new QButtonGroup(this);
  fromServer_ = MakeRadio(radioGroup_, QStringLiteral("RadioFromServer"));
  fromDisk_ = MakeRadio(radioGroup_, QStringLiteral("RadioFromDisk"));
  // Id 1 means the list comes from the server, as the handler in Connect reads it (id == 1).
  radioSources_->addButton(fromServer_, 1);
  radioSources_->addButton(fromDisk_, 0);
  sources->addWidget(fromServer_);
  sources->addWidget(fromDisk_);
  layout->addWidget(radioGroup_);
  layout->addStretch(1);
  return page;
}

QWidget* OptionsDialog::BuildDesignTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  menuDesignLabel_ = new QLabel(page);
  tableDesignLabel_ = new QLabel(page);
  auxDesignLabel_ = new QLabel(page);
  menuDesignList_ =
      MakeList(page, QStringLiteral("MenuDesignList"), static_cast<int>(kMenuDesignRows.size()));
  tableDesignList_ =
      MakeList(page, QStringLiteral("TableDesignList"), static_cast<int>(kTableDesignRows.size()));
  auxDesignList_ = MakeList(page, QStringLiteral("AuxDesignList"), static_cast<int>(kAuxDesignRows.size()));
  form->addRow(menuDesignLabel_, menuDesignList_);
  form->addRow(tableDesignLabel_, tableDesignList_);
  form->addRow(auxDesignLabel_, auxDesignList_);
  layout->addLayout(form);
  salute_ = new QGroupBox(page);
  salute_->setObjectName(QStringLiteral("Salute"));
  auto* salute = new QHBoxLayout(salute_);
  saluteButtonsBox_ = MakeBox(salute_, QStringLiteral("SaluteButtons"));
  saluteCardsBox_ = MakeBox(salute_, QStringLiteral("SaluteCards"));
  salute->addWidget(saluteButtonsBox_);
  salute->addWidget(saluteCardsBox_);
  layout->addWidget(salute_);
  layout->addWidget(MakeFetchButton(page, kGraphicsLibrary));
  layout->addStretch(1);
  return page;
}

// Sets only texts, never values; it runs at construction and after each language change.
void OptionsDialog::Retranslate() {
  setWindowTitle(context_.Tr(text_row::kOptions));
  const std::array<QString, 9> tabTexts = {
      context_.Tr(text_row::kGeneralTab),   context_.Tr(text_row::kCardsTab),
      context_.Tr(text_row::kDecksTab),     context_.Tr(text_row::kGameTab),
      context_.Tr(text_row::kFontsTab),     context_.Tr(text_row::kBackgroundTab),
      context_.Tr(text_row::kSaveGamesTab), QStringLiteral("DLL"),
      context_.Tr(text_row::kDesignTab)};
  // tabTexts is indexed by tab, so it must follow the order of addTab in the constructor.
  for (int tab = 0; tab < tabs_->count(); ++tab) tabs_->setTabText(tab, tabTexts[tab]);

  languageLabel_->setText(context_.Tr(text_row::kLanguages));
  // Each item is renamed from the size number it stores. At construction the list is still empty,
  // and FillWindowSizes names the items itself.
  for (int i = 0; i < sizeList_->count(); ++i)
    sizeList_->setItemText(i, context_.Tr(WindowSizeRow(sizeList_->itemData(i).toInt())));
  lanBox_->setText(context_.Tr(text_row::kMultiplayer));
  multimedia_->setTitle(context_.Tr(text_row::kMultimedia));
  soundBox_->setText(context_.Tr(text_row::kSound));
  musicBox_->setText(context_.Tr(text_row::kMusic));
  gifBox_->setText(context_.Tr(text_row::kGifAnimation));
  flyBox_->setText(context_.Tr(text_row::kFlyingCards));
  cursorBox_->setText(context_.Tr(text_row::kRedMouseCursor));
  newButtonsBox_->setText(context_.Tr(text_row::kNewButtons));
  passportButton_->setText(context_.Tr(text_row::kPassport));
  UpdateSpeedCaption();
  UpdateFlag();

  for (int set = 0; set < kCardSetCount; ++set)
    cardSetList_->setItemText(set, context_.Tr(text_row::kFirstCardSetName + set));
  for (int back = 0; back < kDeckBackCount; ++back)
    deckList_->setItemText(back, context_.Tr(kDeckBackRows[back]));
  modification_->setTitle(context_.Tr(text_row::kModification));
  deckMode_[kChangeDecks]->setText(context_.Tr(text_row::kChangeDecks));
  deckMode_[kAlwaysOne]->setText(context_.Tr(text_row::kAlwaysOneDeck));
  deckMode_[kRandom]->setText(context_.Tr(text_row::kRandomDeck));

  minor_->setTitle(context_.Tr(text_row::kMinor));
  noFiveBox_->setText(context_.Tr(text_row::kNoFiveOfASuit));
  firstFiveBox_->setText(context_.Tr(text_row::kFirstBoutFiveCards));
  firstMove_->setTitle(context_.Tr(text_row::kFirstMoveOfYourTeam));
  for (int i = 0; i < 3; ++i)
    firstMoveChoice_[i]->setText(context_.Tr(text_row::kFirstMoveAlwaysComputer + i));
  strength_->setTitle(context_.Tr(text_row::kComputerPlayers));
  strengthChoice_[0]->setText(context_.Tr(text_row::kStrengthClassic));
  strengthChoice_[1]->setText(context_.Tr(text_row::kStrengthStrong));

  fontSlotList_->setItemText(0, context_.Tr(text_row::kLargeFont));
  fontSlotList_->setItemText(1, context_.Tr(text_row::kSmallFont));
  // Both special slots share one text and are told apart by the appended number.
  fontSlotList_->setItemText(2, context_.Tr(text_row::kSpecialFont) + QStringLiteral(" 1"));
  fontSlotList_->setItemText(3, context_.Tr(text_row::kSpecialFont) + QStringLiteral(" 2"));
  scaleLabel_->setText(context_.Tr(text_row::kScalePercent));
  defaultFonts_->setText(context_.Tr(text_row::kDefaultFonts));
  fontWarning_->setText(context_.Tr(text_row::kFontWarning));

  backgroundGroup_->setTitle(context_.Tr(text_row::kBackground));
  for (int bg = 0; bg < kBackgroundCount; ++bg)
    backgroundList_->setItemText(bg, context_.Tr(text_row::kFirstBackgroundName + bg));
  for (int v = 0; v < kBackgroundVariants; ++v) variantList_->setItemText(v, context_.Tr(kVariantRows[v]));

  saveGifBox_->setText(context_.Tr(text_row::kSaveGamesAsGifs));
  captureList_->setItemText(0, context_.Tr(text_row::kSaveMainWindowOnly));
  captureList_->setItemText(1, context_.Tr(text_row::kSaveScreen));
  delayLabel_->setText(context_.Tr(text_row::kFrameDelay));

  radioGroup_->setTitle(context_.Tr(text_row::kRadioStationList));
  fromServer_->setText(context_.Tr(text_row::kFromServer));
  fromDisk_->setText(context_.Tr(text_row::kFromDisk));

  menuDesignLabel_->setText(context_.Tr(text_row::kMainMenuDesign));
  tableDesignLabel_->setText(context_.Tr(text_row::kGameTableDesign));
  auxDesignLabel_->setText(context_.Tr(text_row::kAuxiliaryWindowDesign));
  for (std::size_t i = 0; i < kMenuDesignRows.size(); ++i)
    menuDesignList_->setItemText(static_cast<int>(i), context_.Tr(kMenuDesignRows[i]));
  for (std::size_t i = 0; i < kTableDesignRows.size(); ++i)
    tableDesignList_->setItemText(static_cast<int>(i), context_.Tr(kTableDesignRows[i]));
  for (std::size_t i = 0; i < kAuxDesignRows.size(); ++i)
    auxDesignList_->setItemText(static_cast<int>(i), context_.Tr(kAuxDesignRows[i]));
  salute_->setTitle(context_.Tr(text_row::kSalute));
  saluteButtonsBox_->setText(context_.Tr(text_row::kSaluteButtons));
  saluteCardsBox_->setText(context_.Tr(text_row::kSaluteCards));
}

void OptionsDialog::FillWindowSizes() {
  // Rebuilding the list clears it and adds items, which moves its current index; the guard keeps
  // WindowSizeChosen from running.
  Filling filling(filling_);
  QSize screen = effects_.ScreenSize();
  // An empty size from effects falls back to the primary screen's available area.
  if (screen.isEmpty() && QGuiApplication::primaryScreen())
    screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  sizeList_->clear();
  for (int size : OfferedWindowSizes(screen, options_.WindowSize)) {
    sizeList_->addItem(context_.Tr(WindowSizeRow(size)), size);
    // Each item's tooltip is the hint for its own size; the list's tooltip below shows the stored
    // size's hint.
    sizeList_->setItemData(sizeList_->count() - 1, Q(WindowSizeHint(size)), Qt::ToolTipRole);
  }
  // findData gives -1 when the stored size is not among the offered ones, which leaves the list
  // with no selection.
  sizeList_->setCurrentIndex(sizeList_->findData(options_.WindowSize));
  sizeList_->setToolTip(Q(WindowSizeHint(options_.WindowSize)));
}

void OptionsDialog::Fill() {
  Filling filling(filling_);
  // A stored language outside the list is shown as the nearest end of the list; the record is not
  // changed.
  languageList_->setCurrentIndex(std::clamp<int>(options_.Language, 0, kLanguageCount - 1));
  FillWindowSizes();
  lanBox_->setChecked(options_.LanMode);
  soundBox_->setChecked(options_.SoundOn);
  musicBox_->setChecked(options_.MusicOn);
  gifBox_->setChecked(options_.GifAnimation);
  flyBox_->setChecked(options_.FlyCards);
  cursorBox_->setChecked(options_.OwnCursor);
  newButtonsBox_->setChecked(options_.NewButtons);

  // Loaded before the list is set, so the preview shows the stored set as soon as the dialog
  // opens.
  LoadPreview();
  cardSetList_->setCurrentIndex(options_.CardSet);
  // An out-of-range back is written back to the record as 0 as well as shown.
  if (options_.DeckBack < 0 || options_.DeckBack >= kDeckBackCount) options_.DeckBack = 0;
  deckList_->setCurrentIndex(options_.DeckBack);
  // The record holds only fixed or changing; the random mode is reached only through
  // ApplyDeckRules below.
  deckMode_[options_.DeckBackFixed ? kAlwaysOne : kChangeDecks]->setChecked(true);
  ApplyDeckRules();

  noFiveBox_->setChecked(options_.Rules.OptNoFiveOfSuit);
  firstFiveBox_->setChecked(options_.Rules.OptFirstDiscardFive);
  // 0 (never set) plays like "Always person".
  const int firstMove =
      options_.Rules.OptFirstMove >= 1 && options_.Rules.OptFirstMove <= 3 ? options_.Rules.OptFirstMove : 2;
  // OptFirstMove 1 to 3 selects button 0 to 2; anything else, 0 included, selects button 1.
  firstMoveChoice_[firstMove - 1]->setChecked(true);
  strengthChoice_[options_.Strength == ComputerStrength::Strong ? 1 : 0]->setChecked(true);

  fontSlotList_->setCurrentIndex(0);
  FillFontSlot();

  backgroundList_->setCurrentIndex(
      options_.Background >= 1 && options_.Background <= kBackgroundCount ? options_.Background - 1 : -1);
  variantList_->setCurrentIndex(std::clamp(options_.BackgroundVariant, 0, kBackgroundVariants - 1));

  saveGifBox_->setChecked(options_.SaveGamesAsGif);
  // Any mode other than 2 is shown as the main window only.
  captureList_->setCurrentIndex(options_.GifCaptureMode == 2 ? 1 : 0);
  delaySpin_->setValue(options_.GifFrameDelay);

  (options_.RadioListFromServer ? fromServer_ : fromDisk_)->setChecked(true);

  menuDesignList_->setCurrentIndex(options_.MenuDesign == 1 ? 1 : 0);
  tableDesignList_->setCurrentIndex(options_.TableDesign == 1 ? 1 : 0);
  int aux = 0;
  if (options_.AuxDesignSpecial)
    aux = kSpecialAuxItem;
  else if (options_.AuxDesign == 1)
    aux = 1;
  else if (options_.AuxDesign == 3)
    aux = 2;
  auxDesignList_->setCurrentIndex(aux);
  saluteButtonsBox_->setChecked(options_.SaluteButtons);
  saluteCardsBox_->setChecked(options_.SaluteCards);

  // These run after every control is set, because each one reads the record or the controls Fill
  // has just set.
  RefreshSalute();
  RefreshFetchButtons();
  RefreshEnabled();
  RefreshAnimation();
  ApplyButtonStyle();
  ApplyCursor();
}

void OptionsDialog::FillFontSlot() {
  Filling filling(filling_);
  // With no current slot (-1), slot 0 is used, the same fallback FontName and FontScale apply.
  const int slot = std::max(0, fontSlotList_->currentIndex());
  // Font names are stored in cp1251 and shown as UTF-8.
  const QString name = Q(Cp1251ToUtf8(*FontName(slot)));
  // MatchFixedString compares without regard to case, so a stored name differing only in case
  // still selects the installed family.
  const int found = fontNameList_->findText(name, Qt::MatchFixedString);
  if (found >= 0)
    fontNameList_->setCurrentIndex(found);
  else
    fontNameList_->setCurrentIndex(-1);
  fontNameList_->setEditText(name);
  // The spin range is 0 to 999, so any stored scale is shown as it is.
  scaleSpin_->setValue(*FontScale(slot));
}

void OptionsDialog::Connect() {
  // Every check box handler goes through this wrapper, so a toggle made while filling_ is raised
  // never reaches the record.
  auto onBox = [this](QCheckBox* box, auto apply) {
    connect(box, &QCheckBox::toggled, this, [this, apply](bool on) {
      if (!filling_) apply(on);
    });
  };
  // Index -1 comes from clearing a list or selecting nothing; it is dropped along with changes
  // made while filling.
  auto onList = [this](QComboBox* list, auto apply) {
    connect(list, &QComboBox::currentIndexChanged, this, [this, apply](int index) {
      if (!filling_ && index >= 0) apply(index);
    });
  };

  onList(languageList_, [this](int i) { LanguageChosen(i); });
  onList(sizeList_, [this](int i) { WindowSizeChosen(i); });
  onBox(lanBox_, [this](bool on) {
    options_.LanMode = on;
    effects_.LanModeChanged();
  });
  onBox(soundBox_, [this](bool on) {
    options_.SoundOn = on;
    effects_.SoundChanged();
  });
  onBox(musicBox_, [this](bool on) {
    options_.MusicOn = on;
    effects_.MusicChanged();
  });
  onBox(gifBox_, [this](bool on) { GifAnimationClicked(on); });
  onBox(flyBox_, [this](bool on) {
    options_.FlyCards = on;
    effects_.FlyCardsChanged();
  });
  onBox(cursorBox_, [this](bool on) {
    options_.OwnCursor = on;
    ApplyCursor();
    effects_.CursorChanged();
  });
  onBox(newButtonsBox_, [this](bool on) {
    options_.NewButtons = on;
    ApplyButtonStyle();
    effects_.ButtonStyleChanged();
  });
  connect(speedButton_, &QPushButton::clicked, this, [this] { SpeedClicked(); });
  connect(passportButton_, &QPushButton::clicked, this, [this] { effects_.OpenPassport(); });

  onList(cardSetList_, [this](int i) { CardSetChosen(i); });
  onList(deckList_, [this](int i) { DeckBackChosen(i); });
  // An exclusive group sends idToggled twice per change, off for the old button and on for the new
  // one; only the second is handled.
  connect(deckModes_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (!filling_ && on) DeckModeChosen(id);
  });

  onBox(noFiveBox_, [this](bool on) {
    options_.Rules.OptNoFiveOfSuit = on;
    effects_.RulesChanged();
  });
  onBox(firstFiveBox_, [this](bool on) {
    options_.Rules.OptFirstDiscardFive = on;
    effects_.RulesChanged();
  });
  connect(firstMoves_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (filling_ || !on) return;
    // Button ids 0 to 2 are stored as 1 to 3.
    options_.Rules.OptFirstMove = static_cast<std::uint8_t>(id + 1);
    effects_.RulesChanged();
  });
  // Read at every computer move of a local game: a change counts from the next move on.
  connect(strengths_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (filling_ || !on) return;
    // Nothing else is called: the next computer move reads the new value.
    options_.Strength = id == 1 ? ComputerStrength::Strong : ComputerStrength::Classic;
  });

  onList(fontSlotList_, [this](int i) { FontSlotChosen(i); });
  // Picking a family from the popup; typed names go through the line edit below.
  onList(fontNameList_, [this](int i) { FontNameChosen(fontNameList_->itemText(i)); });
  connect(fontNameList_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    // After a pick from the list this call finds the same name and returns without a second
    // FontsChanged.
    if (!filling_) FontNameChosen(fontNameList_->currentText());
  });
  connect(scaleSpin_, &QSpinBox::valueChanged, this, [this](int value) {
    // Values outside kScaleMin to kScaleMax are dropped in FontScaleChanged; the refill on
    // editingFinished then puts the stored scale back. For example, typing 200 into a slot stored
    // at 100 shows 100 again.
    if (!filling_) FontScaleChanged(value);
  });
  // A refused scale does not stay on show.
  connect(scaleSpin_, &QSpinBox::editingFinished, this, [this] { FillFontSlot(); });
  connect(defaultFonts_, &QPushButton::clicked, this, [this] { DefaultFonts(); });

  // Both lists call the same handler, which reads both current indices.
  onList(backgroundList_, [this](int) { BackgroundChosen(); });
  onList(variantList_, [this](int) { BackgroundChosen(); });

  onBox(saveGifBox_, [this](bool on) {
    options_.SaveGamesAsGif = on;
    RefreshEnabled();
    effects_.SaveGamesChanged();
  });
  onList(captureList_, [this](int i) {
    // List index 0 or 1 is stored as capture mode 1 or 2.
    options_.GifCaptureMode = i + 1;
    effects_.SaveGamesChanged();
  });
  connect(delaySpin_, &QSpinBox::valueChanged, this, [this](int value) {
    if (filling_) return;
    options_.GifFrameDelay = value;
    effects_.SaveGamesChanged();
  });

  for (auto& [button, file] : fetchButtons_) {
    const std::string_view name = file;
    // Each button's handler carries the file name it was recorded with in MakeFetchButton.
    connect(button, &QPushButton::clicked, this, [this, name] { Fetch(name); });
  }
  connect(radioSources_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (filling_ || !on) return;
    options_.RadioListFromServer = id == 1;
    effects_.RadioListChanged();
  });

  onList(menuDesignList_, [this](int) { DesignChosen(); });
  onList(tableDesignList_, [this](int) { DesignChosen(); });
  onList(auxDesignList_, [this](int) { DesignChosen(); });
  onBox(saluteButtonsBox_, [this](bool on) {
    options_.SaluteButtons = on;
    effects_.SaluteChanged();
  });
  onBox(saluteCardsBox_, [this](bool on) {
    options_.SaluteCards = on;
    effects_.SaluteChanged();
  });

  // OK only closes; every change has already been applied.
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

// ---- Handlers ----

void OptionsDialog::LanguageChosen(int index) {
  options_.Language = static_cast<std::uint8_t>(index);
  // Retranslate runs before effects are told, so the dialog's texts are already in the new
  // language; FitToMainWindow follows because the text widths change.
  Retranslate();
  effects_.LanguageChanged();
  FitToMainWindow();
}

void OptionsDialog::WindowSizeChosen(int index) {
  // The item's data is the size number, not the list index, since the list holds only the offered
  // sizes.
  options_.WindowSize = sizeList_->itemData(index).toInt();
  sizeList_->setToolTip(Q(WindowSizeHint(options_.WindowSize)));
  effects_.WindowSizeChanged();
  FitToMainWindow();
  // The card set is checked again: a missing file sends it back to the built-in set.
  if (!LoadPreview()) {
    Filling filling(filling_);
    cardSetList_->setCurrentIndex(0);
    effects_.CardSetChanged();
  }
  // The GIF recording box is enabled only at size 1, so it follows the new size.
  RefreshEnabled();
}

void OptionsDialog::GifAnimationClicked(bool on) {
  // Besides this check, RefreshEnabled disables the box while the menu is hidden; the box is put
  // back to the stored value.
  if (!effects_.MenuShown()) {  // taken only while the start menu is on screen
    Filling filling(filling_);
    gifBox_->setChecked(options_.GifAnimation);
    return;
  }
  options_.GifAnimation = on;
  RefreshAnimation();
  effects_.GifAnimationChanged();
}

void OptionsDialog::CardSetChosen(int index) {
  options_.CardSet = index;
  // On failure the list shows item 0 under the guard, and effects are told of the card set in
  // either case.
  if (!LoadPreview()) {
    Filling filling(filling_);
    cardSetList_->setCurrentIndex(0);
  }
  effects_.CardSetChanged();
}

void OptionsDialog::DeckBackChosen(int index) {
  // The library is opened only if ChooseDeckBack calls the lambda; on false, the message is shown
  // and the list returns to item 0.
  if (!ChooseDeckBack(options_, index, [this] { return libraries_.Open(kDeckBackLibrary); })) {
    effects_.ShowMessage(MissingFileMessage(kDeckBackLibrary, options_.Language));
    Filling filling(filling_);
    deckList_->setCurrentIndex(0);
  }
  // The modes that can be chosen depend on the back, so they are worked out again after every
  // choice.
  ApplyDeckRules();
  effects_.DeckBackChanged();
}

void OptionsDialog::DeckModeChosen(int id) {
  // The random mode (id 2) stores DeckBackFixed false, the same as changing decks.
  options_.DeckBackFixed = id == kAlwaysOne;
  effects_.DeckBackChanged();
}

void OptionsDialog::ApplyDeckRules() {
  Filling filling(filling_);
  // When no button is checked, changing decks is assumed.
  DeckMode checked = DeckMode::ChangeDecks;
  for (int i = kChangeDecks; i <= kRandom; ++i)
    if (deckMode_[i]->isChecked()) checked = static_cast<DeckMode>(i);
  // The rule function returns which modes are enabled and which one ends up checked; both are
  // applied under the guard, so checking a button does not call DeckModeChosen.
  const DeckModes modes = tarvel::ApplyDeckRules(options_, checked);
  for (int i = kChangeDecks; i <= kRandom; ++i)
    deckMode_[i]->setEnabled(modes.Enabled[static_cast<std::size_t>(i)]);
  deckMode_[static_cast<int>(modes.Checked)]->setChecked(true);
}

// Returns a pointer into the record for the slot's font name; -1 and any other value outside 1 to
// 3 give the big font.
std::string* OptionsDialog::FontName(int slot) const {
  switch (slot) {
    case 1:
      return &options_.FontSmall;
    case 2:
      return &options_.FontSpecial1;
    case 3:
      return &options_.FontSpecial2;
    default:
      return &options_.FontBig;
  }
}

// Same slot mapping as FontName, for the scale fields.
int* OptionsDialog::FontScale(int slot) const {
  switch (slot) {
    case 1:
      return &options_.ScaleSmall;
    case 2:
      return &options_.ScaleSpecial1;
    case 3:
      return &options_.ScaleSpecial2;
    default:
      return &options_.ScaleBig;
  }
}

void OptionsDialog::FontSlotChosen(int) {
  FillFontSlot();
}

void OptionsDialog::FontNameChosen(const QString& family) {
  // Trimmed and turned into cp1251 before comparing with the stored name. An empty or unchanged
  // name changes nothing and sends no FontsChanged.
  const std::string name = Utf8ToCp1251(family.trimmed().toStdString());
  std::string* field = FontName(std::max(0, fontSlotList_->currentIndex()));
  if (name.empty() || name == *field) return;
  *field = name;
  effects_.FontsChanged();
}

void OptionsDialog::FontScaleChanged(int value) {
  // The spin box allows 0 to 999, so this check is what limits the stored scale.
  if (value < kScaleMin || value > kScaleMax) return;  // not taken; the stored scale stays
  int* field = FontScale(std::max(0, fontSlotList_->currentIndex()));
  if (*field == value) return;
  *field = value;
  effects_.FontsChanged();
}

void OptionsDialog::DefaultFonts() {
  // A default-constructed Options supplies the four names; all four scales are set to 100
  // directly.
  const Options defaults;
  options_.FontBig = defaults.FontBig;
  options_.FontSmall = defaults.FontSmall;
  options_.FontSpecial1 = defaults.FontSpecial1;
  options_.FontSpecial2 = defaults.FontSpecial2;
  options_.ScaleBig = options_.ScaleSmall = options_.ScaleSpecial1 = options_.ScaleSpecial2 = 100;
  // Only the slot on show needs refilling; the others are read from the record when chosen.
  FillFontSlot();
  effects_.FontsChanged();
}

void OptionsDialog::BackgroundChosen() {
  // List index 0 is background 1; with nothing selected, the stored background is passed on.
  const int background =
      backgroundList_->currentIndex() >= 0 ? backgroundList_->currentIndex() + 1 : options_.Background;
  // A variant index of -1 is passed as 0. The library is opened only when ChooseBackground calls
  // the lambda.
  if (!ChooseBackground(options_, background, std::max(0, variantList_->currentIndex()), IsBuiltInBackground,
                        [this] { return libraries_.Open(kBackgroundLibrary); })) {
    effects_.ShowMessage(MissingFileMessage(kBackgroundLibrary, options_.Language));
    Filling filling(filling_);
    // After a refused choice the lists show item 1 and variant 0, set under the guard so that
    // BackgroundChosen is not entered again.
    backgroundList_->setCurrentIndex(1);
    variantList_->setCurrentIndex(0);
  }
  // The special menu design has its own background: the choice is kept for later, nothing is redrawn.
  if (options_.MenuDesign != 1) effects_.BackgroundChanged();
}

void OptionsDialog::DesignChosen() {
  const DesignItems items{menuDesignList_->currentIndex(), tableDesignList_->currentIndex(),
                          auxDesignList_->currentIndex()};
  // If the graphics library is needed and cannot be opened, all three lists go back to item 0. The
  // guard's scope ends before the message is shown.
  if (!ChooseDesigns(options_, items, [this] { return libraries_.Open(kGraphicsLibrary); })) {
    {
      Filling filling(filling_);
      menuDesignList_->setCurrentIndex(0);
      tableDesignList_->setCurrentIndex(0);
      auxDesignList_->setCurrentIndex(0);
    }
    effects_.ShowMessage(MissingFileMessage(kGraphicsLibrary, options_.Language));
  }
  // The background lists depend on both designs being special, and the button colours follow the
  // auxiliary design, so both are refreshed after any design choice.
  RefreshEnabled();
  ApplyButtonStyle();
  effects_.DesignChanged();
}

void OptionsDialog::SpeedClicked() {
  // SpeedChooser changes options_.Speed itself; comparing with the value from before means effects
  // are told only of a real change.
  const int before = options_.Speed;
  SpeedChooser::Choose(context_, this);
  UpdateSpeedCaption();
  if (options_.Speed != before) effects_.SpeedChanged();
}

bool OptionsDialog::Fetch(std::string_view file) {
  // A click that arrives while a fetch is running returns false at once.
  if (busy_) return false;
  busy_ = true;
  const bool ok = FetchResourceFile(context_, effects_, file, server_, limits_);
  busy_ = false;
  // A fetched file disables its buttons and may enable the salute boxes; icons are looked for only
  // after a fetch that succeeded.
  RefreshFetchButtons();
  RefreshSalute();
  if (ok) RefreshCardIcons();
  return ok;
}

void OptionsDialog::reject() {
  // Escape and other rejects are ignored while a fetch is running.
  if (!busy_) QDialog::reject();
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
  if (busy_) {
    // The close is refused, not deferred, while a fetch runs; the dialog stays open.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// ---- Refreshing ----

bool OptionsDialog::LoadPreview() {
  // Faces are always loaded with the size 1 factors, whatever window size is chosen. The result
  // says whether the set's file was found, and messages go through effects.
  const bool found = LoadCardFaces(options_, 1, FactorsFor(1), libraries_, preview_,
                                   [this](const QString& text) { effects_.ShowMessage(text); });
  // Transparent, so the card corners and the overlaps show the tab behind them.
  QImage canvas(kPreviewStep * 3 + kPreviewWidth, kPreviewHeight, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  for (std::size_t i = 0; i < kPreviewCards.size(); ++i) {
    const QImage& face = preview_.faces[OrderNumber(kPreviewCards[i])];
    // Cards are drawn at x = 0, 63, 126 and 189, each later one over the right edge of the one
    // before.
    painter.drawImage(QRect(static_cast<int>(i) * kPreviewStep, 0, kPreviewWidth, kPreviewHeight), face);
  }
  painter.end();
  previewImage_ = canvas;
  cardPreview_->setPixmap(QPixmap::fromImage(canvas));
  return found;
}

void OptionsDialog::RefreshCardIcons() {
  // The small picture of each item: the ace of spades of its set, when the set's file is at hand.
  for (int set = 0; set < kCardSetCount; ++set) {
    // Items that already have an icon are skipped, so a call after a fetch adds only the newly
    // available sets.
    if (!cardSetList_->itemIcon(set).isNull()) continue;
    const std::string_view file = CardFaceLibrary(set);
    // An empty file name skips the opening step, and the picture is looked up with that empty
    // name.
    if (!file.empty() && !libraries_.Open(file)) continue;
    const QImage ace = libraries_.Picture(
        file, QString::fromStdString(FaceResourceName(MakeCard(9, 4), set, PictureMode::Small)));
    if (!ace.isNull())
      cardSetList_->setItemIcon(
          set, QPixmap::fromImage(ace.scaled(24, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
}

void OptionsDialog::RefreshEnabled() {
  // Recording works on the small window only; at other sizes the box shows the stored state.
  saveGifBox_->setEnabled(options_.WindowSize == 1);
  // The capture mode and the delay matter only while recording is on.
  captureList_->setEnabled(options_.SaveGamesAsGif);
  delayLabel_->setEnabled(options_.SaveGamesAsGif);
  delaySpin_->setEnabled(options_.SaveGamesAsGif);
  // When both the menu and the table use the special design, the background lists are disabled.
  const bool bothSpecial = options_.MenuDesign == 1 && options_.TableDesign == 1;
  backgroundList_->setEnabled(!bothSpecial);
  variantList_->setEnabled(!bothSpecial);
  // Re-read on every refresh, since the menu can be shown or hidden while the dialog is open.
  gifBox_->setEnabled(effects_.MenuShown());
}

void OptionsDialog::RefreshFetchButtons() {
  for (auto& [button, file] : fetchButtons_) {
    const bool missing = !ResourceFileExists(context_.programDir, file);
    // A button is enabled only while its file is absent from the program directory, and the 40 vs
    // 0 light level marks the fetchable ones.
    button->setEnabled(missing);
    button->SetKLightSB(missing ? 40 : 0);
  }
}

void OptionsDialog::RefreshSalute() {
  const bool present = ResourceFileExists(context_.programDir, kGraphicsLibrary);
  // Without the graphics library, both salute options are cleared in the record and on screen,
  // under the guard; when the file is present, the stored choices stay as they are.
  if (!present && (options_.SaluteButtons || options_.SaluteCards)) {
    options_.SaluteButtons = false;
    options_.SaluteCards = false;
    Filling filling(filling_);
    saluteButtonsBox_->setChecked(false);
    saluteCardsBox_->setChecked(false);
  }
  saluteButtonsBox_->setEnabled(present);
  saluteCardsBox_->setEnabled(present);
}

void OptionsDialog::RefreshAnimation() {
  // Nothing to do when no valid movie was loaded.
  if (!movie_) return;
  if (options_.GifAnimation) {
    // Puts the movie back if a frozen frame had taken the label's place.
    if (animation_->movie() != movie_) animation_->setMovie(movie_);
    if (movie_->state() != QMovie::Running) movie_->start();
    return;
  }
  movie_->stop();
  // QMovie cannot seek in a GIF reliably: read the frames up to the frozen one.
  if (frozenFrame_.isNull()) {
    // The frozen frame is read once and kept in frozenFrame_ for later switches.
    QImageReader reader(movie_->fileName());
    // Each frame read replaces the last one kept, so a GIF with 20 frames freezes on frame 19 and
    // a longer one on frame 35.
    for (int frame = 0; frame <= kFrozenFrame; ++frame) {
      const QImage image = reader.read();
      if (image.isNull()) break;
      frozenFrame_ = QPixmap::fromImage(image);
    }
  }
  // The movie is detached first so that it does not draw over the pixmap.
  animation_->setMovie(nullptr);
  animation_->setPixmap(frozenFrame_);
}

void OptionsDialog::ApplyButtonStyle() {
  // The colours of the auxiliary windows' design, so that the dialog matches them.
  const AuxLook look = AuxLookFor(options_);
  for (TKexCardsButton* button : findChildren<TKexCardsButton*>()) {
    // NewButtons decides the frame; the colours come from the auxiliary window design.
    button->SetFramed(options_.NewButtons);
    button->SetColorSB(look.Buttons);
    button->SetFontColor(look.ButtonText);
    button->update();
  }
}

void OptionsDialog::ApplyCursor() {
  // OwnCursor picks the game's own cursors: the arrow for the dialog, the hand for buttons, and
  // the edit cursor for the font name field.
  setCursor(TableCursor(CursorKind::Arrow, options_.OwnCursor));
  for (TKexCardsButton* button : findChildren<TKexCardsButton*>())
    button->setCursor(TableCursor(CursorKind::Hand, options_.OwnCursor));
  fontNameList_->lineEdit()->setCursor(TableCursor(CursorKind::Edit, options_.OwnCursor));
}

void OptionsDialog::UpdateSpeedCaption() {
  // Shown as the translated word, "=" and the number, so it is rebuilt after both a language
  // change and a speed change.
  speedButton_->setText(context_.Tr(text_row::kSpeed) + QStringLiteral("=") +
                        QString::number(options_.Speed));
}

void OptionsDialog::UpdateFlag() {
  // The flag is named by the text table for the current language; when no picture is found the
  // label is hidden, otherwise it is scaled to 24 px high.
  const QPixmap flag = context_.pictures.Named(QString::fromStdString(context_.texts.FlagPictureName()));
  flag_->setPixmap(flag.isNull() ? QPixmap() : flag.scaledToHeight(24, Qt::SmoothTransformation));
  flag_->setVisible(!flag.isNull());
}

}  // namespace tarvel
