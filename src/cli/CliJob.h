// The command line read in one place: every way of starting tarvex becomes one job, which
// main() hands to the code that runs it. Reading has no side effects; running is elsewhere.
#pragma once

#include <string>
#include <vector>

#include "data/ColumnMapping.h"

namespace tarvex {

struct CliJob {
  enum Kind {
    kDesktop,       // the main window, with file when not empty
    kHelp,          // --help
    kVersion,       // --version
    kInfo,          // --info [--full] FILE
    kSaveData,      // --save-data OUT DATA
    kSaveSettings,  // --save-settings OUT [DATA]
    kRender,        // --render OUT DATA
    kBatch,         // --headless BATCH
    kHeadlessFile,  // a lone FILE without a display: a batch command file runs, data is drawn
    kUsageError,    // wrong usage: error says why (exit code 2)
  } kind = kDesktop;
  std::string file;           // FILE, DATA or BATCH
  std::string output;         // the picture or file to write
  std::string settings;       // --settings
  bool full = false;          // --full
  bool fit = false;           // --fit
  int width = 0, height = 0;  // --size; 0: the loaded settings' window size
  int view = -1;              // --view 0..6; -1: the start or settings' view
  ColumnMapping columns;      // --columns
  std::string error;          // kUsageError: the reason, without the "see --help" hint
};

// Reads the arguments (without the program name); hasDisplay tells whether a window system is
// reachable, which decides what a lone FILE means.
CliJob ParseCommandLine(const std::vector<std::string>& args, bool hasDisplay);

// The line that follows a failed load of an ordinary table read without --columns: how to name
// its columns, with a first guess ("" when path is no such table or columns were given).
std::string ColumnsHint(const std::string& path, const ColumnMapping& given);

// Largest picture side --size accepts.
inline constexpr int kMaxPictureSide = 16384;

// The usage text of --help.
std::string CommandLineUsage();

}  // namespace tarvex
