// Surfaces, contour lines and wireframes of the data set's elements ([GraphContour]), and the 1D
// colour texture that keeps colour bands sharp on lit surfaces (TextureNames[0], -1 when none).
#pragma once

#include <cstdint>

#include "gl/ElementDraw.h"
#include "settings/SettingTypes.h"

namespace tarvex {

class CGraphModel;
struct DrawContext;
class CContourColorMap;

// Elements per display list of the surfaces, contour lines and wireframes.
inline constexpr int32_t kSurfaceChunkElements = 250000;

class CGraphContourDraw : public CElementDraw {
 public:
  // Deletes the old lists and texture and compiles the surfaces, wireframes, contour lines and
  // line elements of every element, in chunks of 250,000 elements. Needs the colour map
  // prepared (PrepareColors) and the scales computed.
  void Build(const CGraphModel& graph, const DrawContext& context);
  GLint ColorTexture() const { return TextureNames[0]; }
};

// Uploads the colour map's texels (the colour table in contour mode, else two texels of
// fixedColor) as a 1D RGB texture with nearest filtering and clamped coordinates, and checks
// the width the driver took. Returns the texture name, or -1 when the map is not
// texture-capable, the width is impossible on this driver, or the driver refused the texture.
// Needs a current context; leaves no texture bound.
GLint MakeColorTexture(const CContourColorMap& map, bool contourMode, const ColorRGB& fixedColor);

}  // namespace tarvex
