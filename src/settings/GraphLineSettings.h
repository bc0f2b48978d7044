// Settings of the perpendicular and bar drawer ([GraphLine]). A bar direction other than X, Y or
// Z becomes Z; the setter enforces that.
#pragma once

#include <cstdint>

#include "settings/SettingTypes.h"

namespace tarvex {

// LineType.
enum LineDrawCode : int32_t {
  kLineNone = 0,
  kLinePerpendicularFixedColor = 1,
  kLinePerpendicularContourColor = 2,
  kLineBarFixedColor = 3,
  kLineBarContourColor = 4,
};
// LineDirectionType, BarDirectionType.
enum AxisDirectionCode : int32_t { kDirectionX = 0, kDirectionY = 1, kDirectionZ = 2 };

struct CGraphLineSettings {
  int32_t LineType = kLineNone;
  double LineWidth = 2;
  ColorRGB LineColor{0, 0, 0};
  int32_t LineDirectionType = kDirectionZ;
  double BarSize[3] = {1, 1, 1};  // extent along X, Y, Z
  ColorRGB BarColor{1, 0, 1};
  ColorRGB BarFrameColor{0, 0, 0};
  bool BarFrameFlg = true;
  int32_t BarDirectionType = kDirectionZ;
  double BarFrameWidth = 1;

  void SetBarDirectionType(int32_t d) { BarDirectionType = d >= kDirectionX && d <= kDirectionZ ? d : kDirectionZ; }

  bool operator==(const CGraphLineSettings&) const = default;
};

}  // namespace tarvex
