// The background picture ([BackImageDraw]): drawn first, centred in the window at its own pixel
// size behind everything; it neither turns nor zooms with the graph.
#pragma once

#include <string>

#include "frame/BaseDraw.h"

namespace tarvex {

class CGraphModel;
struct DrawContext;

class CBackImageDraw : public CBaseDraw {
 public:
  // Deletes the list, loads graph.BackImage.FileName (looking beside basePath when it is not found)
  // and, when a texture exists, compiles the quad. True when the texture exists.
  bool Build(CGraphModel& graph, const DrawContext& context, const std::string& basePath);
  void Draw(const CGraphModel& graph) const;
};

}  // namespace tarvex
