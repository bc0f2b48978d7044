// Setting file writer and reader (see SettingFile.h).
#include "settings/SettingFile.h"

#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include "graph/GraphModel.h"
#include "io/TextFileBuffer.h"
#include "platform/MessageSink.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

namespace tarvex {

// ==== writing ===================================================================================

std::string FormatSettingReal(double v) {
  // Magnitudes from 1e-5 to 100000 inclusive use FormatF and every other value uses FormatE. For
  // example, 0.5 and 100000 take FormatF, while 250000 and 1e-6 take FormatE. Zero has a = 0, so
  // it also takes FormatE, and so does NaN because both comparisons are false.
  double a = std::fabs(v);
  return a >= 1e-5 && a <= 100000.0 ? FormatF(v) : FormatE(v);
}

namespace {

// Appends finished lines to a vector that the caller owns and that it holds by reference, so the
// vector must outlive the writer. Each call adds exactly one line: Section adds "[name]" and every
// other method adds "key=value".
class LineWriter {
 public:
  explicit LineWriter(std::vector<std::string>& lines) : lines_(lines) {}

  // The name is inserted as given, with nothing escaped. The reader matches the whole bracketed
  // line against its table, so a name must be written exactly as kSections spells it.
  void Section(const char* name) { lines_.push_back(std::string("[") + name + "]"); }
  void Int(const char* key, int32_t v) { Put(key, FormatC("%d", v)); }
  void Flag(const char* key, bool v) { Put(key, v ? "1" : "0"); }
  void Real(const char* key, double v) { Put(key, FormatSettingReal(v)); }
  // Numbers are joined by single spaces through AppendF, whatever their size; only Real switches
  // between FormatF and FormatE. When n is 0 the line is just "key=".
  void Reals(const char* key, const double* v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      if (i) s += ' ';
      AppendF(s, v[i]);
    }
    Put(key, s);
  }
  // Pairs and colours go through Reals, so they come back through Value::Pair and Value::Color,
  // which split the value on spaces.
  void Pair(const char* key, const Pair2& p) {
    const double v[2] = {p.x, p.y};
    Reals(key, v, 2);
  }
  void Color(const char* key, const ColorRGB& c) {
    const double v[3] = {c.r, c.g, c.b};
    Reals(key, v, 3);
  }
  // The two integers are separated by one space, and Value::Ints reads them back as two tokens.
  void Ints2(const char* key, int32_t a, int32_t b) { Put(key, FormatC("%d %d", a, b)); }
  // A line break inside a text would end the line early and turn the rest into a line of its
  // own (possibly a section header or another key), so breaks are written as spaces.
  void Text(const char* key, const std::string& text) {
    // Only CR and LF are replaced. An '=' inside the text is safe, because the reader splits each
    // line at its first '=' after the key.
    std::string s = text;
    for (char& c : s)
      if (c == '\r' || c == '\n') c = ' ';
    Put(key, s);
  }

 private:
  // No blanks are added around '='. The reader does not trim keys, so "Size =1" would not match
  // the key "Size".
  void Put(const char* key, const std::string& value) { lines_.push_back(std::string(key) + "=" + value); }
  std::vector<std::string>& lines_;
};

// Indexed by axis number. The order must match ReadAxisN<0..2> in kSections so that each section
// is read back into the same axis.
const char* const kAxisSections[3] = {"ScaleX", "ScaleY", "ScaleZ"};
// Indexed by kPlaneXY, kPlaneXZ and kPlaneYZ, which are 0, 1 and 2; ReadPlaneN<0..2> in kSections
// relies on the same order.
const char* const kPlaneSections[3] = {"ScalePlaneDrawXY", "ScalePlaneDrawXZ", "ScalePlaneDrawYZ"};

}  // namespace

// Clears list.Lines first, so the list holds only this graph's settings; list.Path is left
// untouched. Every value is taken from the model as it stands at the time of the call.
void WriteSettings(const CGraphModel& g, CTextLineList& list) {
  list.Lines.clear();
  LineWriter w(list.Lines);

  w.Section("GraphData");
  {
    // DrawPosition is written before DrawScale. The reader keeps the translation when the scale is
    // applied, so the result does not depend on this order.
    auto pos = g.View.DrawPosition();
    w.Reals("DrawPosition", pos.data(), 2);
    w.Real("DrawScale", g.View.DrawScale());
    ZAxisRotate r = g.View.GetZAxisRotate();
    const double rot[4] = {r.vx, r.vy, r.vz, r.angle};
    w.Reals("DrawRotate", rot, 4);
    // The text is written as it is. The reader accepts this key only when the text holds at least
    // three numbers.
    w.Text("DrawAxisRotate", g.View.DrawAxisRotateText());
  }

  w.Section("GraphContour");
  const CGraphContourSettings& gc = g.GraphContour;
  w.Int("SurfaceType", gc.SurfaceType);
  w.Color("SurfaceColor", gc.SurfaceColor);
  w.Flag("SurfaceShadeFlg", gc.SurfaceShadeFlg);
  w.Int("ContourLineType", gc.ContourLineType);
  w.Color("ContourLineColor", gc.ContourLineColor);
  w.Real("ContourLineWidth", gc.ContourLineWidth);
  w.Int("WireFrameType", gc.WireFrameType);
  w.Color("WireFrameColor", gc.WireFrameColor);
  w.Real("WireFrameWidth", gc.WireFrameWidth);

  w.Section("GraphPoint");
  const CGraphPointSettings& gp = g.GraphPoint;
  w.Int("PointType", gp.PointType);
  w.Real("PointSize", gp.PointSize);
  w.Color("PointColor", gp.PointColor);
  w.Color("BubbleColor", gp.BubbleColor);
  w.Real("BubbleSizeMin", gp.BubbleSizeMin);
  w.Real("BubbleSizeMax", gp.BubbleSizeMax);
  w.Int("BubbleRadiusType", gp.BubbleRadiusType);
  w.Int("BubbleSubdivNumber", gp.BubbleSubdivNumber);

  w.Section("GraphVector");
  const CGraphVectorSettings& gv = g.GraphVector;
  w.Int("VectorType", gv.VectorType);
  w.Color("VectorColor", gv.VectorColor);
  w.Real("ArrowSize", gv.ArrowSize);
  w.Int("VectorSizeType", gv.VectorSizeType);
  w.Real("ArrowAngle", gv.ArrowAngle);
  w.Real("SizeMin", gv.SizeMin);
  w.Real("SizeMax", gv.SizeMax);
  w.Real("Width", gv.Width);

  w.Section("GraphLine");
  const CGraphLineSettings& gl = g.GraphLine;
  w.Int("LineType", gl.LineType);
  w.Real("LineWidth", gl.LineWidth);
  w.Color("LineColor", gl.LineColor);
  w.Int("LineDirectionType", gl.LineDirectionType);
  w.Reals("BarSize", gl.BarSize, 3);
  w.Color("BarColor", gl.BarColor);
  w.Color("BarFrameColor", gl.BarFrameColor);
  w.Flag("BarFrameFlg", gl.BarFrameFlg);
  w.Int("BarDirectionType", gl.BarDirectionType);
  w.Real("BarFrameWidth", gl.BarFrameWidth);

  w.Section("TitleDraw");
  const CTitleSettings& t = g.Title;
  w.Flag("DrawFlg", t.DrawFlg);
  w.Pair("DrawPosition", t.DrawPosition);
  w.Color("TitleColor", t.TitleColor());
  w.Text("Title", t.Title);
  w.Text("FontName", t.Text.FontNameOrEmpty());
  w.Int("FontSize", t.Text.FontSize);

  w.Section("BackImageDraw");
  w.Flag("DrawFlg", g.BackImage.DrawFlg);
  w.Text("FileName", g.BackImage.FileName);

  w.Section("AxisDraw");
  const CAxisDrawSettings& ad = g.AxisDraw;
  w.Flag("DrawFlg", ad.DrawFlg);
  w.Int("PositionType", ad.PositionType);
  w.Text("LabelX", ad.LabelX);
  w.Text("LabelY", ad.LabelY);
  w.Text("LabelZ", ad.LabelZ);
  w.Real("Size", ad.Size);
  w.Text("FontName", ad.FontNameOrEmpty());
  w.Int("FontSize", ad.FontSize());
  w.Pair("DrawPosition", ad.DrawPosition);
  w.Color("LabelColor", ad.LabelColor());
  w.Color("ColorX", ad.ColorX);
  w.Color("ColorY", ad.ColorY);
  w.Color("ColorZ", ad.ColorZ);

  w.Section("ContourColor");
  // "%02d" turns index 0 into "Color01" and index 19 into "Color20". ReadContourColor parses these
  // two digits back to the index n - 1. A 16-byte buffer holds "Color" followed by any int.
  for (int i = 0; i < CContourColorMap::kLegendColorCount; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "Color%02d", i + 1);
    w.Color(key, g.ColorMap.LegendColors[i]);
  }

  w.Section("ContourDraw");
  const CContourBarSettings& cb = g.ContourBar;
  const CContourColorMap& cm = g.ColorMap;
  w.Flag("DrawFlg", cb.DrawFlg);
  w.Flag("ReverseFlg", cm.ReverseFlg);
  w.Flag("LogScaleFlg", cm.LogScaleFlg);
  w.Flag("AbsoluteFlg", cm.AbsoluteFlg);
  w.Flag("FrequencyGraphFlg", cb.FrequencyGraphFlg);
  w.Flag("AutoScaleFlg", cm.AutoScaleFlg);
  w.Pair("DrawPosition", cb.DrawPosition);
  w.Real("Height", cb.Height);
  w.Real("Width", cb.Width);
  w.Real("Size", cb.Size);
  w.Real("FrequencyGraphSize", cb.FrequencyGraphSize);
  w.Text("Label", cb.Label);
  w.Text("ScaleMin", g.ContourScaleMinText());
  w.Text("ScaleMax", g.ContourScaleMaxText());
  w.Int("ColorCount", cm.ColorCount);
  w.Int("ContourBarValueMax", cm.ContourBarValueMax);
  w.Int("ScaleDataType", cm.ScaleDataType);
  w.Color("FrameColor", cb.FrameColor);
  w.Color("FrequencyGraphColor", cb.FrequencyGraphColor);
  w.Text("ValueFontName", cb.ValueFont.FontNameOrEmpty());
  w.Int("ValueFontSize", cb.ValueFont.FontSize);
  // The key must stay spelled "ValueFontPrintValueFiguret", because ReadTextFont and ReadAxis look
  // for exactly that spelling.
  w.Int("ValueFontPrintValueFiguret", cb.ValueFont.PrintValueFigures);
  w.Int("ValueFontPrintValueType", cb.ValueFont.PrintValueType);
  w.Color("ValueFontColor", cb.ValueFont.Color);
  w.Text("LabelFontName", cb.LabelFont.FontNameOrEmpty());
  w.Int("LabelFontSize", cb.LabelFont.FontSize);
  w.Color("LabelFontColor", cb.LabelFont.Color);

  // Label and unit fonts are written from the X axis record (index 0). Reading one such key sets
  // all three axes through the CScaleDrawSettings setters. The value font is taken from the graph,
  // not from sd.
  w.Section("ScaleDraw");
  const CScaleDrawSettings& sd = g.ScaleDraw;
  w.Flag("DrawFlg", sd.DrawFlg);
  w.Flag("SameDataScaleFlg", g.SameDataScaleFlg);
  w.Text("ValueFontName", g.ScaleValueFont().FontNameOrEmpty());
  w.Int("ValueFontSize", g.ScaleValueFont().FontSize);
  w.Color("ValueFontColor", g.ScaleValueFont().Color);
  w.Text("LabelFontName", sd.LabelText[0].FontNameOrEmpty());
  w.Int("LabelFontSize", sd.LabelText[0].FontSize);
  w.Color("LabelFontColor", sd.LabelText[0].Color);
  w.Text("UnitFontName", sd.UnitText[0].FontNameOrEmpty());
  w.Int("UnitFontSize", sd.UnitText[0].FontSize);
  w.Color("UnitFontColor", sd.UnitText[0].Color);

  // One section is written per axis, in the order X, Y, Z, named from kAxisSections.
  for (int a = 0; a < 3; ++a) {
    const CAxisScale& s = g.Scales[a];
    w.Section(kAxisSections[a]);
    w.Text("ScaleMin", s.GetScaleMinText());
    w.Text("ScaleMax", s.GetScaleMaxText());
    w.Text("ScaleStep", s.GetScaleStepText());
    w.Text("ScaleSubStep", s.GetScaleSubStepText());
    w.Int("ScaleInputTypeStep", s.ScaleInputTypeStep);
    w.Real("ScaleCountStep", s.ScaleCountStep);
    w.Real("ScaleCountSubStep", s.ScaleCountSubStep);
    w.Real("Size", s.Size);
    w.Text("Label", s.Label);
    w.Text("Unit", s.Unit);
    w.Color("ScaleColor", s.ScaleColor);
    w.Color("ScaleSubColor", s.ScaleSubColor);
    w.Int("ValueFontPrintValueFiguret", s.ValueFont.PrintValueFigures);
    w.Int("ValueFontPrintValueType", s.ValueFont.PrintValueType);
    w.Flag("ReverseFlg", s.ReverseFlg);
    w.Flag("LogScaleFlg", s.LogScaleFlg);
    w.Flag("DrawSubScaleFlg", s.DrawSubScaleFlg);
    w.Flag("AutoScaleFlg", s.AutoScaleFlg);
  }

  for (int p = 0; p < 3; ++p) {
    const CScalePlaneSettings& sp = g.ScalePlanes[p];
    w.Section(kPlaneSections[p]);
    w.Int("PlaneType", sp.PlaneType);
    w.Flag("PlaneScaleDrawFlg", sp.PlaneScaleDrawFlg);
    w.Int("Plane2DScaleType", sp.Plane2DScaleType);
    w.Color("PlaneColor", sp.PlaneColor);
    w.Text("ImageFileName", sp.ImageFileName);
    w.Flag("ImageSpecifyPositionFlg", sp.ImageSpecifyPositionFlg);
    w.Pair("ImagePosition0", sp.ImagePosition0);
    w.Pair("ImagePosition1", sp.ImagePosition1);
  }

  // The window size goes on one line as two integers, which ReadWindow reads back with
  // Value::Ints.
  w.Section("Window");
  w.Ints2("WindowSize", g.View.WindowWidth(), g.View.WindowHeight());
  w.Color("BackColor", g.Window.BackColor);
}

// Builds a temporary list and moves its lines out, so the list's Path is never used.
std::vector<std::string> SettingLines(const CGraphModel& graph) {
  CTextLineList list;
  WriteSettings(graph, list);
  return std::move(list.Lines);
}

// ==== saving ====================================================================================

std::string SettingFileBytes(const std::vector<std::string>& lines) {
  // Each line is encoded to CP932 and ends with CRLF, the last line included. An empty vector
  // gives an empty string.
  std::string out;
  for (const std::string& line : lines) {
    out += EncodeCp932(line);
    out += "\r\n";
  }
  return out;
}


// Returns false without touching any file when there are no lines or no path. Otherwise the result
// is whatever ReplaceFile returns. A bad_alloc raised while the bytes are built also gives false.
bool SaveTextLines(const CTextLineList& list) {
  if (list.Lines.empty() || list.Path.empty()) return false;
  try {
    return ReplaceFile(list.Path, SettingFileBytes(list.Lines));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// ==== reading ===================================================================================

namespace {

// A key, a header or an ordinary value of kMaxPart bytes or more is rejected. Only FileName and
// ImageFileName values get a larger limit, set in ReadLines.
constexpr size_t kMaxPart = TextFileBuffer::kMaxField;  // key, value and header limit in bytes

// A value with its tokens (cut at tab, space and comma; runs cut once).
class Value {
 public:
  // tokens_ are views into text_, so text_ must not change after this loop. For example, "1.5, 2
  // ,3" gives the tokens "1.5", "2" and "3", while ",,," gives no tokens at all. A single token of
  // kMaxPart bytes or more leaves the Value spoiled, with no tokens.
  explicit Value(std::string text) : text_(std::move(text)) {
    const char* p = text_.data();
    const char* end = p + text_.size();
    while (p < end) {
      while (p < end && IsSep(*p)) ++p;
      if (p == end) break;
      const char* f = p;
      while (p < end && !IsSep(*p)) ++p;
      if (static_cast<size_t>(p - f) >= kMaxPart) {
        // One overlong token spoils the whole value.
        tokens_.clear();
        spoiled_ = true;
        return;
      }
      tokens_.emplace_back(f, static_cast<size_t>(p - f));
    }
  }

  const std::string& Text() const { return text_; }

  // Only the first token is parsed and extra tokens are ignored; "12 34" is read as 12.
  bool Int(int32_t& out) const {
    if (!Has(1)) return false;
    out = ParseInt(tokens_[0]);
    return true;
  }
  // Only the value 1 is true; anything unreadable is false.
  bool Flag() const {
    int32_t v = 0;
    return Int(v) && v == 1;
  }
  // A value of separators only reads as 0; an empty one is unreadable.
  bool Real(double& out) const {
    // Unlike Int, this needs no token. An empty text fails, but "  " or "," reads as 0.0 and
    // succeeds.
    if (text_.empty() || spoiled_) return false;
    out = tokens_.empty() ? 0.0 : ParseDouble(tokens_[0]);
    return true;
  }
  // Needs at least n tokens, and later tokens are ignored. On failure nothing is written to out,
  // so "0.1 0.2" read as a colour leaves the target as it was.
  bool Reals(double* out, int n) const {
    if (!Has(static_cast<size_t>(n))) return false;
    for (int i = 0; i < n; ++i) out[i] = ParseDouble(tokens_[static_cast<size_t>(i)]);
    return true;
  }
  bool Ints(int32_t* out, int n) const {
    if (!Has(static_cast<size_t>(n))) return false;
    for (int i = 0; i < n; ++i) out[i] = ParseInt(tokens_[static_cast<size_t>(i)]);
    return true;
  }
  // out is assigned only after both numbers are read. ReadContourDraw and ReadPlane rely on this
  // when they pass model fields directly.
  bool Pair(Pair2& out) const {
    double v[2];
    if (!Reals(v, 2)) return false;
    out = {v[0], v[1]};
    return true;
  }
  bool Color(ColorRGB& out) const {
    double v[3];
    if (!Reals(v, 3)) return false;
    out = {v[0], v[1], v[2]};
    return true;
  }

 private:
  // Blanks and commas both separate tokens, so "1,2", "1 2" and "1, 2" each give two tokens.
  static bool IsSep(char c) { return c == ' ' || c == '\t' || c == ','; }
  // A spoiled value reports no tokens, so every typed read fails on it. Real checks spoiled_
  // itself.
  bool Has(size_t n) const { return !spoiled_ && tokens_.size() >= n; }

  std::string text_;
  std::vector<std::string_view> tokens_;
  bool spoiled_ = false;
};

// Small appliers: leave the target alone when the value is unreadable.
template <class Setter>
void ApplyInt(const Value& v, Setter set) {
  // set is called only when the read succeeds. An unreadable value therefore keeps the model's
  // previous value, whether that is a default or a value from an earlier line.
  int32_t x;
  if (v.Int(x)) set(x);
}
template <class Setter>
void ApplyReal(const Value& v, Setter set) {
  double x;
  if (v.Real(x)) set(x);
}
template <class Setter>
void ApplyColor(const Value& v, Setter set) {
  ColorRGB c;
  if (v.Color(c)) set(c);
}

// Each view key is applied only when its value holds enough numbers; otherwise the view stays as
// it was.
void ReadGraphData(const std::string& key, const Value& v, CGraphModel& g) {
  CViewTransform& view = g.View;
  if (key == "DrawPosition") {
    double p[2];
    if (v.Reals(p, 2)) view.SetDrawPosition(p[0], p[1]);
  } else if (key == "DrawScale") {
    double s;
    if (v.Real(s)) {
      // The zoom must not move the graph, whichever of the two keys comes first.
      double tx = view.TranslationX(), ty = view.TranslationY();
      view.SetDrawScale(s);
      view.SetTranslation(tx, ty);
    }
  } else if (key == "DrawRotate") {
    double r[4];
    if (v.Reals(r, 4)) view.SetRotateFromZAxis(r[0], r[1], r[2], r[3]);
  } else if (key == "DrawAxisRotate") {
    double r[3];
    // Three numbers are needed here, one fewer than DrawRotate, and extra tokens are ignored.
    if (v.Reals(r, 3)) view.ReadDrawAxisRotate(r[0], r[1], r[2]);
  }
}

// Flag keys are assigned directly, so an unreadable flag value turns the flag off. Unreadable
// numbers and colours keep their old values instead.
void ReadGraphContour(const std::string& key, const Value& v, CGraphModel& g) {
  CGraphContourSettings& s = g.GraphContour;
  if (key == "SurfaceType") ApplyInt(v, [&](int32_t x) { s.SurfaceType = x; });
  else if (key == "SurfaceColor") ApplyColor(v, [&](ColorRGB c) { s.SurfaceColor = c; });
  else if (key == "SurfaceShadeFlg") s.SurfaceShadeFlg = v.Flag();
  else if (key == "ContourLineType") ApplyInt(v, [&](int32_t x) { s.ContourLineType = x; });
  else if (key == "ContourLineColor") ApplyColor(v, [&](ColorRGB c) { s.ContourLineColor = c; });
  else if (key == "ContourLineWidth") ApplyReal(v, [&](double x) { s.ContourLineWidth = x; });
  else if (key == "WireFrameType") ApplyInt(v, [&](int32_t x) { s.WireFrameType = x; });
  else if (key == "WireFrameColor") ApplyColor(v, [&](ColorRGB c) { s.WireFrameColor = c; });
  else if (key == "WireFrameWidth") ApplyReal(v, [&](double x) { s.WireFrameWidth = x; });
}

// Keys are compared exactly, including letter case, and a key that matches no branch is ignored.
void ReadGraphPoint(const std::string& key, const Value& v, CGraphModel& g) {
  CGraphPointSettings& s = g.GraphPoint;
  if (key == "PointType") ApplyInt(v, [&](int32_t x) { s.PointType = x; });
  else if (key == "PointSize") ApplyReal(v, [&](double x) { s.PointSize = x; });
  else if (key == "PointColor") ApplyColor(v, [&](ColorRGB c) { s.PointColor = c; });
  else if (key == "BubbleColor") ApplyColor(v, [&](ColorRGB c) { s.BubbleColor = c; });
  else if (key == "BubbleSizeMin") ApplyReal(v, [&](double x) { s.SetBubbleSizeMin(x); });
  else if (key == "BubbleSizeMax") ApplyReal(v, [&](double x) { s.SetBubbleSizeMax(x); });
  else if (key == "BubbleRadiusType") ApplyInt(v, [&](int32_t x) { s.BubbleRadiusType = x; });
  else if (key == "BubbleSubdivNumber") ApplyInt(v, [&](int32_t x) { s.SetBubbleSubdivNumber(x); });
}

// Every field here is assigned directly, with no setter in between.
void ReadGraphVector(const std::string& key, const Value& v, CGraphModel& g) {
  CGraphVectorSettings& s = g.GraphVector;
  if (key == "VectorType") ApplyInt(v, [&](int32_t x) { s.VectorType = x; });
  else if (key == "VectorColor") ApplyColor(v, [&](ColorRGB c) { s.VectorColor = c; });
  else if (key == "ArrowSize") ApplyReal(v, [&](double x) { s.ArrowSize = x; });
  else if (key == "VectorSizeType") ApplyInt(v, [&](int32_t x) { s.VectorSizeType = x; });
  else if (key == "ArrowAngle") ApplyReal(v, [&](double x) { s.ArrowAngle = x; });
  else if (key == "SizeMin") ApplyReal(v, [&](double x) { s.SizeMin = x; });
  else if (key == "SizeMax") ApplyReal(v, [&](double x) { s.SizeMax = x; });
  else if (key == "Width") ApplyReal(v, [&](double x) { s.Width = x; });
}

// BarSize needs three numbers, and the three sizes are copied only together, so a short value
// changes none of them.
void ReadGraphLine(const std::string& key, const Value& v, CGraphModel& g) {
  CGraphLineSettings& s = g.GraphLine;
  if (key == "LineType") ApplyInt(v, [&](int32_t x) { s.LineType = x; });
  else if (key == "LineWidth") ApplyReal(v, [&](double x) { s.LineWidth = x; });
  else if (key == "LineColor") ApplyColor(v, [&](ColorRGB c) { s.LineColor = c; });
  else if (key == "LineDirectionType") ApplyInt(v, [&](int32_t x) { s.LineDirectionType = x; });
  else if (key == "BarSize") {
    double b[3];
    if (v.Reals(b, 3))
      for (int i = 0; i < 3; ++i) s.BarSize[i] = b[i];
  } else if (key == "BarColor") ApplyColor(v, [&](ColorRGB c) { s.BarColor = c; });
  else if (key == "BarFrameColor") ApplyColor(v, [&](ColorRGB c) { s.BarFrameColor = c; });
  else if (key == "BarFrameFlg") s.BarFrameFlg = v.Flag();
  else if (key == "BarDirectionType") ApplyInt(v, [&](int32_t x) { s.SetBarDirectionType(x); });
  else if (key == "BarFrameWidth") ApplyReal(v, [&](double x) { s.BarFrameWidth = x; });
}

// Text keys such as Title take the whole value text, commas and spaces included, because they use
// v.Text() instead of tokens.
void ReadTitleDraw(const std::string& key, const Value& v, CGraphModel& g) {
  CTitleSettings& s = g.Title;
  if (key == "DrawFlg") s.DrawFlg = v.Flag();
  else if (key == "DrawPosition") {
    Pair2 p;
    if (v.Pair(p)) s.SetDrawPosition(p.x, p.y);
  } else if (key == "TitleColor") ApplyColor(v, [&](ColorRGB c) { s.SetTitleColor(c); });
  else if (key == "Title") s.Title = v.Text();
  else if (key == "FontName") s.Text.SetFontName(v.Text());
  else if (key == "FontSize") ApplyInt(v, [&](int32_t x) { s.Text.SetFontSize(x); });
}

// FileName gets the larger value limit in ReadLines, so long picture paths are still read.
void ReadBackImageDraw(const std::string& key, const Value& v, CGraphModel& g) {
  if (key == "DrawFlg") g.BackImage.DrawFlg = v.Flag();
  else if (key == "FileName") g.BackImage.FileName = v.Text();
}

void ReadAxisDraw(const std::string& key, const Value& v, CGraphModel& g) {
  CAxisDrawSettings& s = g.AxisDraw;
  if (key == "DrawFlg") s.DrawFlg = v.Flag();
  else if (key == "PositionType") ApplyInt(v, [&](int32_t x) { s.PositionType = x; });
  else if (key == "LabelX") s.LabelX = v.Text();
  else if (key == "LabelY") s.LabelY = v.Text();
  else if (key == "LabelZ") s.LabelZ = v.Text();
  else if (key == "Size") ApplyReal(v, [&](double x) { s.SetSize(x); });
  else if (key == "FontName") s.SetFontName(v.Text());
  else if (key == "FontSize") ApplyInt(v, [&](int32_t x) { s.SetFontSize(x); });
  else if (key == "DrawPosition") {
    // Axes standing at the origin keep the position they had.
    Pair2 p;
    // This depends on the order of lines: the PositionType written just before it has already been
    // applied. If DrawPosition came first, it would be checked against the previous type.
    if (s.PositionType == kAxisAtWindowPosition && v.Pair(p)) s.DrawPosition = p;
  } else if (key == "LabelColor") ApplyColor(v, [&](ColorRGB c) { s.SetLabelColor(c); });
  else if (key == "ColorX") ApplyColor(v, [&](ColorRGB c) { s.ColorX = c; });
  else if (key == "ColorY") ApplyColor(v, [&](ColorRGB c) { s.ColorY = c; });
  else if (key == "ColorZ") ApplyColor(v, [&](ColorRGB c) { s.ColorZ = c; });
}

// For example, "Color07" gives n = 7 and sets legend index 6. "Color7" is rejected for its length,
// and "Color00" is rejected because n is 0.
void ReadContourColor(const std::string& key, const Value& v, CGraphModel& g) {
  // Exactly "Color01" .. "Color20".
  if (key.size() != 7 || key.compare(0, 5, "Color") != 0) return;
  char d1 = key[5], d2 = key[6];
  if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9') return;
  int n = (d1 - '0') * 10 + (d2 - '0');
  if (n < 1 || n > CContourColorMap::kLegendColorCount) return;
  ColorRGB c;
  if (v.Color(c)) g.ColorMap.SetLegendColor(n - 1, c.r, c.g, c.b);
}

// The key is the font name followed by a suffix; for example, "ValueFont" + "Size" calls
// SetFontSize. When withNumberFormat is false, the two number-format keys are ignored.
void ReadTextFont(const std::string& name, const std::string& key, const Value& v, CTextureStringSettings& t,
                  bool withNumberFormat) {
  if (key == name + "Name") t.SetFontName(v.Text());
  else if (key == name + "Size") ApplyInt(v, [&](int32_t x) { t.SetFontSize(x); });
  else if (key == name + "Color") ApplyColor(v, [&](ColorRGB c) { t.Color = c; });
  else if (withNumberFormat && key == name + "PrintValueFiguret") ApplyInt(v, [&](int32_t x) { t.SetFigures(x); });
  else if (withNumberFormat && key == name + "PrintValueType") ApplyInt(v, [&](int32_t x) { t.PrintValueType = x; });
}

// DrawPosition is passed straight to v.Pair, so the old position stays when the value has fewer
// than two numbers.
void ReadContourDraw(const std::string& key, const Value& v, CGraphModel& g) {
  CContourBarSettings& b = g.ContourBar;
  CContourColorMap& m = g.ColorMap;
  if (key == "DrawFlg") b.DrawFlg = v.Flag();
  else if (key == "ReverseFlg") m.ReverseFlg = v.Flag();
  else if (key == "LogScaleFlg") m.LogScaleFlg = v.Flag();
  else if (key == "AbsoluteFlg") m.AbsoluteFlg = v.Flag();
  else if (key == "FrequencyGraphFlg") b.FrequencyGraphFlg = v.Flag();
  else if (key == "AutoScaleFlg") m.AutoScaleFlg = v.Flag();
  else if (key == "DrawPosition") v.Pair(b.DrawPosition);
  else if (key == "Height") ApplyReal(v, [&](double x) { b.SetHeight(x); });
  else if (key == "Width") ApplyReal(v, [&](double x) { b.SetWidth(x); });
  else if (key == "Size") ApplyReal(v, [&](double x) { b.SetSize(x); });
  else if (key == "FrequencyGraphSize") ApplyReal(v, [&](double x) { b.SetFrequencyGraphSize(x); });
  else if (key == "Label") b.Label = v.Text();
  else if (key == "ScaleMin") ApplyReal(v, [&](double x) {
    // The number comes from the first token, while the typed text is passed whole to
    // SetScaleMinText.
    m.ScaleMin = x;
    m.SetScaleMinText(v.Text());
  });
  else if (key == "ScaleMax") ApplyReal(v, [&](double x) {
    m.ScaleMax = x;
    m.SetScaleMaxText(v.Text());
  });
  else if (key == "ColorCount") ApplyInt(v, [&](int32_t x) { m.SetColorCount(x); });
  else if (key == "ContourBarValueMax") ApplyInt(v, [&](int32_t x) { m.SetContourBarValueMax(x); });
  else if (key == "ScaleDataType") ApplyInt(v, [&](int32_t x) { m.ScaleDataType = x; });
  else if (key == "FrameColor") ApplyColor(v, [&](ColorRGB c) { b.FrameColor = c; });
  else if (key == "FrequencyGraphColor") ApplyColor(v, [&](ColorRGB c) { b.FrequencyGraphColor = c; });
  else if (key.starts_with("ValueFont")) ReadTextFont("ValueFont", key, v, b.ValueFont, true);
  else if (key.starts_with("LabelFont")) ReadTextFont("LabelFont", key, v, b.LabelFont, false);
}

// Label and unit keys reach all three axes through the CScaleDrawSettings setters, whereas
// value-font keys go to the graph's scale value font.
void ReadScaleDraw(const std::string& key, const Value& v, CGraphModel& g) {
  CScaleDrawSettings& s = g.ScaleDraw;
  if (key == "DrawFlg") s.DrawFlg = v.Flag();
  else if (key == "SameDataScaleFlg") g.SameDataScaleFlg = v.Flag();
  else if (key == "ValueFontName") g.SetScaleValueFontName(v.Text());
  else if (key == "ValueFontSize") ApplyInt(v, [&](int32_t x) { g.SetScaleValueFontSize(x); });
  else if (key == "ValueFontColor") ApplyColor(v, [&](ColorRGB c) { g.SetScaleValueFontColor(c); });
  else if (key == "LabelFontName") s.SetLabelFontName(v.Text());
  else if (key == "LabelFontSize") ApplyInt(v, [&](int32_t x) { s.SetLabelFontSize(x); });
  else if (key == "LabelFontColor") ApplyColor(v, [&](ColorRGB c) { s.SetLabelFontColor(c); });
  else if (key == "UnitFontName") s.SetUnitFontName(v.Text());
  else if (key == "UnitFontSize") ApplyInt(v, [&](int32_t x) { s.SetUnitFontSize(x); });
  else if (key == "UnitFontColor") ApplyColor(v, [&](ColorRGB c) { s.SetUnitFontColor(c); });
}

// A bound keeps the first token's number; its typed text is kept only when it validates.
void ReadAxisBound(const Value& v, double& bound, void (CAxisScale::*setText)(const std::string&), CAxisScale& s) {
  // When the value reads as a number, the bound gets that number and the setter given as a member
  // pointer receives the whole text on the same axis. An empty value leaves both unchanged.
  ApplyReal(v, [&](double x) {
    bound = x;
    (s.*setText)(v.Text());
  });
}

// There are no font name, size or colour keys here, because the scale value font comes from
// [ScaleDraw].
void ReadAxis(const std::string& key, const Value& v, CAxisScale& s) {
  if (key == "ScaleMin") ReadAxisBound(v, s.ScaleMin, &CAxisScale::SetScaleMinText, s);
  else if (key == "ScaleMax") ReadAxisBound(v, s.ScaleMax, &CAxisScale::SetScaleMaxText, s);
  else if (key == "ScaleStep") ReadAxisBound(v, s.ScaleStep, &CAxisScale::SetScaleStepText, s);
  else if (key == "ScaleSubStep") ReadAxisBound(v, s.ScaleSubStep, &CAxisScale::SetScaleSubStepText, s);
  else if (key == "ScaleInputTypeStep") ApplyInt(v, [&](int32_t x) { s.ScaleInputTypeStep = x; });
  else if (key == "ScaleCountStep") ApplyReal(v, [&](double x) { s.ScaleCountStep = x; });
  else if (key == "ScaleCountSubStep") ApplyReal(v, [&](double x) { s.ScaleCountSubStep = x; });
  else if (key == "Size") ApplyReal(v, [&](double x) { s.SetSize(x); });
  else if (key == "Label") s.Label = v.Text();
  else if (key == "Unit") s.Unit = v.Text();
  else if (key == "ScaleColor") ApplyColor(v, [&](ColorRGB c) { s.ScaleColor = c; });
  else if (key == "ScaleSubColor") ApplyColor(v, [&](ColorRGB c) { s.ScaleSubColor = c; });
  else if (key == "ValueFontPrintValueFiguret") ApplyInt(v, [&](int32_t x) { s.SetFigures(x); });
  else if (key == "ValueFontPrintValueType") ApplyInt(v, [&](int32_t x) { s.ValueFont.PrintValueType = x; });
  else if (key == "ReverseFlg") s.ReverseFlg = v.Flag();
  else if (key == "LogScaleFlg") s.LogScaleFlg = v.Flag();
  else if (key == "DrawSubScaleFlg") s.DrawSubScaleFlg = v.Flag();
  else if (key == "AutoScaleFlg") s.AutoScaleFlg = v.Flag();
}

// The image positions are passed straight to v.Pair, so a short value keeps the old corner.
void ReadPlane(const std::string& key, const Value& v, CScalePlaneSettings& s) {
  if (key == "PlaneType") ApplyInt(v, [&](int32_t x) { s.PlaneType = x; });
  else if (key == "PlaneScaleDrawFlg") s.PlaneScaleDrawFlg = v.Flag();
  else if (key == "Plane2DScaleType") ApplyInt(v, [&](int32_t x) { s.Plane2DScaleType = x; });
  else if (key == "PlaneColor") ApplyColor(v, [&](ColorRGB c) { s.PlaneColor = c; });
  else if (key == "ImageFileName") s.ImageFileName = v.Text();
  else if (key == "ImageSpecifyPositionFlg") s.ImageSpecifyPositionFlg = v.Flag();
  else if (key == "ImagePosition0") v.Pair(s.ImagePosition0);
  else if (key == "ImagePosition1") v.Pair(s.ImagePosition1);
}

// WindowSize needs two integer tokens; with fewer, the window size is left as it was.
void ReadWindow(const std::string& key, const Value& v, CGraphModel& g) {
  if (key == "WindowSize") {
    int32_t size[2];
    if (v.Ints(size, 2)) g.View.SetWindowSize(size[0], size[1]);
  } else if (key == "BackColor") {
    ApplyColor(v, [&](ColorRGB c) { g.Window.BackColor = c; });
  }
}

using SectionReader = void (*)(const std::string&, const Value&, CGraphModel&);

// name includes the brackets, because it is compared with the whole header line once commas are
// removed.
struct SectionEntry {
  const char* name;
  SectionReader read;
};

// The axis index is fixed at compile time, so each axis gets a plain function that fits
// SectionReader.
template <int A>
void ReadAxisN(const std::string& key, const Value& v, CGraphModel& g) {
  ReadAxis(key, v, g.Scales[A]);
}
template <int P>
void ReadPlaneN(const std::string& key, const Value& v, CGraphModel& g) {
  ReadPlane(key, v, g.ScalePlanes[P]);
}

// Searched in order with exact, case-sensitive comparison. When a section appears twice, both are
// read, and later lines overwrite earlier ones.
const SectionEntry kSections[] = {
    {"[GraphData]", ReadGraphData},       {"[GraphContour]", ReadGraphContour},
    {"[GraphPoint]", ReadGraphPoint},     {"[GraphVector]", ReadGraphVector},
    {"[GraphLine]", ReadGraphLine},       {"[TitleDraw]", ReadTitleDraw},
    {"[BackImageDraw]", ReadBackImageDraw}, {"[AxisDraw]", ReadAxisDraw},
    {"[ContourColor]", ReadContourColor}, {"[ContourDraw]", ReadContourDraw},
    {"[ScaleDraw]", ReadScaleDraw},       {"[ScaleX]", ReadAxisN<0>},
    {"[ScaleY]", ReadAxisN<1>},           {"[ScaleZ]", ReadAxisN<2>},
    {"[ScalePlaneDrawXY]", ReadPlaneN<0>}, {"[ScalePlaneDrawXZ]", ReadPlaneN<1>},
    {"[ScalePlaneDrawYZ]", ReadPlaneN<2>}, {"[Window]", ReadWindow},
};

// Start of the first line at or after the line start pos that begins with '[' (bytes.size()
// when there is none). Outside a known section every other line is ignored, so the data of a
// graph data file is skipped at memchr speed.
size_t NextHeaderLine(std::string_view bytes, size_t pos) {
  // pos must be a line start, so that p == pos means the '[' opens a line. For example, in
  // "a[b\n[X]" from pos 0, the '[' at 1 follows 'a', so the search goes on from 2 and returns 4,
  // which follows '\n'.
  const char* data = bytes.data();
  const size_t size = bytes.size();
  while (pos < size) {
    const void* hit = std::memchr(data + pos, '[', size - pos);
    if (!hit) return size;
    size_t p = static_cast<size_t>(static_cast<const char*>(hit) - data);
    if (p == pos || data[p - 1] == '\n' || data[p - 1] == '\r') return p;
    pos = p + 1;
  }
  return size;
}

// current is null outside a known section, and then whole stretches of the file are skipped up to
// the next line that begins with '['. Reading starts at buf.ContentStart().
void ReadLines(const TextFileBuffer& buf, CGraphModel& g) {
  const std::string_view bytes = buf.Bytes();
  SectionReader current = nullptr;
  size_t pos = buf.ContentStart();
  while (pos < bytes.size()) {
    if (!current) {
      pos = NextHeaderLine(bytes, pos);
      if (pos >= bytes.size()) break;
    }
    LineSpan line = buf.NextLine(pos);
    pos = line.next;
    std::string_view text = bytes.substr(line.start, line.end - line.start);
    // Commas are removed, so "[ScaleX],,," matches "[ScaleX]". Blanks are kept, so "[ScaleX] "
    // matches nothing.
    if (!text.empty() && text[0] == '[') {
      std::string header;
      header.reserve(text.size());
      for (char c : text)
        if (c != ',') header += c;
      current = nullptr;
      // An overlong or unknown header leaves current null, so the lines under it are skipped.
      if (header.size() >= kMaxPart) continue;
      // Section names are ASCII, so a header with other bytes can never match one.
      for (const SectionEntry& s : kSections)
        if (header == s.name) {
          current = s.read;
          break;
        }
      continue;
    }
    if (!current) continue;
    // The search starts at index 1, so a line that begins with '=' uses a later '=' as its split,
    // and a one-byte line has no key.
    size_t eq = text.size() > 1 ? text.find('=', 1) : std::string_view::npos;
    if (eq == std::string_view::npos) continue;
    size_t valueStart = line.start + eq + 1;
    // Picture paths may be as long as the system allows, other values stay below kMaxPart. A
    // line dropped for its length is reported: its setting would silently keep its old value.
    const std::string_view keyBytes = text.substr(0, eq);
    // Only these two keys, compared byte for byte, get the path-length limit minus kMaxPart.
    const size_t valueLimit = keyBytes == "FileName" || keyBytes == "ImageFileName"
                                  ? TextFileBuffer::kMaxPathLine - kMaxPart
                                  : kMaxPart;
    // At most the first 64 bytes of the key are shown in the warning. The line is then skipped,
    // and its setting keeps its current value.
    if (eq >= kMaxPart || line.end - valueStart >= valueLimit) {
      ShowWarning("長すぎる行を読み飛ばしました: " + std::string(keyBytes.substr(0, 64)));
      continue;
    }
    // The key and value texts come from buf.LineText over the line's byte ranges. The value is
    // passed with its own limit, and the section reader for that key handles it.
    std::string key = buf.LineText(line.start, line.start + eq);
    current(key, Value(buf.LineText(valueStart, line.end, valueLimit)), g);
  }
}

}  // namespace

// Unlike ReadSettings, this catches nothing, so a bad_alloc reaches the caller.
void ReadSettingsFromBytes(std::string_view bytes, CGraphModel& graph) {
  TextFileBuffer buf;
  buf.SetBytes(bytes);
  ReadLines(buf, graph);
}

// Returns false only when the file cannot be loaded. The graph is updated in place and is not
// reset first, so keys missing from the file keep their current values.
bool ReadSettings(const std::string& path, CGraphModel& graph) {
  TextFileBuffer buf(path);
  if (!buf.LoadWholeFile()) return false;
  try {
    ReadLines(buf, graph);
  } catch (const std::bad_alloc&) {
    // Keys already applied stay applied, like a file that ends early.
  }
  return true;
}

}  // namespace tarvex
