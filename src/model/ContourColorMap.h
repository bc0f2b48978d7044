// CContourColorMap: turns a point's x, y, z or value into one of ColorCount colours spread over
// the 20 legend colours; also computes the texels of the 1D colour texture used on surfaces.
// Colours are fractions 0..1; legend colour 0 belongs to the low end of the range.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingTypes.h"

namespace tarvex {

class CGraphDataSet;

// Texels of a 1D RGB texture: Width entries of three bytes each. Width 0 means no texture.
struct ColorTexels {
  int Width = 0;
  std::vector<uint8_t> Rgb;
};

class CContourColorMap {
 public:
  static constexpr int kLegendColorCount = 20;
  static constexpr int kMaxColorCount = 512;
  // Widest texture the map ever asks for.
  static constexpr int kMaxTextureWidth = 8192;

  // --- fields, in record order ---
  std::array<ColorRGB, kLegendColorCount> LegendColors = DefaultLegendColors();  // [ContourColor]
  std::array<ColorRGB, kMaxColorCount> ColorTable{};                             // entries 0 .. ColorCount-1 are valid
  int32_t ColorCount = 20;                                                       // 2..512
  bool AbsoluteFlg = false;
  bool ReverseFlg = false;
  bool LogScaleFlg = false;
  int32_t ScaleDataType = 3;  // 0 x, 1 y, 2 z, 3 the point's primary value
  bool HasValuesFlg = false;
  std::array<double, 4> DataMin{};  // x, y, z, value
  std::array<double, 4> DataMax{};
  double ScaleMin = 0, ScaleMax = 0;
  std::string ScaleMinText, ScaleMaxText;  // as typed; emptied when the range is replaced
  double LogMin = 0, LogMax = 0, LogStep = 0;
  double LinearStep = 1;
  double EffectiveMin = -1, EffectiveMax = 1, EffectiveRange = 1;
  bool TextureCapableFlg = false;  // set by the view once it knows the OpenGL limits
  bool AutoScaleFlg = false;
  std::array<int32_t, kMaxColorCount> Histogram{};
  int32_t ContourBarValueMax = 20;  // 1..50

  // --- setters with their rules ---
  // Index outside 0..19 is ignored.
  void SetLegendColor(int i, double red, double green, double blue);
  void SetColorCount(int n) { ColorCount = n < 2 ? 2 : (n > kMaxColorCount ? kMaxColorCount : n); }
  void SetContourBarValueMax(int n) { ContourBarValueMax = n < 1 ? 1 : (n > 50 ? 50 : n); }
  void SetScaleMinText(const std::string& text) { ScaleMinText = text; }
  void SetScaleMaxText(const std::string& text) { ScaleMaxText = text; }
  // A range end as text: the typed text when there is one, else the value formatted with the
  // legend's tick-value format.
  std::string GetScaleMinText(int printValueType, int figures) const;
  std::string GetScaleMaxText(int printValueType, int figures) const;

  // Legend colour i (0..19) of the default set; black outside.
  static ColorRGB DefaultLegendColor(int i);
  static std::array<ColorRGB, kLegendColorCount> DefaultLegendColors();

  // --- data and range ---
  // Copies the data bounds; data without values turns ScaleDataType 3 into 2.
  void SetDataRange(const CGraphDataSet& data);
  // SetDataRange, then the range becomes the selected quantity's data range.
  void ResetScaleToData(const CGraphDataSet& data);
  // Whether the range is the data's own rather than one the person fixed: automatic, or no typed
  // bound and the bounds are still the selected quantity's data range (taken at the open).
  bool RangeFollowsData() const;
  // Whether a logarithmic scale is possible for quantity type (0..3): non-empty, positive range.
  bool CanUseLog(int type) const;
  // Effective range, logarithmic range and colour table; first step of every graph build.
  void PrepareColors();
  void BuildColorTable();

  // --- colours of points ---
  // The quantity that drives the colour of point i.
  double ColorValue(int32_t i, const CGraphDataSet& data) const;
  // Colour-table index and colour of a driving value.
  int ColorIndexOf(double v) const;
  ColorRGB ColorOfValue(double v) const { return ColorTable[ColorIndexOf(v)]; }
  ColorRGB ColorOf(int32_t i, const CGraphDataSet& data) const { return ColorOfValue(ColorValue(i, data)); }
  // Texture coordinate of a driving value on the colour texture (not clamped).
  double TextureCoord(double v) const { return (v - EffectiveMin) / EffectiveRange; }

  // OpenGL 1.x drivers take only power-of-two texture widths unless they allow 8192 texels.
  static bool IsOpenGl1x(std::string_view glVersion) { return glVersion.substr(0, 2) == "1."; }
  // The value of TextureCapableFlg for a driver's GL_VERSION text and GL_MAX_TEXTURE_SIZE.
  static bool TextureCapable(std::string_view glVersion, int maxTextureSize) {
    return !IsOpenGl1x(glVersion) || maxTextureSize >= kMaxTextureWidth;
  }

  // Texels of the colour texture. contourMode: the colour table; otherwise two texels of
  // fixedColor. gl1x: the driver is OpenGL 1.x (no widths other than powers of two unless it
  // allows 8192 texels). Width 0 when no texture can be made.
  ColorTexels MakeColorTexels(bool contourMode, const ColorRGB& fixedColor, bool gl1x, int maxTextureSize) const;

 private:
  void SelectedDataRange(int type, double& lo, double& hi) const;
};

}  // namespace tarvex
