// Settings of the scale drawer ([ScaleDraw], apart from SameDataScaleFlg, which the graph holds,
// and the value font, which each axis scale holds): the show flag and the six text records of the
// scale labels and units. A font key sets all three axes; files store the X axis's record.
#pragma once

#include <string>

#include "settings/SettingTypes.h"

namespace tarvex {

struct CScaleDrawSettings {
  bool DrawFlg = true;
  CTextureStringSettings LabelText[3];  // X, Y, Z scale labels: LabelFontName, ...Size, ...Color
  CTextureStringSettings UnitText[3];   // X, Y, Z units: UnitFontName, UnitFontSize, UnitFontColor

  void SetLabelFontName(const std::string& name) {
    for (auto& t : LabelText) t.SetFontName(name);
  }
  void SetLabelFontSize(int size) {
    for (auto& t : LabelText) t.SetFontSize(size);
  }
  void SetLabelFontColor(const ColorRGB& c) {
    for (auto& t : LabelText) t.Color = c;
  }
  void SetUnitFontName(const std::string& name) {
    for (auto& t : UnitText) t.SetFontName(name);
  }
  void SetUnitFontSize(int size) {
    for (auto& t : UnitText) t.SetFontSize(size);
  }
  void SetUnitFontColor(const ColorRGB& c) {
    for (auto& t : UnitText) t.Color = c;
  }

  bool operator==(const CScaleDrawSettings&) const = default;
};

}  // namespace tarvex
