// The canvas a text is rasterised on before it becomes a texture: 2 × the font size high and one
// such square per character. Huge font sizes from a setting file must not ask for gigabytes
// before anything is drawn, so canvases above a pixel budget are refused.
#pragma once

namespace tarvex {

inline constexpr long long kMaxTextCanvasPixels = 64LL * 1024 * 1024;

// The canvas of a text of `characters` characters (UTF-16 units) at fontSize; false for an empty
// text, a size below 1 or a canvas above kMaxTextCanvasPixels. Width and height are bounded one
// at a time before their product is formed: with sizes near INT_MAX the product would not fit
// in 64 bits.
bool TextCanvasSize(long long characters, long long fontSize, long long& width, long long& height);

}  // namespace tarvex
