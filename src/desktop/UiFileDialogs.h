// The desktop's file dialogs: the program's filter texts ("description|patterns|" pairs ending in
// one more "|"), their form as Qt name filters, and one call that shows a dialog with the filter
// index and folder remembered in the application INI under the dialog's name.
#pragma once

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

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
  // A save dialog's files as the command will write them for a chosen path and one-based filter
  // index (an extension replaced, companions beside it). When given, the overwrite question is
  // asked for these names, not for the name typed; answered no, the dialog comes back.
  std::function<std::vector<std::string>(const std::string& path, int filterIndex)> targets;
};

// Shows the dialog with the remembered filter and folder, stores them back afterwards (also
// when cancelled) and returns true with state.PathName and state.FilterIndex (one-based) when
// the user confirmed.
bool RunFileDialog(QWidget* parent, const FileDialogRequest& request, FileDialogState& state);

// The paths among these that name an existing file.
std::vector<std::string> ExistingTargets(const std::vector<std::string>& paths);
// Asks whether the named existing files may be replaced ("上書きの確認"); true for yes.
bool AskOverwrite(QWidget* parent, const std::vector<std::string>& existing);

}  // namespace tarvex
