// An OpenGL context that needs no window system: EGL on Mesa's surfaceless platform with a
// pbuffer of the requested size (8-bit RGB, a depth buffer) and a compatibility-profile context,
// so the fixed-function calls the drawers use work. Used by headless pictures and the tests.
#pragma once

#include <memory>
#include <string>

#include "gl/GlContext.h"

namespace tarvex {

// Most pixels a surface may have: a picture beyond this (256 MiB of colour alone) is refused
// before any buffer is made, whatever size a setting asks for.
inline constexpr long long kMaxSurfacePixels = 64LL * 1024 * 1024;

// Why a width x height surface cannot be made when the implementation draws at most
// maxWidth x maxHeight (0: not known), or empty when it can.
std::string SurfaceSizeProblem(int width, int height, int maxWidth, int maxHeight);

class OffscreenContext : public GlContext {
 public:
  // Creates the display, context and a width x height surface and makes it current. On
  // failure Valid() is false and Error() says which step failed.
  OffscreenContext(int width, int height);
  ~OffscreenContext() override;
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool Valid() const;
  const std::string& Error() const { return error_; }

  bool MakeCurrent() override;
  // Unbinds the context from the calling thread (if it is current there), so another thread can
  // make it current; a context is current on one thread at a time.
  void Release();
  int Width() const override { return width_; }
  int Height() const override { return height_; }

  // Replaces the surface with one of the new size (the context and its display lists and
  // textures stay) and makes it current. Sizes below 1, or beyond SurfaceSizeProblem's limits,
  // fail at once and keep the old surface.
  bool Resize(int width, int height);

 private:
  struct Egl;
  std::unique_ptr<Egl> egl_;
  int width_ = 0;
  int height_ = 0;
  // Largest surface the implementation draws (viewport and pbuffer limits); 0 when unknown.
  int maxWidth_ = 0;
  int maxHeight_ = 0;
  std::string error_;
};

}  // namespace tarvex
