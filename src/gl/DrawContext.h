// What a drawer's build needs beyond the graph model: facts about the screen and the OpenGL
// context that the view finds out. They are not settings, so the model does not hold them.
#pragma once

namespace tarvex {

struct DrawContext {
  // Text scale for the screen resolution (TextScaleFromResolution; 0.03 at 96 dots per inch).
  double TextScale = 0.03;
  // Pictures may be drawn as large textures (false on old drivers: small power-of-two ones).
  bool TextureCapableFlg = true;
};

}  // namespace tarvex
