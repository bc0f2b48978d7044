// Labels and leader lines of the marked points.
#include "graph/PointInfoDraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gl/DrawContext.h"
#include "model/GraphModel.h"

namespace tarvex {

namespace {

// Depths of the leader lines and the labels in front of the graph, at the zoom in percent.
double LineDepth(double drawScale) { return drawScale / 100.0 * 2.0 - 0.35; }
// LabelDepth is always 0.05 above LineDepth, so labels cover the ends of their own leader lines;
// at DrawScale 100 the lines lie at 1.65 and the labels at 1.7.
double LabelDepth(double drawScale) { return drawScale / 100.0 * 2.0 - 0.3; }
// Later labels lie a little nearer, so the last added is on top where labels overlap.
constexpr double kLabelDepthStep = 0.0001;

}  // namespace

void CPointInfoDraw::Refresh(CGraphModel& g, const DrawContext&) {
  CPointSelection& s = g.Selection;
  // A differing count forces a rebuild even when the flag is clear, so a marker added or removed
  // behind the flag still gets its label.
  if (!s.MarkersChangedFlg && Labels.size() == s.Markers.size()) return;
  Release();
  const LabelStyle& style = s.Style;
  for (size_t k = 0; k < s.Markers.size(); ++k) {
    MarkerRecord& m = s.Markers[k];
    auto label = std::make_unique<CTextureLabelDraw>();
    label->FontName = style.FontName;
    label->FontSize = style.FontSize;
    label->TextColor = style.TextColor;
    label->BackColor = style.BoxColor;
    label->FrameColor = style.LineColor;
    // Frame widths outside 0.1 to 5 are pulled to the nearer end.
    label->FrameLineWidth = std::clamp(style.FrameWidth, 0.1, 5.0);
    // Labels are numbered from 1 in marker order.
    label->Lines = LabelLines(m, static_cast<int>(k) + 1, g.DataSet, style);
    if (label->Build()) {
      // The box size is in view units and includes the frame margin on both sides.
      m.LabelSize[0] = (label->Mask.width + 2.0 * label->FrameMargin) * kViewUnitsPerPixel;
      m.LabelSize[1] = (label->Mask.height + 2.0 * label->FrameMargin) * kViewUnitsPerPixel;
    } else {
      // A label that fails to build gets a zero size, which LeaderLine then receives.
      m.LabelSize[0] = m.LabelSize[1] = 0;
    }
    // The label is stored even when its build failed, so Labels[k] stays the label of Markers[k],
    // which DrawLabels relies on.
    Labels.push_back(std::move(label));
  }
  s.MarkersChangedFlg = false;
}

void CPointInfoDraw::DrawMarkers(const CGraphModel& g) const {
  const CPointSelection& s = g.Selection;
  if (s.Markers.empty()) return;
  const Mat4 model = g.View.ModelMatrix();
  const double z = LineDepth(g.View.DrawScale());
  glLineWidth(static_cast<GLfloat>(s.Style.LineWidth));
  glColor3d(s.Style.LineColor.r, s.Style.LineColor.g, s.Style.LineColor.b);
  glBegin(GL_LINES);
  for (const MarkerRecord& m : s.Markers) {
    const auto p = ProjectMarker(m, model, g.Scales);
    double line[4];
    // LeaderLine gets the projected point, the label's centre and its size, and fills line with
    // the start x, y and end x, y; false draws no line for that marker.
    if (!LeaderLine(p[0], p[1], p[0] + m.LabelOffset[0], p[1] + m.LabelOffset[1], m.LabelSize[0], m.LabelSize[1], line))
      continue;
    glVertex3d(line[0], line[1], z);
    glVertex3d(line[2], line[3], z);
  }
  glEnd();
}

void CPointInfoDraw::DrawLabels(const CGraphModel& g) const {
  const CPointSelection& s = g.Selection;
  // Only the common count is drawn, so markers added since the last Refresh have no label yet and
  // extra labels are ignored.
  const size_t n = std::min(Labels.size(), s.Markers.size());
  if (n == 0) return;
  const Mat4 model = g.View.ModelMatrix();
  const double z = LabelDepth(g.View.DrawScale());
  const int w = g.View.WindowWidth(), h = g.View.WindowHeight();
  for (size_t k = 0; k < n; ++k) {
    CTextureLabelDraw& label = *Labels[k];
    const MarkerRecord& m = s.Markers[k];
    const auto p = ProjectMarker(m, model, g.Scales);
    double x = p[0] + m.LabelOffset[0], y = p[1] + m.LabelOffset[1];
    // The texture's corner on a whole window pixel, so no texel column is doubled or dropped.
    const double cornerX =
        (x - (label.Mask.width / 2.0 + label.PadX) * kViewUnitsPerPixel) / kViewUnitsPerPixel + w * 0.5;
    const double cornerY =
        (y - (label.Mask.height / 2.0 + label.PadY) * kViewUnitsPerPixel) / kViewUnitsPerPixel + h * 0.5;
    // With cornerX 100.4 the label moves 0.4 pixel left so its corner lands on pixel 100; a corner
    // at 100.6 moves 0.4 right to 101.
    x += (std::round(cornerX) - cornerX) * kViewUnitsPerPixel;
    y += (std::round(cornerY) - cornerY) * kViewUnitsPerPixel;
    label.Position[0] = x;
    label.Position[1] = y;
    label.Position[2] = z + static_cast<double>(k) * kLabelDepthStep;
    label.Draw(kViewUnitsPerPixel, m.Highlighted);
  }
}

void CPointInfoDraw::Release() {
  // Each label's text is released before the owners are destroyed by clear.
  for (auto& label : Labels) label->ReleaseText();
  Labels.clear();
}

}  // namespace tarvex
