/*
 * Checks how PictureLibraries finds the resource libraries built into TARVEL_LIBRARY_DIR, how the
 * card, back and background loaders fill TableImages, and how DrawCard paints card codes. Each
 * test builds a fresh temporary program directory with ProgramDir and links in only the libraries
 * it wants. The loaders report to the user through a Messages sink, so a test can assert exactly
 * which messages were shown. The tests also check how the loaders reset the options when a library
 * is missing or damaged.
 */
#include "table/picture_library.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "table/card_images.h"
#include "table/card_resample.h"
#include "table/draw_card.h"

namespace tarvel {
namespace {

// Directory of the built resource libraries, fixed at compile time; every ProgramDir links to
// files here rather than copying them.
const QString kBuilt = QStringLiteral(TARVEL_LIBRARY_DIR);

// Collects every message a loader reports, in order, so a test can compare the whole list at once.
struct Messages {
  QStringList shown;
  // The callback captures this, so the Messages object must outlive every loader call that was
  // given the sink.
  ShowMessage Sink() {
    return [this](const QString& m) { shown << m; };
  }
};

// A program directory "prog" inside a temporary directory, with the resource files linked in as asked.
struct ProgramDir {
  // Removed with its contents when the struct is destroyed, so each test starts from an empty
  // tree.
  QTemporaryDir root;
  QString prog;
  explicit ProgramDir(const QStringList& inProgram, const QStringList& inParent = {}) {
    // prog sits one level below root, so files linked into root are what the libraries see as the
    // parent directory, reached as prog/..
    prog = root.filePath("prog");
    QDir().mkpath(prog);
    for (const QString& f : inProgram) QFile::link(kBuilt + "/" + f, prog + "/" + f);
    for (const QString& f : inParent) QFile::link(kBuilt + "/" + f, root.filePath(f));
  }
};

// B is in both prog and the parent, so the prog copy wins; A is only in the parent; C is nowhere,
// so Open fails.
TEST(PictureLibraries, ProgramDirectoryFirstThenParent) {
  ProgramDir dir({"KexCards06B.dll"}, {"KexCards06A.dll", "KexCards06B.dll"});
  PictureLibraries libs(dir.prog);
  ASSERT_TRUE(libs.Open("KexCards06B.dll"));
  EXPECT_EQ(libs.OpenedPath("KexCards06B.dll"), dir.prog + "/KexCards06B.dll");
  ASSERT_TRUE(libs.Open("KexCards06A.dll"));
  // The parent path is kept as prog/.. and not normalized, so only its ending is compared.
  EXPECT_TRUE(libs.OpenedPath("KexCards06A.dll").endsWith("prog/../KexCards06A.dll"));
  EXPECT_FALSE(libs.Open("KexCards06C.dll"));
  // Has and Picture look names up inside an opened library; an unknown name gives a null image,
  // not an error.
  EXPECT_TRUE(libs.Has("KexCards06A.dll", "Ch06Old"));
  EXPECT_FALSE(libs.Picture("KexCards06A.dll", "Pi3QAncB").isNull());
  EXPECT_TRUE(libs.Picture("KexCards06A.dll", "NoSuchName").isNull());
}

// Set 12 is in KexCards06A.dll and set 33 in KexCards06B.dll, so both are linked for the three
// loads below.
TEST(CardImages, LoadsTheChosenSetAtItsSize) {
  ProgramDir dir({"KexCards06A.dll", "KexCards06B.dll"});
  PictureLibraries libs(dir.prog);
  Messages messages;
  Options options;
  options.CardSet = 12;
  TableImages images;
  // Window size 1 is the small mode: faces are 71 by 96, and the library picture is framed by
  // FramedSmallCard.
  ASSERT_TRUE(LoadCardFaces(options, 1, FactorsFor(1), libs, images, messages.Sink()));
  EXPECT_EQ(images.faces[1].size(), QSize(71, 96));
  EXPECT_EQ(images.faces[1], FramedSmallCard(libs.Picture("KexCards06A.dll", "Ch06Old")));
  options.CardSet = 33;
  ASSERT_TRUE(LoadCardFaces(options, 5, FactorsFor(5), libs, images, messages.Sink()));
  // Size 5 with a narrow set gives 126 by 198 in the large mode, where the picture is used
  // unchanged, so only the pixel format is normalized before comparing.
  EXPECT_EQ(images.card, (CardGeometry{126, 198, PictureMode::Large}));
  EXPECT_EQ(images.faces[1].convertToFormat(QImage::Format_ARGB32),
            libs.Picture("KexCards06B.dll", "Ch06DiaB").convertToFormat(QImage::Format_ARGB32));
  options.CardSet = 3;
  // Size 3 is the scaled mode, 92 by 125 for set 3, so the face is resampled from the library
  // picture.
  ASSERT_TRUE(LoadCardFaces(options, 3, FactorsFor(3), libs, images, messages.Sink()));
  EXPECT_EQ(images.faces[27].size(), QSize(92, 125));  // order 27: the queen of diamonds... resampled
  EXPECT_EQ(qAlpha(images.faces[27].pixel(0, 0)), 0);  // corners cut round
  EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(CardImages, MissingLibraryFallsBackToTheBuiltInSetWithTheMessage) {
  ProgramDir dir({});
  PictureLibraries libs(dir.prog);
  Messages messages;
  Options options;
  options.CardSet = 35;
  options.DeckBack = 4;
  TableImages images;
  // Set 35 needs KexCards06B.dll, which is absent: the loader returns false, reports the file
  // once, sets CardSet to 0 and still fills the faces from the built-in set.
  EXPECT_FALSE(LoadCardFaces(options, 1, FactorsFor(1), libs, images, messages.Sink()));
  EXPECT_EQ(options.CardSet, 0);
  ASSERT_EQ(messages.shown, QStringList{"Can`t find the file KexCards06B.dll"});
  // An empty library name addresses the built-in pictures.
  EXPECT_EQ(images.faces[5], FramedSmallCard(libs.Picture({}, "Ch07")));
  // Back 4 likewise falls back to back 0, which leaves eight built-in backs and a current back
  // that is not null.
  EXPECT_FALSE(LoadDeckBacks(options, libs, images, messages.Sink()));
  EXPECT_EQ(options.DeckBack, 0);
  EXPECT_EQ(images.backs.size(), 8u);
  EXPECT_FALSE(images.Back().isNull());

  options.Language = 1;
  options.Background = 5;
  options.BackgroundVariant = 3;
  // Background 5 variant 3 needs KexBackG03.dll, so the loader falls back to background 2 variant
  // 0, which is built in.
  EXPECT_FALSE(LoadBackground(0, options, 1, libs, images, messages.Sink()));
  EXPECT_EQ(options.Background, 2);
  EXPECT_EQ(options.BackgroundVariant, 0);
  EXPECT_TRUE(messages.shown.last().endsWith(" KexBackG03.dll"));
  EXPECT_FALSE(messages.shown.last().startsWith("Can`t"));  // in the user's language
  EXPECT_FALSE(images.background.isNull());

  options.MenuDesign = 1;
  options.AuxDesignSpecial = true;
  // With 1 as the first argument, a failed load resets MenuDesign to 0 and clears
  // AuxDesignSpecial, as the asserts show.
  EXPECT_FALSE(LoadBackground(1, options, 1, libs, images, messages.Sink()));
  EXPECT_EQ(options.MenuDesign, 0);
  EXPECT_FALSE(options.AuxDesignSpecial);
}

// Damaged libraries, as a broken download or a bad disk leaves them: Qt would trust their offsets and crash
// when a picture is read, so they are passed over and the missing-file path is taken.
TEST(CardImages, DamagedLibraryIsRefusedWithTheMessage) {
  QFile goodFile(kBuilt + "/KexCards06B.dll");
  ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
  const QByteArray good = goodFile.readAll();
  // XOR with 0x40 changes a single bit, so the damaged file keeps exactly the good file's length.
  QByteArray flipped = good;
  flipped[9] = static_cast<char>(flipped[9] ^ 0x40);  // the tree's offset
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"twenty bytes", QByteArray::fromBase64("cXJlcwAAAAL//wHXAAAAAKAAoAA=")},
      {"cut in half", good.left(good.size() / 2)},
      {"one byte flipped", flipped},
      {"empty", QByteArray()},
  };
  // Each case gets its own directory and libraries, so a file refused in one case cannot affect
  // the next.
  for (const auto& c : cases) {
    ProgramDir dir({});
    QFile damaged(dir.prog + "/KexCards06B.dll");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The empty case writes nothing and leaves a zero-length file.
    damaged.write(c.bytes);
    damaged.close();
    PictureLibraries libs(dir.prog);
    Messages messages;
    Options options;
    options.CardSet = 35;
    TableImages images;
    EXPECT_FALSE(LoadCardFaces(options, 1, FactorsFor(1), libs, images, messages.Sink())) << c.what;
    // A damaged file is reported with the same words as a missing one.
    EXPECT_EQ(messages.shown, QStringList{"Can`t find the file KexCards06B.dll"}) << c.what;
    EXPECT_EQ(options.CardSet, 0) << c.what;

    // A sound copy in the parent directory is taken instead.
    ASSERT_TRUE(QFile::link(kBuilt + "/KexCards06B.dll", dir.root.filePath("KexCards06B.dll")));
    // A new PictureLibraries is made after the link is added; its search passes over the damaged
    // prog copy and opens the parent one.
    PictureLibraries withParent(dir.prog);
    ASSERT_TRUE(withParent.Open("KexCards06B.dll")) << c.what;
    EXPECT_TRUE(withParent.OpenedPath("KexCards06B.dll").endsWith("prog/../KexCards06B.dll"));
    EXPECT_FALSE(withParent.Picture("KexCards06B.dll", "Ch06DiaB").isNull());
  }
}

TEST(CardImages, BuiltInBackgroundNeedsNoLibrary) {
  ProgramDir dir({});
  PictureLibraries libs(dir.prog);
  Messages messages;
  Options options;  // background 2, variant 0
  TableImages images;
  // Default options select background 2 variant 0, which is built in, so it loads without any
  // library or message even at window size 3.
  EXPECT_TRUE(LoadBackground(0, options, 3, libs, images, messages.Sink()));
  EXPECT_TRUE(messages.shown.isEmpty());
  EXPECT_FALSE(images.background.isNull());
}

TEST(DrawCard, RealAndSpecialCodes) {
  ProgramDir dir({});
  PictureLibraries libs(dir.prog);
  Options options;
  TableImages images;
  // Default options and window size 1 use the built-in set in the small mode, so each card is 71
  // by 96, the size of the target.
  ASSERT_TRUE(LoadCardFaces(options, 1, FactorsFor(1), libs, images, {}));
  // Paints one card at the origin of a transparent target, so any pixel with alpha 0 was left
  // unpainted.
  auto draw = [&](TStr2 code) {
    QImage target(71, 96, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    QPainter p(&target);
    DrawCard(p, 0, 0, code, images);
    return target;
  };
  // A real card is drawn exactly as its stored face, indexed by OrderNumber.
  EXPECT_EQ(draw(MakeCard(5, 1)),
            images.faces[OrderNumber(MakeCard(5, 1))].convertToFormat(QImage::Format_ARGB32));
  const QImage empty = draw(kNoCard);
  // kNoCard paints only an opaque black outline: the pixel on the left edge is black and the
  // centre stays transparent.
  EXPECT_EQ(empty.pixel(0, 50), 0xFF000000u);  // only the outline
  EXPECT_EQ(qAlpha(empty.pixel(35, 50)), 0);
  // Each special two-letter code must paint more than 200 visible pixels; only the coverage is
  // checked, not the picture.
  for (const char* code : {"Fr", "KY", "KN", "Xb", "Xr", "Xn", "Xg", "Xy", "Xv", "Xa", "Xo"}) {
    TStr2 c;
    // The two characters go into ch unchanged, one byte each.
    c.ch[0] = static_cast<Byte>(code[0]);
    c.ch[1] = static_cast<Byte>(code[1]);
    const QImage drawn = draw(c);
    int visible = 0;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 71; ++x) visible += qAlpha(drawn.pixel(x, y)) > 0;
    EXPECT_GT(visible, 200) << code;
  }
}

}  // namespace
}  // namespace tarvel
