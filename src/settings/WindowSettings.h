// Settings the graph object holds directly for its window: the background colour ([Window]
// BackColor) and the projection size last given to the view (10 x 10 until the first resize).
// The window size itself ([Window] WindowSize) belongs to the view state.
#pragma once

#include <cstdint>

#include "settings/SettingTypes.h"

namespace tarvex {

struct CWindowSettings {
  ColorRGB BackColor{1, 1, 1};
  int32_t ProjectionWidth = 10;
  int32_t ProjectionHeight = 10;

  bool operator==(const CWindowSettings&) const = default;
};

}  // namespace tarvex
