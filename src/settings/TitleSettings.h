// Settings of the title ([TitleDraw]). The title's font and colour live in its text record; a
// vertical position above 0 (which would put the title above the window) becomes -100.
#pragma once

#include <string>

#include "settings/SettingTypes.h"

namespace tarvex {

struct CTitleSettings {
  bool DrawFlg = true;
  Pair2 DrawPosition{-50, -100};  // horizontal from the window centre, vertical from the top edge
  CTextureStringSettings Text;    // FontName, FontSize, TitleColor
  std::string Title;              // UTF-8

  void SetDrawPosition(double horizontal, double vertical) {
    DrawPosition = {horizontal, vertical <= 0 ? vertical : -100};
  }
  const ColorRGB& TitleColor() const { return Text.Color; }
  void SetTitleColor(const ColorRGB& c) { Text.Color = c; }

  bool operator==(const CTitleSettings&) const = default;
};

}  // namespace tarvex
