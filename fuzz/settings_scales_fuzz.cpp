// Fuzz target of settings applied to a small graph: the bytes are a setting file read over a
// model holding a loaded 3 x 3 grid (scales and colour range reset from it, as a first load
// does); then the steps of a graph build that need no OpenGL run: colour table, scales and
// their ticks, the world positions and colours of the points, and the number texts of ticks
// and legend, the canvases of every text and the tessellation of the bubbles. Whatever the
// settings ask, the results stay bounded and finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>

#include "io/CsvReader.h"
#include "model/BubbleBudget.h"
#include "model/GraphModel.h"
#include "model/TextCanvas.h"
#include "platform/MessageSink.h"
#include "schema/SettingFile.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvex;
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  auto g = std::make_unique<CGraphModel>();
  {
    CCSVReader reader;
    Messages messages;
    Check(
        reader.ReadBytes("FormatType,3\nfuzz\nx,y,z,v\n0,0,0,1\n1,0,1,2\n2,0,0,3\n0,1,2,4\n1,1,3,5\n2,1,2,6\n"
                         "0,2,0,7\n1,2,1,8\n2,2,0,9\n",
                         messages));
    Check(reader.CopyTo(g->DataSet));
  }
  g->DataSet.ComputeValueRanges();
  ResetScalesFromData(std::span<CAxisScale, 3>(g->Scales), g->DataSet);
  g->ColorMap.ResetScaleToData(g->DataSet);

  ReadSettingsFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), *g);

  g->ColorMap.PrepareColors();
  ComputeScales(std::span<CAxisScale, 3>(g->Scales), g->SameDataScaleFlg);
  for (const CAxisScale& axis : g->Scales) {
    const ScaleTicks ticks = axis.EnumerateTicks();
    Check(ticks.Ticks.size() <= static_cast<size_t>(CAxisScale::kTickLimit) + 1);
    Check(ticks.SubTicks.size() <= static_cast<size_t>(CAxisScale::kTickLimit) * (ticks.Ticks.size() + 1));
    for (const ScaleTick& t : ticks.Ticks) {
      Check(std::isfinite(t.Value));
      Check(FormatNumber(t.Value, axis.ValueFont.PrintValueType, axis.ValueFont.PrintValueFigures).size() < 512);
    }
    if (!axis.CollapsedFlg) Check(std::isfinite(axis.Factor) && std::isfinite(axis.Offset));
  }
  for (int32_t i = 0; i < g->DataSet.PointCount; ++i) {
    const double* p = g->DataSet.Point(i);
    const WorldPoint w = MapToWorld(std::span<const CAxisScale, 3>(g->Scales), p[0], p[1], p[2]);
    Check(std::isfinite(w.x) || !w.InRange);
    const int index = g->ColorMap.ColorIndexOf(g->ColorMap.ColorValue(i, g->DataSet));
    Check(index >= 0 && index < g->ColorMap.ColorCount);
  }
  // A value is read from under 512 bytes of the file; each byte decodes to at most three bytes
  // of UTF-8 (a replacement mark for a byte that is no character).
  Check(g->ContourScaleMinText().size() < 3 * 512 && g->ContourScaleMaxText().size() < 3 * 512);

  // Every text's canvas is refused or within the pixel budget, whatever its font size.
  auto checkCanvas = [](size_t characters, int fontSize) {
    long long w = 0, h = 0;
    if (TextCanvasSize(static_cast<long long>(characters), fontSize, w, h))
      Check(w > 0 && h > 0 && w <= kMaxTextCanvasPixels / h);
    else
      Check(w == 0 && h == 0);
  };
  checkCanvas(g->Title.Title.size(), g->Title.Text.FontSize);
  checkCanvas(g->ContourScaleMaxText().size(), g->ContourBar.ValueFont.FontSize);
  checkCanvas(g->ContourBar.Label.size() + 1, g->ContourBar.LabelFont.FontSize);
  for (int a = 0; a < 3; ++a) {
    checkCanvas(1, g->AxisDraw.LabelText[a].FontSize);
    checkCanvas(64, g->ScaleDraw.LabelText[a].FontSize);
    checkCanvas(64, g->ScaleDraw.UnitText[a].FontSize);
  }
  // Bubbles: within the subdivision cap and the quad budget of a build.
  for (int32_t bubbles : {g->DataSet.PointCount, int32_t{1}, kBubblePointLimit}) {
    const int32_t subdiv = BubbleSubdivFor(g->GraphPoint.BubbleSubdivNumber, bubbles);
    Check(subdiv >= 1 && subdiv <= kBubbleSubdivMax);
    Check(subdiv <= 8 || int64_t{subdiv} * subdiv * bubbles <= kBubbleQuadBudget);
  }
  return 0;
}
