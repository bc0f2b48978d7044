// CDataLoadJob: one read of a data file into a data set of its own, never the one on the screen,
// so it can run on another thread while the window goes on drawing the graph it has. What the
// load needs comes in with Data (its path, the message flag, a table's column mapping); the data,
// and the settings block's file when asked for, come out. A cancel request makes it stop at the
// readers' next look and leaves nothing.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "data/GraphDataSet.h"
#include "io/TextFileBuffer.h"
#include "platform/LoadControl.h"
#include "platform/MessageSink.h"
#include "platform/Messages.h"

namespace tarvex {

class CEarlyLoad;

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

  // In: a read of the same file begun earlier, whose result this job takes instead of reading
  // again when it asks for the same (see CEarlyLoad); null for none.
  CEarlyLoad* Early = nullptr;

  // Reads, on the calling thread. The readers' messages are kept in Reported; the reason for a
  // failure stays noted on the calling thread.
  void Run();
  // Run() on a thread of its own: what the read shows goes to shown, the reason it noted for a
  // failure is returned (the thread's own is left clear), and nothing it throws gets out.
  std::string RunOnThread(RecordingMessageSink& shown);
};

// The read of the data file named at the start, begun before the window exists so that it runs
// while the window comes up. The first load of the same file (same path, no column mapping) takes
// its result, as if it had read the file itself: the data, the settings block's file, the
// messages and the reason for a failure. Its destructor gives up a read nobody took.
class CEarlyLoad {
 public:
  CEarlyLoad() = default;
  ~CEarlyLoad();
  CEarlyLoad(const CEarlyLoad&) = delete;
  CEarlyLoad& operator=(const CEarlyLoad&) = delete;

  // Starts reading path (and its settings block, when it is a .csv file) on a thread.
  void Start(const std::string& path);
  // On job's thread: when job reads the same file, waits for the early read (passing on job's
  // cancel request and showing its stage), moves the result into job and returns true; else, or
  // when the result was taken already, false.
  bool TakeInto(CDataLoadJob& job);

 private:
  CDataLoadJob job_;
  std::thread thread_;
  std::atomic<bool> done_{false};
  bool taken_ = false;
  // What the read showed and the reason it noted, kept for the job that takes it.
  RecordingMessageSink shown_;
  std::string reason_;
};

}  // namespace tarvex
