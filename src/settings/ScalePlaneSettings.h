// Settings of one scale plane ([ScalePlaneDrawXY], [ScalePlaneDrawXZ], [ScalePlaneDrawYZ]):
// filling, scale grid, colour and picture placement. No range rules apply to them.
#pragma once

#include <cstdint>
#include <string>

#include "settings/SettingTypes.h"

namespace tarvex {

// PlaneType.
enum PlaneDrawCode : int32_t { kPlaneNone = 0, kPlaneFixedColor = 1, kPlaneImage = 2 };
// Index of a plane in the scale drawer and the graph model.
enum PlaneIndex : int { kPlaneXY = 0, kPlaneXZ = 1, kPlaneYZ = 2 };

struct CScalePlaneSettings {
  int32_t PlaneType = kPlaneNone;
  bool PlaneScaleDrawFlg = true;
  int32_t Plane2DScaleType = 0;  // 1: in a plan view the scale lines are drawn in front
  ColorRGB PlaneColor{0.85, 0.85, 0.85};
  std::string ImageFileName;  // UTF-8 path
  bool ImageSpecifyPositionFlg = false;
  Pair2 ImagePosition0{0, 0};  // lower-left corner, data units of the plane's two axes
  Pair2 ImagePosition1{0, 0};  // upper-right corner

  bool operator==(const CScalePlaneSettings&) const = default;
};

}  // namespace tarvex
