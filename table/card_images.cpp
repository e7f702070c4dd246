#include "table/card_images.h"

#include "settings/text_rows.h"
#include "settings/text_table.h"
#include "table/card_resample.h"
#include "table/qt_text.h"

namespace tarvel {
namespace {

// The picture of a name, or a visible stand-in when the resource is missing from a present file.
QImage PictureOrStandIn(PictureLibraries& libraries, std::string_view file, const QString& name, QSize size) {
  QImage image = libraries.Picture(file, name);
  return image.isNull() ? MissingPicture(name, size) : image;
}

// A picture at the card size of the current mode.
QImage AtCardSize(const QImage& picture, const TableImages& images, bool smallBitmap) {
  // In the small mode a small bitmap becomes a framed 71 x 96 card whatever the geometry says.
  // Every other picture is resampled to the geometry's size, with rounded corners only outside the
  // small mode.
  const CardGeometry& g = images.card;
  if (g.mode == PictureMode::Small && smallBitmap) return FramedSmallCard(picture);
  return ResampleCard(picture, QSize(g.width, g.height),
                      g.mode == PictureMode::Small ? 0 : Scaled(8, images.factors));
}

// Clearing first means a reload in another mode keeps no picture of the old size. Every special
// comes from the built-in pictures (empty file), named base + "Sm" or "Bg"; for example "GCard0Bg"
// is stored under "Fr" outside the small mode. A picture not already at the card size is stretched
// to it, ignoring its aspect ratio.
void LoadSpecials(PictureLibraries& libraries, TableImages& images) {
  images.specials.clear();
  const bool small = images.card.mode == PictureMode::Small;
  const QString suffix = small ? QStringLiteral("Sm") : QStringLiteral("Bg");
  const QSize size(images.card.width, images.card.height);
  auto load = [&](const QString& code, const QString& base) {
    const QImage picture = PictureOrStandIn(libraries, {}, base + suffix, size);
    images.specials.insert(code, picture.size() == size
                                     ? picture
                                     : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  };
  load(QStringLiteral("Fr"), QStringLiteral("GCard0"));
  load(QStringLiteral("KY"), QStringLiteral("GKnockY"));
  load(QStringLiteral("KN"), QStringLiteral("GKnockN"));
  const std::pair<char, const char*> frames[] = {{'b', "Black"}, {'r', "Red"},    {'n', "Navy"},
                                                 {'g', "Green"}, {'y', "Yellow"}, {'v', "Violet"},
                                                 {'a', "Aqua"},  {'o', "Orang"}};
  // Each frame code is "X" + the colour letter, for example "Xb" from "GCardBlack".
  for (const auto& [letter, colour] : frames)
    load(QStringLiteral("X") + QChar(letter), QStringLiteral("GCard") + QString::fromLatin1(colour));
}

}  // namespace

// Slot 0 of backs is never filled, so fewer than two entries means no back is loaded, and a
// reference to a static empty image is returned. An out-of-range backIndex falls back to the first
// back: with five backs, index 0 or 9 gives backs[1].
const QImage& TableImages::Back() const {
  static const QImage none;
  if (backs.size() < 2) return none;
  const int i = backIndex >= 1 && backIndex < static_cast<int>(backs.size()) ? backIndex : 1;
  return backs[i];
}

QString MissingFileMessage(std::string_view file, int language) {
  // The text and the file name are converted with their explicit lengths, since a string_view need
  // not end in a null.
  const std::string_view text = Text(text_row::kCannotFindFile, language);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())) + QStringLiteral(" ") +
         QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size()));
}

bool LoadCardFaces(Options& options, int windowSize, const WindowFactors& factors,
                   PictureLibraries& libraries, TableImages& images, const ShowMessage& show) {
  bool found = true;
  // An out-of-range set is corrected silently: no message, and the result stays true.
  if (options.CardSet < 0 || options.CardSet >= kCardSetCount) options.CardSet = 0;
  const std::string_view file = CardFaceLibrary(options.CardSet);
  // A set whose library name is empty is built in, so no file is opened for it.
  if (!file.empty() && !libraries.Open(file)) {
    if (show) show(MissingFileMessage(file, options.Language));
    options.CardSet = 0;
    found = false;
  }
  // The set is read after the possible reset, so the geometry and the source follow the fallback
  // set 0, not the one asked for.
  const int set = options.CardSet;
  images.windowSize = windowSize;
  images.factors = factors;
  images.card = CardGeometryFor(set, factors);
  const std::string_view source = CardFaceLibrary(set);
  const QSize size(images.card.width, images.card.height);
  // Faces are stored by order number 1..36, with CardOfOrder turning each number into the card
  // whose resource name is looked up.
  for (int v = 1; v <= 36; ++v) {
    const TStr2 card = CardOfOrder(v);
    const QImage picture =
        PictureOrStandIn(libraries, source, Q(FaceResourceName(card, set, images.card.mode)), size);
    images.faces[v] = AtCardSize(picture, images, true);
  }
  LoadSpecials(libraries, images);
  return found;
}

// Reads images.card for the size and picture mode, so it relies on LoadCardFaces having run for
// the current card set.
bool LoadDeckBacks(Options& options, PictureLibraries& libraries, TableImages& images,
                   const ShowMessage& show) {
  bool found = true;
  if (options.DeckBack < 0 || options.DeckBack >= kDeckBackSets) options.DeckBack = 0;
  if (options.DeckBack != 0 && !libraries.Open(kDeckBackLibrary)) {
    if (show) show(MissingFileMessage(kDeckBackLibrary, options.Language));
    options.DeckBack = 0;
    found = false;
  }
  const int set = options.DeckBack;
  // Back set 0 never opens a library and takes its pictures from the built-in ones.
  const std::string_view source = set == 0 ? std::string_view{} : kDeckBackLibrary;
  const bool narrow = IsNarrowCardSet(options.CardSet);
  const QSize size(images.card.width, images.card.height);
  // The vector holds one more slot than the set has backs, so backs can be indexed from 1.
  images.backs.assign(DeckBackCount(set) + 1, QImage());
  for (int i = 1; i <= DeckBackCount(set); ++i) {
    const QImage picture =
        PictureOrStandIn(libraries, source, Q(BackResourceName(i, set, images.card.mode, narrow)), size);
    images.backs[i] = AtCardSize(picture, images, true);
  }
  // The chosen back survives a reload only when the new set still has that many backs; otherwise
  // it becomes 1.
  if (images.backIndex < 1 || images.backIndex > DeckBackCount(set)) images.backIndex = 1;
  return found;
}

bool LoadBackground(int design, Options& options, int windowSize, PictureLibraries& libraries,
                    TableImages& images, const ShowMessage& show) {
  const PixelSize client = ClientSizeFor(windowSize);
  const QSize fallbackSize(client.width, client.height);
  // Any design other than 1 takes the ordinary path below.
  if (design == 1) {
    if (libraries.Open(kGraphicsLibrary)) {
      images.background = PictureOrStandIn(
          libraries, kGraphicsLibrary, QString::fromLatin1(kSpecialDesignBackground.data()), fallbackSize);
      return true;
    }
    // On failure the special design is switched off everywhere it was chosen: the aux flag, and
    // the menu and table designs that were 1 become 0.
    if (show) show(MissingFileMessage(kGraphicsLibrary, options.Language));
    options.AuxDesignSpecial = false;
    if (options.MenuDesign == 1) options.MenuDesign = 0;
    if (options.TableDesign == 1) options.TableDesign = 0;
    images.background =
        PictureOrStandIn(libraries, {}, QString::fromLatin1(kBuiltInBackground.data()), fallbackSize);
    return false;
  }
  if (options.Background == 0) {
    images.background = QImage();
    return true;
  }
  bool found = true;
  // Built-in backgrounds need no library and skip straight to the built-in picture.
  if (!IsBuiltInBackground(options.Background, options.BackgroundVariant)) {
    const bool valid = options.Background >= 1 && options.Background <= kBackgroundCount &&
                       options.BackgroundVariant >= 0 && options.BackgroundVariant < kBackgroundVariants;
    if (valid && libraries.Open(kBackgroundLibrary)) {
      images.background = PictureOrStandIn(
          libraries, kBackgroundLibrary,
          Q(BackgroundResourceName(options.Background, options.BackgroundVariant, windowSize)), fallbackSize);
      return true;
    }
    // Only valid numbers produce a message. Invalid ones still fall back to background 2, variant
    // 0, and return false.
    if (valid && show) show(MissingFileMessage(kBackgroundLibrary, options.Language));
    options.Background = 2;
    options.BackgroundVariant = 0;
    found = false;
  }
  images.background =
      PictureOrStandIn(libraries, {}, QString::fromLatin1(kBuiltInBackground.data()), fallbackSize);
  return found;
}

int BackIndexForWeekday(int dayOfWeek) {
  // A day outside 1..7 gives back 1.
  return dayOfWeek >= 1 && dayOfWeek <= 7 ? dayOfWeek : 1;
}

}  // namespace tarvel
