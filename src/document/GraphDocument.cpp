// The document's load, reload, save and open sequences (see GraphDocument.h).
#include "document/GraphDocument.h"

#include <cstdio>
#include <filesystem>

#include "data/GraphLayout.h"
#include "document/BatchRun.h"
#include "document/DataLoadJob.h"
#include "io/CsvReader.h"
#include "io/DataFileLoad.h"
#include "io/GraphDataWriter.h"
#include "model/BarSize.h"
#include "model/GraphModel.h"
#include "platform/AtomicFile.h"
#include "platform/MessageSink.h"
#include "platform/Messages.h"
#include "platform/PathText.h"
#include "platform/RegularFile.h"
#include "platform/Trace.h"
#include "schema/SettingFile.h"

namespace tarvex {

namespace {

// Drawing types that suit freshly loaded data.
void ApplyDataPresets(CGraphModel& g) {
  const CGraphDataSet& d = g.DataSet;
  if (d.FormatType == kFormatSegments || d.FormatType == kFormatSegmentsValues) {
    // Line data has no faces; show its edges unless something else already shows it.
    g.GraphContour.SurfaceType = kContourDrawNone;
    if (g.GraphContour.WireFrameType == kContourDrawNone && g.GraphLine.LineType == kLineNone &&
        g.GraphPoint.PointType == kPointNone)
      g.GraphContour.WireFrameType = kContourDrawContourColor;
  } else if (((d.StructureType == kStructureScatter && g.GraphLine.LineType == kLineNone) ||
              d.StructureType == kStructureColorPoints) &&
             g.GraphPoint.PointType == kPointNone) {
    g.GraphPoint.PointType = kPointPixelContourColor;
  }
}

// Presets that go with the settings block of a .csv file, applied before the block is read.
void ApplyCsvPresets(CGraphModel& g) {
  switch (g.DataSet.FormatType) {
    case kFormatVectors:
    case kFormatVectorsValue:
      g.GraphVector.VectorSizeType = kVectorSizeScale;
      g.GraphVector.ArrowSize = 100.0;
      break;
    case kFormatPointsTwoValues:
      g.GraphPoint.PointType = kBubbleContourColor;
      g.GraphPoint.BubbleRadiusType = kBubbleRadiusScale;
      break;
    case kFormatColorPoints:
      g.GraphPoint.PointType = kPointPixelContourColor;
      break;
    default:
      break;
  }
}

bool IsReadableFile(const std::string& path) { return IsReadableRegularFile(path); }

// The drawing switches a file's kind may set by itself: its presets, what SetDataRange does to
// the colour map's quantity, and what a .csv file's settings block sets of these.
struct SwitchRow {
  const char* Name;
  double (*Get)(const CGraphModel&);
  void (*Set)(CGraphModel&, double);
};

#define TARVEX_SWITCH(name, member)                                                     \
  SwitchRow {                                                                           \
    name, [](const CGraphModel& g) { return static_cast<double>(g.member); },           \
        [](CGraphModel& g, double v) { g.member = static_cast<decltype(g.member)>(v); } \
  }
const SwitchRow kSwitchRows[] = {
    TARVEX_SWITCH("SurfaceType", GraphContour.SurfaceType),
    TARVEX_SWITCH("WireFrameType", GraphContour.WireFrameType),
    TARVEX_SWITCH("PointType", GraphPoint.PointType),
    TARVEX_SWITCH("BubbleRadiusType", GraphPoint.BubbleRadiusType),
    TARVEX_SWITCH("VectorSizeType", GraphVector.VectorSizeType),
    TARVEX_SWITCH("ArrowSize", GraphVector.ArrowSize),
    TARVEX_SWITCH("ScaleDataType", ColorMap.ScaleDataType),
};
#undef TARVEX_SWITCH

std::vector<double> SwitchValues(const CGraphModel& g) {
  std::vector<double> v;
  for (const SwitchRow& row : kSwitchRows) v.push_back(row.Get(g));
  return v;
}

}  // namespace

namespace {

// A data set with d's fields (path, types, texts, column mapping) and none of its arrays; d
// stays as it is.
CGraphDataSet FieldsOf(CGraphDataSet& d) {
  BigVector<double> points = std::move(d.Points), values = std::move(d.Values);
  BigVector<int32_t> numbers = std::move(d.PointNumbers);
  BigVector<GraphElement> elements = std::move(d.Elements);
  CGraphDataSet fields = d;  // the arrays are empty now, so this is cheap
  d.Points = std::move(points);
  d.Values = std::move(values);
  d.PointNumbers = std::move(numbers);
  d.Elements = std::move(elements);
  fields.FreeData();
  return fields;
}

}  // namespace

bool CGraphDocument::HasData() const { return graph_.DataSet.PointCount > 0; }

// ---- data operations ------------------------------------------------------------------------

void CGraphDocument::RunLoadJob(CDataLoadJob& job) {
  if (Services.RunLoad)
    Services.RunLoad(job);
  else
    job.Run();
}

CGraphDocument::LoadOutcome CGraphDocument::ReadSource(CGraphDataSet fields, bool clipboard, bool wantSettings,
                                                       CDataLoadJob& job, bool quiet) {
  if (clipboard) {
    // Only the text is taken here; what is made of it is the load's work, wherever that runs.
    std::string text;
    if (!Services.ClipboardText || !Services.ClipboardText(text)) return LoadOutcome::kFailed;
    job.Pasted = true;
    job.PastedText = std::move(text);
  }
  job.Data = std::move(fields);
  // A paste is written to a .csv temporary unless it is read as a table through its mapping.
  job.ReadSettingsBlock = wantSettings && graph_.ReadCsvSettingDataFlg &&
                          (clipboard ? job.Data.TableColumns.Empty() : LowerExtension(job.Data.FilePath) == ".csv");
  RenderTrace("load start");
  RunLoadJob(job);
  if (job.Cancelled()) return LoadOutcome::kCancelled;
  // The readers' messages, here on the calling thread in their order. Clipboard data is read from
  // a temporary file of our own: that it cannot be opened is left to the caller's own message.
  // Its reason (no memory for the table, say) goes with "Clipboard Error" instead.
  if (clipboard) {
    for (const Message& m : job.Reported.List())
      if (m.text == kMsgCannotOpen && !m.reason.empty()) NoteFailureReason(m.reason);
    job.Reported.Remove(kMsgCannotOpen);
  }
  if (!quiet) {
    if (!job.Ok && Services.OneMessagePerFailure && !job.Reported.Empty()) {
      // One box for the failure: what the reader said becomes the reason of the command's message.
      std::string reason;
      for (const Message& m : job.Reported.List()) {
        if (!reason.empty()) reason += '\n';
        reason += m.reason.empty() ? m.text : m.text + " (" + m.reason + ")";
      }
      const std::string pending = TakeFailureReason();
      if (!pending.empty()) reason += "\n" + pending;
      NoteFailureReason(reason);
    } else {
      ShowMessages(job.Reported);
    }
  }
  if (!job.Ok) return LoadOutcome::kFailed;
  RenderTrace("data read");
  return LoadOutcome::kLoaded;
}

bool CGraphDocument::TakeLoaded(CDataLoadJob& job, bool clipboard) {
  CGraphModel& g = graph_;
  CGraphDataSet& d = g.DataSet;
  const int32_t previousCount = d.PointCount;
  d = std::move(job.Data);
  g.ClipboardDataFlg = clipboard;
  // The marked points belong to the data they were picked on.
  g.Selection.Clear();
  TurnBackSwitches(d);
  const std::vector<double> before = SwitchValues(g);

  if (previousCount < 1 || g.ReadAfterScaleResetFlg) {
    ApplyDataPresets(g);
    g.ColorMap.ResetScaleToData(d);
    ResetScalesFromData(g.Scales, d);
    ResetBarSize(g);
  } else {
    g.ColorMap.SetDataRange(d);
    UpdateDataRanges(g.Scales, d);
  }

  const std::string ext = LowerExtension(d.FilePath);
  // Meshes from other programs get the same scale on all axes; a table's columns (degrees,
  // kilometres, magnitudes) keep their own, like a graph data file's.
  const bool table = !d.TableColumns.Empty() && (ext == ".tsv" || ext == ".txt" || ext == ".dat");
  if (ext != ".csv" && !table) g.SameDataScaleFlg = true;

  bool ok = true;
  if (job.ReadSettingsBlock) {
    ApplyCsvPresets(g);
    ok = job.SettingsFile && ReadSettings(*job.SettingsFile, g);
  }
  RecordSwitches(before);
  RenderTrace("data prepared");
  return ok;
}

void CGraphDocument::TurnBackSwitches(const CGraphDataSet& incoming) {
  if (incoming.FormatType == autoFormatType_ && incoming.StructureType == autoStructureType_) return;
  for (const AutoSwitch& s : autoSwitches_) {
    const SwitchRow& row = kSwitchRows[s.Row];
    // A switch the person changed since reads differently and is theirs.
    if (row.Get(graph_) == s.After) row.Set(graph_, s.Before);
  }
  autoSwitches_.clear();
}

void CGraphDocument::RecordSwitches(const std::vector<double>& before) {
  const CGraphDataSet& d = graph_.DataSet;
  autoFormatType_ = d.FormatType;
  autoStructureType_ = d.StructureType;
  const std::vector<double> after = SwitchValues(graph_);
  for (int i = 0; i < static_cast<int>(after.size()); ++i) {
    if (after[i] == before[i]) continue;
    bool known = false;
    for (AutoSwitch& s : autoSwitches_)
      if (s.Row == i) {
        s.After = after[i];  // the value before the first change is the one to go back to
        known = true;
      }
    if (!known) autoSwitches_.push_back({i, before[i], after[i]});
  }
  // A switch the person has since set to something else is no longer the data's.
  std::erase_if(autoSwitches_, [&](const AutoSwitch& s) { return kSwitchRows[s.Row].Get(graph_) != s.After; });
}

std::vector<std::string> CGraphDocument::AutomaticSwitches() const {
  std::vector<std::string> names;
  for (int i = 0; i < static_cast<int>(std::size(kSwitchRows)); ++i)
    for (const AutoSwitch& s : autoSwitches_)
      if (s.Row == i && kSwitchRows[i].Get(graph_) == s.After) names.push_back(kSwitchRows[i].Name);
  return names;
}

bool CGraphDocument::OpenData() {
  CGraphDataSet& d = graph_.DataSet;
  const bool clipboard = graph_.ClipboardDataFlg;
  d.FreeData();
  CDataLoadJob job;
  if (ReadSource(FieldsOf(d), clipboard, true, job) != LoadOutcome::kLoaded) return false;
  return TakeLoaded(job, clipboard);
}

CGraphDocument::LoadOutcome CGraphDocument::Reload(bool quiet) {
  CGraphModel& g = graph_;
  CGraphDataSet& d = g.DataSet;
  const bool clipboard = g.ClipboardDataFlg;
  // The data shown stays until the new data is there; a read that fails leaves it as it was.
  CDataLoadJob job;
  const LoadOutcome outcome = ReadSource(FieldsOf(d), clipboard, false, job, quiet);
  if (outcome != LoadOutcome::kLoaded) return outcome;
  // The marks belong to the data that goes now.
  g.Selection.Clear();
  d = std::move(job.Data);
  // A colour range that was the old data's own follows the new data; one the person fixed stays.
  // The axes with automatic scales follow through their data ranges.
  const bool colorsFollow = g.ColorMap.RangeFollowsData();
  g.ColorMap.SetDataRange(d);
  if (colorsFollow) g.ColorMap.ResetScaleToData(d);
  UpdateDataRanges(g.Scales, d);
  RenderTrace("data prepared");
  return outcome;
}

bool CGraphDocument::ReloadData() { return Reload() == LoadOutcome::kLoaded; }

bool CGraphDocument::SaveData(const std::string& path) const {
  return WriteGraphDataFile(path, graph_.DataSet, SettingLines(graph_));
}

// ---- document operations --------------------------------------------------------------------

bool CGraphDocument::OpenGraphFile(const std::string& path) {
  CGraphDataSet& d = graph_.DataSet;
  // The data shown stays as it is, source and pictures too, until new data has been read.
  CGraphDataSet fields = FieldsOf(d);
  fields.FilePath = path;
  // A mapping belongs to the table it was given for; the window asks again for another file.
  if (Services.AskColumnMapping && path != d.FilePath) fields.TableColumns = {};
  CDataLoadJob job;
  LoadOutcome outcome = ReadSource(fields, false, true, job);
  bool declined = false;
  if (outcome == LoadOutcome::kFailed && Services.AskColumnMapping && fields.TableColumns.Empty() &&
      MayBeColumnTable(path)) {
    ColumnMapping mapping;
    declined = !Services.AskColumnMapping(path, mapping, std::string());
    if (!declined) {
      ClearFailureReason();
      fields.TableColumns = mapping;
      CDataLoadJob again;
      outcome = ReadSource(fields, false, true, again);
      job.Data = std::move(again.Data);
      job.Ok = again.Ok;
      job.ReadSettingsBlock = again.ReadSettingsBlock;
      job.SettingsFile = std::move(again.SettingsFile);
    }
  }
  // A load given up leaves everything as it was and counts as no failure, like a declined one.
  if (outcome == LoadOutcome::kCancelled) return true;
  if (outcome != LoadOutcome::kLoaded || job.Data.PointCount < 1) {
    if (declined) ClearFailureReason();
    return declined;
  }
  const bool ok = TakeLoaded(job, false);
  if (ok && Services.AddRecentFile) Services.AddRecentFile(path);
  UpdateTitle();
  if (Services.ReloadImages) Services.ReloadImages(path);
  NotifyChanged(DocumentChange::kGraph);
  return ok;
}

bool CGraphDocument::OpenDocumentFile(const std::string& path, bool checkReadable) {
  if (checkReadable && !IsReadableFile(path)) {
    NoteFailureReason("no readable file: " + path);
    return false;
  }
  if (!Batch.Classify(path)) return false;
  switch (Batch.FileType) {
    case kFileGraphData:
      return OpenGraphFile(path);
    case kFileBackImage:
      if (Services.LoadBackgroundImage) return Services.LoadBackgroundImage(path);
      graph_.BackImage.FileName = path;
      return true;
    case kFileSetting:
      return LoadSettingFile(path);
    case kFileBatchCommand: {
      // The files it names, then a paint, after which its picture is written.
      std::string failure;
      if (!LoadBatchInputs(*this, failure)) {
        NoteFailureReason(failure);
        return false;
      }
      NotifyChanged(DocumentChange::kGraph);
      return true;
    }
    default:
      // A .tsv or .txt table is no graph data file by its name; where a mapping can be asked
      // for, it opens as one.
      if (Services.AskColumnMapping && MayBeColumnTable(path)) return OpenGraphFile(path);
      return true;
  }
}

bool CGraphDocument::LoadSettingFile(const std::string& path) {
  if (!ReadSettings(path, graph_)) return false;
  KeepSwitchesAsChosen();
  if (Services.ReloadImages) Services.ReloadImages(path);
  if (graph_.View.WindowSizeChangeFlg) NotifyChanged(DocumentChange::kWindowSize);
  NotifyChanged(DocumentChange::kGraph);
  return true;
}

// ---- commands -------------------------------------------------------------------------------

bool CGraphDocument::OpenCommand(const std::string& path) {
  bool ok = OpenGraphFile(path);
  if (!ok) ShowWarning("Open Error");
  return ok;
}

bool CGraphDocument::ReloadCommand() {
  const LoadOutcome outcome = Reload();
  if (outcome == LoadOutcome::kLoaded) {
    NotifyChanged(DocumentChange::kGraph);
  } else if (outcome == LoadOutcome::kFailed) {
    ShowWarning("Open Error");
  }
  return outcome == LoadOutcome::kLoaded;
}

bool CGraphDocument::AutoReloadCommand() {
  CGraphModel& g = graph_;
  CGraphDataSet& d = g.DataSet;
  if (g.ClipboardDataFlg || !HasData() || !IsReadableFile(d.FilePath)) return false;
  // A writer may still be at it: what fails to read now is simply tried again at its next change.
  // The graph, its marks and its scales only change after a read that worked. The read's own
  // messages are dropped; whatever else the window shows while it runs still shows.
  const bool ok = Reload(true) == LoadOutcome::kLoaded && HasData();
  ClearFailureReason();
  if (!ok) return false;
  NotifyChanged(DocumentChange::kGraph);
  return true;
}

bool CGraphDocument::ClipboardCommand() {
  ClearFailureReason();
  // A new paste is a new table: a mapping given for earlier data does not carry over.
  CGraphDataSet fields = FieldsOf(graph_.DataSet);
  fields.TableColumns = {};
  CDataLoadJob job;
  LoadOutcome outcome = ReadSource(fields, true, true, job);
  if (outcome == LoadOutcome::kFailed && !job.PastedTable.empty()) {
    // A table with a row of names: its columns are chosen as for a file holding such a table.
    const std::string table = std::move(job.PastedTable);
    job.PastedTable.clear();
    ColumnMapping mapping;
    const bool given = Services.AskColumnMapping && Services.AskColumnMapping(table, mapping, kClipboardTableName);
    if (!given) {
      std::remove(table.c_str());
      // Declined: everything stays as it was, as for a file.
      if (Services.AskColumnMapping) return true;
      NoteFailureReason("the pasted table has a row of column names; its columns have to be chosen");
    } else {
      ClearFailureReason();
      fields.FilePath = table;
      fields.TableColumns = mapping;
      CDataLoadJob again;
      outcome = ReadSource(fields, false, false, again);
      std::remove(table.c_str());
      job.Data = std::move(again.Data);
      job.Ok = again.Ok;
      job.ReadSettingsBlock = false;
      job.SettingsFile.reset();
    }
  }
  if (outcome == LoadOutcome::kCancelled) return true;
  if (outcome != LoadOutcome::kLoaded || job.Data.PointCount < 1) {
    ShowWarning("Clipboard Error");
    return false;
  }
  const bool ok = TakeLoaded(job, true);
  if (!ok) ShowWarning("Clipboard Error");
  UpdateTitle();
  NotifyChanged(DocumentChange::kGraph);
  return ok;
}

bool CGraphDocument::SaveCommand(const std::string& chosenPath) {
  // The message shows this save's reason, not one an earlier command left.
  ClearFailureReason();
  const std::string path = WithCsvExtension(chosenPath);
  if (!SaveData(path)) {
    // The document still stands for its old source: pointing it at a file that was not
    // written would make the next reload read something else, or nothing.
    ShowWarning("Save Error");
    return false;
  }
  graph_.ClipboardDataFlg = false;
  graph_.DataSet.FilePath = path;
  UpdateTitle();
  return true;
}

bool CGraphDocument::OpenSettingCommand(const std::string& path) {
  bool ok = LoadSettingFile(path);
  if (!ok) ShowWarning("Open Error");
  return ok;
}

bool CGraphDocument::SaveSettingCommand(const std::string& path) {
  ClearFailureReason();
  CTextLineList list;
  WriteSettings(graph_, list);
  list.Path = path;
  bool ok = SaveTextLines(list);
  if (!ok) ShowWarning("Save Error");
  return ok;
}

bool CGraphDocument::SaveJobCommand(const std::string& chosenPath) {
  namespace fs = std::filesystem;
  ClearFailureReason();
  fs::path job(chosenPath);
  job.replace_extension(".txt");
  const fs::path base = job.parent_path() / job.stem();
  const std::string settingsName = job.stem().string() + "-settings.txt";
  const std::string pictureName = job.stem().string() + ".png";
  std::string data = graph_.DataSet.FilePath;
  if (!graph_.ClipboardDataFlg) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(data, ec);
    if (!ec) data = absolute.string();
  }
  CTextLineList settings;
  WriteSettings(graph_, settings);
  settings.Path = (job.parent_path() / settingsName).string();
  // The job's own names are bare: they are found beside the job wherever it is moved with them.
  CTextLineList lines;
  lines.Path = job.string();
  lines.Lines = {"[CommandLine]",
                 "GraphFileName=" + (graph_.ClipboardDataFlg ? job.stem().string() + "-data.csv" : data),
                 "SettingFileName=" + settingsName, "OutputImageFileName=" + pictureName, "ApplicationCloseFlg=1"};
  // Both files must read back as written, or the job would run on other files than it names
  // (a line break in a name would even add lines of its own): checked before anything is written.
  std::string settingsBytes, jobBytes, problem;
  bool ok =
      FaithfulFileBytes(settings.Lines, settingsBytes, problem) && FaithfulFileBytes(lines.Lines, jobBytes, problem);
  if (!ok) NoteFailureReason("the job cannot be written as it is meant: " + problem);
  if (ok && graph_.ClipboardDataFlg) ok = SaveData(base.string() + "-data.csv");
  ok = ok && ReplaceFile(settings.Path, settingsBytes);
  ok = ok && ReplaceFile(lines.Path, jobBytes);
  if (!ok) ShowWarning("Save Error");
  return ok;
}

std::vector<std::string> CGraphDocument::JobFiles(const std::string& chosenPath) const {
  namespace fs = std::filesystem;
  fs::path job(chosenPath);
  job.replace_extension(".txt");
  const fs::path base = job.parent_path() / job.stem();
  std::vector<std::string> files = {job.string(), base.string() + "-settings.txt", base.string() + ".png"};
  if (graph_.ClipboardDataFlg) files.push_back(base.string() + "-data.csv");
  return files;
}

// ---- names and caption ----------------------------------------------------------------------

std::string CGraphDocument::WithCsvExtension(const std::string& path) {
  if (path.empty()) return path;
  std::filesystem::path p(path);
  if (!p.has_filename()) return path;
  p.replace_extension(".csv");
  return p.string();
}

std::string CGraphDocument::DefaultSaveName() const {
  if (graph_.ClipboardDataFlg) return {};
  return WithCsvExtension(FileNameOf(graph_.DataSet.FilePath));
}

std::string CGraphDocument::DataTitle() const {
  if (graph_.DataSet.PointCount < 1) return {};
  if (graph_.ClipboardDataFlg) return "ClipBoard";
  return WithoutExtension(FileNameOf(graph_.DataSet.FilePath));
}

std::string CGraphDocument::CaptionText() const {
  std::string title = DataTitle();
  return title.empty() ? std::string(kApplicationTitle) : title + " - " + kApplicationTitle;
}

void CGraphDocument::UpdateTitle() { NotifyChanged(DocumentChange::kCaption); }

}  // namespace tarvex
