// CGraphDraw: the graph object. Its state (data, settings, scales, colour map, camera) is the
// core CGraphModel; this adds one drawer per graph element with every display list and texture
// they compiled, and the three operations the view calls: CreateGraph, DrawGraph and
// ReleaseGraphics. Every call needs the graph's OpenGL context current.
#pragma once

#include <cstdint>

#include "frame/AxisDraw.h"
#include "frame/BackImageDraw.h"
#include "frame/ContourBarDraw.h"
#include "frame/ScaleDraw.h"
#include "frame/TitleDraw.h"
#include "gl/DrawContext.h"
#include "graph/GraphContourDraw.h"
#include "graph/GraphLineDraw.h"
#include "graph/GraphPointDraw.h"
#include "graph/GraphVectorDraw.h"
#include "graph/PointInfoDraw.h"
#include "graph/SimpleDraw.h"
#include "model/DataThinning.h"
#include "model/GraphModel.h"

namespace tarvex {

// Points per chunk of the vector and line drawers' lists.
inline constexpr int32_t kVectorChunkPoints = 250000;
inline constexpr int32_t kLineChunkPoints = 200000;

class CGraphDraw : public CGraphModel {
 public:
  CGraphDraw() = default;
  CGraphDraw(const CGraphDraw&) = delete;
  CGraphDraw& operator=(const CGraphDraw&) = delete;

  CScaleDraw ScaleDrawer;  // with its three scale planes
  CAxisDraw AxisDrawer;
  CContourBarDraw LegendDrawer;
  CTitleDraw TitleDrawer;
  CBackImageDraw BackImageDrawer;
  CGraphVectorDraw VectorDrawer;
  CGraphPointDraw PointDrawer;
  CGraphContourDraw ContourDrawer;
  CGraphLineDraw LineDrawer;
  CSimpleDraw SimpleDrawer;
  CPointInfoDraw PointInfoDrawer;  // labels and leader lines of the marked points
  // The coarse stand-in drawn while the view moves: the same data drawers, built from a thinned
  // copy of the data (DataThinning) with the same scales and colour map, when the data is over
  // StandInBudget. Only BuildStandIn builds it (the window calls it after the first frame of
  // a rebuild); pictures, batch runs and --render never do, and every build deletes it.
  CGraphContourDraw StandInContourDrawer;
  CGraphVectorDraw StandInVectorDrawer;
  CGraphPointDraw StandInPointDrawer;
  CGraphLineDraw StandInLineDrawer;
  ThinningBudget StandInBudget;
  // Set by the window while a drag, a wheel turn or a held key moves the view: frames then draw
  // the stand-in when there is one.
  bool ViewMovingFlg = false;
  // Whether pictures may be drawn as large textures (set by the view from the context).
  bool TextureCapableFlg = true;

  // Scale the text drawers apply for the screen resolution.
  double TextScale() const;
  // What the drawers' builds take besides the model.
  DrawContext Context() const { return {TextScale(), TextureCapableFlg}; }

  // Rebuilds every display list from the data set and the settings. A failure shows
  // "グラフ作成エラー"; lists built before it stay.
  void CreateGraph();
  // Draws the graph into the current context (the caller clears, and finishes or swaps after).
  // A failure shows "グラフ表示エラー" and ends the frame.
  void DrawGraph();
  // Deletes every list and texture and empties the data set's arrays.
  void ReleaseGraphics();
  // Whether any element drawer colours by the colour map (decides whether a legend is built).
  bool UsesContourColors() const;
  // Compiles the data drawers' lists (surfaces, vectors, points, lines, the drag sample).
  void BuildElements();
  // Whether a stand-in is built (the data is over the budget).
  bool HasStandIn() const { return standInBuilt_; }
  // Whether the last DrawGraph drew the stand-in instead of the full lists.
  bool StandInDrawn() const { return standInDrawn_; }
  // Builds the stand-in's lists from the data and the built scales and colour map (deletes
  // them when the data is within the budget). CreateGraph must have run.
  void BuildStandIn();
  // Deletes the stand-in's lists.
  void ReleaseStandIn();
  // Sets viewport and projection for a client area of width × height pixels and keeps the
  // size for later redraws.
  void SetProjection(int width, int height);
  // Re-applies the projection with the kept size.
  void ApplyProjection() { SetProjection(Window.ProjectionWidth, Window.ProjectionHeight); }
  // The world extent of the scale box (for fit and the projection).
  ScaleBox WorldScaleBox() const;

 private:
  // The data drawers one build fills: the full ones or the stand-in's.
  struct DataDrawers {
    CGraphContourDraw& Contour;
    CGraphVectorDraw& Vector;
    CGraphPointDraw& Point;
    CGraphLineDraw& Line;
  };
  DataDrawers FullDrawers() { return {ContourDrawer, VectorDrawer, PointDrawer, LineDrawer}; }
  DataDrawers StandInDrawers() {
    return {StandInContourDrawer, StandInVectorDrawer, StandInPointDrawer, StandInLineDrawer};
  }
  void BuildDataLists(DataDrawers d);
  void DrawElements(DataDrawers d);
  bool standInBuilt_ = false;
  bool standInDrawn_ = false;
  // Range clip planes of the axes that are not collapsed; the section's plane is left to it.
  void EnableRangeClipPlanes();
  void DisableRangeClipPlanes(bool keepSectionPlane);
  // The section's plane, when a section is shown and its axis is not collapsed.
  bool SectionPlaneUsed() const;
  void EnableSectionPlane() const;
  void DisableSectionPlane() const;
};

// The document's picture operations; all of them need the graph's context current.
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
