// Batch command files without a window: `tarvex --headless BATCH.txt` always, and
// `tarvex BATCH.txt` when there is no display. Loads the graph data file, the setting file and
// the background picture the file names, in that order, draws one off-screen frame and writes
// the output picture. Exit codes 0 (done), 1 (an input or the picture failed), 2 (wrong usage);
// messages go to stderr, and nothing is written once an input has failed.
#pragma once

#include <string>
#include <vector>

namespace tarvex {

// Runs the batch command file at path; returns the exit code.
int RunBatchFile(const std::string& path);

// Entry for main(): handles `--headless FILE`, and a lone FILE that is a batch command file
// when no display is available. Returns true (with the exit code) when it handled the
// arguments; false leaves them to the other command-line faces.
bool RunBatchCommandLine(const std::vector<std::string>& args, int& exitCode);

}  // namespace tarvex
