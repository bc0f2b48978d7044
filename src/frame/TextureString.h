// CTextureString: a text drawn as a textured quad. The text is rasterised with QPainter at 96
// dots per inch into a coverage mask, the mask becomes an RGBA texture in the text colour, and a
// display list draws the quad, so texts keep their pixel size and face the viewer. Rasterising
// needs a QGuiApplication; when none exists one is created on first use with the "offscreen"
// platform and kept for the life of the process. GL calls need the view's context current.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Matrix4.h"
#include "settings/SettingTypes.h"

namespace tarvex {

// Longest text rasterised, in bytes of the files' code page (CP932: one byte for ASCII and
// half-width katakana, two for the rest); longer texts are cut at a character boundary.
inline constexpr int kMaxTextBytes = 256;

// A rasterised text: coverage 0..255, width x height, rows bottom-up.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;
};

// Rasterises utf8Text in the named family (the generic sans-serif family when it is not
// installed) at fontSize points: canvas of (characters x 2 f) x (2 f) pixels, em size 0.8 f,
// white on black centred; the mask spans the ink columns plus one pixel each side and the full
// height of the layout box. False, with an empty mask, for an empty text, a font size below 1,
// a canvas too large to allocate, or when no QGuiApplication can be had.
bool RasterizeText(const std::string& utf8Text, const std::string& fontName, int fontSize, TextMask& mask);

// utf8Text cut to kMaxTextBytes (counted as described there), never inside a character.
std::string CutTextForRaster(const std::string& utf8Text);

// Smallest power of two, at least 8, that holds n pixels.
int TextureSizeFor(int n);
// Offset of a mask of maskSize inside a texture of textureSize: half the difference, truncated.
int TexturePad(int textureSize, int maskSize);

// RGBA texels of a textureWidth x textureHeight texture (rows bottom-up) holding the mask at
// (padX, padY): outside the mask (0, 0, 0, 0); inside, with coverage c, colour c x color and
// alpha c.
std::vector<std::uint8_t> BuildTextTexels(const TextMask& mask, int textureWidth, int textureHeight, int padX, int padY,
                                          const ColorRGB& color);

// Uploads the texels of BuildTextTexels as a texture with nearest filtering, leaving the bound
// texture and the unpack alignment as they were. 0 when the implementation cannot hold a texture
// of that size or the texels cannot be allocated.
unsigned UploadTextTexture(const TextMask& mask, int textureWidth, int textureHeight, int padX, int padY,
                           const ColorRGB& color);

// Emits, into the display list being compiled, the quad (0, 0)-(w, h) showing the texture
// blended over what is behind it (pushed back by a polygon offset when asked), and switches
// texturing, blending and the offset off again.
void EmitTextQuad(unsigned texture, double w, double h, bool polygonOffset);

// Offset of a text box beside an anchor for a push direction of angleDegrees (0..360): the
// eight octant offsets for half width w, half height h and gap g, linearly interpolated.
void AnchorOffset(double angleDegrees, double w, double h, double g, double& dx, double& dy);

// Installed font families for the settings pages: scalable families whose names do not begin
// with '@', sorted, without duplicates (UTF-8). Empty without a QGuiApplication.
std::vector<std::string> InstalledFontFamilies();

// Texts are rasterised by Qt and need the process's QGuiApplication; without one they are not
// drawn. A headless job starts one on Qt's offscreen platform with this before it draws; true when
// one runs (also one the caller made). False when a console-only application exists.
bool StartHeadlessGuiApplication();

// Where the origin of the frame a text is drawn in lands in the window, in pixels (only the
// fraction matters), and how many window pixels one unit of that frame spans. Text quads are
// nudged by less than a pixel so that their corner falls on a pixel boundary: with nearest
// sampling, a texel grid half a pixel off the pixel grid doubles some columns and drops others.
struct PixelFrame {
  double originX = 0, originY = 0;
  double pixelsPerUnit = 200;
};

// The frame whose origin is the view point (x, y) of a window of width x height pixels, at
// 200 pixels per view unit.
PixelFrame ViewPixelFrame(double x, double y, int width, int height);

// Shift, in frame units, that moves the frame point (x, y) onto whole window pixels.
void SnapToPixels(const PixelFrame& frame, double x, double y, double& dx, double& dy);

class CTextureString {
 public:
  CTextureString() = default;
  // GL names belong to one record; a moved-from record holds none.
  CTextureString(CTextureString&& other) noexcept;
  CTextureString& operator=(CTextureString&& other) noexcept;
  CTextureString(const CTextureString&) = delete;
  CTextureString& operator=(const CTextureString&) = delete;

  CTextureStringSettings settings;

  // Stores a number formatted with the record's own number format.
  void SetNumber(double value);

  // Rasterises the text and computes the texture size, pads, half extents, anchor box and the
  // centring matrix. scale is the text scale factor (1 in practice). An empty text renders
  // nothing and returns false.
  bool Render(double scale = 1.0);
  // Uploads the coloured texture (deleting the old one). False, leaving no texture, without a
  // mask or when OpenGL cannot hold a texture of that size.
  bool MakeTexture();
  // Deletes the old list and texture, makes the texture and records the quad list.
  bool MakeList();
  // Stores the normalised push direction and its angle (0..360); a vector shorter than 1e-8 in
  // both components becomes (0, -1), 270 degrees.
  void SetDirection(double x, double y);
  // Draws the list at the anchor position pushed outward along the direction; s is the world
  // size of one text pixel. boxHalfW/boxHalfH replace the text's own box when above 0 (axis
  // labels standing beyond the tick values); gapPixels is the gap in text pixels.
  // With a frame, the quad is nudged onto whole pixels of it.
  void DrawAtAnchor(double s, double gapPixels, double boxHalfW = 0, double boxHalfH = 0,
                    const PixelFrame* frame = nullptr) const;
  // Draws the list at the current origin shifted by the two alignments (and onto whole pixels of
  // the frame, when one is given).
  void DrawAligned(double s, const PixelFrame* frame = nullptr) const;
  // Appends a per-tick record with the defaults and this record's font, size, colour,
  // alignments and number format.
  CTextureString& AddChild();
  // Deletes list, texture and mask, and releases and drops the children (the context must be
  // current).
  void Release();

  int displayList = -1;
  unsigned texture = 0;
  int textureWidth = 8;
  int textureHeight = 8;
  int padX = 0;
  int padY = 0;
  double halfExtent[2] = {0, 0};
  // Corners (x, y) of the placement box, counter-clockwise from bottom-left, in text pixels.
  double anchorBox[4][2] = {};
  double direction[2] = {0, -1};
  double directionAngle = 270.0;
  double position[3] = {0, 0, 0};
  Mat4 rotation = MatIdentity();
  Mat4 centring = MatIdentity();
  TextMask mask;
  std::vector<CTextureString> children;

  int MaskWidth() const { return mask.width; }
  int MaskHeight() const { return mask.height; }

 private:
  double scale_ = 1.0;
};

}  // namespace tarvex
