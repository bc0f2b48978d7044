// The OpenGL context a view draws with: the off-screen one here, the desktop view's later. The
// drawing code only needs these three things, so it runs unchanged in either.
#pragma once

#include <cstdint>

namespace tarvex {

class GlContext {
 public:
  virtual ~GlContext() = default;
  // Binds the context (and its surface) to the calling thread; false when that fails.
  virtual bool MakeCurrent() = 0;
  // Drawable size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Reads the drawable after the frame is finished: Width() x Height() pixels, 4 bytes each in
  // R, G, B, A order, bottom row first, no gaps. The context must be current. The default reads
  // the current read buffer with glReadPixels.
  virtual bool ReadPixels(std::uint8_t* rgba) const;
};

// glReadPixels of (0, 0, width, height) as tightly packed RGBA bytes, bottom row first.
bool ReadCurrentPixels(int width, int height, std::uint8_t* rgba);

}  // namespace tarvex
