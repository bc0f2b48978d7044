// The title text, fixed to the window ([TitleDraw]).
#pragma once

#include "graph/ElementDraw.h"

namespace tarvex {

class CGraphDraw;

class CTitleDraw : public CElementDraw {
 public:
  // Deletes the old list and texture; builds them when the title text is not empty.
  void Build(const CGraphDraw& graph);
  void Draw(const CGraphDraw& graph) const;
};

}  // namespace tarvex
