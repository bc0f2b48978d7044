// The view's commands of the main window: the view directions, fit, the left-button modes, the
// section dialog, the picture onto the clipboard and the settings dialog. The frame owns this
// controller and must outlive it.
#pragma once

#include <QPointer>

#include "desktop/CommandTable.h"

namespace tarvex {

class CGraphDocument;
class CGraphDraw;
class CMainFrame;
class CSectionDialog;
class CUiFileCommands;
class CViewWindow;

class CUiViewCommands {
 public:
  CUiViewCommands(CMainFrame& frame, CGraphDocument& document, CGraphDraw& graph, CViewWindow& view,
                  CUiFileCommands& fileCommands)
      : frame_(frame), document_(document), graph_(graph), view_(view), fileCommands_(fileCommands) {}
  void Bind(CommandHandlers& handlers);

  void SetViewPreset(int type);
  void FitToWindow();
  void SetMouseMode(int mode);
  // The view's picture onto the clipboard as an image; "Copy Error" when there is none.
  bool CopyPicture();
  // Command 32877: opens the section dialog beside the view's corner, or closes it.
  void ToggleSection();
  // The open section dialog; nullptr when it is closed.
  CSectionDialog* SectionDialog() const;
  // The section dialog, when open, follows new data or settings.
  void RefreshSection();
  // Command 32822: the settings dialog; 適用 and OK rebuild the graph.
  void Settings();

 private:
  CMainFrame& frame_;
  CGraphDocument& document_;
  CGraphDraw& graph_;
  CViewWindow& view_;
  CUiFileCommands& fileCommands_;
  QPointer<CSectionDialog> section_;
};

}  // namespace tarvex
