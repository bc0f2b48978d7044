// File-dialog memory in the application INI and the picture dialogs' filter list.
#include "settings/FileDialogMemory.h"

#include "platform/PathText.h"

namespace tarvex {

void RestoreFileDialogMemory(const std::string& name, FileDialogState& dialog, const CIniFile& ini) {
  dialog.FilterIndex = ini.GetInt(name, "FilterIndex", 1);
  // Read without the short value limit: a folder cut to fit would be a different folder.
  std::string dir;
  if (ini.GetRaw(name, "InitialDir", dir) && !dir.empty() && dir.size() <= kMaxInitialDirBytes) dialog.InitialDir = dir;
}

void StoreFileDialogMemory(const std::string& name, const FileDialogState& dialog, CIniFile ini) {
  ini.SetStrings({{name, "FilterIndex", CIniFile::FormatInt(dialog.FilterIndex)},
                  {name, "InitialDir", DialogFolderOf(dialog.PathName)}});
}

std::string DialogFolderOf(const std::string& path) {
  // A last part with a dot names a file.
  return FileNameOf(path).find('.') == std::string::npos ? path : FolderOf(path);
}

std::string ImageFileFilter() {
  return "PNG File (*.png)|*.png|"
         "JPEG File (*.jpg; *.jpeg)|*.jpg;*.jpeg|"
         "GIF File (*.gif)|*.gif|"
         "BITMAP File (*.bmp)|*.bmp|"
         "TIFF File (*.tif,*.tiff)|*.tif;*.tiff|"
         "|";
}

}  // namespace tarvex
