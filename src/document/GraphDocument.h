// CGraphDocument: the document's logic without windows — opening, reloading and saving graph
// data, the setting file commands, the classification of files opened by name and the caption
// text. The desktop window and the command line both drive it; what only a window can do
// (pictures, the clipboard, the recent-file list, asking the person, loads off its thread) are
// services it asks for, and every change it makes is told through one notification.
// The graph model is held by reference so the render layer's graph object can be passed in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/ColumnMapping.h"
#include "settings/BatchCommand.h"

namespace tarvex {

class CGraphModel;
class CGraphDataSet;
class CDataLoadJob;

// How a pasted table is named where a file's name would be shown.
inline constexpr const char* kClipboardTableName = "クリップボード";

// The program's title as the caption shows it; the version is the project's (--version, About,
// the package).
inline constexpr const char* kApplicationTitle = "Tarvex ver." TARVEX_VERSION;

// What the document asks of the program around it. Every service may be left empty.
struct DocumentServices {
  // ---- the clipboard
  // Gives the clipboard's text (UTF-8); false, with the reason noted, when it holds none or the
  // text cannot be had. Only the text is taken on the calling thread: its cells are written to a
  // temporary file and read by the load (RunLoad). Without this service clipboard reading fails.
  std::function<bool(std::string& text)> ClipboardText;
  // ---- pictures
  // The background and scale-plane pictures look for their files next to path.
  std::function<void(const std::string& path)> ReloadImages;
  // A picture opened by name becomes the background picture; the result is the open's result.
  std::function<bool(const std::string& path)> LoadBackgroundImage;
  // ---- the person
  // Asks how an ordinary table (a .csv, .tsv or .txt file that did not read as graph data, or a
  // paste with a row of column names, kept in a temporary file) maps to points; false when the
  // person declines. shownName: how the table is named to the person (empty: the file's name).
  // Without this service such a file fails, and a mapping set beforehand (the command line's) is
  // kept for every file opened.
  std::function<bool(const std::string& path, ColumnMapping& mapping, const std::string& shownName)> AskColumnMapping;
  // ---- loads
  // Runs a data file's load (job.Run()), on another thread if it likes, and returns once the
  // load has finished or been given up (job.Cancelled()). The reason it noted for a failure
  // must have reached the calling thread by then. Without this service the load runs right
  // here.
  std::function<void(CDataLoadJob& job)> RunLoad;
  // ---- the recent-file list
  std::function<void(const std::string& path)> AddRecentFile;
  // ---- messages
  // The readers' messages of a load that fails go with the command's own message ("Open Error",
  // "Clipboard Error") as its reason, so a failure shows one box; off, each shows by itself.
  bool OneMessagePerFailure = false;
};

// What the document tells the program around it, in the order things change.
enum class DocumentChange {
  kGraph,       // the data or the settings changed: the display lists are rebuilt, the view redrawn
                // and the cross-section's dialog, when it has a window, refreshed
  kWindowSize,  // the view's stored WindowSize is to be applied (only with WindowSizeChangeFlg)
  kCaption,     // the caption (CaptionText()) may read differently
};

class CGraphDocument {
 public:
  explicit CGraphDocument(CGraphModel& graph) : graph_(graph) {}
  CGraphDocument(const CGraphDocument&) = delete;
  CGraphDocument& operator=(const CGraphDocument&) = delete;

  CGraphModel& Graph() { return graph_; }
  const CGraphModel& Graph() const { return graph_; }
  // Reload and save need loaded data.
  bool HasData() const;

  DocumentServices Services;
  // One notification of every change; may be left empty.
  std::function<void(DocumentChange)> Changed;
  // Tells Changed (the settings dialog changes the graph too).
  void NotifyChanged(DocumentChange what) const {
    if (Changed) Changed(what);
  }
  CBatchCommand Batch;
  // The settings dialog reopens on the page shown when it was last closed with OK.
  int SettingPageId = 1;

  // ---- the graph object's data operations -----------------------------------------------------
  // Empties, loads and post-processes the data set from its FilePath, or from the clipboard
  // while ClipboardDataFlg is on: presets and scale resets on the first load (or always with
  // ReadAfterScaleResetFlg), the settings block of .csv files with ReadCsvSettingDataFlg.
  // False when nothing was loaded, or when the settings block could not be read (the data then
  // stays loaded).
  bool OpenData();
  // Loads the same source again; the scales and colour map only take the new data ranges. The
  // data shown stays until new data has been read: a read that fails leaves it, and its marks,
  // as they were.
  bool ReloadData();
  // Writes the graph data file with the settings block; false when it cannot be written (an
  // existing file is then left untouched).
  bool SaveData(const std::string& path) const;

  // ---- document operations ----------------------------------------------------------------------
  // Opens a data file of any supported kind and refreshes the window. When nothing could be
  // loaded, the data shown before stays as it was (its source too), so a failed open or drop
  // loses nothing; a load given up (Esc in the window) leaves it so too and is no failure. A table whose column mapping
  // the person declines to give leaves everything as it was and counts as no failure.
  bool OpenGraphFile(const std::string& path);
  // A path from the command line, the recent-file list or a drop: classified, then opened as
  // data, background picture or setting file; a batch command file or an unknown text does
  // nothing and succeeds. checkReadable: fail at once when the file cannot be read (dropped
  // files skip this). Nothing is reported here.
  bool OpenDocumentFile(const std::string& path, bool checkReadable = true);
  // The setting file's load sequence: read, then pictures, window size, rebuild, section.
  // What the file sets is the person's choice: the drawing switches stay as it leaves them.
  bool LoadSettingFile(const std::string& path);

  // ---- switches that go with the data ----------------------------------------------------------
  // A file's kind turns some drawing switches on by itself (points for point data, bubbles for
  // bubble data, edges for line data, colouring by Z for data without values, and whatever its
  // settings block sets of these). They are turned back when data of another kind is opened,
  // unless the person set them meanwhile (the settings dialog, a setting file, a batch job).
  // The switches the data set by itself, by their setting names, in table order.
  std::vector<std::string> AutomaticSwitches() const;
  // The switches as they stand are the person's own from now on.
  void KeepSwitchesAsChosen() { autoSwitches_.clear(); }

  // ---- commands (what the menu items do after their file dialogs; they report failures) ------
  bool OpenCommand(const std::string& path);  // "Open Error"
  bool ReloadCommand();                       // "Open Error"
  // The automatic reload of a watched file: as the reload command, but quiet. A file that cannot
  // be read now (gone, or still being written) leaves the graph, its marks and its scales as
  // they were, and nobody is told; false then. Clipboard data is never reloaded this way.
  bool AutoReloadCommand();
  // Reads the clipboard's table; one with a row of column names goes through AskColumnMapping
  // (declining it changes nothing and is no failure). "Clipboard Error" with the reason.
  bool ClipboardCommand();
  // Saves as graph data under path with its extension replaced by .csv; "Save Error".
  bool SaveCommand(const std::string& chosenPath);
  bool OpenSettingCommand(const std::string& path);  // "Open Error"
  bool SaveSettingCommand(const std::string& path);  // "Save Error"
  // Saves the view as a batch job: JOB.txt names the data, JOB-settings.txt (the settings as
  // they stand, the view's size and turn included) and the picture JOB.png, and closes when run,
  // so `tarvex --headless JOB.txt` redraws the picture on the screen. Clipboard data is saved
  // beside it as JOB-data.csv. The extension of the chosen path becomes .txt; "Save Error".
  bool SaveJobCommand(const std::string& chosenPath);
  // The files SaveJobCommand writes for chosenPath: the job, its settings, its picture and, for
  // clipboard data, the data.
  std::vector<std::string> JobFiles(const std::string& chosenPath) const;

  // ---- names and caption ------------------------------------------------------------------------
  // The save dialog's proposal: empty for clipboard data, else the file name with .csv.
  std::string DefaultSaveName() const;
  // path with the extension of its file name replaced by (or extended with) .csv.
  static std::string WithCsvExtension(const std::string& path);
  // Empty without data, "ClipBoard" for clipboard data, else the file name without extension.
  std::string DataTitle() const;
  // "<data title> - <application title>", or the application title alone.
  std::string CaptionText() const;
  void UpdateTitle();

 private:
  enum class LoadOutcome { kLoaded, kFailed, kCancelled };
  void RunLoadJob(CDataLoadJob& job);
  // Reads the clipboard's table (through its temporary file) or fields.FilePath into job.Data,
  // leaving the data shown untouched; wantSettings: the settings block of a .csv file is read
  // too when the system setting asks for it.
  // quiet: the read's own messages are dropped (what else is shown meanwhile still shows).
  LoadOutcome ReadSource(CGraphDataSet fields, bool clipboard, bool wantSettings, CDataLoadJob& job,
                         bool quiet = false);
  // The read data replaces the data shown: marks cleared, presets and scales as for an open, the
  // settings block applied. False when the settings block could not be read (the data stays).
  bool TakeLoaded(CDataLoadJob& job, bool clipboard);
  LoadOutcome Reload(bool quiet = false);

  // One switch a file's kind changed: its row in the switch table, the value before and the
  // value the data left.
  struct AutoSwitch {
    int Row;
    double Before, After;
  };
  // Data of a kind other than the recorded one turns the recorded switches back, where they
  // still read as the data left them.
  void TurnBackSwitches(const CGraphDataSet& incoming);
  void RecordSwitches(const std::vector<double>& before);

  CGraphModel& graph_;
  std::vector<AutoSwitch> autoSwitches_;
  int32_t autoFormatType_ = -1, autoStructureType_ = -1;
};

}  // namespace tarvex
