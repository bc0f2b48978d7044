// Fuzz target of the setting file reader: any bytes read into a fresh graph model leave every
// setting inside its range, and the writer still produces one line per key without breaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "model/GraphModel.h"
#include "schema/SettingFile.h"

namespace {

// Aborting turns any broken rule into a crash the fuzzer records together with the input that
// caused it.
void Check(bool ok) {
  if (!ok) std::abort();
}

// Each text setting must keep a positive font size and a non-negative count of printed figures.
void CheckText(const tarvex::CTextureStringSettings& t) {
  Check(t.FontSize > 0);
  Check(t.PrintValueFigures >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvex;
  // Computed once per process from a default model; every later write must give this many lines,
  // so no input adds or drops a key.
  static const size_t kLineCount = SettingLines(CGraphModel()).size();
  // A fresh model per input keeps settings read from earlier inputs out of this check.
  auto g = std::make_unique<CGraphModel>();
  ReadSettingsFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), *g);

  Check(g->ColorMap.ColorCount >= 2 && g->ColorMap.ColorCount <= 512);
  Check(g->ColorMap.ContourBarValueMax >= 1 && g->ColorMap.ContourBarValueMax <= 50);
  Check(g->AxisDraw.Size >= 10 && g->AxisDraw.Size <= 999);
  Check(g->ContourBar.Size >= 10 && g->ContourBar.Size <= 999);
  Check(g->ContourBar.Height >= 1 && g->ContourBar.Width >= 1 && g->ContourBar.FrequencyGraphSize >= 1);
  Check(g->GraphPoint.BubbleSizeMin >= 1 && g->GraphPoint.BubbleSizeMax >= 1);
  Check(g->GraphPoint.BubbleSubdivNumber >= 8);
  Check(g->GraphLine.BarDirectionType >= 0 && g->GraphLine.BarDirectionType <= 2);
  // Any title position above zero fails; zero or below passes.
  Check(g->Title.DrawPosition.y <= 0);
  Check(g->View.WindowWidth() >= 1 && g->View.WindowHeight() >= 1);
  Check(g->View.DrawScale() >= 10 && g->View.DrawScale() <= 10000000);
  CheckText(g->Title.Text);
  CheckText(g->ContourBar.ValueFont);
  CheckText(g->ContourBar.LabelFont);
  for (int i = 0; i < 3; ++i) {
    Check(g->Scales[i].Size >= 1);
    CheckText(g->Scales[i].ValueFont);
    CheckText(g->AxisDraw.LabelText[i]);
    CheckText(g->ScaleDraw.LabelText[i]);
    CheckText(g->ScaleDraw.UnitText[i]);
  }

  // Writing back proves the read values still give one line per key; a break inside a value would
  // split its line.
  std::vector<std::string> lines = SettingLines(*g);
  Check(lines.size() == kLineCount);
  for (const std::string& line : lines) Check(line.find_first_of("\r\n") == std::string::npos);
  return 0;
}
