/*
 * Decodes a GIF held in memory with giflib, which pulls its bytes from a span through a read
 * callback, and paints each image onto one ARGB canvas the size of the logical screen. Extension
 * records are scanned for a graphics control block, which applies only to the next image, and for
 * a NETSCAPE2.0 loop count. Before each image is drawn, the disposal the previous frame asked for
 * is applied; then the image's pixels are painted with its palette and transparent index, and a
 * copy of the whole canvas is stored as that frame. Any read error, missing palette, bad size or
 * pixel budget overrun gives nothing.
 */
#include "gif/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tarvel::gif {
namespace {

// The whole file and the read position; the position never passes the end of the bytes.
struct Input {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// Near the end it returns fewer bytes than asked, and 0 once everything is read; a negative length
// reads nothing.
int ReadBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* in = static_cast<Input*>(gif->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(length, 0)), in->bytes.size() - in->at);
  if (n > 0) std::memcpy(out, in->bytes.data() + in->at, n);
  in->at += n;
  return static_cast<int>(n);
}

// Lets the unique_ptr close the file on every return path; the close error is dropped.
struct Closer {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

}  // namespace

std::optional<DecodedGif> DecodeGif(std::span<const std::uint8_t> bytes, std::size_t maxPixels) {
  Input input{bytes};
  int error = 0;
  // DGifOpen reads the header and the screen descriptor through ReadBytes straight away.
  std::unique_ptr<GifFileType, Closer> gif(DGifOpen(&input, ReadBytes, &error));
  if (!gif) return std::nullopt;
  DecodedGif out;
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  const std::size_t screen =
      static_cast<std::size_t>(std::max(out.width, 0)) * static_cast<std::size_t>(std::max(out.height, 0));
  // A zero-sized screen is refused; the canvas itself must already fit the budget.
  if (screen == 0 || screen > maxPixels) return std::nullopt;
  if (gif->SColorMap) out.globalColours = gif->SColorMap->ColorCount;

  // The canvas starts as transparent black; saved holds a canvas to return to for a frame that
  // disposes to previous.
  std::vector<std::uint32_t> canvas(screen, 0), saved;
  // The values for an image without a control block; reset after each image so that a block never
  // carries over.
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  std::size_t pixelsUsed = 0;
  // Set by a NETSCAPE2.0 identifier so that the following sub-block is read as the loop count.
  bool netscapeNext = false;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return std::nullopt;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return std::nullopt;
      bool first = true;
      while (block) {
        const int length = block[0];
        // Only the first sub-block of a graphics extension, and only at the standard length of 4
        // bytes.
        if (code == GRAPHICS_EXT_FUNC_CODE && first && length == 4) {
          DGifExtensionToGCB(4, block + 1, &gcb);
        } else if (code == APPLICATION_EXT_FUNC_CODE && first) {
          netscapeNext = length == 11 && std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0;
        } else if (code == APPLICATION_EXT_FUNC_CODE && netscapeNext && length >= 3 && block[1] == 1) {
          // Sub-block id 1, then the count low byte first: bytes 0x0A, 0x00 give 10.
          out.loopCount = block[2] | block[3] << 8;
          netscapeNext = false;
        }
        first = false;
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return std::nullopt;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return std::nullopt;
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return std::nullopt;
    const GifImageDesc& desc = gif->Image;
    // The image's own palette wins over the global one.
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!colours || desc.Width <= 0 || desc.Height <= 0) return std::nullopt;
    const std::size_t area = static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height);
    // Each image is charged the screen (its stored canvas copy) plus its own raster, e.g. a 10x10
    // image on a 100x100 screen adds 10100.
    pixelsUsed += screen + area;
    if (area > maxPixels || pixelsUsed > maxPixels) return std::nullopt;
    std::vector<GifPixelType> raster(area);
    // Interlaced pictures send every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
    std::vector<int> rows;
    if (desc.Interlace) {
      for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < desc.Height; y += step) rows.push_back(y);
    } else {
      for (int y = 0; y < desc.Height; ++y) rows.push_back(y);
    }
    // Lines arrive in interlace pass order and are put straight into their final rows of the
    // raster.
    for (int y : rows)
      if (DGifGetLine(gif.get(), &raster[static_cast<std::size_t>(y) * static_cast<std::size_t>(desc.Width)],
                      desc.Width) != GIF_OK)
        return std::nullopt;

    // The previous frame goes as it asked to.
    const DecodedFrame* previous = out.frames.empty() ? nullptr : &out.frames.back();
    // Background disposal clears the previous frame's rectangle to 0, clipped to the screen.
    if (previous && previous->disposal == DISPOSE_BACKGROUND) {
      for (int y = previous->top; y < std::min(out.height, previous->top + previous->height); ++y)
        for (int x = previous->left; x < std::min(out.width, previous->left + previous->width); ++x)
          canvas[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                 static_cast<std::size_t>(x)] = 0;
    } else if (previous && previous->disposal == DISPOSE_PREVIOUS && !saved.empty()) {
      // Returns to the canvas saved before the previous frame was drawn.
      canvas = saved;
    }
    // The save happens before this frame is drawn, so a later restore removes this frame.
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;

    DecodedFrame frame;
    frame.left = desc.Left;
    frame.top = desc.Top;
    frame.width = desc.Width;
    frame.height = desc.Height;
    // GIF delays are stored in hundredths of a second.
    frame.delayMs = gcb.DelayTime * 10;
    frame.disposal = gcb.DisposalMode;
    for (int y = 0; y < desc.Height; ++y) {
      const int cy = desc.Top + y;
      if (cy >= out.height) break;
      for (int x = 0; x < desc.Width; ++x) {
        const int cx = desc.Left + x;
        if (cx >= out.width) break;
        const int index = raster[static_cast<std::size_t>(y) * static_cast<std::size_t>(desc.Width) +
                                 static_cast<std::size_t>(x)];
        // A transparent pixel leaves whatever the canvas already shows.
        if (index == gcb.TransparentColor) {
          frame.hasTransparency = true;
          continue;
        }
        std::uint32_t argb = 0xFF000000u;  // an index past the palette shows black
        if (index < colours->ColorCount) {
          const GifColorType& c = colours->Colors[index];
          argb |= static_cast<std::uint32_t>(c.Red) << 16 | static_cast<std::uint32_t>(c.Green) << 8 | c.Blue;
        }
        canvas[static_cast<std::size_t>(cy) * static_cast<std::size_t>(out.width) +
               static_cast<std::size_t>(cx)] = argb;
      }
    }
    // A copy of the whole canvas, so later frames never change this one.
    frame.argb = canvas;
    out.frames.push_back(std::move(frame));
    gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  }
  // A file with no image at all counts as invalid.
  if (out.frames.empty()) return std::nullopt;
  return out;
}

}  // namespace tarvel::gif
