// Legend: frequency counting, the bar list with frame, separators, frequency graph and texts,
// and its place at the window's right edge.
#include "frame/ContourBarDraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "gl/DrawContext.h"
#include "model/GraphModel.h"
#include "model/LabelSpacing.h"

namespace tarvex {

// Label i of k sits at t = i / k along the bar, and k <= 0 gives t = 0, the lowest value. In
// linear mode, with EffectiveMin 0, ColorCount 10, LinearStep 0.5, k 5 and i 2, t is 0.4 and the
// value is 0 + 10 × 0.5 × 0.4 = 2. In log mode the same product is added to LogMin and raised as a
// power of ten.
double LegendLabelValue(const CContourColorMap& map, int i, int k) {
  const double t = k > 0 ? static_cast<double>(i) / k : 0.0;
  if (map.LogScaleFlg) return std::pow(10.0, map.LogMin + map.ColorCount * map.LogStep * t);
  return map.EffectiveMin + map.ColorCount * map.LinearStep * t;
}

// The compiled list is always deleted, but the text textures only when full is set, so a partial
// rebuild keeps them.
void CContourBarDraw::Release(bool full) {
  CElementDraw::Release();
  if (!full) return;
  LabelText.Release();
  for (CTextureString& v : ValueLabels) v.Release();
  ValueLabels.clear();
}

void CContourBarDraw::CountFrequency(CGraphModel& graph) {
  CContourColorMap& map = graph.ColorMap;
  // Zeroing the histogram first means that every early return below leaves all bins at zero, so
  // the frequency graph draws nothing.
  map.Histogram.fill(0);
  const CGraphDataSet& data = graph.DataSet;
  if (map.ScaleDataType == 3 && data.ValueCount <= 0) return;
  const int n = std::clamp(map.ColorCount, 0, CContourColorMap::kMaxColorCount);
  if (!(map.EffectiveRange != 0)) return;
  for (int32_t i = 0; i < data.PointCount; ++i) {
    // The bin is floor((value − min) / range × n). With min 0, range 10 and n 5, the value 7 gives
    // floor(3.5) = 3. The value at the maximum gives n, which is outside every bin.
    const double bin = std::floor((map.ColorValue(i, data) - map.EffectiveMin) / map.EffectiveRange * n);
    // Values outside the range (and NaN) fall outside every bin.
    if (bin >= 0 && bin < n) ++map.Histogram[static_cast<int>(bin)];
  }
}

void CContourBarDraw::Build(const CGraphModel& graph, const DrawContext&, bool full) {
  Release(full);
  const CContourBarSettings& s = graph.ContourBar;
  const CContourColorMap& map = graph.ColorMap;
  const double m = graph.TextMagnification;
  // n is at least 1, so bh = h / n stays finite even for an empty colour table. Between 1 and n
  // value labels are spaced, k + 1 of them counting both ends.
  const int n = std::clamp(map.ColorCount, 1, CContourColorMap::kMaxColorCount);
  const int k = std::max(1, std::min(n, map.ContourBarValueMax));
  const double sizeFactor = s.Size / 100.0 * m;
  // Width 20, Size 100 and magnification 1 give a half-size of 20 / 200 + 0.0005 = 0.1005 view
  // units.
  const double w = s.Width / 200.0 * sizeFactor + 0.0005;
  const double h = s.Height / 200.0 * sizeFactor + 0.0005;
  const double bh = h / n;
  const double gap = 0.025 * m;
  const double textScale = kViewUnitsPerPixel / m;

  // Textures are made again on a full build or when none exist yet; otherwise only their positions
  // are updated below.
  const bool makeTexts = full || ValueLabels.empty();
  if (makeTexts) {
    LabelText.Release();
    LabelText.settings = s.LabelFont;
    LabelText.settings.SetText(s.Label);
    // A text that fails to render or compile is released, so its displayList below 0 makes the
    // drawing loops skip it.
    if (!LabelText.Render(m) || !LabelText.MakeList()) LabelText.Release();
    for (CTextureString& v : ValueLabels) v.Release();
    ValueLabels.clear();
    try {
      ValueLabels.resize(static_cast<size_t>(k) + 1);
    } catch (const std::bad_alloc&) {
      ValueLabels.clear();  // the bar is still drawn, without numbers
    }
  }
  for (int i = 0; i < static_cast<int>(ValueLabels.size()); ++i) {
    CTextureString& v = ValueLabels[i];
    const double t = static_cast<double>(i) / k;
    if (makeTexts) {
      v.settings = s.ValueFont;
      v.settings.SetText(
          FormatNumber(LegendLabelValue(map, i, k), s.ValueFont.PrintValueType, s.ValueFont.PrintValueFigures));
      if (!v.Render(m) || !v.MakeList()) v.Release();
    }
    v.position[0] = w + gap;
    v.position[1] = t * h;
    // Each label sits 0.0001 nearer than the one below it, so overlapping quads keep a fixed
    // order.
    v.position[2] = 0.0005 + 0.0001 * i;
  }

  // Without a list nothing is compiled, and Draw then returns on its empty list check.
  if (!BeginList()) return;
  glLineWidth(1.0f);
  // The polygon offset pushes the band fills back, so separators drawn at the same depth 0.0005
  // stay visible.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 1.0f);
  for (int b = 0; b < n; ++b) {
    const ColorRGB& c = map.ColorTable[b];
    const double y0 = b * bh + 0.0005, y1 = (b + 1) * bh + 0.0005;
    glColor3d(c.r, c.g, c.b);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3d(0.0005, y0, 0.0005);
    glVertex3d(w, y0, 0.0005);
    glVertex3d(0.0005, y1, 0.0005);
    glVertex3d(w, y1, 0.0005);
    glEnd();
  }
  glDisable(GL_POLYGON_OFFSET_FILL);

  glColor3d(s.FrameColor.r, s.FrameColor.g, s.FrameColor.b);
  const double top = n * bh + 0.0005;
  glBegin(GL_LINE_STRIP);
  glVertex3d(w, 0.0005, 0.1005);
  glVertex3d(w, top, 0.1005);
  glVertex3d(0.0005, top, 0.1005);
  glVertex3d(0.0005, 0.0005, 0.1005);
  glVertex3d(w, 0.0005, 0.1005);
  glEnd();
  // Separators are drawn only when the colour count does not exceed ContourBarValueMax and there
  // is more than one band.
  if (n <= map.ContourBarValueMax && n > 1) {
    glBegin(GL_LINES);
    for (int b = 1; b < n; ++b) {
      glVertex3d(w, b * bh + 0.0005, 0.0005);
      glVertex3d(0.0005, b * bh + 0.0005, 0.0005);
    }
    glEnd();
  }

  if (s.FrequencyGraphFlg) {
    glLineWidth(1.0f);
    // Only the first n bins are searched. An all-zero histogram skips the graph, which also avoids
    // dividing by zero.
    const int32_t largest = *std::max_element(map.Histogram.begin(), map.Histogram.begin() + n);
    if (largest > 0) {
      const ColorRGB& c = s.FrequencyGraphColor;
      glColor3d(c.r, c.g, c.b);
      glBegin(GL_LINE_STRIP);
      // The graph runs left of the bar through each band's centre; the largest bin reaches
      // −FrequencyGraphSize / 200.
      for (int b = 0; b < n; ++b)
        glVertex3d(-(static_cast<double>(map.Histogram[b]) / largest) * s.FrequencyGraphSize / 200.0, (b + 0.5) * bh,
                   0.0005);
      glEnd();
    }
  }

  // Values that would overlap their neighbours (a short bar, many labels, a large font) are left
  // out; boxes in text pixels of the legend.
  std::vector<LabelBox> boxes(ValueLabels.size());
  for (size_t i = 0; i < ValueLabels.size(); ++i) {
    const CTextureString& v = ValueLabels[i];
    if (v.displayList < 0) continue;
    boxes[i] = LabelBox{v.position[0] / textScale + v.halfExtent[0], v.position[1] / textScale, v.halfExtent[0],
                        v.halfExtent[1]};
  }
  const std::vector<bool> shown = SpacedLabels(boxes);
  for (size_t i = 0; i < ValueLabels.size(); ++i) {
    const CTextureString& v = ValueLabels[i];
    if (v.displayList < 0 || !shown[i]) continue;
    glPushMatrix();
    glTranslated(v.position[0], v.position[1], v.position[2]);
    // Values stand right of the bar, centred on their height.
    const double x = v.MaskWidth() / 2.0 * textScale;
    glTranslated(x, 0, 0);
    // Whole pixels from the legend's origin, which Draw puts on a whole pixel.
    const PixelFrame frame{(v.position[0] + x) * 200.0, v.position[1] * 200.0, 200.0};
    v.DrawAligned(textScale, &frame);
    glPopMatrix();
  }
  if (LabelText.displayList >= 0) {
    // The label stands above the bar; when it would run into the values beside the bar's top
    // (a long label, large fonts) it rises clear of them.
    double labelY = h + 0.05 * m;
    const LabelBox label{0.0005 / textScale, labelY / textScale, LabelText.halfExtent[0], LabelText.halfExtent[1]};
    double clearY = label.cy;
    // Each shown value box that overlaps lifts the label's centre to that box's top plus the
    // label's half height; box cy 100, halfH 8 and label halfH 10 give 118. Boxes are checked
    // once, in order.
    for (size_t i = 0; i < boxes.size(); ++i)
      if (shown[i] && BoxesOverlap(LabelBox{label.cx, clearY, label.halfW, label.halfH}, boxes[i]))
        clearY = boxes[i].cy + boxes[i].halfH + label.halfH;
    labelY = clearY * textScale;
    glPushMatrix();
    // The label is placed in front of all k + 1 values.
    glTranslated(0.0005, labelY, 0.0005 + 0.0001 * (k + 1));
    const PixelFrame frame{0.0005 * 200.0, labelY * 200.0, 200.0};
    LabelText.DrawAligned(textScale, &frame);
    glPopMatrix();
  }
  EndList();
}

void CContourBarDraw::Draw(const CGraphModel& graph) const {
  const CContourBarSettings& s = graph.ContourBar;
  if (Lists.empty() || !s.DrawFlg) return;
  const double w = graph.Window.ProjectionWidth;
  // The legend's origin is measured in from the right edge: ProjectionWidth 400 with
  // DrawPosition.x 100 gives 300 × 0.0025 = 0.75. The vertical offset is the bar's height plus
  // DrawPosition.y, taken downward.
  const double x = (w - s.DrawPosition.x) * 0.0025, y = -(s.Height * s.Size / 100.0 + s.DrawPosition.y) * 0.0025;
  double sx, sy;
  // The snap shift puts the origin on a whole pixel, which the pixel frames compiled in Build rely
  // on.
  SnapToPixels(ViewPixelFrame(x, y, graph.Window.ProjectionWidth, graph.Window.ProjectionHeight), 0, 0, sx, sy);
  glPushMatrix();
  glTranslated(x + sx, y + sy, 2.0 * graph.View.DrawScale() / 100.0);
  CallLists();
  glPopMatrix();
}

}  // namespace tarvex
