// What a long load running off the window's thread shares with the window: a cancel request the
// readers look at now and then, and the stage they have reached. Both are per thread: the thread
// that runs a load installs them for its lifetime (ScopedLoadControl); a thread without them
// (headless runs, tests) never sees a cancel and reports to nobody.
#pragma once

#include <atomic>

namespace tarvex {

// The stage of a load, in the order a load passes through them.
// kPasting (a paste's text turned into its temporary file) comes before kReading; it is numbered
// last only so that the other stages keep their numbers.
enum class LoadStage : int { kNone = 0, kReading, kParsing, kTriangulating, kPreparing, kPasting };

// Thrown by CheckLoadCancel when the load was asked to stop. It derives from nothing, so the
// readers' handlers of memory failures let it pass; the runner of the load catches it.
struct LoadCancelled {};

// Installs the cancel request and the stage for the calling thread, restoring the previous ones
// at its end. Either pointer may be null.
class ScopedLoadControl {
 public:
  ScopedLoadControl(const std::atomic<bool>* cancel, std::atomic<int>* stage);
  ~ScopedLoadControl();
  ScopedLoadControl(const ScopedLoadControl&) = delete;
  ScopedLoadControl& operator=(const ScopedLoadControl&) = delete;

 private:
  const std::atomic<bool>* previousCancel_;
  std::atomic<int>* previousStage_;
};

// The calling thread's cancel request and stage (null when none), for threads a reader starts
// for part of its work: they install the same ones.
const std::atomic<bool>* CurrentLoadCancel();
std::atomic<int>* CurrentLoadStage();

// Throws LoadCancelled when the calling thread's load was asked to stop.
void CheckLoadCancel();
// Notes the stage the calling thread's load has reached.
void ReportLoadStage(LoadStage stage);

}  // namespace tarvex
