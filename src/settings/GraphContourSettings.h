// Settings of the surface, contour-line and wireframe drawer ([GraphContour]): how faces, contour
// lines and element edges are coloured, their fixed colours and line widths.
#pragma once

#include <cstdint>

#include "settings/SettingTypes.h"

namespace tarvex {

// SurfaceType, ContourLineType, WireFrameType.
enum ContourDrawCode : int32_t { kContourDrawNone = 0, kContourDrawFixedColor = 1, kContourDrawContourColor = 2 };

struct CGraphContourSettings {
  int32_t SurfaceType = kContourDrawContourColor;
  ColorRGB SurfaceColor{1, 0, 0};
  bool SurfaceShadeFlg = false;
  int32_t ContourLineType = kContourDrawNone;
  ColorRGB ContourLineColor{0, 0, 0};
  double ContourLineWidth = 1;
  int32_t WireFrameType = kContourDrawNone;
  ColorRGB WireFrameColor{0, 0, 0};
  double WireFrameWidth = 1;

  bool operator==(const CGraphContourSettings&) const = default;
};

}  // namespace tarvex
