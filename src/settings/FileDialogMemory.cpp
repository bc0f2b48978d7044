// File-dialog memory in the application INI and the picture dialogs' filter list.
#include "settings/FileDialogMemory.h"

namespace tarvex {

void RestoreFileDialogMemory(const std::string& name, FileDialogState& dialog, const CIniFile& ini) {
  dialog.FilterIndex = ini.GetInt(name, "FilterIndex", 1);
  // Read without the short value limit: a folder cut to fit would be a different folder.
  std::string dir;
  if (ini.GetRaw(name, "InitialDir", dir) && !dir.empty() && dir.size() <= kMaxInitialDirBytes)
    dialog.InitialDir = dir;
}

void StoreFileDialogMemory(const std::string& name, const FileDialogState& dialog, CIniFile ini) {
  ini.SetStrings({{name, "FilterIndex", CIniFile::FormatInt(dialog.FilterIndex)},
                  {name, "InitialDir", DialogFolderOf(dialog.PathName)}});
}

std::string DialogFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  bool hasExtension = path.find('.', nameStart) != std::string::npos;
  if (!hasExtension) return path;
  return path.substr(0, nameStart);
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
