// The file commands of the main window: open, reload, save, the picture, the setting file, the
// background picture, the clipboard's table and exit, each with its file dialog and the dialog's memory. The frame owns
// this controller and must outlive it.
#pragma once

#include <string>

#include "desktop/CommandTable.h"

namespace tarvex {

class CGraphDocument;
class CMainFrame;
struct FileDialogRequest;

class CUiFileCommands {
 public:
  CUiFileCommands(CMainFrame& frame, CGraphDocument& document) : frame_(frame), document_(document) {}
  void Bind(CommandHandlers& handlers);

  // The picture commands (also the settings dialog's "選択" buttons): the file dialog, then the
  // picture loaded at once; "Open Error" when it cannot be.
  void BackImage();
  void PlaneImage(int plane);

 private:
  // Shows one of the program's file dialogs: the chosen path (and its filter), or empty when
  // the dialog was cancelled.
  std::string Ask(FileDialogRequest request, int* filterIndex = nullptr);
  void Open();
  void Reload();
  void Save();
  void SaveImage();
  void OpenSetting();
  void SaveSetting();
  void SaveJob();
  void ClipboardData();

  CMainFrame& frame_;
  CGraphDocument& document_;
};

}  // namespace tarvex
