// Boxed text labels: texture upload, frame, highlight and quad lists.
#include "frame/TextureBaseDraw.h"

#include <GL/gl.h>

#include <new>

namespace tarvex {

void CTextureBaseDraw::ResetDefaults() {
  FrameMargin = 5;
  FrameFlg = true;
  FrameLineWidth = 1.0;
  FrameColor = {0, 0, 0};
  BackColor = {1, 1, 1};
  Rotation = MatIdentity();
}

void CTextureBaseDraw::ReleaseText() {
  for (int* list : {&TextureList, &FrameList, &HighlightList}) {
    if (*list >= 0) glDeleteLists(static_cast<GLuint>(*list), 1);
    *list = -1;
  }
  if (Texture != 0) {
    const GLuint name = Texture;
    glDeleteTextures(1, &name);
  }
  Texture = 0;
  Mask = TextMask{};
}

bool CTextureBaseDraw::UploadMask(const ColorRGB& color) {
  if (Mask.width <= 0 || Mask.height <= 0) return false;
  TextureWidth = TextureSizeFor(Mask.width);
  TextureHeight = TextureSizeFor(Mask.height);
  PadX = TexturePad(TextureWidth, Mask.width);
  PadY = TexturePad(TextureHeight, Mask.height);
  Centring = MatIdentity();
  MatMultiplyTranslate(Centring, -(Mask.width / 2.0 + PadX), -(Mask.height / 2.0 + PadY), 0.0);

  glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA8, TextureWidth, TextureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  GLint granted = 0;
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &granted);
  if (granted == 0) return false;
  std::vector<std::uint8_t> texels;
  try {
    texels = BuildTextTexels(Mask, TextureWidth, TextureHeight, PadX, PadY, color);
  } catch (const std::bad_alloc&) {
    return false;
  }
  GLint previous = 0, unpack = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return false;
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TextureWidth, TextureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  Texture = name;
  return true;
}

namespace {

void Rectangle(GLenum mode, double x0, double y0, double x1, double y1, double z) {
  glBegin(mode);
  glVertex3d(x0, y0, z);
  glVertex3d(x1, y0, z);
  glVertex3d(x1, y1, z);
  glVertex3d(x0, y1, z);
  if (mode == GL_LINE_STRIP) glVertex3d(x0, y0, z);
  glEnd();
}

}  // namespace

bool CTextureBaseDraw::Build() {
  ReleaseText();
  if (!MakeTexture()) return false;
  const double x0 = PadX - FrameMargin, y0 = PadY - FrameMargin;
  const double x1 = PadX + Mask.width + FrameMargin, y1 = PadY + Mask.height + FrameMargin;
  if (FrameFlg) {
    const GLuint list = glGenLists(1);
    if (list != 0) {
      glNewList(list, GL_COMPILE);
      glLineWidth(static_cast<GLfloat>(FrameLineWidth));
      glColor3d(FrameColor.r, FrameColor.g, FrameColor.b);
      Rectangle(GL_LINE_STRIP, x0, y0, x1, y1, 0.0045);
      glColor3d(BackColor.r, BackColor.g, BackColor.b);
      Rectangle(GL_QUADS, x0, y0, x1, y1, -0.0045);
      glEndList();
      FrameList = static_cast<int>(list);
    }
  }
  if (const GLuint list = glGenLists(1); list != 0) {
    glNewList(list, GL_COMPILE);
    glLineWidth(2.0f);
    glColor3d(0, 1, 0);
    Rectangle(GL_LINE_STRIP, x0, y0, x1, y1, 0.0065);
    // Behind the text, so a highlighted label stays readable.
    Rectangle(GL_QUADS, x0, y0, x1, y1, -0.0065);
    glEndList();
    HighlightList = static_cast<int>(list);
  }
  const GLuint list = glGenLists(1);
  if (list == 0) return false;
  const double w = TextureWidth, h = TextureHeight;
  glNewList(list, GL_COMPILE);
  glColor4f(1, 1, 1, 1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, Texture);
  glBegin(GL_QUADS);
  glTexCoord2d(0, 0);
  glVertex2d(0, 0);
  glTexCoord2d(1, 0);
  glVertex2d(w, 0);
  glTexCoord2d(1, 1);
  glVertex2d(w, h);
  glTexCoord2d(0, 1);
  glVertex2d(0, h);
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glEndList();
  TextureList = static_cast<int>(list);
  return true;
}

void CTextureBaseDraw::Draw(double s, bool highlighted) const {
  if (TextureList < 0) return;
  glPushMatrix();
  glTranslated(Position[0], Position[1], Position[2]);
  glScaled(s, s, s);
  glMultMatrixd(Rotation.data());
  glMultMatrixd(Centring.data());
  const int box = highlighted ? HighlightList : FrameList;
  if (box >= 0) glCallList(static_cast<GLuint>(box));
  glCallList(static_cast<GLuint>(TextureList));
  glPopMatrix();
}

}  // namespace tarvex
