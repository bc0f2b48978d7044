// Text canvas bounds.
#include "model/TextCanvas.h"

namespace tarvex {

bool TextCanvasSize(long long characters, long long fontSize, long long& width, long long& height) {
  width = height = 0;
  if (characters < 1 || fontSize < 1 || fontSize > kMaxTextCanvasPixels) return false;
  const long long h = 2 * fontSize;
  if (h > kMaxTextCanvasPixels || characters > kMaxTextCanvasPixels / h) return false;
  const long long w = characters * h;
  // w × h is the canvas's pixel count; comparing w with the budget divided by h keeps it within 64
  // bits, e.g. 10 characters at size 12 give 240 × 24.
  if (w > kMaxTextCanvasPixels / h) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace tarvex
