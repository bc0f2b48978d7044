// Multi-line boxed labels: line masks stacked into one texture.
#include "frame/TextureLabelDraw.h"

#include <algorithm>
#include <cstring>

namespace tarvex {

// Empty lines take the height of the first non-empty line, not the tallest one; if every line is
// empty the result is an empty mask.
TextMask StackLineMasks(const std::vector<TextMask>& lines) {
  TextMask out;
  int lineHeight = 0;
  for (const TextMask& m : lines)
    if (m.height > 0) {
      lineHeight = m.height;
      break;
    }
  if (lineHeight == 0) return out;
  for (const TextMask& m : lines) {
    out.width = std::max(out.width, m.width);
    // Lines of heights 20, 0 and 22 give a 62-row mask, with the empty line taking 20 rows.
    out.height += m.height > 0 ? m.height : lineHeight;
  }
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  // Rows are bottom-up: the first line takes the topmost rows.
  int top = out.height;
  for (const TextMask& m : lines) {
    const int h = m.height > 0 ? m.height : lineHeight;
    const int bottom = top - h;
    // Only the line's own rows and columns are copied, so an empty line stays zero, and a narrower
    // line leaves its right-hand columns zero.
    for (int i = 0; i < m.height; ++i)
      std::memcpy(out.coverage.data() + static_cast<size_t>(bottom + i) * out.width,
                  m.coverage.data() + static_cast<size_t>(i) * m.width, static_cast<size_t>(m.width));
    top = bottom;
  }
  return out;
}

void CTextureLabelDraw::ResetDefaults() {
  CTextureBaseDraw::ResetDefaults();
  FontSize = 12;
  TextColor = {0, 0, 0};
  FontName = kDefaultFontName;
}

void CTextureLabelDraw::ReleaseText() { CTextureBaseDraw::ReleaseText(); }

bool CTextureLabelDraw::MakeTexture() {
  std::vector<TextMask> masks(Lines.size());
  // A line that fails to rasterise keeps an empty mask and is stacked as a blank line.
  for (size_t i = 0; i < Lines.size(); ++i) RasterizeText(Lines[i], FontName, FontSize, masks[i]);
  Mask = StackLineMasks(masks);
  return UploadMask(TextColor);
}

}  // namespace tarvex
