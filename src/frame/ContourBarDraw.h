// The colour legend: bar, tick values, label and frequency graph ([ContourDraw]).
#pragma once

#include "graph/ElementDraw.h"

namespace tarvex {

class CGraphDraw;

class CContourBarDraw : public CElementDraw {
 public:
  // Counts the frequency histogram of the colour values (when FrequencyGraphFlg is set).
  void CountFrequency(const CGraphDraw& graph);
  void Build(const CGraphDraw& graph);
  void Draw(const CGraphDraw& graph) const;
};

}  // namespace tarvex
