// CDataLoadJob: one read of a data file into a data set of its own, never the one on the screen,
// so it can run on another thread while the window goes on drawing the graph it has. What the
// load needs comes in with Data (its path, the message flag, a table's column mapping); the data,
// and the settings block's file when asked for, come out. A cancel request makes it stop at the
// readers' next look and leaves nothing.
#pragma once

#include <atomic>
#include <memory>

#include "data/GraphDataSet.h"
#include "io/TextFileBuffer.h"
#include "platform/LoadControl.h"
#include "platform/Messages.h"

namespace tarvex {

class CDataLoadJob {
 public:
  // In: the fields a load goes by; out: the data read (arrays empty when nothing was).
  CGraphDataSet Data;
  // In: after a load that worked, the file is read once more for its settings block.
  bool ReadSettingsBlock = false;

  // Out: whether data was read, and the file for its settings block (null when it was not
  // asked for or could not be read).
  bool Ok = false;
  std::unique_ptr<TextFileBuffer> SettingsFile;
  // Out: what the readers had to say, for the caller to show on its own thread.
  Messages Reported;

  // Set from any thread to stop the load; a cancelled job's results count for nothing.
  std::atomic<bool> Cancel{false};
  // The stage reached (a LoadStage), for the window to show.
  std::atomic<int> Stage{0};

  bool Cancelled() const { return Cancel.load(); }
  LoadStage CurrentStage() const { return static_cast<LoadStage>(Stage.load()); }

  // Reads, on the calling thread. The readers' messages are kept in Reported; the reason for a
  // failure stays noted on the calling thread.
  void Run();
};

}  // namespace tarvex
