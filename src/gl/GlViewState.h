// The view's OpenGL set-up that does not depend on a window: the initial state (materials,
// light, clear colour, depth test), the texture-capable flag and the text scale.
#pragma once

#include "settings/SettingTypes.h"

namespace tarvex {

// Screen resolution assumed before (or without) a screen: dots per inch.
inline constexpr double kDefaultScreenResolution = 96.0;

// Scale the text drawers apply for a screen of the given dots per inch (0.03 at 96).
inline double TextScaleFromResolution(double dotsPerInch) { return dotsPerInch * 0.025 / 96.0 * 1.2; }

// Sets materials, light 0, two-sided lighting, the clear colour (backColor, alpha 0), depth
// test and the identity model-view matrix. Needs a current context; re-applied on every rebuild
// so a changed background colour takes effect. The light direction is set under whatever
// model-view matrix is current when called.
void ApplyInitialGlState(const ColorRGB& backColor);

// Whether pictures may be drawn as large textures: any version that does not start with "1."
// qualifies; a 1.x implementation needs a maximum texture size of 8192 or more. No version
// string at all (no current context) does not qualify.
bool TextureCapable(const char* glVersion, int maxTextureSize);

// TextureCapable for the current context (GL_VERSION, GL_MAX_TEXTURE_SIZE).
bool QueryTextureCapable();

}  // namespace tarvex
