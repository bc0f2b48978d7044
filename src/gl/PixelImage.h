// CPixelImage: an RGBA picture in memory (4 bytes per pixel, R G B A, bottom row first as
// OpenGL reads it) that saves and loads picture files chosen by extension: .png, .jpg/.jpeg,
// .gif, .bmp, .tif/.tiff. Saving writes 24-bit RGB (alpha dropped) through a temporary file, so
// a failed save never leaves a half-written file; loading always gives A = 255.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/BigBuffer.h"

namespace tarvex {

class GlContext;

// Most pixels a picture file may declare to be decoded whole (256 MiB in RGBA); larger ones
// are only read shrunk, where their format allows that, and up to kMaxShrinkPixels (a shrunk
// read still has to go through every pixel of the file).
inline constexpr long long kMaxDecodePixels = 64LL * 1024 * 1024;
inline constexpr long long kMaxShrinkPixels = 16384LL * 16384;

class CPixelImage {
 public:
  CPixelImage() = default;

  // Frees the old buffer; allocates a zero-filled width x height x 4 buffer when both are above
  // 0 (otherwise the image is left empty). False when the buffer cannot be allocated; the image
  // is then empty with width and height 0.
  bool SetSize(int width, int height);
  void Clear();

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HasPixels() const { return !pixels_.empty(); }
  std::uint8_t* Pixels() { return pixels_.data(); }
  const std::uint8_t* Pixels() const { return pixels_.data(); }
  // Pixel (x, row) with row 0 the bottom row; no bounds check.
  std::uint8_t* At(int x, int row) { return pixels_.data() + (static_cast<std::size_t>(row) * width_ + x) * 4; }
  const std::uint8_t* At(int x, int row) const {
    return pixels_.data() + (static_cast<std::size_t>(row) * width_ + x) * 4;
  }

  // UTF-8 file path used by Save and Load.
  const std::string& Path() const { return path_; }
  void SetPath(const std::string& utf8Path) { path_ = utf8Path; }

  // Writes the picture in the format of the path's extension. False for an empty path, an image
  // without pixels, an extension no encoder claims, or a write failure (the old file, if any,
  // is then unchanged).
  bool Save() const;
  // Decodes the file at the path into RGBA with A = 255 (transparency is not kept). Only a
  // regular file is read. The size its header declares is checked before decoding: with
  // fitSide > 0 a larger picture is decoded shrunk to fit fitSide x fitSide (proportions kept)
  // where the format can do that while decoding; a picture of more than kMaxDecodePixels that
  // cannot be, or of more than kMaxShrinkPixels, is refused. On failure the image is empty with
  // width and height 0.
  bool Load(int fitSide = 0);
  // The size the file declares (Width() x Height() unless the picture was shrunk on load).
  int SourceWidth() const { return sourceWidth_; }
  int SourceHeight() const { return sourceHeight_; }

  // Reads width x height pixels of the current OpenGL context into a new buffer.
  bool ReadFromCurrentContext(int width, int height);

 private:
  BigVector<std::uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  std::string path_;
};

// Draws one frame into the context's surface and reads it back: makes the context current,
// clears colour and depth, loads the identity matrix, calls drawFrame, finishes and reads
// Width() x Height() pixels. Nothing is swapped. False (image empty) when the surface has no
// area, the buffer cannot be allocated, or the context cannot be made current.
bool RenderToPixels(GlContext& context, const std::function<void()>& drawFrame, CPixelImage& image);

// Render to pixels, then Save to path. False when either step fails.
bool RenderAndSave(GlContext& context, const std::function<void()>& drawFrame, const std::string& utf8Path);

// The whole PNG file of an image: 8-bit RGB (alpha dropped), top row first. False (out empty)
// for an image without pixels or one too wide to encode.
bool EncodePng(const CPixelImage& image, std::vector<std::uint8_t>& out);

// The lower-case extension (without the dot) of the file name in a path; empty when none.
std::string PictureExtension(const std::string& path);

// The path a picture is saved to after the save dialog (its filter is ImageFileFilter()): the
// file name's extension (if any) is replaced by the one of the chosen filter, 1 ".png",
// 2 ".jpeg", 3 ".gif", 4 ".bmp", 5 ".tiff"; any other filter index gives an empty path.
std::string PicturePathForFilter(const std::string& path, int filterIndex);

}  // namespace tarvex
