// CTextureLabelDraw: a boxed label of several text lines (UTF-8), rasterised like a text record
// line by line, left-aligned and stacked from the top, in one font, size and colour.
#pragma once

#include <string>
#include <vector>

#include "frame/TextureBaseDraw.h"

namespace tarvex {

// Stacks line masks top to bottom, left-aligned, into one mask (rows bottom-up). An empty line
// keeps the height of the first non-empty one.
TextMask StackLineMasks(const std::vector<TextMask>& lines);

class CTextureLabelDraw : public CTextureBaseDraw {
 public:
  int FontSize = 12;
  ColorRGB TextColor{0, 0, 0};
  std::string FontName = kDefaultFontName;
  std::vector<std::string> Lines;

  void ResetDefaults() override;
  void ReleaseText() override;
  bool MakeTexture() override;
};

}  // namespace tarvex
