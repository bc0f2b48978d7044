// Boxed text labels: texture upload, frame, highlight and quad lists.
#include "frame/TextureBaseDraw.h"

#include <GL/gl.h>

namespace tarvex {

// Restores the values the member initialisers give; Position, Mask and the GL names are left as
// they are.
void CTextureBaseDraw::ResetDefaults() {
  FrameMargin = 5;
  FrameFlg = true;
  FrameLineWidth = 1.0;
  FrameColor = {0, 0, 0};
  BackColor = {1, 1, 1};
  Rotation = MatIdentity();
}

void CTextureBaseDraw::ReleaseText() {
  // A name of -1 means the list was never compiled, so only real lists are deleted, and all three
  // end at -1, ready for the next Build.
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
  // Each side grows to a power of two of at least 8; a 101 x 20 mask gets a 128 x 32 texture with
  // pads 13 and 6.
  TextureWidth = TextureSizeFor(Mask.width);
  TextureHeight = TextureSizeFor(Mask.height);
  PadX = TexturePad(TextureWidth, Mask.width);
  PadY = TexturePad(TextureHeight, Mask.height);
  Centring = MatIdentity();
  // Puts the mask's centre at the origin so that Rotation and the scale in Draw act about the
  // label's middle; with the example above the shift is (-63.5, -16).
  MatMultiplyTranslate(Centring, -(Mask.width / 2.0 + PadX), -(Mask.height / 2.0 + PadY), 0.0);

  const unsigned name = UploadTextTexture(Mask, TextureWidth, TextureHeight, PadX, PadY, color);
  if (name == 0) return false;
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
  // The box extends FrameMargin pixels beyond the mask on every side, in texture pixels from the
  // texture's lower left corner.
  const double x0 = PadX - FrameMargin, y0 = PadY - FrameMargin;
  const double x1 = PadX + Mask.width + FrameMargin, y1 = PadY + Mask.height + FrameMargin;
  if (FrameFlg) {
    const GLuint list = glGenLists(1);
    if (list != 0) {
      glNewList(list, GL_COMPILE);
      glLineWidth(static_cast<GLfloat>(FrameLineWidth));
      glColor3d(FrameColor.r, FrameColor.g, FrameColor.b);
      // The outline sits slightly in front of the text quad at z 0 and the background slightly
      // behind it, so the text shows over its background and the frame over both.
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
    // A green outline 2 pixels wide at z ±0.0065 instead of the frame's ±0.0045; Draw uses either
    // this box or the frame, never both.
    Rectangle(GL_LINE_STRIP, x0, y0, x1, y1, 0.0065);
    // Behind the text, so a highlighted label stays readable.
    Rectangle(GL_QUADS, x0, y0, x1, y1, -0.0065);
    glEndList();
    HighlightList = static_cast<int>(list);
  }
  // Only this list decides success; a missing frame or highlight list just leaves that name at -1.
  const GLuint list = glGenLists(1);
  if (list == 0) return false;
  const double w = TextureWidth, h = TextureHeight;
  glNewList(list, GL_COMPILE);
  EmitTextQuad(Texture, w, h, false);
  glEndList();
  TextureList = static_cast<int>(list);
  return true;
}

void CTextureBaseDraw::Draw(double s, bool highlighted) const {
  // Nothing is drawn until Build has produced the quad list.
  if (TextureList < 0) return;
  glPushMatrix();
  glTranslated(Position[0], Position[1], Position[2]);
  glScaled(s, s, s);
  // The vertices get these in reverse order: the centring shift, then Rotation, the scale by s and
  // the move to Position.
  glMultMatrixd(Rotation.data());
  glMultMatrixd(Centring.data());
  // When the chosen box list is missing, only the text is drawn.
  const int box = highlighted ? HighlightList : FrameList;
  if (box >= 0) glCallList(static_cast<GLuint>(box));
  glCallList(static_cast<GLuint>(TextureList));
  glPopMatrix();
}

}  // namespace tarvex
