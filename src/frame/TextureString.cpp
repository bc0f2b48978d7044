// Text rasterising, text textures and their quads (see the header).
#include "frame/TextureString.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <utility>

#include "model/AxisScale.h"
#include "model/TextCanvas.h"

namespace tarvex {

// ---- application and fonts ----

namespace {

// The handler that was active before StartHeadlessGuiApplication swapped in QuietStartupMessages;
// it is put back right after the application is built.
QtMessageHandler previousHandler = nullptr;

// Drops only warnings that mention XDG_RUNTIME_DIR; every other message goes on to the earlier
// handler, when there was one.
void QuietStartupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

// True only when the application object is a QGuiApplication, which the font and painting calls
// below need.
bool GuiApplicationRunning() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

// Returns true when a GUI application exists after the call, whether it was made here or earlier.
bool StartHeadlessGuiApplication() {
  static std::mutex mutex;
  // The lock makes concurrent first calls create just one application; later callers return at the
  // check below.
  std::lock_guard<std::mutex> lock(mutex);
  if (GuiApplicationRunning()) return true;
  if (QCoreApplication::instance() != nullptr) return false;  // a console application exists
  // argc and argv must outlive the application, which is kept until the process ends
  // (destroying it during static destruction is unsafe).
  static int argc = 3;
  static char arg0[] = "tarvex";
  static char arg1[] = "-platform";
  static char arg2[] = "offscreen";
  static char* argv[] = {arg0, arg1, arg2, nullptr};
  // Headless runs usually have no XDG_RUNTIME_DIR; Qt's warning about it would only clutter the
  // program's stderr, which carries the user's messages.
  previousHandler = qInstallMessageHandler(QuietStartupMessages);
  // The offscreen platform named in argv lets Qt paint text without a display.
  new QGuiApplication(argc, argv);
  // Restoring the earlier handler at once limits the filtering to messages issued while the
  // application is built.
  qInstallMessageHandler(previousHandler);
  return true;
}

// Empty unless a GUI application runs; otherwise lists the scalable, non-empty families not
// starting with '@', sorted by byte value with duplicates removed.
std::vector<std::string> InstalledFontFamilies() {
  std::vector<std::string> names;
  if (!GuiApplicationRunning()) return names;
  for (const QString& family : QFontDatabase::families()) {
    if (family.isEmpty() || family.startsWith(QLatin1Char('@'))) continue;
    if (!QFontDatabase::isScalable(family)) continue;
    names.push_back(family.toStdString());
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// ---- rasterising ----

std::string CutTextForRaster(const std::string& text) {
  // Counts the bytes each character would take in CP932 and returns the longest prefix, ending on
  // a character boundary, whose count stays within kMaxTextBytes.
  int bytes = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t cp = lead;
    // A lead byte from 0xF0 to 0xF7 starts four bytes, any other from 0xE0 up three, from 0xC0 up
    // two; every other byte, including a stray continuation byte, counts as one character.
    if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      cp = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      cp = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      cp = lead & 0x1F;
    }
    // A sequence cut short by the end of the string is decoded from the bytes present, so reads
    // stay inside the string.
    if (i + length > text.size()) length = text.size() - i;
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    // CP932 holds ASCII and half-width katakana in one byte, everything else in two.
    const int width = (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) ? 1 : 2;
    // The character that would pass the limit is dropped with everything after it, so a two-byte
    // character is never half counted; "A" counts 1, U+FF76 counts 1, U+3042 counts 2.
    if (bytes + width > kMaxTextBytes) break;
    bytes += width;
    i += length;
  }
  return text.substr(0, i);
}

namespace {

QFont FontFor(const std::string& name, int fontSize) {
  const QString family = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  QFont font;
  // An empty or uninstalled family name falls back to the generic sans-serif family.
  if (!family.isEmpty() && QFontDatabase::hasFamily(family)) {
    font.setFamily(family);
  } else {
    font.setFamily(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
  }
  // The point size is 0.8 times fontSize; 12 gives 9.6 points.
  font.setPointSizeF(0.8 * fontSize);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace

// The mask is cleared first, so every false return leaves it empty; a running GUI application and
// a fontSize of at least 1 are required.
bool RasterizeText(const std::string& utf8Text, const std::string& fontName, int fontSize, TextMask& mask) {
  mask = TextMask{};
  if (utf8Text.empty() || fontSize < 1) return false;
  if (!GuiApplicationRunning()) return false;
  const std::string cut = CutTextForRaster(utf8Text);
  const QString text = QString::fromUtf8(cut.data(), static_cast<qsizetype>(cut.size()));
  if (text.isEmpty()) return false;

  long long canvasWidth = 0, canvasHeight = 0;
  // Fails when TextCanvasSize gives no canvas for this character count and font size.
  if (!TextCanvasSize(text.size(), fontSize, canvasWidth, canvasHeight)) return false;
  try {
    QImage canvas(static_cast<int>(canvasWidth), static_cast<int>(canvasHeight), QImage::Format_RGB32);
    if (canvas.isNull()) return false;
    // With white text on black, the green channel of each pixel is the glyph coverage, and 0 is
    // background.
    canvas.fill(Qt::black);
    // Point sizes are converted with the device's resolution; the layout is made for 96 dpi.
    canvas.setDotsPerMeterX(3780);
    canvas.setDotsPerMeterY(3780);
    QRectF box;
    {
      QPainter painter(&canvas);
      painter.setRenderHint(QPainter::TextAntialiasing, true);
      painter.setFont(FontFor(fontName, fontSize));
      painter.setPen(Qt::white);
      // The text is centred in the canvas; box receives the rectangle the layout took, which can
      // be wider than the ink.
      painter.drawText(QRectF(0, 0, canvasWidth, canvasHeight), Qt::AlignCenter, text, &box);
    }

    // Layout box in whole pixels, inside the canvas.
    const int cw = canvas.width(), ch = canvas.height();
    // The 1e-3 nudges stop an edge lying a hair past a pixel boundary from adding a whole extra
    // column or row.
    const int x0 = std::clamp(static_cast<int>(std::floor(box.left() + 1e-3)), 0, cw);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.right() - 1e-3)), x0, cw);
    // Every pixel row the box touches: the box sits at the same fraction for every text of a
    // font (same canvas height, same line height), so all of them get the same rows.
    const int y0 = std::clamp(static_cast<int>(std::floor(box.top() + 1e-3)), 0, ch);
    const int y1 = std::clamp(static_cast<int>(std::ceil(box.bottom() - 1e-3)), y0, ch);
    const int boxHeight = y1 - y0;
    if (boxHeight <= 0) return false;

    // inkLeft starts past inkRight, so a box with no lit pixel is detected below.
    int inkLeft = x1, inkRight = x0 - 1;
    for (int y = y0; y < y0 + boxHeight; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
      for (int x = x0; x < x1; ++x) {
        if (qGreen(row[x]) != 0) {
          inkLeft = std::min(inkLeft, x);
          inkRight = std::max(inkRight, x);
        }
      }
    }
    // A text without ink (blanks) keeps just the two margin columns, both empty.
    const bool hasInk = inkLeft <= inkRight;
    // One empty column is kept on each side of the ink; ink in columns 10 to 40 gives left 9 and a
    // width of 33.
    const int left = hasInk ? inkLeft - 1 : -2;
    mask.width = (hasInk ? inkRight - inkLeft + 1 : 0) + 2;
    mask.height = boxHeight;
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    for (int i = 0; i < mask.height; ++i) {
      // Canvas rows run top-down and mask rows bottom-up, so mask row 0 is the lowest canvas row
      // of the box.
      const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y0 + mask.height - 1 - i));
      std::uint8_t* out = mask.coverage.data() + static_cast<std::size_t>(i) * mask.width;
      for (int j = 0; j < mask.width; ++j) {
        const int x = left + j;
        // Margin columns outside the canvas stay 0.
        if (x >= 0 && x < cw) out[j] = static_cast<std::uint8_t>(qGreen(row[x]));
      }
    }
    return true;
  } catch (const std::bad_alloc&) {
    mask = TextMask{};
    return false;
  }
}

// ---- sizes and texels ----

int TextureSizeFor(int n) {
  // The smallest power of two not below n, starting at 8 and stopping at 2^30: 5 gives 8 and 100
  // gives 128.
  int size = 8;
  while (size < n && size < (1 << 30)) size *= 2;
  return size;
}

// Half the unused size, rounded down, with 0.001 keeping a half that lands just under a whole
// number from losing a pixel; 128 and 101 give 13.
int TexturePad(int textureSize, int maskSize) { return static_cast<int>((textureSize - maskSize) / 2.0 + 0.001); }

std::vector<std::uint8_t> BuildTextTexels(const TextMask& mask, int textureWidth, int textureHeight, int padX, int padY,
                                          const ColorRGB& color) {
  // Texels start fully transparent, so the pad around the mask draws nothing.
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(textureWidth) * textureHeight * 4, 0);
  const double r = std::clamp(color.r, 0.0, 1.0), g = std::clamp(color.g, 0.0, 1.0), b = std::clamp(color.b, 0.0, 1.0);
  for (int i = 0; i < mask.height; ++i) {
    const int ty = padY + i;
    if (ty < 0 || ty >= textureHeight) continue;
    for (int j = 0; j < mask.width; ++j) {
      const int tx = padX + j;
      if (tx < 0 || tx >= textureWidth) continue;
      const std::uint8_t c = mask.coverage[static_cast<std::size_t>(i) * mask.width + j];
      std::uint8_t* t = texels.data() + (static_cast<std::size_t>(ty) * textureWidth + tx) * 4;
      // Each colour channel is the clamped colour times coverage, with coverage as alpha: full
      // coverage in colour (1, 0.5, 0) gives 255, 127, 0, 255.
      t[0] = static_cast<std::uint8_t>(c * r);
      t[1] = static_cast<std::uint8_t>(c * g);
      t[2] = static_cast<std::uint8_t>(c * b);
      t[3] = c;
    }
  }
  return texels;
}

// The tables hold eight offsets at 45-degree steps counter-clockwise around a w by h box kept g
// away: right, upper right, top, upper left, left, lower left, bottom and lower right.
void AnchorOffset(double angleDegrees, double w, double h, double g, double& dx, double& dy) {
  const double ox[8] = {w + g, w + g, 0, -w - g, -w - g, -w - g, 0, w + g};
  const double oy[8] = {0, h / 2 + g, h + g, h / 2 + g, 0, -h / 2 - g, -h - g, -h / 2 - g};
  // The 0.01 nudge sends an angle just under a multiple of 45, such as 44.9, into the next sector
  // with t slightly below 0, instead of t near 1.
  int sector = static_cast<int>(angleDegrees / 45.0 + 0.01);
  sector = std::clamp(sector, 0, 7);
  // Between two entries the offset is linear: 22.5 degrees gives sector 0 and t 0.5, so dx = w + g
  // and dy = (h/2 + g) / 2.
  const double t = (angleDegrees - 45.0 * sector) / 45.0;
  const int next = (sector + 1) % 8;
  dx = ox[sector] + (ox[next] - ox[sector]) * t;
  dy = oy[sector] + (oy[next] - oy[sector]) * t;
}

// ---- the text record ----

CTextureString::CTextureString(CTextureString&& other) noexcept { *this = std::move(other); }

CTextureString& CTextureString::operator=(CTextureString&& other) noexcept {
  if (this == &other) return *this;
  settings = std::move(other.settings);
  // std::exchange leaves the moved-from record with -1 and 0, so its later Release deletes nothing
  // this record now holds.
  displayList = std::exchange(other.displayList, -1);
  texture = std::exchange(other.texture, 0u);
  textureWidth = other.textureWidth;
  textureHeight = other.textureHeight;
  padX = other.padX;
  padY = other.padY;
  std::copy(std::begin(other.halfExtent), std::end(other.halfExtent), halfExtent);
  std::copy(&other.anchorBox[0][0], &other.anchorBox[0][0] + 8, &anchorBox[0][0]);
  std::copy(std::begin(other.direction), std::end(other.direction), direction);
  directionAngle = other.directionAngle;
  std::copy(std::begin(other.position), std::end(other.position), position);
  rotation = other.rotation;
  centring = other.centring;
  mask = std::move(other.mask);
  children = std::move(other.children);
  scale_ = other.scale_;
  return *this;
}

// Only settings change; Render and then MakeList must run again before the new number shows.
void CTextureString::SetNumber(double value) { SetTextNumber(settings, value); }

// A failure leaves an empty mask while the old list and texture stay; the result reaches the
// screen only after MakeList.
bool CTextureString::Render(double scale) {
  scale_ = scale;
  mask = TextMask{};
  if (!RasterizeText(settings.TextOrEmpty(), settings.FontNameOrEmpty(), settings.FontSize, mask)) return false;
  textureWidth = TextureSizeFor(mask.width);
  textureHeight = TextureSizeFor(mask.height);
  padX = TexturePad(textureWidth, mask.width);
  padY = TexturePad(textureHeight, mask.height);
  halfExtent[0] = mask.width / 2.0;
  halfExtent[1] = mask.height / 2.0;
  // scale widens the anchor box on every side; a 101 x 20 mask with scale 3 gives corners at
  // (±53.5, ±13).
  const double bw = halfExtent[0] + scale, bh = halfExtent[1] + scale;
  const double corners[4][2] = {{-bw, -bh}, {bw, -bh}, {bw, bh}, {-bw, bh}};
  std::copy(&corners[0][0], &corners[0][0] + 8, &anchorBox[0][0]);
  centring = MatIdentity();
  MatMultiplyTranslate(centring, -(halfExtent[0] + padX), -(halfExtent[1] + padY), 0.0);
  return true;
}

// Returns 0 on any failure and the new texture name otherwise; the previous binding and unpack
// alignment are restored, so the caller's GL state is unchanged.
unsigned UploadTextTexture(const TextMask& mask, int textureWidth, int textureHeight, int padX, int padY,
                           const ColorRGB& color) {
  // Ask first whether the implementation can hold a texture of this size.
  glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  GLint granted = 0;
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &granted);
  // The proxy reports a width of 0 when this size and format cannot be held.
  if (granted == 0) return 0;
  std::vector<std::uint8_t> texels;
  try {
    texels = BuildTextTexels(mask, textureWidth, textureHeight, padX, padY, color);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  GLint previous = 0, unpackAlignment = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return 0;
  glBindTexture(GL_TEXTURE_2D, name);
  // Nearest filtering keeps texels unblurred, and clamping stops the edges from sampling the
  // opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Alignment 4 suits rows of four-byte RGBA texels.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return name;
}

void EmitTextQuad(unsigned texture, double w, double h, bool polygonOffset) {
  // A white vertex colour lets the texel colours through unchanged under the default modulate
  // mode.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Records pass true to push the quad slightly back in depth; the boxed labels pass false, since
  // their boxes use z offsets instead.
  if (polygonOffset) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  // The quad spans the whole texture in texture pixels, lower left at the origin, so the pads are
  // part of it.
  glTexCoord2d(0, 0);
  glVertex2d(0, 0);
  glTexCoord2d(1, 0);
  glVertex2d(w, 0);
  glTexCoord2d(1, 1);
  glVertex2d(w, h);
  glTexCoord2d(0, 1);
  glVertex2d(0, h);
  glEnd();
  // Later geometry must not come out textured, offset or blended.
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  if (polygonOffset) glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
}

bool CTextureString::MakeTexture() {
  // The old texture goes first, so a failed upload leaves the record with none.
  if (texture != 0) {
    const GLuint old = texture;
    glDeleteTextures(1, &old);
    texture = 0;
  }
  // Needs the mask and sizes from a successful Render.
  if (mask.width <= 0 || mask.height <= 0) return false;
  const GLuint name = UploadTextTexture(mask, textureWidth, textureHeight, padX, padY, settings.Color);
  if (name == 0) return false;
  texture = name;
  return true;
}

bool CTextureString::MakeList() {
  // The old list is deleted first; on failure displayList stays -1, and DrawAtAnchor and
  // DrawAligned draw nothing.
  if (displayList >= 0) {
    glDeleteLists(static_cast<GLuint>(displayList), 1);
    displayList = -1;
  }
  if (!MakeTexture()) return false;
  const GLuint list = glGenLists(1);
  if (list == 0) return false;
  const double w = textureWidth, h = textureHeight;
  glNewList(list, GL_COMPILE);
  EmitTextQuad(texture, w, h, true);
  glEndList();
  displayList = static_cast<int>(list);
  return true;
}

void CTextureString::SetDirection(double x, double y) {
  // A zero vector points straight down, at 270 degrees.
  if (std::fabs(x) < 1e-8 && std::fabs(y) < 1e-8) {
    direction[0] = 0;
    direction[1] = -1;
    directionAngle = 270.0;
    return;
  }
  const double length = std::hypot(x, y);
  direction[0] = x / length;
  direction[1] = y / length;
  // The angle ends in [0, 360): (1, 1) gives 45 and (0, -2) gives 270.
  double angle = std::atan2(direction[1], direction[0]) * 180.0 / M_PI;
  if (angle < 0) angle += 360.0;
  if (angle >= 360.0) angle -= 360.0;
  directionAngle = angle;
}

PixelFrame ViewPixelFrame(double x, double y, int width, int height) {
  // 200 pixels per unit, with the window centre moved by (x, y) units; x = y = 0 in an 800 x 600
  // view puts the origin at (400, 300).
  return PixelFrame{x * 200.0 + width / 2.0, y * 200.0 + height / 2.0, 200.0};
}

void SnapToPixels(const PixelFrame& frame, double x, double y, double& dx, double& dy) {
  dx = dy = 0;
  // A non-positive, NaN or infinite scale, or a point that maps to a non-finite pixel, gives no
  // shift.
  if (!(frame.pixelsPerUnit > 0) || !std::isfinite(frame.pixelsPerUnit)) return;
  const double px = frame.originX + x * frame.pixelsPerUnit, py = frame.originY + y * frame.pixelsPerUnit;
  if (!std::isfinite(px) || !std::isfinite(py)) return;
  // The distance to the nearest whole pixel, turned back into units: at 200 pixels per unit, a
  // point at pixel 400.3 gets dx = -0.0015.
  dx = (std::floor(px + 0.5) - px) / frame.pixelsPerUnit;
  dy = (std::floor(py + 0.5) - py) / frame.pixelsPerUnit;
}

namespace {

// The quad's first corner relative to the point the record is translated to: the centring
// shift, turned by the placement rotation and scaled by s.
void QuadCorner(const CTextureString& t, double s, double& x, double& y) {
  // This is the translation column of the column-major centring matrix; rotation[0], [4], [1] and
  // [5] form the upper 2 x 2 block.
  const double cx = t.centring[12], cy = t.centring[13];
  x = s * (t.rotation[0] * cx + t.rotation[4] * cy);
  y = s * (t.rotation[1] * cx + t.rotation[5] * cy);
}

// Moves a text quad placed at (x, y) by less than a pixel so its corner lands on a whole pixel.
void SnapQuad(const CTextureString& text, const PixelFrame& frame, double s, double& x, double& y) {
  double cx, cy, sx, sy;
  QuadCorner(text, s, cx, cy);
  // The quad corner is snapped rather than the anchor, so texel rows line up with screen pixels
  // under nearest filtering.
  SnapToPixels(frame, x + cx, y + cy, sx, sy);
  x += sx;
  y += sy;
}

}  // namespace

void CTextureString::DrawAtAnchor(double s, double gapPixels, double boxHalfW, double boxHalfH,
                                  const PixelFrame* frame) const {
  if (displayList < 0) return;
  // A positive half size from the caller overrides the record's anchor box, whose corner [2] holds
  // half the mask plus the scale given to Render.
  const double w = boxHalfW > 0 ? boxHalfW : anchorBox[2][0];
  const double h = boxHalfH > 0 ? boxHalfH : anchorBox[2][1];
  double dx = 0, dy = 0;
  AnchorOffset(directionAngle, w, h, gapPixels, dx, dy);
  // The offset is in text pixels, so s turns it into view units.
  double tx = position[0] + dx * s, ty = position[1] + dy * s;
  if (frame != nullptr) SnapQuad(*this, *frame, s, tx, ty);
  glPushMatrix();
  // The vertices get these in reverse order: centring, rotation, the scale by s, then the move.
  glTranslated(tx, ty, position[2]);
  glScaled(s, s, s);
  glMultMatrixd(rotation.data());
  glMultMatrixd(centring.data());
  glCallList(static_cast<GLuint>(displayList));
  glPopMatrix();
}

void CTextureString::DrawAligned(double s, const PixelFrame* frame) const {
  if (displayList < 0) return;
  double dx = 0, dy = 0;
  // Align 0 moves the quad right by half its width so its left edge is at the origin, and 2 moves
  // it left; vertical 0 puts the top edge at the origin and 2 the bottom; any other value leaves
  // it centred.
  if (settings.HorizontalAlign == 0) dx = s * mask.width / 2.0;
  if (settings.HorizontalAlign == 2) dx = -s * mask.width / 2.0;
  if (settings.VerticalAlign == 0) dy = -s * mask.height / 2.0;
  if (settings.VerticalAlign == 2) dy = s * mask.height / 2.0;
  if (frame != nullptr) SnapQuad(*this, *frame, s, dx, dy);
  glPushMatrix();
  glTranslated(dx, dy, 0);
  glScaled(s, s, s);
  glMultMatrixd(rotation.data());
  glMultMatrixd(centring.data());
  glCallList(static_cast<GLuint>(displayList));
  glPopMatrix();
}

CTextureString& CTextureString::AddChild() {
  // The child copies font, size, colour, alignment and number format, but not the text.
  CTextureString& child = children.emplace_back();
  child.settings.FontName = settings.FontName;
  child.settings.FontSize = settings.FontSize;
  child.settings.Color = settings.Color;
  child.settings.HorizontalAlign = settings.HorizontalAlign;
  child.settings.VerticalAlign = settings.VerticalAlign;
  child.settings.PrintValueType = settings.PrintValueType;
  child.settings.PrintValueFigures = settings.PrintValueFigures;
  return child;
}

void CTextureString::Release() {
  // Children are released before the list is cleared, so their GL names are deleted too.
  for (CTextureString& child : children) child.Release();
  children.clear();
  if (displayList >= 0) glDeleteLists(static_cast<GLuint>(displayList), 1);
  displayList = -1;
  if (texture != 0) {
    const GLuint name = texture;
    glDeleteTextures(1, &name);
  }
  texture = 0;
  mask = TextMask{};
}

}  // namespace tarvex
