// The encoder's files are read back with giflib and compared frame by frame with their sources.
#include "gif/gif_encoder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gif/gif_decoder.h"
#include "tests/gif/gif_test_pictures.h"

namespace tarvel::gif {
namespace {

using test::Picture;

// delays[i] belongs to frames[i]; both vectors have the same length.
struct Animation {
  std::string name;
  std::vector<Picture> frames;
  std::vector<int> delays;
};

// If decoding fails, the expectations report it and an empty DecodedGif comes back, so the
// caller's frame-count ASSERT stops the test.
DecodedGif EncodeAndDecode(const Animation& a, const EncoderOptions& options = {}) {
  std::vector<FrameView> views;
  for (std::size_t i = 0; i < a.frames.size(); ++i) views.push_back(a.frames[i].View(a.delays[i]));
  const std::vector<std::uint8_t> bytes = EncodeGif(views, options);
  EXPECT_FALSE(bytes.empty()) << a.name;
  auto decoded = DecodeGif(bytes);
  EXPECT_TRUE(decoded) << a.name;
  return decoded.value_or(DecodedGif{});
}

// GIF stores only on/off transparency. Alpha below 128 becomes the all-zero pixel, and any other
// pixel becomes fully opaque with its RGB unchanged, so 0x80112233 turns into 0xFF112233.
std::vector<std::uint32_t> Normalised(const Picture& p) {
  std::vector<std::uint32_t> out = p.argb;
  for (std::uint32_t& px : out) px = (px >> 24) < 128 ? 0 : (px | 0xFF000000u);
  return out;
}

std::vector<Animation> Animations() {
  std::vector<Animation> all;
  {
    Animation a;
    a.name = "table deal";
    for (int f = 0; f < 12; ++f) a.frames.push_back(test::TablePicture(380, 250, f / 11.0));
    // The delays run from 10 to 5000 ms, so each has to survive the round trip.
    a.delays = {100, 100, 250, 10, 100, 100, 100, 1000, 100, 100, 100, 5000};
    all.push_back(std::move(a));
  }
  {
    Animation a;
    a.name = "photographs";
    for (int f = 0; f < 4; ++f) a.frames.push_back(test::Photograph(320, 240, f * 7.0));
    a.delays = {120, 80, 200, 90};
    all.push_back(std::move(a));
  }
  {
    Animation a;
    a.name = "photograph under a flying card";
    for (int f = 0; f < 5; ++f) {
      Picture p = test::Photograph(257, 193, 0);
      test::Card(p, 20 + f * 30, 30 + f * 10, 71, 96, test::kCardWhite);
      a.frames.push_back(std::move(p));
    }
    a.delays = {100, 100, 100, 100, 100};
    all.push_back(std::move(a));
  }
  // These sizes include single rows and columns. (f*5)%w and (f*3)%h keep the changed pixel inside
  // even a 1x1 frame, and the disc is drawn only on the 101x57 frame.
  for (const auto& [w, h] : {std::pair{1, 1}, {3, 7}, {17, 1}, {1, 33}, {101, 57}}) {
    Animation a;
    a.name = "odd size " + std::to_string(w) + "x" + std::to_string(h);
    for (int f = 0; f < 3; ++f) {
      Picture p(w, h, test::kCloth);
      p.At((f * 5) % w, (f * 3) % h) = f == 1 ? test::kRed : test::kCardWhite;
      if (w > 20) test::Disc(p, 30 + f * 20, h / 2.0, 12, test::kRed);
      a.frames.push_back(std::move(p));
    }
    a.delays = {30, 40, 50};
    all.push_back(std::move(a));
  }
  {
    Animation a;
    a.name = "one-colour frames";
    for (std::uint32_t c : {0xFF000000u, 0xFFFFFFFFu, test::kCloth}) a.frames.emplace_back(64, 48, c);
    a.delays = {500, 500, 700};
    all.push_back(std::move(a));
  }
  {
    Animation a;
    a.name = "a single one-colour frame";
    a.frames.emplace_back(9, 9, test::kRed);
    // A zero delay must also come back unchanged.
    a.delays = {0};
    all.push_back(std::move(a));
  }
  {
    // Transparent background: a pip moving across, as the menu's animations are drawn.
    Animation a;
    a.name = "transparent background";
    for (int f = 0; f < 6; ++f) {
      Picture p(60, 40, 0);
      test::Disc(p, 10 + f * 8, 20, 8, f % 2 ? test::kRed : 0xFF2050D0);
      // The disc's pixels are made opaque while the background stays at 0, fully transparent.
      for (std::uint32_t& px : p.argb)
        if (px != 0) px |= 0xFF000000u;
      a.frames.push_back(std::move(p));
    }
    a.delays = {90, 90, 90, 90, 90, 90};
    all.push_back(std::move(a));
  }
  return all;
}

// Every animation comes back with its frame count, delays, size and loop; each frame within 30 dB of
// its source, and exactly equal where the animation has few enough colours; the transparent pixels where
// the source has them.
TEST(GifEncoder, FramesComeBackAsTheyWereGiven) {
  for (const Animation& a : Animations()) {
    SCOPED_TRACE(a.name);
    const DecodedGif gif = EncodeAndDecode(a);
    ASSERT_EQ(gif.frames.size(), a.frames.size());
    EXPECT_EQ(gif.width, a.frames[0].width);
    EXPECT_EQ(gif.height, a.frames[0].height);
    // A loop count of 0 is expected on every file.
    EXPECT_EQ(gif.loopCount, 0);
    // Exact equality is demanded only when all frames together use at most 255 distinct ARGB
    // values, one fewer than a 256-entry palette.
    std::set<std::uint32_t> colours;
    for (const Picture& p : a.frames) colours.insert(p.argb.begin(), p.argb.end());
    for (std::size_t f = 0; f < a.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      EXPECT_EQ(gif.frames[f].delayMs, a.delays[f]);
      const std::vector<std::uint32_t> source = Normalised(a.frames[f]);
      for (std::size_t i = 0; i < source.size(); ++i)
        ASSERT_EQ(source[i] >> 24, gif.frames[f].argb[i] >> 24) << "alpha of pixel " << i;
      const double psnr = test::Psnr(source, gif.frames[f].argb);
      EXPECT_GE(psnr, 30.0);
      if (colours.size() <= 255) {
        EXPECT_EQ(source, gif.frames[f].argb);
      }
    }
  }
}

// The frame layouts the encoder takes give one file.
TEST(GifEncoder, LayoutsGiveTheSameFile) {
  const Picture p = test::TablePicture(97, 61, 0.3);
  std::vector<std::uint8_t> rgba, rgb, bgraPadded;
  // 97 * 4 + 12 = 400 bytes per row. The 12 padding bytes are filled with 0xEE, so any that are
  // read would change the file.
  const int stride = 97 * 4 + 12;
  bgraPadded.resize(static_cast<std::size_t>(stride) * 61, 0xEE);
  for (int y = 0; y < 61; ++y)
    for (int x = 0; x < 97; ++x) {
      const std::uint32_t c = p.At(x, y);
      // Each narrowing to std::uint8_t keeps the low byte of the shifted ARGB value.
      const std::uint8_t r = c >> 16, g = c >> 8, b = c, a = c >> 24;
      rgba.insert(rgba.end(), {r, g, b, a});
      rgb.insert(rgb.end(), {r, g, b});
      std::uint8_t* q = &bgraPadded[static_cast<std::size_t>(y) * stride + x * 4];
      q[0] = b, q[1] = g, q[2] = r, q[3] = a;
    }
  const auto bytes = [](FrameView v) { return EncodeGif({v}); };
  const std::vector<std::uint8_t> fromArgb = bytes(p.View(100));
  ASSERT_FALSE(fromArgb.empty());
  // The tightly packed buffers pass stride 0 and must give the same bytes as the ARGB picture.
  EXPECT_EQ(bytes({rgba.data(), 97, 61, 0, PixelLayout::Rgba, 100}), fromArgb);
  EXPECT_EQ(bytes({rgb.data(), 97, 61, 0, PixelLayout::Rgb, 100}), fromArgb);
  EXPECT_EQ(bytes({bgraPadded.data(), 97, 61, stride, PixelLayout::Bgra, 100}), fromArgb);
}

// With thousands of colours the cloth, the card white and the ink still come back exactly, the cloth
// without a single stray pixel, while the photograph beside them is spread over the rest of the palette.
TEST(GifEncoder, FrequentColoursStayExactBesideAPhotograph) {
  Picture p = test::TablePicture(400, 300, 0.5);
  const Picture photo = test::Photograph(160, 120, 0);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) p.At(220 + x, 10 + y) = photo.At(x, y);
  const std::vector<std::uint8_t> bytes = EncodeGif({p.View(100)});
  const auto gif = DecodeGif(bytes);
  ASSERT_TRUE(gif);
  const std::vector<std::uint32_t>& out = gif->frames[0].argb;
  // Every pixel whose source is one of the four named colours must decode to that exact colour.
  for (std::size_t i = 0; i < out.size(); ++i)
    for (std::uint32_t exact : {test::kCloth, test::kCardWhite, test::kInk, test::kRed})
      if (p.argb[i] == exact) {
        ASSERT_EQ(out[i], exact) << "pixel " << i;
      }
  EXPECT_GE(test::Psnr(p.argb, out), 30.0);
}

// A smooth gradient with more shades than the palette can hold: error diffusion keeps the average of the
// 8 x 8 blocks close to the source, where plain rounding to the nearest entry leaves bands.
TEST(GifEncoder, GradientsAreDitheredNotBanded) {
  Picture p(512, 64, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 512; ++x) {
      // Red and blue each sweep all 256 levels across the width, while green also climbs by row,
      // which gives far more colours than a palette holds.
      const std::uint32_t r = static_cast<std::uint32_t>(x / 2), g = static_cast<std::uint32_t>(x / 4 + y),
                          b = static_cast<std::uint32_t>(255 - x / 2);
      p.At(x, y) = 0xFF000000u | r << 16 | g << 8 | b;
    }
  // The error is the mean, over 64x8 blocks of 8x8 pixels and three channels (1536 terms), of the
  // absolute average signed difference per block. A failed decode returns 999 so that the
  // comparisons fail.
  const auto meanBlockError = [&](bool dither) {
    EncoderOptions options;
    options.dither = dither;
    const auto gif = DecodeGif(EncodeGif({p.View(100)}, options));
    EXPECT_TRUE(gif);
    if (!gif) return 999.0;
    double sum = 0;
    int n = 0;
    for (int by = 0; by < 64; by += 8)
      for (int bx = 0; bx < 512; bx += 8)
        for (int shift : {16, 8, 0}) {
          double diff = 0;
          for (int y = by; y < by + 8; ++y)
            for (int x = bx; x < bx + 8; ++x)
              diff += static_cast<double>((p.At(x, y) >> shift) & 0xFF) -
                      static_cast<double>(
                          (gif->frames[0].argb[static_cast<std::size_t>(y) * 512 + x] >> shift) & 0xFF);
          sum += std::abs(diff / 64);
          ++n;
        }
    return sum / n;
  };
  const double dithered = meanBlockError(true), rounded = meanBlockError(false);
  EXPECT_LT(dithered, 0.6);
  // Dithering must keep the error below 0.6 and at least one and a half times smaller than plain
  // rounding.
  EXPECT_LT(dithered * 1.5, rounded);
}

// After the first frame only the rectangle that changed is written, its unchanged pixels transparent; a
// frame equal to the one before lengthens that one's delay.
TEST(GifEncoder, LaterFramesAreTheChangedRectangle) {
  // Frame b adds a 30x40 card at (50, 20). Frame c is b with one red pixel at (150, 90).
  Picture a(200, 100, test::kCloth), b = a, c = a;
  test::Card(b, 50, 20, 30, 40, test::kCardWhite);
  c = b;
  c.At(150, 90) = test::kRed;
  Encoder encoder;
  ASSERT_TRUE(encoder.AddFrame(a.View(100)));
  ASSERT_TRUE(encoder.AddFrame(b.View(100)));
  // This frame equals the one before. No frame is written, and its 300 ms is added to the previous
  // 100, giving the 400 checked below.
  ASSERT_TRUE(encoder.AddFrame(b.View(300)));  // no change
  ASSERT_TRUE(encoder.AddFrame(c.View(100)));
  // SetLastDelay replaces the last frame's 100 ms with 5000.
  encoder.SetLastDelay(5000);
  EXPECT_EQ(encoder.FrameCount(), 3);
  const auto gif = DecodeGif(encoder.Finish());
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->frames.size(), 3u);
  EXPECT_EQ(gif->frames[0].width * gif->frames[0].height, 200 * 100);
  const DecodedFrame& card = gif->frames[1];
  EXPECT_EQ(card.left, 50);
  EXPECT_EQ(card.top, 20);
  // The rectangle starts at the card's corner and is at most 2 pixels wider and taller than the
  // 30x40 card.
  EXPECT_LE(card.width, 32);
  EXPECT_LE(card.height, 42);
  EXPECT_TRUE(card.hasTransparency);
  EXPECT_EQ(card.delayMs, 400);
  EXPECT_EQ(gif->frames[2].width * gif->frames[2].height, 1);
  EXPECT_EQ(gif->frames[2].delayMs, 5000);
  // The third frame's rectangle is a single pixel, yet its decoded argb equals all of c. The
  // decoder thus returns the composed canvas, while width and height give the written rectangle.
  EXPECT_EQ(gif->frames[2].argb, c.argb);
  EXPECT_EQ(encoder.FrameCount(), 0);  // emptied by Finish
}

TEST(GifEncoder, RefusesFramesItCannotWrite) {
  const Picture p(10, 10, test::kCloth), other(11, 10, test::kCloth);
  Encoder encoder;
  // The frame is refused on a null pointer, a zero width, a stride of 39 below a 10 * 4 = 40 byte
  // row, or a width of 70000 beyond GIF's 16-bit size field.
  EXPECT_FALSE(encoder.AddFrame({nullptr, 10, 10, 0, PixelLayout::Rgba, 100}));
  EXPECT_FALSE(encoder.AddFrame({p.View(100).pixels, 0, 10, 0, PixelLayout::Rgba, 100}));
  EXPECT_FALSE(encoder.AddFrame({p.View(100).pixels, 10, 10, 39, PixelLayout::Rgba, 100}));  // stride < row
  EXPECT_FALSE(encoder.AddFrame({p.View(100).pixels, 70000, 1, 0, PixelLayout::Rgba, 100}));
  // With no frame accepted, Finish returns no bytes.
  EXPECT_TRUE(encoder.Finish().empty());
  EXPECT_TRUE(encoder.AddFrame(p.View(100)));
  // Once the first frame sets the size, a frame of another size is refused and the count stays at
  // 1.
  EXPECT_FALSE(encoder.AddFrame(other.View(100)));
  EXPECT_EQ(encoder.FrameCount(), 1);
  EXPECT_TRUE(EncodeGif({}).empty());
  // EncodeGif gives nothing for no frames or for frames of mixed sizes.
  EXPECT_TRUE(EncodeGif({p.View(100), other.View(100)}).empty());
}

TEST(GifDecoder, RefusesWhatIsNotAWholeGif) {
  const Picture p = test::TablePicture(50, 40, 0.2);
  const std::vector<std::uint8_t> bytes = EncodeGif({p.View(100), test::TablePicture(50, 40, 0.8).View(100)});
  ASSERT_TRUE(DecodeGif(bytes));
  EXPECT_FALSE(DecodeGif(std::span(bytes).first(bytes.size() / 2)));
  EXPECT_FALSE(DecodeGif(std::span(bytes).first(6)));
  // The second argument caps the total pixels. Two 50x40 frames need 4000 pixels against the 2000
  // allowed.
  EXPECT_FALSE(DecodeGif(bytes, 50 * 40));  // two frames need more pixels than allowed
  const std::vector<std::uint8_t> junk = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0};
  // A header and screen descriptor with no image data after them are also refused.
  EXPECT_FALSE(DecodeGif(junk));
}

}  // namespace
}  // namespace tarvel::gif
