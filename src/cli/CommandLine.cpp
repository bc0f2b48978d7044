// Headless commands: --help, --version, --info, --save-data, --save-settings (with --settings).
#include "cli/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "cli/CliJob.h"
#include "cli/InfoJson.h"
#include "document/GraphDocument.h"
#include "model/GraphModel.h"
#include "platform/MessageSink.h"
#include "schema/SystemSettings.h"

namespace tarvex {
namespace {

// The graph object with the user's system settings, as the desktop document starts.
std::unique_ptr<CGraphModel> NewGraph() {
  auto graph = std::make_unique<CGraphModel>();
  LoadSystemSettings(*graph);
  return graph;
}

std::unique_ptr<CGraphModel> NewGraph(const CliJob& job) {
  auto graph = NewGraph();
  graph->DataSet.TableColumns = job.columns;
  return graph;
}

// Data first, then the setting file; false as soon as one fails (its message is shown).
bool LoadInputs(CGraphDocument& doc, const CliJob& job) {
  if (!job.file.empty() && !doc.OpenCommand(job.file)) return false;
  if (!job.settings.empty() && !doc.OpenSettingCommand(job.settings)) return false;
  return true;
}

int RunInfo(const CliJob& job) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  auto graph = NewGraph(job);
  CGraphDocument doc(*graph);
  bool ok = LoadInputs(doc, job);
  // A table read without --columns: how to name its columns, in "details" after the reasons
  // (the failed load left the data set empty, notes included).
  if (!ok) {
    const std::string hint = ColumnsHint(job.file, job.columns);
    if (!hint.empty()) graph->DataSet.LoadNotes.push_back(hint);
  }
  std::string json = InfoJson(graph->DataSet, ok, sink.messages, job.full, sink.reasons);
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fputc('\n', stdout);
  return ok ? 0 : 1;
}

int RunSave(const CliJob& job) {
  StderrMessageSink sink;
  ScopedMessageSink scope(&sink);
  auto graph = NewGraph(job);
  CGraphDocument doc(*graph);
  if (!LoadInputs(doc, job)) {
    if (const std::string hint = ColumnsHint(job.file, job.columns); !hint.empty()) PrintErrorLine(hint);
    return 1;
  }
  if (job.kind == CliJob::kSaveSettings) return doc.SaveSettingCommand(job.output) ? 0 : 1;
  // The name is taken as given: the writer writes a graph data file whatever the extension.
  if (!doc.SaveData(job.output)) {
    ShowWarning("Save Error");
    return 1;
  }
  return 0;
}

}  // namespace

int UsageError(const std::string& what) {
  PrintErrorLine(what + " (see tarvex --help)");
  return 2;
}

int RunCliJob(const CliJob& job) {
  switch (job.kind) {
    case CliJob::kHelp:
      std::fputs(CommandLineUsage().c_str(), stdout);
      return 0;
    case CliJob::kVersion:
      std::printf("tarvex %s\n", TARVEX_VERSION);
      return 0;
    case CliJob::kInfo:
      return RunInfo(job);
    case CliJob::kSaveData:
    case CliJob::kSaveSettings:
      return RunSave(job);
    case CliJob::kUsageError:
      return UsageError(job.error);
    default:
      return UsageError("nothing to run");
  }
}

}  // namespace tarvex
