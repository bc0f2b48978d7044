// CPointInfoDraw: the pictures of the selection: one boxed label per marked point and the leader
// lines from the points to their labels. Labels are placed in view units beside the point's
// projection and drawn one texture pixel per screen pixel whatever the zoom, in front of the
// graph. GL calls need the view's context current.
#pragma once

#include <memory>
#include <vector>

#include "frame/TextureLabelDraw.h"

namespace tarvex {

class CGraphModel;
struct DrawContext;

class CPointInfoDraw {
 public:
  std::vector<std::unique_ptr<CTextureLabelDraw>> Labels;

  // Makes the label textures again when the markers changed (or their count differs from the
  // labels') and stores each label's box size in its marker; clears the markers-changed flag.
  void Refresh(CGraphModel& g, const DrawContext& context);
  // The leader lines, in view units (the model-view matrix is the identity).
  void DrawMarkers(const CGraphModel& g) const;
  // The labels, the last added on top.
  void DrawLabels(const CGraphModel& g) const;
  // Deletes every label texture and list.
  void Release();
};

}  // namespace tarvex
