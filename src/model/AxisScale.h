// CAxisScale: one axis's scale settings, its validated range and ticks, and the mapping from
// data values to world coordinates; plus the number texts shared by tick labels, legend values
// and bound texts (FormatNumber, ValidateNumberText). Texts are UTF-8.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "settings/SettingTypes.h"

namespace tarvex {

class CGraphDataSet;

// The smallest positive normal double: ranges and steps below it count as empty.
inline constexpr double kScaleTiny = 2.2250738585072014e-308;

// Tick-label text of a number. type: 0 automatic, 1 integer, 2 fixed with `figures` digits,
// 3 exponent with `figures` digits; any other type gives an empty text. Exponents are written
// without leading zeros ("1.235e+3"). Always C-locale.
std::string FormatNumber(double value, int type, int figures);

// A typed bound text is kept only when it is digits and points, optionally followed by "e" and
// a non-empty run of digits, points and signs; anything else gives an empty text.
std::string ValidateNumberText(const std::string& text);

// Sets a text record's text to a number formatted with the record's own number format.
void SetTextNumber(CTextureStringSettings& record, double value);

// One tick of an axis. End ticks (at the two ends of the range) are drawn differently.
struct ScaleTick {
  double Value = 0;
  bool EndTick = false;
};

// Ticks in increasing order and, when sub-ticks are drawn, the sub-tick values.
struct ScaleTicks {
  std::vector<ScaleTick> Ticks;
  std::vector<double> SubTicks;
};

class CAxisScale {
 public:
  // Divisions made up for linear ticks and sub-ticks, for a logarithmic range reset from data,
  // and the most intervals allowed (range ÷ step and step ÷ sub-step).
  static constexpr double kDivisions = 5;
  static constexpr double kSubDivisions = 2;
  static constexpr double kLogDivisions = 2;
  static constexpr double kLogSubDivisions = 10;
  static constexpr double kTickLimit = 50;

  // --- settings of [ScaleX] / [ScaleY] / [ScaleZ] and working state, in record order ---
  bool LogScaleFlg = false;
  bool ReverseFlg = false;
  bool DrawSubScaleFlg = false;
  bool AutoScaleFlg = true;
  // No usable scale: every value maps to world 0 and no ticks are drawn.
  bool CollapsedFlg = true;
  // Bounds of the loaded points along this axis.
  double DataMin = 0, DataMax = 0;
  // In logarithmic mode ScaleStep is a ratio and ScaleSubStep = ScaleStep / sub-intervals.
  double ScaleMin = 0, ScaleMax = 0, ScaleStep = 0, ScaleSubStep = 0;
  ColorRGB ScaleColor{0.5, 0.5, 0.5};
  ColorRGB ScaleSubColor{0.7, 0.7, 0.7};
  // The bounds as the user typed them; empty when the bound was computed. Set through the
  // setters below, which validate.
  std::string ScaleMinText, ScaleMaxText, ScaleStepText, ScaleSubStepText;
  double Size = 100;  // percent; 100 spans one world unit
  // Both data bounds have a finite natural logarithm.
  bool LogPossibleFlg = false;
  // All points share this coordinate (or the data bounds are unusable).
  bool DegenerateFlg = true;
  // Range length and midpoint used by the mapping (natural logarithms on a log axis).
  double Span = 0, Center = 0;
  // world = Factor × v + Offset, v the value or its natural logarithm.
  double Factor = 1, Offset = 0;
  int32_t ScaleInputTypeStep = 1;  // 1 divisions, 0 values
  double ScaleCountStep = 5;
  double ScaleCountSubStep = 2;
  std::string Label;
  std::string Unit;
  CTextureStringSettings ValueFont;  // tick values: font, colour, number format

  // --- setters with their rules ---
  void SetScaleMinText(const std::string& text) { ScaleMinText = ValidateNumberText(text); }
  void SetScaleMaxText(const std::string& text) { ScaleMaxText = ValidateNumberText(text); }
  void SetScaleStepText(const std::string& text) { ScaleStepText = ValidateNumberText(text); }
  void SetScaleSubStepText(const std::string& text) { ScaleSubStepText = ValidateNumberText(text); }
  // Below 1 (or not a number) stores 1.
  void SetSize(double size) { Size = size >= 1 ? size : 1; }
  void SetFigures(int figures) { ValueFont.SetFigures(figures); }

  // A bound as text: the typed text when there is one, else the value in the axis's format.
  std::string GetScaleMinText() const { return BoundText(ScaleMinText, ScaleMin); }
  std::string GetScaleMaxText() const { return BoundText(ScaleMaxText, ScaleMax); }
  std::string GetScaleStepText() const { return BoundText(ScaleStepText, ScaleStep); }
  std::string GetScaleSubStepText() const { return BoundText(ScaleSubStepText, ScaleSubStep); }
  void ClearBoundTexts();

  // --- scale computation ---
  // Data load with scale reset: data bounds, then range and default steps from them.
  void ResetFromData(double lo, double hi);
  // Data load keeping the scale settings: data bounds, log possible and degenerate only.
  void UpdateDataRange(double lo, double hi);
  // Checks or recomputes range, step, sub-step and their counts; may collapse the axis.
  void ComputeAxisScale();
  // Span and centre of the current range (on logarithms for a log axis).
  void ComputeSpan();
  // Factor and offset from Span, Center, Size and ReverseFlg.
  void ComputeAxisMapping();

  // World coordinate of a data value along this axis (0 on a collapsed axis).
  double ToWorld(double v) const {
    if (CollapsedFlg) return 0.0;
    return Factor * (LogScaleFlg ? std::log(v) : v) + Offset;
  }
  // False when v lies below ScaleMin or above ScaleMax (by more than tiny), or is not a number.
  bool InRange(double v) const { return !(v < ScaleMin - kScaleTiny || v > ScaleMax + kScaleTiny || v != v); }

  // Tick and sub-tick values of the current range. Never more than kTickLimit + 1 ticks and
  // kTickLimit sub-ticks per tick interval, whatever the fields hold.
  ScaleTicks EnumerateTicks() const;
  bool IsEndTick(double v) const;

 private:
  std::string BoundText(const std::string& typed, double value) const;
  void Collapse();
  void LinearDefaults(double a, double b);
};

// --- operations over the three axes X, Y, Z ---

// Data load with scale reset / without: per axis from the data set's bounds.
void ResetScalesFromData(std::span<CAxisScale, 3> axes, const CGraphDataSet& data);
void UpdateDataRanges(std::span<CAxisScale, 3> axes, const CGraphDataSet& data);

// Ranges, steps and mappings of the three axes before a graph build. sameDataScaleFlg gives one
// world unit the same data length on every axis. Returns the number of collapsed axes. The
// caller refreshes the cross-section state afterwards (it depends on the mappings).
int ComputeScales(std::span<CAxisScale, 3> axes, bool sameDataScaleFlg);

int CollapsedAxisCount(std::span<const CAxisScale, 3> axes);

struct WorldPoint {
  double x = 0, y = 0, z = 0;
  bool InRange = true;
};

// Data coordinates to world coordinates; InRange is false when any coordinate lies outside its
// axis's scale range.
inline WorldPoint MapToWorld(std::span<const CAxisScale, 3> axes, double x, double y, double z) {
  return WorldPoint{axes[0].ToWorld(x), axes[1].ToWorld(y), axes[2].ToWorld(z),
                    axes[0].InRange(x) && axes[1].InRange(y) && axes[2].InRange(z)};
}

}  // namespace tarvex
