// The colour legend ([ContourDraw]): a vertical bar with one band per colour-table entry, its
// frame, value labels on the right, an optional frequency graph on the left and a label above.
// Fixed to the window; compiled in view units with the bar's lower left corner at the origin.
#pragma once

#include <vector>

#include "frame/TextureString.h"
#include "gl/ElementDraw.h"

namespace tarvex {

class CGraphModel;
struct DrawContext;

// The value shown by label i of k + 1 along a bar of colour map `map` (t = i / k).
class CContourColorMap;
double LegendLabelValue(const CContourColorMap& map, int i, int k);

class CContourBarDraw : public CElementDraw {
 public:
  CTextureString LabelText;
  std::vector<CTextureString> ValueLabels;

  // Counts the frequency histogram of the colour values (when FrequencyGraphFlg is set).
  void CountFrequency(CGraphModel& graph);
  // Compiles the legend list; full also re-creates the label and value textures (a size change
  // by the mouse rebuilds without it, so only the places change).
  void Build(const CGraphModel& graph, const DrawContext& context, bool full = true);
  void Draw(const CGraphModel& graph) const;
  // Deletes the list and, with full, every text texture.
  void Release(bool full = true);
};

}  // namespace tarvex
