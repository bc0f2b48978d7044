// Settings of the point and bubble drawer ([GraphPoint]). Bubble radii stay at least 1 and a
// bubble has at least 8 subdivisions; the setters enforce that.
#pragma once

#include <cstdint>

#include "settings/SettingTypes.h"

namespace tarvex {

// PointType.
enum PointDrawCode : int32_t {
  kPointNone = 0,
  kPointPixelFixedColor = 1,
  kPointPixelContourColor = 2,
  kBubbleFixedColor = 3,
  kBubbleContourColor = 4,
  kPointCircleFixedColor = 5,
  kPointCircleContourColor = 6,
};

// BubbleRadiusType: radius mapped between BubbleSizeMin and BubbleSizeMax, or in scale units.
enum BubbleRadiusCode : int32_t { kBubbleRadiusMapped = 0, kBubbleRadiusScale = 1 };

struct CGraphPointSettings {
  int32_t PointType = kPointNone;
  double PointSize = 5;
  ColorRGB PointColor{0, 0, 0};
  ColorRGB BubbleColor{1, 0, 0};
  double BubbleSizeMin = 100;
  double BubbleSizeMax = 300;
  int32_t BubbleRadiusType = kBubbleRadiusMapped;
  int32_t BubbleSubdivNumber = 12;

  void SetBubbleSizeMin(double v) { BubbleSizeMin = AtLeast(v, 1); }
  void SetBubbleSizeMax(double v) { BubbleSizeMax = AtLeast(v, 1); }
  void SetBubbleSubdivNumber(int32_t n) { BubbleSubdivNumber = n < 8 ? 8 : n; }

  bool operator==(const CGraphPointSettings&) const = default;
};

}  // namespace tarvex
