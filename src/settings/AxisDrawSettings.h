// Settings of the axis arrows ([AxisDraw]). The three labels share one font, size and colour:
// the setters write all three records, the getters read the X record (the one files store).
#pragma once

#include <cstdint>
#include <string>

#include "settings/SettingTypes.h"

namespace tarvex {

// PositionType: axes at DrawPosition in the window, or through the data origin.
enum AxisPositionCode : int32_t { kAxisAtWindowPosition = 0, kAxisAtOrigin = 1 };

struct CAxisDrawSettings {
  bool DrawFlg = true;
  Pair2 DrawPosition{-150, -150};                        // used while PositionType is kAxisAtWindowPosition
  CTextureStringSettings LabelText[3];                   // X, Y, Z label records: font, size, colour
  double Size = 100;                                     // percent, 10 .. 999
  std::string LabelX = "X", LabelY = "Y", LabelZ = "Z";  // UTF-8
  ColorRGB ColorX{1, 0, 0}, ColorY{0, 1, 0}, ColorZ{0, 0, 1};
  int32_t PositionType = kAxisAtWindowPosition;

  void SetSize(double v) { Size = ClampReal(v, 10, 999); }
  void SetFontName(const std::string& name) {
    for (auto& t : LabelText) t.SetFontName(name);
  }
  void SetFontSize(int size) {
    for (auto& t : LabelText) t.SetFontSize(size);
  }
  void SetLabelColor(const ColorRGB& c) {
    for (auto& t : LabelText) t.Color = c;
  }
  const std::string& FontNameOrEmpty() const { return LabelText[0].FontNameOrEmpty(); }
  int FontSize() const { return LabelText[0].FontSize; }
  const ColorRGB& LabelColor() const { return LabelText[0].Color; }
  // Label text of axis 0 (X), 1 (Y) or 2 (Z).
  const std::string& Label(int axis) const { return axis == 0 ? LabelX : axis == 1 ? LabelY : LabelZ; }

  bool operator==(const CAxisDrawSettings&) const = default;
};

}  // namespace tarvex
