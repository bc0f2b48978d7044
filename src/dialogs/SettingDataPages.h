// The pages of the data elements (contour, wireframe, bubbles and points, points of colour
// data, vectors, bars and perpendiculars) as tables of rows.
#pragma once

#include <span>

#include "dialogs/SettingPage.h"

namespace tarvex {

// Page ids of the settings dialog's tree.
enum SettingPageId : int {
  kPageContour = 1,
  kPageWireFrame = 2,
  kPagePoint = 3,
  kPagePointColor = 4,
  kPageVector = 5,
  kPageLine = 6,
  kPageAxis = 10,
  kPageLegend = 20,
  kPageLegendColor = 21,
  kPageScale = 30,
  kPageScaleX = 31,
  kPageScaleY = 32,
  kPageScaleZ = 33,
  kPagePlaneXY = 34,
  kPagePlaneXZ = 35,
  kPagePlaneYZ = 36,
  kPageWindow = 40,
  kPageTitle = 60,
  kPageSystem = 70,
};

struct PageTable {
  int Id;
  const char* Section;  // settings section of the rows
  std::span<const PageRow> Rows;
};

// The six data pages, by id; an empty span for other ids.
PageTable DataPageTable(int id);

}  // namespace tarvex
