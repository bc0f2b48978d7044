// Axis scale arithmetic: ranges and steps from data or settings, the world mapping, tick
// enumeration and tick-label texts. Comparisons are written so that NaN fails them (a NaN step
// or bound is treated as invalid, never accepted).
#include "model/AxisScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/GraphDataSet.h"
#include "platform/NumberText.h"

namespace tarvex {

namespace {

// False for NaN and infinities; also applied to logarithms, so a bound at or below zero counts as
// unusable.
bool Finite(double v) { return std::isfinite(v); }

// "%e" text with the exponent rewritten as "%+d": "1.235e+03" -> "1.235e+3".
std::string ShortenExponent(std::string text) {
  size_t e = text.find('e');
  if (e == std::string::npos) return text;  // inf, nan
  int exponent = ParseInt(text.data() + e + 1, text.data() + text.size());
  text.resize(e + 1);
  text += FormatC("%+d", exponent);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- number texts

std::string FormatNumber(double value, int type, int figures) {
  // Held to 0..100 so a stored setting cannot give printf an unbounded precision.
  figures = std::clamp(figures, 0, 100);
  switch (type) {
    case 0: {
      double a = std::fabs(value);
      // Below 0.01 or above 999 uses three-decimal exponent form, 1234 giving '1.234e+3'; zero and
      // magnitudes up to 1e-100 skip it, so 0 prints '0.000'.
      if (a > 1e-100 && (a < 0.01 || a > 999)) return ShortenExponent(FormatC("%.3e", value));
      // Fewer decimals as the magnitude grows: 123.456 gives '123.5', 45.678 gives '45.68', 1.5
      // gives '1.500'.
      if (a > 99.9) return FormatC("%.1f", value);
      if (a > 9.99) return FormatC("%.2f", value);
      return FormatC("%.3f", value);
    }
    case 1: {
      // Nudged 0.001 away from zero before truncating: 2.9996 prints '3' and −2.9996 prints '−3',
      // but 2.5 still prints '2'.
      double t = std::trunc(value > 0 ? value + 0.001 : value - 0.001);
      if (t == 0) return "0";  // never "-0"
      // Integers beyond the range of long are written in full rather than overflowing.
      if (std::fabs(t) < 9.2e18) return FormatC("%lld", static_cast<long long>(t));
      return FormatC("%.0f", t);
    }
    case 2:
      return FormatC("%.*f", figures, value);
    case 3:
      return ShortenExponent(FormatC("%.*e", figures, value));
    default:
      return std::string();
  }
}

std::string ValidateNumberText(const std::string& text) {
  // Digits and points only, the empty text included, are kept; otherwise only an 'e' followed by
  // one or more digits, points or signs keeps the text. '1.5e-3' passes; '-2' and '1e' fail.
  size_t i = text.find_first_not_of("1234567890.");
  if (i == std::string::npos) return text;
  if (text[i] == 'e' && i + 1 < text.size() && text.find_first_not_of("1234567890.-+", i + 1) == std::string::npos)
    return text;
  return std::string();
}

void SetTextNumber(CTextureStringSettings& record, double value) {
  record.SetText(FormatNumber(value, record.PrintValueType, record.PrintValueFigures));
}

// ---------------------------------------------------------------- one axis

std::string CAxisScale::BoundText(const std::string& typed, double value) const {
  if (!typed.empty()) return typed;
  return FormatNumber(value, ValueFont.PrintValueType, ValueFont.PrintValueFigures);
}

void CAxisScale::ClearBoundTexts() {
  ScaleMinText.clear();
  ScaleMaxText.clear();
  ScaleStepText.clear();
  ScaleSubStepText.clear();
}

void CAxisScale::UpdateDataRange(double lo, double hi) {
  DataMin = lo;
  DataMax = hi;
  // Any bound at or below zero rules out a log scale, as does a degenerate range just below.
  LogPossibleFlg = Finite(std::log(lo)) && Finite(std::log(hi));
  // Non-finite bounds give no usable range either.
  DegenerateFlg = !(hi - lo >= kScaleTiny) || !Finite(lo) || !Finite(hi);
  if (DegenerateFlg) LogPossibleFlg = false;
  // LogScaleFlg stays as set: the next ComputeAxisScale drops it when no logarithm is possible.
}

void CAxisScale::ResetFromData(double lo, double hi) {
  UpdateDataRange(lo, hi);
  // Unlike UpdateDataRange, log mode is dropped at once when a data bound has no logarithm, before
  // the defaults are chosen.
  if (!Finite(std::log(lo)) || !Finite(std::log(hi))) LogScaleFlg = false;
  ScaleMin = lo;
  ScaleMax = hi;
  if (DegenerateFlg) {
    LogScaleFlg = false;
    ScaleStep = ScaleSubStep = ScaleCountStep = ScaleCountSubStep = 0;
    return;
  }
  if (LogScaleFlg) {
    ScaleCountStep = kLogDivisions;
    // Log step is a ratio: data 1..100 gives exp(ln 100 / 2) = 10, two steps, and sub-step 10 / 10
    // = 1.
    ScaleStep = std::exp((std::log(hi) - std::log(lo)) / kLogDivisions);
    ScaleCountSubStep = kLogSubDivisions;
  } else {
    ScaleCountStep = kDivisions;
    // Linear data 0..10 gives step 2 and sub-step 1.
    ScaleStep = (hi - lo) / kDivisions;
    ScaleCountSubStep = kSubDivisions;
  }
  ScaleSubStep = ScaleStep / ScaleCountSubStep;
}

void CAxisScale::Collapse() {
  // ScaleMin and ScaleMax are kept; steps, counts and typed texts are dropped.
  CollapsedFlg = true;
  ScaleStep = ScaleCountStep = ScaleSubStep = ScaleCountSubStep = 0;
  ClearBoundTexts();
}

void CAxisScale::LinearDefaults(double a, double b) {
  ScaleMin = a;
  ScaleMax = b;
  ScaleCountStep = kDivisions;
  ScaleStep = (b - a) / kDivisions;
  ScaleCountSubStep = kSubDivisions;
  ScaleSubStep = ScaleStep / kSubDivisions;
  ClearBoundTexts();
}

void CAxisScale::ComputeAxisScale() {
  CollapsedFlg = false;

  // Fallback range (a, b).
  double a = DataMin, b = DataMax;
  // All points on one value: a stored range at least kScaleTiny wide survives, with a one-unit
  // margin as fallback (data at 5 gives 4..6); otherwise the axis collapses.
  if (DegenerateFlg) {
    if (!(ScaleMax - ScaleMin >= kScaleTiny)) {
      LogScaleFlg = false;
      Collapse();
      return;
    }
    a = DataMin - 1;
    b = DataMax + 1;
  }
  if (!LogPossibleFlg) LogScaleFlg = false;

  if (LogScaleFlg) {
    bool accepted = false;
    // Typed log settings are repaired one by one; auto-scale skips them and goes to the decade
    // fallback.
    if (!AutoScaleFlg) {
      if (!Finite(std::log(ScaleMin))) {
        ScaleMin = a;
        ScaleMinText.clear();
      }
      if (!Finite(std::log(ScaleMax))) {
        ScaleMax = b;
        ScaleMaxText.clear();
      }
      if (ScaleMin > ScaleMax) {
        ScaleMin = a;
        ScaleMax = b;
        ScaleMinText.clear();
        ScaleMaxText.clear();
      }
      // Ratio typed: 1..1000 with ratio 10 gives 3 steps, and sub-step 1 gives 10 sub-intervals;
      // non-finite results keep the old counts.
      if (ScaleInputTypeStep == 0) {
        double count = (std::log10(ScaleMax) - std::log10(ScaleMin)) / std::log10(ScaleStep);
        if (Finite(count)) ScaleCountStep = count;
        double subCount = ScaleStep / ScaleSubStep;
        if (Finite(subCount)) ScaleCountSubStep = subCount;
      } else if (ScaleInputTypeStep == 1) {
        if (!(ScaleCountStep >= kScaleTiny)) {
          ScaleStep = ScaleSubStep = -1;
        } else {
          ScaleStep = std::pow(10.0, (std::log10(ScaleMax) - std::log10(ScaleMin)) / ScaleCountStep);
          ScaleSubStep = ScaleCountSubStep >= kScaleTiny ? ScaleStep / ScaleCountSubStep : -1;
        }
        ScaleStepText.clear();
        ScaleSubStepText.clear();
      }
      double lnStep = std::log(ScaleStep);
      double logSpan = std::log(ScaleMax) - std::log(ScaleMin);
      // A ratio of 1 or less, NaN, or more than kTickLimit steps becomes two equal ratio steps
      // over the range.
      if (!(Finite(lnStep) && lnStep >= 0 && logSpan / lnStep <= kTickLimit)) {
        ScaleStep = std::exp(logSpan / kLogDivisions);
        ScaleCountStep = kLogDivisions;
        ScaleStepText.clear();
      }
      // A negative or NaN sub-step, or more than kTickLimit sub-intervals per step, becomes ten
      // sub-intervals.
      if (!(ScaleSubStep >= 0 && ScaleStep / ScaleSubStep <= kTickLimit)) {
        ScaleCountSubStep = kLogSubDivisions;
        ScaleSubStep = ScaleStep / kLogSubDivisions;
        ScaleSubStepText.clear();
      }
      double lnMin = std::log(ScaleMin), lnMax = std::log(ScaleMax);
      lnStep = std::log(ScaleStep);
      // Re-checks the repaired values as a whole; any failure falls back to decades.
      accepted = Finite(lnMin) && Finite(lnMax) && Finite(lnStep) && ScaleMin <= ScaleMax && lnStep >= 0 &&
                 ScaleSubStep >= 0 && (lnMax - lnMin) / lnStep <= kTickLimit && 1 / ScaleSubStep <= kTickLimit;
    }
    // Decades around the fallback range: data 3..450 gives 1..1000, ratio 10, three steps and
    // sub-step 1.
    if (!accepted) {
      // Whole decades around the data.
      double i = std::floor(std::log10(a));
      double j = std::ceil(std::log10(b));
      ScaleMin = std::pow(10.0, i);
      ScaleMax = std::pow(10.0, j);
      ScaleStep = 10;
      ScaleCountSubStep = 10;
      ScaleCountStep = j - i;
      ScaleSubStep = 1;
      ClearBoundTexts();
    }
    // Sanity: the range must have usable logarithms and the step must move a tick.
    if (!(Finite(std::log(ScaleMin)) && Finite(std::log(ScaleMax)) && Finite(ScaleStep)) ||
        !(std::fabs(ScaleMin - ScaleMin * ScaleStep) >= kScaleTiny)) {
      Collapse();
    }
    return;
  }

  // Linear.
  bool fallback = AutoScaleFlg != 0;
  // Under auto-scale fallback starts true and the typed values are never read.
  if (!AutoScaleFlg) {
    if (ScaleMin > ScaleMax) {
      ScaleMin = a;
      ScaleMax = b;
      ScaleMinText.clear();
      ScaleMaxText.clear();
    }
    // Divisions typed: 0..10 in 4 gives step 2.5, and 5 sub-divisions give a sub-step of 0.5.
    if (ScaleInputTypeStep == 1) {
      if (!(ScaleCountStep >= kScaleTiny)) {
        ScaleStep = ScaleSubStep = -1;
      } else {
        ScaleStep = (ScaleMax - ScaleMin) / ScaleCountStep;
        ScaleSubStep = ScaleCountSubStep >= kScaleTiny ? ScaleStep / ScaleCountSubStep : -1;
      }
      ScaleStepText.clear();
      ScaleSubStepText.clear();
    } else if (ScaleInputTypeStep == 0) {
      // Counts follow only from a positive step; the check below rejects any other step.
      if (ScaleStep > 0) {
        ScaleCountStep = (ScaleMax - ScaleMin) / ScaleStep;
        if (ScaleSubStep > 0) ScaleCountSubStep = ScaleStep / ScaleSubStep;
      }
    }
    // Over kTickLimit intervals (step 0.1 on 0..10 gives 100), or a zero, negative or NaN step,
    // resets to five divisions.
    if (!(ScaleStep >= 0 && (ScaleMax - ScaleMin) / ScaleStep <= kTickLimit)) {
      ScaleCountStep = kDivisions;
      ScaleStep = (ScaleMax - ScaleMin) / kDivisions;
      ScaleStepText.clear();
    }
    if (!(ScaleSubStep >= 0 && ScaleStep / ScaleSubStep <= kTickLimit)) {
      ScaleCountSubStep = kSubDivisions;
      ScaleSubStep = ScaleStep / kSubDivisions;
      ScaleSubStepText.clear();
    }
    fallback = !(ScaleMin <= ScaleMax && ScaleStep >= 0 && ScaleSubStep >= 0 &&
                 (ScaleMax - ScaleMin) / ScaleStep <= kTickLimit && ScaleStep / ScaleSubStep <= kTickLimit);
  }
  if (fallback) LinearDefaults(a, b);

  // Sanity: finite numbers, and each step must move a tick.
  bool finite =
      Finite(ScaleMin) && Finite(ScaleMax) && Finite(ScaleMax - ScaleMin) && Finite(ScaleStep) && Finite(ScaleSubStep);
  // For example a step of 1 from a ScaleMin of 1e20 is lost in rounding and collapses the axis.
  if (!finite || !(std::fabs((ScaleMin + ScaleStep) - ScaleMin) >= kScaleTiny) ||
      !(std::fabs((ScaleMin + ScaleSubStep) - ScaleMin) >= kScaleTiny)) {
    LogScaleFlg = false;
    Collapse();
  }
}

void CAxisScale::ComputeSpan() {
  // A log axis maps natural logarithms: 1..100 gives Span ln 100 ≈ 4.61 and Center ln 10 ≈ 2.30.
  if (LogScaleFlg) {
    double lnMin = std::log(ScaleMin), lnMax = std::log(ScaleMax);
    Span = lnMax - lnMin;
    Center = (lnMin + lnMax) / 2;
  } else {
    Span = ScaleMax - ScaleMin;
    Center = (ScaleMin + ScaleMax) / 2;
  }
}

void CAxisScale::ComputeAxisMapping() {
  // Size 100 over Span 10 gives Factor 0.1: the range spans one world unit, centred on 0 through
  // Offset = −Center × Factor.
  const double s = Size;
  // A collapsed axis still gets a finite, unreversed Factor and an Offset putting DataMin at 0,
  // though ToWorld returns 0 for it anyway.
  if (CollapsedFlg) {
    Factor = s / 100 / Span;
    if (!Finite(Factor)) Factor = 1;
    ScaleStep = ScaleCountStep = ScaleSubStep = ScaleCountSubStep = 0;
    Offset = -DataMin * Factor;
    if (!Finite(Offset)) Offset = 0;
    return;
  }
  const double signedSize = ReverseFlg ? -s : s;
  Factor = signedSize / 100 / Span;
  // Zero or non-finite Span: a two-division linear range is rebuilt from the data; if that fails
  // too, the axis collapses with Factor 1.
  if (!Finite(Factor)) {
    ScaleMin = DataMin;
    ScaleMax = DataMax;
    ScaleCountStep = ScaleCountSubStep = 2;
    LogScaleFlg = false;
    ScaleStep = (ScaleMax - ScaleMin) / 2;
    ScaleSubStep = ScaleStep / 2;
    Span = ScaleMax - ScaleMin;
    Center = (ScaleMin + ScaleMax) / 2;
    Factor = signedSize / 100 / Span;
    if (!Finite(Factor) || !Finite(Center)) {
      Factor = 1;
      ScaleStep = ScaleCountStep = ScaleSubStep = ScaleCountSubStep = 0;
      CollapsedFlg = true;
      Offset = Finite(DataMin) ? -DataMin : 0;
      return;
    }
  }
  Offset = -Center * Factor;
}

bool CAxisScale::IsEndTick(double v) const {
  if (LogScaleFlg) {
    // Within a tenth of a step of either end is an end tick; on a log axis the tenth is the ratio
    // step^0.1, about 1.26 for a ratio of 10.
    double r = std::pow(ScaleStep, 0.1);
    return v < ScaleMin * r || v > ScaleMax / r;
  }
  return v < ScaleMin + ScaleStep / 10 || v > ScaleMax - ScaleStep / 10;
}

ScaleTicks CAxisScale::EnumerateTicks() const {
  ScaleTicks out;
  if (CollapsedFlg || !Finite(ScaleMin) || !Finite(ScaleMax)) return out;
  // Caps that hold whatever the step: 51 ticks and 50 sub-ticks per interval.
  const int maxTicks = static_cast<int>(kTickLimit) + 1;
  const int maxSubs = static_cast<int>(kTickLimit);
  const double step = ScaleStep, sub = ScaleSubStep;

  if (LogScaleFlg) {
    // Log ticks need a positive ScaleMin and a finite ratio above 1.
    if (!(ScaleMin > 0) || !(step > 1) || !Finite(step)) return out;
    const double endRatio = std::pow(step, 0.1);
    const double limit = ScaleMax * endRatio;
    const double subCount = step / sub;  // sub-intervals per tick interval
    for (int k = 0; k < maxTicks; ++k) {
      // Each tick from ScaleMin directly, so rounding does not pile up over the decades.
      double v = ScaleMin * std::pow(step, k);
      if (!(v < limit)) break;
      out.Ticks.push_back({v, IsEndTick(v)});
      if (!DrawSubScaleFlg || !(subCount >= 1) || !Finite(subCount)) continue;
      double next = v * step;
      // Sub-ticks are even in value, not in logarithm: between 1 and 10 with ten sub-intervals
      // they fall at 1.9, 2.8, … 9.1.
      double d = (next - v) / subCount;
      for (int m = 1; m <= maxSubs; ++m) {
        double s = v + m * d;
        // Stops a tenth of an interval short of the next tick and of ScaleMax.
        if (!(s < next - d / 10) || !(s < ScaleMax + d / 10)) break;
        out.SubTicks.push_back(s);
      }
    }
    return out;
  }

  if (!(step > 0) || !Finite(step)) return out;
  const double limit = ScaleMax + step / 10;
  for (int k = 0; k < maxTicks; ++k) {
    double v = ScaleMin + k * step;
    if (!(v < limit)) break;
    // A tick that should be zero but carries rounding noise would be labelled 1e-17.
    if (std::fabs(v) < std::fabs(step) * 1e-9) v = 0;
    if (k > 0 && !(v > out.Ticks.back().Value)) break;  // step too small to move at this magnitude
    out.Ticks.push_back({v, IsEndTick(v)});
    if (!DrawSubScaleFlg || !(sub > 0) || !Finite(sub)) continue;
    // 0..10 with step 2 and sub-step 1 gives sub-ticks 1, 3, 5, 7, 9 and none past the last tick.
    double next = ScaleMin + (k + 1) * step;
    for (int m = 1; m <= maxSubs; ++m) {
      double s = v + m * sub;
      if (!(s < next - sub / 10) || !(s < ScaleMax + sub / 10)) break;
      out.SubTicks.push_back(s);
    }
  }
  return out;
}

// ---------------------------------------------------------------- three axes

namespace {

void DataBounds(const CGraphDataSet& data, double lo[3], double hi[3]) {
  lo[0] = data.XMin;
  hi[0] = data.XMax;
  lo[1] = data.YMin;
  hi[1] = data.YMax;
  lo[2] = data.ZMin;
  hi[2] = data.ZMax;
}

}  // namespace

void ResetScalesFromData(std::span<CAxisScale, 3> axes, const CGraphDataSet& data) {
  double lo[3], hi[3];
  DataBounds(data, lo, hi);
  for (int i = 0; i < 3; ++i) axes[i].ResetFromData(lo[i], hi[i]);
}

void UpdateDataRanges(std::span<CAxisScale, 3> axes, const CGraphDataSet& data) {
  double lo[3], hi[3];
  DataBounds(data, lo, hi);
  for (int i = 0; i < 3; ++i) axes[i].UpdateDataRange(lo[i], hi[i]);
}

int CollapsedAxisCount(std::span<const CAxisScale, 3> axes) {
  int n = 0;
  for (const CAxisScale& a : axes) n += a.CollapsedFlg ? 1 : 0;
  return n;
}

int ComputeScales(std::span<CAxisScale, 3> axes, bool sameDataScaleFlg) {
  // One or two log axes turn every axis linear; all three log, or none, are kept as they are.
  if (sameDataScaleFlg) {
    int logAxes = 0;
    for (const CAxisScale& a : axes) logAxes += a.LogScaleFlg ? 1 : 0;
    if (logAxes == 1 || logAxes == 2)
      for (CAxisScale& a : axes) a.LogScaleFlg = false;
  }
  for (CAxisScale& a : axes) {
    a.ComputeAxisScale();
    a.ComputeSpan();
  }
  if (sameDataScaleFlg) {
    // Spans 10, 4 and 2 all become 10, so at size 100 one world unit is 10 data units on each
    // axis.
    double widest = 0;
    for (const CAxisScale& a : axes)
      if (Finite(a.Span) && a.Span > widest) widest = a.Span;
    for (CAxisScale& a : axes) a.Span = widest;
  }
  // For example all points at 3 with a range of 3..3 are re-run as 2..4.
  if (CollapsedAxisCount(axes) == 3) {
    // Nothing to scale on any axis: give every axis a unit margin around its value.
    for (CAxisScale& a : axes) {
      a.ScaleMin -= 1;
      a.ScaleMax += 1;
      a.ComputeAxisScale();
      a.ComputeSpan();
    }
  }
  // Mappings come last, after any span widening and re-run.
  for (CAxisScale& a : axes) a.ComputeAxisMapping();
  return CollapsedAxisCount(axes);
}

}  // namespace tarvex
