// Settings of the vector drawer ([GraphVector]): colouring, arrow head, length rule and width.
#pragma once

#include <cstdint>

#include "settings/SettingTypes.h"

namespace tarvex {

// VectorType.
enum VectorDrawCode : int32_t { kVectorFixedColor = 1, kVectorContourColor = 2 };
// VectorSizeType: length mapped between SizeMin and SizeMax, or in scale units.
enum VectorSizeCode : int32_t { kVectorSizeMapped = 0, kVectorSizeScale = 1 };

struct CGraphVectorSettings {
  int32_t VectorType = kVectorContourColor;
  ColorRGB VectorColor{0, 0, 0};
  double ArrowSize = 25;
  int32_t VectorSizeType = kVectorSizeScale;
  double ArrowAngle = 60;  // degrees
  double SizeMin = 50;
  double SizeMax = 100;
  double Width = 2;

  bool operator==(const CGraphVectorSettings&) const = default;
};

}  // namespace tarvex
