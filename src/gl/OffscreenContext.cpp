// EGL surfaceless-platform context with a pbuffer surface (see the header).
#include "gl/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>

namespace tarvex {

struct OffscreenContext::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
};

namespace {

std::string EglError(const char* step) {
  char code[32];
  std::snprintf(code, sizeof code, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
  return std::string(step) + code;
}

EGLDisplay OpenSurfacelessDisplay() {
  // EGL 1.5 entry first; the EXT entry covers loaders that only export the extension.
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display != EGL_NO_DISPLAY) return display;
  auto getDisplayExt = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getDisplayExt == nullptr) return EGL_NO_DISPLAY;
  return getDisplayExt(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// The view asks for 24 colour bits, no alpha and a 32-bit depth buffer; take the closest
// pbuffer config: exactly 8 bits per colour channel, then no alpha, then a 24-bit depth buffer
// (what desktop drivers give for that request; on llvmpipe a 32-bit one is too fine for a polygon
// offset of one unit to keep outlines in front of their faces), else the deepest depth.
EGLConfig ChooseConfig(EGLDisplay display) {
  const EGLint wanted[] = {EGL_SURFACE_TYPE,
                           EGL_PBUFFER_BIT,
                           EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_BIT,
                           EGL_RED_SIZE,
                           8,
                           EGL_GREEN_SIZE,
                           8,
                           EGL_BLUE_SIZE,
                           8,
                           EGL_DEPTH_SIZE,
                           16,
                           EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count <= 0) return nullptr;
  std::unique_ptr<EGLConfig[]> configs(new EGLConfig[count]);
  if (!eglChooseConfig(display, wanted, configs.get(), count, &count)) return nullptr;
  EGLConfig best = nullptr;
  long bestScore = -1;
  for (EGLint i = 0; i < count; ++i) {
    auto attrib = [&](EGLint name) {
      EGLint v = 0;
      eglGetConfigAttrib(display, configs[i], name, &v);
      return v;
    };
    if (attrib(EGL_RED_SIZE) != 8 || attrib(EGL_GREEN_SIZE) != 8 || attrib(EGL_BLUE_SIZE) != 8) continue;
    const EGLint depth = attrib(EGL_DEPTH_SIZE);
    const long score =
        (attrib(EGL_ALPHA_SIZE) == 0 ? 1000 : 0) + (depth == 24 ? 400 : depth * 10) - attrib(EGL_STENCIL_SIZE);
    if (score > bestScore) {
      bestScore = score;
      best = configs[i];
    }
  }
  return best;
}

}  // namespace

std::string SurfaceSizeProblem(int width, int height, int maxWidth, int maxHeight) {
  if (width < 1 || height < 1) return "surface size must be at least 1 x 1";
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if ((maxWidth > 0 && width > maxWidth) || (maxHeight > 0 && height > maxHeight))
    return "a picture of " + size + " pixels is larger than this OpenGL implementation draws (at most " +
           std::to_string(maxWidth) + " x " + std::to_string(maxHeight) + ")";
  if (static_cast<long long>(width) * height > kMaxSurfacePixels)
    return "a picture of " + size + " pixels is more than the limit of " + std::to_string(kMaxSurfacePixels) +
           " pixels";
  return {};
}

OffscreenContext::OffscreenContext(int width, int height) : egl_(std::make_unique<Egl>()) {
  if (width < 1 || height < 1) {
    error_ = "surface size must be at least 1 x 1";
    return;
  }
  Egl& e = *egl_;
  e.display = OpenSurfacelessDisplay();
  if (e.display == EGL_NO_DISPLAY) {
    error_ = EglError("no surfaceless EGL display");
    return;
  }
  if (!eglInitialize(e.display, nullptr, nullptr)) {
    error_ = EglError("eglInitialize failed");
    e.display = EGL_NO_DISPLAY;
    return;
  }
  e.config = ChooseConfig(e.display);
  if (e.config == nullptr) {
    error_ = EglError("no 8-bit RGB pbuffer config with a depth buffer");
    return;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error_ = EglError("desktop OpenGL is not available");
    return;
  }
  // No version attributes: the implementation's compatibility profile, which keeps
  // glBegin/glEnd and display lists.
  e.context = eglCreateContext(e.display, e.config, EGL_NO_CONTEXT, nullptr);
  if (e.context == EGL_NO_CONTEXT) {
    error_ = EglError("eglCreateContext failed");
    return;
  }
  // The largest viewport the implementation draws, asked once without a surface, so that a
  // surface it cannot draw is refused before it is made. (The pbuffer limits of the EGL
  // configs are not used: Mesa advertises less than it makes.)
  if (eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, e.context)) {
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    maxWidth_ = viewport[0];
    maxHeight_ = viewport[1];
    eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (!Resize(width, height)) return;
}

OffscreenContext::~OffscreenContext() {
  Egl& e = *egl_;
  if (e.display == EGL_NO_DISPLAY) return;
  if (eglGetCurrentContext() == e.context) eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (e.surface != EGL_NO_SURFACE) eglDestroySurface(e.display, e.surface);
  if (e.context != EGL_NO_CONTEXT) eglDestroyContext(e.display, e.context);
  // The display is shared by every context in the process (EGL hands out one per platform), so
  // it is not terminated here; another context may still use it.
}

bool OffscreenContext::Valid() const { return egl_->surface != EGL_NO_SURFACE && egl_->context != EGL_NO_CONTEXT; }

bool OffscreenContext::MakeCurrent() {
  if (!Valid()) return false;
  return eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context) == EGL_TRUE;
}

void OffscreenContext::Release() {
  if (egl_->context != EGL_NO_CONTEXT && eglGetCurrentContext() == egl_->context)
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool OffscreenContext::Resize(int width, int height) {
  Egl& e = *egl_;
  if (e.context == EGL_NO_CONTEXT) return false;
  if (std::string problem = SurfaceSizeProblem(width, height, maxWidth_, maxHeight_); !problem.empty()) {
    error_ = std::move(problem);
    return false;
  }
  const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(e.display, e.config, attributes);
  if (surface == EGL_NO_SURFACE) {
    error_ = EglError("eglCreatePbufferSurface failed");
    return false;
  }
  if (!eglMakeCurrent(e.display, surface, surface, e.context)) {
    error_ = EglError("eglMakeCurrent failed");
    eglDestroySurface(e.display, surface);
    if (e.surface != EGL_NO_SURFACE) eglMakeCurrent(e.display, e.surface, e.surface, e.context);
    return false;
  }
  if (e.surface != EGL_NO_SURFACE) eglDestroySurface(e.display, e.surface);
  e.surface = surface;
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace tarvex
