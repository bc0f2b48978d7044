// Headless commands: --help, --version, --info, --save-data, --save-settings (with --settings).
// Every job runs through the document, so it loads exactly as the desktop does.
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/GraphDocument.h"
#include "app/InfoJson.h"
#include "graph/GraphModel.h"
#include "io/ColumnTable.h"
#include "platform/MessageSink.h"
#include "settings/SystemSettings.h"

namespace tarvex {
namespace {

// Printed unchanged to stdout by --help or -h. RunCommandLine then returns at once with exit code
// 0 and no desktop, whatever other arguments came before or after.
const char kUsage[] =
    "Usage: tarvex [FILE]\n"
    "       tarvex --render OUT [--settings S.txt] [--size WxH] [--view N] [--fit] DATA\n"
    "       tarvex --info [--full] [--settings S.txt] [--columns MAP] FILE\n"
    "       tarvex --save-data OUT.csv [--settings S.txt] [--columns MAP] DATA\n"
    "       tarvex --save-settings OUT.txt [--settings S.txt] [DATA]\n"
    "       tarvex --headless BATCH.txt\n"
    "       tarvex --help | --version\n"
    "\n"
    "Opens FILE (graph data .csv, .stl, .dxf, .ply, a picture, a setting file or a batch\n"
    "command file) in the main window.\n"
    "\n"
    "  --render OUT           draw DATA off-screen and write the picture OUT (.png, .jpg,\n"
    "                         .bmp, .tif, .gif); --size WxH (default 775x560), --view N (0-6),\n"
    "                         --fit (fit the graph to the picture first, as the window's F)\n"
    "  --info FILE            load FILE and print a JSON description of the loaded data\n"
    "  --full                 with --info: include points, elements, values and point numbers\n"
    "  --save-data OUT        load DATA and write it as a graph data file with its settings\n"
    "  --save-settings OUT    write the settings (defaults, DATA's settings block, S) to OUT\n"
    "  --settings S           apply the setting file S after the data is loaded\n"
    "  --columns MAP          read a table with a row of column names (.csv, .tsv, .txt that\n"
    "                         is no graph data file) as points: x=NAME,y=NAME,z=NAME[,v=NAME...]\n"
    "                         (names or 1-based numbers; v up to four times), optionally\n"
    "                         sep=tab|comma|semicolon|space, header=yes|no,\n"
    "                         layout=points|surface\n"
    "  --headless BATCH       run a batch command file off-screen (also BATCH alone without a\n"
    "                         display): load what it names, write its output picture\n"
    "  --help                 show this help\n"
    "  --version              show the version\n";

// Every parse error goes through here. The message and a pointer to --help go to the error output,
// and exit code 2 keeps usage mistakes apart from a load or save that failed, which returns 1.
int UsageError(const std::string& what) {
  PrintErrorLine(what + " (see tarvex --help)");
  return 2;
}

// Everything the parse collects before anything runs. kind stays kNone when no headless command
// was named, and then the desktop starts with file.
struct Job {
  enum Kind { kNone, kInfo, kSaveData, kSaveSettings } kind = kNone;
  bool full = false;
  std::string output;    // --save-data / --save-settings target
  std::string settings;  // --settings
  std::string file;      // FILE / DATA
  ColumnMapping columns;  // --columns
};

// The graph object with the user's system settings, as the desktop document starts.
std::unique_ptr<CGraphModel> NewGraph() {
  // System settings go in before any file is read, so a data file's settings block and a
  // --settings file are applied on top of them.
  auto graph = std::make_unique<CGraphModel>();
  LoadSystemSettings(*graph);
  return graph;
}

std::unique_ptr<CGraphModel> NewGraph(const Job& job) {
  auto graph = NewGraph();
  // The column mapping is put on the data set before the load, because the load reads the table's
  // columns by it.
  graph->DataSet.TableColumns = job.columns;
  return graph;
}

// Data first, then the setting file; false as soon as one fails (its message is shown).
bool LoadInputs(CGraphDocument& doc, const Job& job) {
  // Data first, then S, so the setting file takes effect after the data's own settings block, as
  // the help text orders it for --save-settings. An empty name skips that step, so --save-settings
  // without DATA loads only S.
  if (!job.file.empty() && !doc.OpenCommand(job.file)) return false;
  if (!job.settings.empty() && !doc.OpenSettingCommand(job.settings)) return false;
  return true;
}

int RunInfo(const Job& job) {
  RecordingMessageSink sink;
  // The recording sink stays installed until the function returns, so each message of the load is
  // kept for the JSON instead of being shown.
  ScopedMessageSink scope(&sink);
  auto graph = NewGraph(job);
  CGraphDocument doc(*graph);
  bool ok = LoadInputs(doc, job);
  // The JSON is written even when loading failed: ok goes into it with the collected messages and
  // reasons, and the shell sees the failure only as exit code 1.
  std::string json = InfoJson(graph->DataSet, ok, sink.messages, job.full, sink.reasons);
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fputc('\n', stdout);
  return ok ? 0 : 1;
}

int RunSave(const Job& job) {
  StderrMessageSink sink;
  ScopedMessageSink scope(&sink);
  auto graph = NewGraph(job);
  CGraphDocument doc(*graph);
  if (!LoadInputs(doc, job)) return 1;
  // Settings are written even when no data file was named, since LoadInputs skipped that step.
  if (job.kind == Job::kSaveSettings) return doc.SaveSettingCommand(job.output) ? 0 : 1;
  // The name is taken as given: the writer writes a graph data file whatever the extension.
  if (!doc.SaveData(job.output)) {
    ShowWarning("Save Error");
    return 1;
  }
  return 0;
}

}  // namespace

CommandLineResult RunCommandLine(const std::vector<std::string>& args) {
  CommandLineResult r;
  Job job;
  std::vector<std::string> files;
  // Naming the same command twice is accepted (--info --info). Naming a different command from the
  // one already set fails.
  auto setKind = [&](Job::Kind k) {
    if (job.kind != Job::kNone && job.kind != k) return false;
    job.kind = k;
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return r;
    }
    if (a == "--version") {
      std::printf("tarvex %s\n", TARVEX_VERSION);
      return r;
    }
    // These four options take the next argument as their value whatever it is, so "--settings
    // --full" takes --full as the setting file's name. Only a missing or empty next argument is
    // refused.
    const bool takesValue = a == "--save-data" || a == "--save-settings" || a == "--settings" || a == "--columns";
    if (takesValue && (i + 1 >= args.size() || args[i + 1].empty())) {
      r.exitCode = UsageError(a + " needs a file name");
      return r;
    }
    if (a == "--info" || a == "--save-data" || a == "--save-settings") {
      Job::Kind k = a == "--info" ? Job::kInfo : a == "--save-data" ? Job::kSaveData : Job::kSaveSettings;
      if (!setKind(k)) {
        r.exitCode = UsageError("--info, --save-data and --save-settings go one at a time");
        return r;
      }
      // --info takes no value here; its file comes from the plain arguments.
      if (takesValue) job.output = args[++i];
    } else if (a == "--settings") {
      job.settings = args[++i];
    } else if (a == "--columns") {
      std::string error;
      if (!ParseColumnMapping(args[++i], job.columns, error)) {
        r.exitCode = UsageError("--columns: " + error);
        return r;
      }
    } else if (a == "--full") {
      job.full = true;
    } else if (a == "--") {
      // Everything after -- is a file name, even one starting with a dash.
      files.insert(files.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (a.size() > 1 && a[0] == '-') {
      r.exitCode = UsageError("unknown option " + a);
      return r;
    } else {
      files.push_back(a);
    }
  }
  // This is checked only after every argument is read, so the file may come anywhere among the
  // options.
  if (files.size() > 1) {
    r.exitCode = UsageError("one file at a time");
    return r;
  }
  if (!files.empty()) job.file = files[0];
  // These checks run after the whole parse, so option order does not matter: "--full --info a.csv"
  // works like "--info --full a.csv".
  if (job.full && job.kind != Job::kInfo) {
    r.exitCode = UsageError("--full goes with --info");
    return r;
  }
  if (!job.columns.Empty() && job.kind != Job::kInfo && job.kind != Job::kSaveData) {
    r.exitCode = UsageError("--columns goes with --info, --save-data or --render");
    return r;
  }
  // Without a command the desktop would start and S would go unused, so the combination is
  // refused.
  if (!job.settings.empty() && job.kind == Job::kNone) {
    r.exitCode = UsageError("--settings goes with --info, --save-data or --save-settings");
    return r;
  }
  switch (job.kind) {
    case Job::kInfo:
      if (job.file.empty()) {
        r.exitCode = UsageError("--info needs a file");
        return r;
      }
      r.exitCode = RunInfo(job);
      return r;
    case Job::kSaveData:
      if (job.file.empty()) {
        r.exitCode = UsageError("--save-data needs a data file");
        return r;
      }
      r.exitCode = RunSave(job);
      return r;
    // No file check here: settings can be written from the defaults and S alone.
    case Job::kSaveSettings:
      r.exitCode = RunSave(job);
      return r;
    case Job::kNone:
      break;
  }
  // Reached only when no headless command was named: the window opens, with the file when one was
  // given.
  r.startDesktop = true;
  r.file = job.file;
  return r;
}

}  // namespace tarvex
