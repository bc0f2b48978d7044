// Headless commands: --help, --version, --info.
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>

#include "app/InfoJson.h"
#include "data/GraphDataSet.h"
#include "platform/MessageSink.h"

namespace tarvex {
namespace {

const char kUsage[] =
    "Usage: tarvex [FILE]\n"
    "       tarvex --info [--full] FILE\n"
    "       tarvex --help | --version\n"
    "\n"
    "Opens FILE (graph data .csv, .stl, .dxf, .ply) in the main window.\n"
    "\n"
    "  --info FILE     load FILE and print a JSON description of the loaded data\n"
    "  --full          with --info: include points, elements, values and point numbers\n"
    "  --help          show this help\n"
    "  --version       show the version\n";

int UsageError(const std::string& what) {
  std::fprintf(stderr, "tarvex: %s (see tarvex --help)\n", what.c_str());
  return 2;
}

int RunInfo(const std::string& file, bool full) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  CGraphDataSet data;
  data.SetFilePath(file);
  bool ok = data.Load();
  if (!ok) sink.Warning("Open Error");
  std::string json = InfoJson(data, ok, sink.messages, full);
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fputc('\n', stdout);
  return ok ? 0 : 1;
}

}  // namespace

CommandLineResult RunCommandLine(const std::vector<std::string>& args) {
  CommandLineResult r;
  bool info = false, full = false;
  std::vector<std::string> files;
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
    if (a == "--info") {
      info = true;
    } else if (a == "--full") {
      full = true;
    } else if (a == "--") {
      files.insert(files.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (a.size() > 1 && a[0] == '-') {
      r.exitCode = UsageError("unknown option " + a);
      return r;
    } else {
      files.push_back(a);
    }
  }
  if (files.size() > 1) {
    r.exitCode = UsageError("one file at a time");
    return r;
  }
  if (full && !info) {
    r.exitCode = UsageError("--full goes with --info");
    return r;
  }
  if (info) {
    if (files.empty()) {
      r.exitCode = UsageError("--info needs a file");
      return r;
    }
    r.exitCode = RunInfo(files[0], full);
    return r;
  }
  r.startDesktop = true;
  if (!files.empty()) r.file = files[0];
  return r;
}

}  // namespace tarvex
