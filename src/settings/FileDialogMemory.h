// What each file dialog remembers in the application INI: the selected filter (one-based) and
// the folder last visited, in a section named after the dialog. The desktop copies a file
// dialog's state into FileDialogState and back; nothing here knows about widgets.
#pragma once

#include <cstdint>
#include <string>

#include "settings/IniFile.h"

namespace tarvex {

// Section names of the application's file dialogs. Opening and saving setting files share one.
inline constexpr const char* kDialogOpenGraph = "OpenGraph";
inline constexpr const char* kDialogSaveGraph = "SaveGraph";
inline constexpr const char* kDialogSaveImage = "SaveImage";
inline constexpr const char* kDialogBackImage = "BackImage";
inline constexpr const char* kDialogScalePlaneImage = "ScalePlaneImage";
inline constexpr const char* kDialogSetting = "Setting";

// Remembered folders longer than this are ignored (the dialog opens in its default folder).
inline constexpr size_t kMaxInitialDirBytes = 4095;

struct FileDialogState {
  int32_t FilterIndex = 1;  // one-based index into the dialog's filter list
  std::string InitialDir;   // folder the dialog opens in; empty: the platform's default
  std::string PathName;     // the path the dialog reports after it closed (UTF-8)
};

// Before the dialog is shown: the remembered filter index (1 when none) and, when one is
// remembered, the folder. An empty remembered folder leaves dialog.InitialDir as the caller set.
void RestoreFileDialogMemory(const std::string& name, FileDialogState& dialog, const CIniFile& ini = CIniFile());
// After the dialog closed, confirmed or cancelled: its filter index and the folder of its path.
void StoreFileDialogMemory(const std::string& name, const FileDialogState& dialog, CIniFile ini = CIniFile());

// The folder remembered for a path: a path whose last part has an extension gives its folder
// with the trailing '/' ("" for a bare file name); any other path is kept whole.
std::string DialogFolderOf(const std::string& path);

// The filter list of the picture dialogs ("SaveImage", "BackImage", "ScalePlaneImage"):
// "description|patterns|" pairs ending in one more "|". Index 1 PNG, 2 JPEG, 3 GIF, 4 BITMAP,
// 5 TIFF.
std::string ImageFileFilter();

}  // namespace tarvex
