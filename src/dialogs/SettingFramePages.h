// The pages of the frame (axes, legend and its colours, scales, each axis scale, each scale
// plane, window and background, title) and the system page of the INI's settings: tables of
// rows, with the page rules that tie their controls together.
#pragma once

#include "dialogs/SettingDataPages.h"
#include "dialogs/SettingPage.h"

class QWidget;

namespace tarvex {

// The table of a frame or system page by id; an empty span for other ids.
PageTable FramePageTable(int id);

// Builds the page of a frame or system id (nullptr for other ids), not yet filled.
CSettingPage* MakeFramePage(int id, const PageContext& context);

// The live colour bar of the legend colour page: the twenty buttons' colours, Color01 at the
// bottom, one band each.
class CLegendColourBar : public QWidget {
 public:
  using QWidget::QWidget;
  void SetColours(std::vector<QColor> bottomToTop);
  const std::vector<QColor>& Colours() const { return colours_; }
  QSize sizeHint() const override { return {24, 200}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<QColor> colours_;
};

}  // namespace tarvex
