// Colour map arithmetic: legend range, colour table, colour of a point and the texels of the
// colour texture. No OpenGL here; the contour drawer uploads what MakeColorTexels returns.
#include "model/ContourColorMap.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "data/GraphDataSet.h"
#include "model/AxisScale.h"

namespace tarvex {

namespace {

// Default legend in index order; BuildColorTable interpolates between neighbours and may reverse
// it.
constexpr ColorRGB kDefaultLegend[CContourColorMap::kLegendColorCount] = {
    {0, 0, 0.82},    {0, 0.143, 1},   {0, 0.286, 1}, {0, 0.429, 1}, {0, 0.572, 1}, {0, 0.715, 1},   {0, 0.858, 1},
    {0, 0.98, 0.98}, {0, 0.98, 0.65}, {0, 1, 0},     {0.5, 1, 0},   {0.75, 1, 0},  {0.98, 0.98, 0}, {1, 0.858, 0},
    {1, 0.715, 0},   {1, 0.572, 0},   {1, 0.429, 0}, {1, 0.286, 0}, {1, 0.143, 0}, {0.92, 0, 0},
};

// Texel byte of a colour channel; channels outside 0..1 are held to the ends.
uint8_t ChannelByte(double c) {
  // Truncated, so 0.5 gives 127, not 128; NaN fails the test below and gives 0.
  double b = std::trunc(c * 255);
  if (!(b >= 0)) return 0;
  return b > 255 ? 255 : static_cast<uint8_t>(b);
}

}  // namespace

ColorRGB CContourColorMap::DefaultLegendColor(int i) {
  if (i < 0 || i >= kLegendColorCount) return ColorRGB{};
  return kDefaultLegend[i];
}

std::array<ColorRGB, CContourColorMap::kLegendColorCount> CContourColorMap::DefaultLegendColors() {
  std::array<ColorRGB, kLegendColorCount> colors;
  for (int i = 0; i < kLegendColorCount; ++i) colors[i] = kDefaultLegend[i];
  return colors;
}

void CContourColorMap::SetLegendColor(int i, double red, double green, double blue) {
  if (i < 0 || i >= kLegendColorCount) return;
  LegendColors[i] = ColorRGB{red, green, blue};
}

std::string CContourColorMap::GetScaleMinText(int printValueType, int figures) const {
  return ScaleMinText.empty() ? FormatNumber(ScaleMin, printValueType, figures) : ScaleMinText;
}

std::string CContourColorMap::GetScaleMaxText(int printValueType, int figures) const {
  return ScaleMaxText.empty() ? FormatNumber(ScaleMax, printValueType, figures) : ScaleMaxText;
}

// ---------------------------------------------------------------- data and range

void CContourColorMap::SetDataRange(const CGraphDataSet& data) {
  // Slots 0..2 hold the X, Y and Z bounds and slot 3 the value bounds; ScaleDataType selects the
  // slot.
  DataMin = {data.XMin, data.YMin, data.ZMin, 0};
  DataMax = {data.XMax, data.YMax, data.ZMax, 0};
  if (data.ValueCount > 0) {
    DataMin[3] = data.ValueMin;
    DataMax[3] = data.ValueMax;
    HasValuesFlg = true;
  } else {
    HasValuesFlg = false;
    // Without values, value colouring (type 3) falls back to Z.
    if (ScaleDataType == 3) ScaleDataType = 2;
  }
}

void CContourColorMap::SelectedDataRange(int type, double& lo, double& hi) const {
  if (type >= 0 && type <= 3) {
    lo = DataMin[type];
    hi = DataMax[type];
  } else {
    // Other types get 0..0, which CanUseLog rejects as zero width.
    lo = hi = 0;
  }
}

void CContourColorMap::ResetScaleToData(const CGraphDataSet& data) {
  SetDataRange(data);
  if (!CanUseLog(ScaleDataType)) LogScaleFlg = false;
  SelectedDataRange(ScaleDataType, ScaleMin, ScaleMax);
}

bool CContourColorMap::RangeFollowsData() const {
  // Auto-scale always counts as following the data; a typed bound text never does.
  if (AutoScaleFlg) return true;
  if (!ScaleMinText.empty() || !ScaleMaxText.empty()) return false;
  double lo, hi;
  SelectedDataRange(ScaleDataType, lo, hi);
  if (AbsoluteFlg) {
    // In absolute mode the range follows the data when it is ±max|bound|, data −3..5 giving −5..5.
    const double m = std::max(std::fabs(lo), std::fabs(hi));
    return ScaleMax == m && ScaleMin == -m;
  }
  return ScaleMin == lo && ScaleMax == hi;
}

bool CContourColorMap::CanUseLog(int type) const {
  double a, b;
  SelectedDataRange(type, a, b);
  // Zero width, or a bound at or below zero, rules out logarithmic colouring.
  if (!(std::fabs(b - a) >= DBL_MIN)) return false;
  return std::isfinite(std::log(a)) && std::isfinite(std::log(b));
}

void CContourColorMap::PrepareColors() {
  if (!HasValuesFlg && ScaleDataType == 3) ScaleDataType = 2;
  double lo, hi;
  SelectedDataRange(ScaleDataType, lo, hi);
  if (!CanUseLog(ScaleDataType)) LogScaleFlg = false;

  if (AbsoluteFlg) {
    // Zero, non-finite or auto max: a symmetric range from the larger data magnitude; otherwise
    // the typed max is mirrored, 4 or −4 giving −4..4.
    if (std::fabs(ScaleMax) < DBL_MIN || AutoScaleFlg || !std::isfinite(ScaleMax)) {
      double m = std::max(std::fabs(lo), std::fabs(hi));
      ScaleMax = m;
      ScaleMin = -m;
    } else {
      ScaleMax = std::fabs(ScaleMax);
      ScaleMin = -ScaleMax;
    }
    ScaleMinText.clear();
    ScaleMaxText.clear();
    LogScaleFlg = false;  // absolute and logarithmic colouring exclude each other
  } else {
    // A typed bound that is not a number (or infinite) cannot bound colours: the data's range
    // stands in.
    if (ScaleMin > ScaleMax || AutoScaleFlg || !std::isfinite(ScaleMin) || !std::isfinite(ScaleMax)) {
      // The data range is also used when the bounds are reversed or auto-scale is on; the typed
      // texts go too.
      ScaleMin = lo;
      ScaleMax = hi;
      ScaleMinText.clear();
      ScaleMaxText.clear();
    }
    if (LogScaleFlg) {
      // Only the bound without a logarithm is replaced by its data bound.
      LogMin = std::log10(ScaleMin);
      if (!std::isfinite(LogMin)) {
        ScaleMin = lo;
        ScaleMinText.clear();
        LogMin = std::log10(ScaleMin);
      }
      LogMax = std::log10(ScaleMax);
      if (!std::isfinite(LogMax)) {
        ScaleMax = hi;
        ScaleMaxText.clear();
        LogMax = std::log10(ScaleMax);
      }
      // LogStep splits the decades evenly: 1..1000 in 30 colours is 0.1 decade each.
      LogStep = (LogMax - LogMin) / ColorCount;
    }
  }
  EffectiveMin = ScaleMin;
  EffectiveMax = ScaleMax;
  EffectiveRange = ScaleMax - ScaleMin;
  // Computed in log mode too; ColorIndexOf's range test uses EffectiveRange in both modes.
  LinearStep = EffectiveRange / ColorCount;
  BuildColorTable();
}

void CContourColorMap::BuildColorTable() {
  // A setting file may have stored any count; the table only has room for 2..512.
  SetColorCount(ColorCount);
  std::array<ColorRGB, kLegendColorCount> c = LegendColors;
  if (ReverseFlg) std::reverse(c.begin(), c.end());
  const int last = kLegendColorCount - 1;
  auto colorAt = [&](double p) {
    // The 0.0001 lifts rounding just below a whole position onto it; positions at or past the last
    // colour return it, so c[k + 1] stays inside the table.
    int k = static_cast<int>(std::trunc(p + 0.0001));
    if (k >= last) return c[last];
    double f = p - k;
    return ColorRGB{c[k].r + (c[k + 1].r - c[k].r) * f, c[k].g + (c[k + 1].g - c[k].g) * f,
                    c[k].b + (c[k + 1].b - c[k].b) * f};
  };

  if (!AbsoluteFlg) {
    const int n = ColorCount;
    // n colours spread over the twenty: n = 39 gives positions 0, 0.5, 1, … 19.
    for (int i = 0; i < n; ++i) ColorTable[i] = colorAt(static_cast<double>(i) * last / (n - 1));
    return;
  }
  // Symmetric table: colour 0 in the middle, colour 19 at both ends, so -v and +v match.
  if (ColorCount % 2 != 0) ++ColorCount;
  const int n = ColorCount;
  const int h = n / 2;
  for (int i = 0; i < h; ++i) {
    ColorRGB col = colorAt(h == 1 ? 0.0 : static_cast<double>(i) * last / (h - 1));
    ColorTable[h - 1 - i] = col;
    ColorTable[std::min(h + i, n - 1)] = col;
  }
}

// ---------------------------------------------------------------- colours of points

double CContourColorMap::ColorValue(int32_t i, const CGraphDataSet& data) const {
  switch (ScaleDataType) {
    case 0:
    case 1:
    case 2:
      // Coordinate X, Y or Z of the point.
      return data.Point(i)[ScaleDataType];
    case 3:
      return data.GetPrimaryValue(i);
    default:
      return 0.0;
  }
}

int CContourColorMap::ColorIndexOf(double v) const {
  // Fraction of the effective range; exactly ScaleMin gives 0 and colour 0.
  const double e = (v - EffectiveMin) / EffectiveRange;
  if (!(e >= DBL_MIN)) return 0;  // below the range, at its start, or not a number
  if (e > 1) return ColorCount - 1;
  // Linear: 20 colours on 0..10 with v = 2.6 gives e 0.26, t 5.2, colour 5; log counts
  // LogStep-wide steps from LogMin.
  double t = LogScaleFlg ? (std::log10(v) - LogMin) / LogStep : ColorCount * e;
  t = std::trunc(t + 1e-100);
  // Held in range before the conversion: a zero-width log range gives an infinite t.
  if (!(t >= 0)) return 0;
  if (t >= ColorCount) return ColorCount - 1;
  return static_cast<int>(t);
}

ColorTexels CContourColorMap::MakeColorTexels(bool contourMode, const ColorRGB& fixedColor, bool gl1x,
                                              int maxTextureSize) const {
  ColorTexels out;
  // Without texture support the result is empty.
  if (!TextureCapableFlg) return out;
  // Outside contour mode the texture is two texels of the fixed colour.
  if (!contourMode) {
    out.Width = 2;
    for (int j = 0; j < 2; ++j)
      out.Rgb.insert(out.Rgb.end(), {ChannelByte(fixedColor.r), ChannelByte(fixedColor.g), ChannelByte(fixedColor.b)});
    return out;
  }
  const int c = ColorCount;
  // A count is a power of two when exactly one bit is set.
  const bool powerOfTwo = c > 0 && (c & (c - 1)) == 0;
  int w = c;
  // With gl1x and a count that is not a power of two, the width becomes the device maximum if it
  // is at least kMaxTextureWidth, else 0; a width below the count then returns no texels.
  if (!powerOfTwo && gl1x) w = maxTextureSize >= kMaxTextureWidth ? maxTextureSize : 0;
  w = std::min(w, kMaxTextureWidth);
  if (w < c) return out;
  out.Width = w;
  out.Rgb.resize(static_cast<size_t>(w) * 3);
  for (int j = 0; j < w; ++j) {
    // Each texel takes the colour whose share it falls in: 3 colours over 8 texels give 0, 0, 0,
    // 1, 1, 1, 2, 2.
    int k = static_cast<int>(static_cast<double>(j) * c / w + 0.000001);
    k = std::clamp(k, 0, c - 1);
    const ColorRGB& col = ColorTable[k];
    out.Rgb[j * 3 + 0] = ChannelByte(col.r);
    out.Rgb[j * 3 + 1] = ChannelByte(col.g);
    out.Rgb[j * 3 + 2] = ChannelByte(col.b);
  }
  return out;
}

}  // namespace tarvex
