// CGraphModel: the graph object's whole state apart from OpenGL — the data set, the axis scales,
// the colour map, the camera and every settings block — held by value, constructed with every
// default. The setting file reads and writes it; the render layer's graph object draws from it.
#pragma once

#include <string>

#include "data/GraphDataSet.h"
#include "model/AxisScale.h"
#include "model/ContourColorMap.h"
#include "model/CrossSection.h"
#include "model/PointSelection.h"
#include "model/ViewTransform.h"
#include "settings/AxisDrawSettings.h"
#include "settings/BackImageSettings.h"
#include "settings/ContourBarSettings.h"
#include "settings/GraphContourSettings.h"
#include "settings/GraphLineSettings.h"
#include "settings/GraphPointSettings.h"
#include "settings/GraphVectorSettings.h"
#include "settings/ScaleDrawSettings.h"
#include "settings/ScalePlaneSettings.h"
#include "settings/SimpleDrawSettings.h"
#include "settings/TitleSettings.h"
#include "settings/WindowSettings.h"

namespace tarvex {

enum AxisIndex : int { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

class CGraphModel {
 public:
  bool SameDataScaleFlg = false;       // [ScaleDraw] SameDataScaleFlg
  CAxisScale Scales[3];                // [ScaleX], [ScaleY], [ScaleZ]
  CContourColorMap ColorMap;           // [ContourColor] and the colour-map part of [ContourDraw]
  CViewTransform View;                 // [GraphData], [Window] WindowSize
  CScaleDrawSettings ScaleDraw;        // [ScaleDraw]
  CScalePlaneSettings ScalePlanes[3];  // [ScalePlaneDrawXY], [ScalePlaneDrawXZ], [ScalePlaneDrawYZ]
  CAxisDrawSettings AxisDraw;          // [AxisDraw]
  CContourBarSettings ContourBar;      // the legend part of [ContourDraw]
  CTitleSettings Title;                // [TitleDraw]
  CBackImageSettings BackImage;        // [BackImageDraw]
  int ScreenDpi = 96;                  // until the view knows the screen's resolution
  CGraphDataSet DataSet;
  CGraphVectorSettings GraphVector;    // [GraphVector]
  CGraphPointSettings GraphPoint;      // [GraphPoint]
  CGraphContourSettings GraphContour;  // [GraphContour]
  CGraphLineSettings GraphLine;        // [GraphLine]
  CSimpleDrawSettings SimpleDraw;      // INI [SimpleDraw]
  double TextMagnification = 1.0;      // passed to the legend and title builds
  CWindowSettings Window;              // [Window] BackColor, projection size
  bool ClipboardDataFlg = false;       // the loaded data came from the clipboard
  bool ReadAfterScaleResetFlg = true;  // INI [System]: reset scales after every read
  bool ReadCsvSettingDataFlg = true;   // INI [System]: apply the settings block of .csv files
  bool AutoReloadFlg = false;          // INI [System]: the window reloads its data file when it changes
  CCrossSection Section;               // the cut while the section dialog is open
  CPointSelection Selection;           // marked points and their labels

  // [ScaleDraw] value font: the tick-value record of each axis. Setting writes all three axes;
  // files store the X axis's record.
  void SetScaleValueFontName(const std::string& name) {
    for (auto& s : Scales) s.ValueFont.SetFontName(name);
  }
  void SetScaleValueFontSize(int size) {
    for (auto& s : Scales) s.ValueFont.SetFontSize(size);
  }
  void SetScaleValueFontColor(const ColorRGB& c) {
    for (auto& s : Scales) s.ValueFont.Color = c;
  }
  const CTextureStringSettings& ScaleValueFont() const { return Scales[kAxisX].ValueFont; }

  // [ContourDraw] ScaleMin / ScaleMax as text: the typed text, or the bound in the legend's
  // tick-value format.
  std::string ContourScaleMinText() const {
    return ColorMap.GetScaleMinText(ContourBar.ValueFont.PrintValueType, ContourBar.ValueFont.PrintValueFigures);
  }
  std::string ContourScaleMaxText() const {
    return ColorMap.GetScaleMaxText(ContourBar.ValueFont.PrintValueType, ContourBar.ValueFont.PrintValueFigures);
  }
};

}  // namespace tarvex
