// View OpenGL set-up (see the header).
#include "gl/GlViewState.h"

#include <GL/gl.h>

namespace tarvex {

void ApplyInitialGlState(const ColorRGB& backColor) {
  const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
  const GLfloat specular[] = {0.9f, 0.9f, 0.9f, 1.0f};
  const GLfloat shininess[] = {50.0f};
  // A w of 0 makes light 0 directional.
  const GLfloat lightPosition[] = {0.0f, 0.0f, 10.0f, 0.0f};  // directional, from +Z
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  // Back faces are lit too, with their normals reversed.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glClearColor(static_cast<GLfloat>(backColor.r), static_cast<GLfloat>(backColor.g), static_cast<GLfloat>(backColor.b),
               0.0f);
  glClearDepth(1.0);
  // GL_LESS keeps the first fragment at an equal depth, so a later one at the same depth stays
  // hidden.
  glDepthFunc(GL_LESS);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_AUTO_NORMAL);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

bool TextureCapable(const char* glVersion, int maxTextureSize) {
  if (glVersion == nullptr) return false;
  // "2.1" or "4.6" qualifies at once; only a "1.x" string goes on to the size test, e.g. 4096
  // fails and 8192 passes.
  if (!(glVersion[0] == '1' && glVersion[1] == '.')) return true;
  return maxTextureSize >= 8192;
}

bool QueryTextureCapable() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  GLint maxSize = 0;
  // Without a version string there is no current context, so the size is not asked and stays 0.
  if (version != nullptr) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  return TextureCapable(version, maxSize);
}

}  // namespace tarvex
