// Pixel read-back shared by every context kind.
#include "gl/GlContext.h"

#include <GL/gl.h>

namespace tarvex {

bool ReadCurrentPixels(int width, int height, std::uint8_t* rgba) {
  if (width <= 0 || height <= 0 || rgba == nullptr) return false;
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
  // Rows of 4 * width bytes are always 4-aligned; set packing anyway so no earlier state leaks
  // into the layout.
  GLint oldAlign = 4, oldRowLength = 0;
  glGetIntegerv(GL_PACK_ALIGNMENT, &oldAlign);
  glGetIntegerv(GL_PACK_ROW_LENGTH, &oldRowLength);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glFinish();
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const bool ok = glGetError() == GL_NO_ERROR;
  glPixelStorei(GL_PACK_ALIGNMENT, oldAlign);
  glPixelStorei(GL_PACK_ROW_LENGTH, oldRowLength);
  return ok;
}

bool GlContext::ReadPixels(std::uint8_t* rgba) const { return ReadCurrentPixels(Width(), Height(), rgba); }

}  // namespace tarvex
