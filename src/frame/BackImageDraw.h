// The background picture ([BackImageDraw]): drawn first, centred in the window at its own pixel
// size behind everything; it neither turns nor zooms with the graph. Also the document's picture
// operations (background, plane pictures, the reload beside a data or setting file); all of them
// need the graph's context current.
#pragma once

#include <string>

#include "frame/BaseDraw.h"

namespace tarvex {

class CGraphDraw;
class CGraphModel;
struct DrawContext;

class CBackImageDraw : public CBaseDraw {
 public:
  // Deletes the list, loads graph.BackImage.FileName (looking beside basePath when it is not found)
  // and, when a texture exists, compiles the quad. True when the texture exists.
  bool Build(CGraphModel& graph, const DrawContext& context, const std::string& basePath);
  void Draw(const CGraphModel& graph) const;
};

// The background picture chosen by the user (or opened by name): stored and built at once. False
// when it cannot be loaded; the name is kept either way.
bool LoadBackgroundImage(CGraphDraw& graph, const std::string& path);
// A picture for one scale plane (kPlaneXY, kPlaneXZ, kPlaneYZ): stored and loaded into the plane's
// texture; its quad follows at the next graph build.
bool LoadScalePlaneImage(CGraphDraw& graph, int plane, const std::string& path);
// After a data or setting file was read: the background and the three plane pictures, each found
// under its stored name or beside basePath. Nothing is reported.
void ReloadImages(CGraphDraw& graph, const std::string& basePath);

}  // namespace tarvex
