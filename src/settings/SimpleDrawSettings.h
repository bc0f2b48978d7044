// Settings of the simplified drawing shown while a big data set is dragged ([SimpleDraw] of the
// application INI, never of setting files). Values are taken as read; none is range-checked.
#pragma once

#include <cstdint>

#include "settings/SettingTypes.h"

namespace tarvex {

struct CSimpleDrawSettings {
  static constexpr int32_t SampleCount = 750;  // points in the sample; not a setting
  int32_t NumberOfPointLimit = 5000000;        // data sets with at least this many points get a sample
  double PointSize = 5.0;                      // pixels
  ColorRGB PointColor{1, 0, 0};

  bool operator==(const CSimpleDrawSettings&) const = default;
};

}  // namespace tarvex
