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

// A lone FILE without a display: a batch command file runs as with --headless; anything else is
// drawn to FILE's name with .png, as the window would have shown it.
int RunHeadlessFile(const std::string& path);

}  // namespace tarvex
