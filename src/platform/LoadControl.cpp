// The per-thread cancel request and stage of a load.
#include "platform/LoadControl.h"

namespace tarvex {
namespace {
// Null by default, so a thread that never installs a ScopedLoadControl never throws in
// CheckLoadCancel and reports no stage.
thread_local const std::atomic<bool>* t_cancel = nullptr;
thread_local std::atomic<int>* t_stage = nullptr;
}  // namespace

// Keeps the pointers already installed, so nested scopes on one thread restore them in reverse
// order.
ScopedLoadControl::ScopedLoadControl(const std::atomic<bool>* cancel, std::atomic<int>* stage)
    : previousCancel_(t_cancel), previousStage_(t_stage) {
  t_cancel = cancel;
  t_stage = stage;
}

ScopedLoadControl::~ScopedLoadControl() {
  t_cancel = previousCancel_;
  t_stage = previousStage_;
}

const std::atomic<bool>* CurrentLoadCancel() { return t_cancel; }
std::atomic<int>* CurrentLoadStage() { return t_stage; }

void CheckLoadCancel() {
  // A relaxed load: only the flag's own value is read here.
  if (t_cancel && t_cancel->load(std::memory_order_relaxed)) throw LoadCancelled{};
}

void ReportLoadStage(LoadStage stage) {
  if (t_stage) t_stage->store(static_cast<int>(stage), std::memory_order_relaxed);
}

}  // namespace tarvex
