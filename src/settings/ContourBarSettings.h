// Settings of the legend ([ContourDraw], its legend part): placement, bar size, frame and
// frequency graph, the label and the tick-value text template. The colours, range and division
// counts of [ContourDraw] belong to the colour map.
#pragma once

#include <string>

#include "settings/SettingTypes.h"

namespace tarvex {

struct CContourBarSettings {
  CTextureStringSettings LabelFont;  // LabelFontName, LabelFontSize, LabelFontColor
  CTextureStringSettings ValueFont;  // ValueFontName, ValueFontSize, ValueFontColor,
                                     // ValueFontPrintValueType, ValueFontPrintValueFiguret
  double Size = 100;                 // percent, 10 .. 999
  double Height = 350;               // pixels at Size 100, at least 1
  double Width = 20;                 // pixels at Size 100, at least 1
  ColorRGB FrameColor{0, 0, 0};
  std::string Label;  // UTF-8
  bool FrequencyGraphFlg = false;
  double FrequencyGraphSize = 30;  // pixels, at least 1
  ColorRGB FrequencyGraphColor{0.5, 0.5, 0.5};
  bool DrawFlg = true;
  Pair2 DrawPosition{200, 0};

  void SetSize(double v) { Size = ClampReal(v, 10, 999); }
  void SetHeight(double v) { Height = AtLeast(v, 1); }
  void SetWidth(double v) { Width = AtLeast(v, 1); }
  void SetFrequencyGraphSize(double v) { FrequencyGraphSize = AtLeast(v, 1); }

  bool operator==(const CContourBarSettings&) const = default;
};

}  // namespace tarvex
