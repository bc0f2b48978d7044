// The desktop's file dialogs: the program's filter texts ("description|patterns|" pairs ending in
// one more "|"), their form as Qt name filters, and one call that shows a dialog with the filter
// index and folder remembered in the application INI under the dialog's name.
#pragma once

#include <QStringList>
#include <string>

class QWidget;

namespace tarvex {

struct FileDialogState;

inline constexpr const char* kOpenGraphFilter =
    "Supported Files (*.csv,*stl,*.dxf)|*csv;*.stl;*.dxf;*.ply|"
    "Graph Data File (*.csv)|*.csv|"
    "STL File (*.stl)|*.stl|"
    "DXF(3DFACE) File (*.dxf)|*.dxf|"
    "PLY File (*.ply)|*.ply|"
    "All Files (*.*)|*.*|"
    "|";
inline constexpr const char* kSaveGraphFilter = "Graph Data File (*.csv)|*.csv||";
inline constexpr const char* kSettingFileFilter = "Setting File (*.txt)|*.txt||";

// One Qt name filter per description: "description (pattern pattern ...)". The dialog hides
// the appended patterns, so the description shows exactly as written; "*.*" becomes "*" (every
// file, as the description promises, also names without a dot).
QStringList QtNameFilters(const std::string& filter);

struct FileDialogRequest {
  const char* memoryName = "";  // INI section of the dialog's memory
  std::string filter;           // program filter text
  QString title;                // empty: Qt's default title
  bool save = false;            // a save dialog (asks before overwriting)
  QString defaultSuffix;        // appended to a typed name without extension
  QString defaultName;          // proposed file name
  QString fallbackDir;          // the folder to start in when none is remembered
};

// Shows the dialog with the remembered filter and folder, stores them back afterwards (also
// when cancelled) and returns true with state.PathName and state.FilterIndex (one-based) when
// the user confirmed.
bool RunFileDialog(QWidget* parent, const FileDialogRequest& request, FileDialogState& state);

}  // namespace tarvex
