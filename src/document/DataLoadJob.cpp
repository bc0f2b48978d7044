// The load of one data file into a data set of its own.
#include "document/DataLoadJob.h"

#include <chrono>

#include "io/DataFileLoad.h"
#include "platform/MessageSink.h"
#include "platform/PathText.h"

namespace tarvex {

void CDataLoadJob::Run() {
  if (Early && Early->TakeInto(*this)) return;
  ScopedLoadControl control(&Cancel, &Stage);
  Ok = false;
  SettingsFile.reset();
  Reported = Messages();
  try {
    CheckLoadCancel();
    Ok = LoadDataFile(Data, Reported);
    if (Ok && ReadSettingsBlock) {
      CheckLoadCancel();
      auto file = std::make_unique<TextFileBuffer>(Data.FilePath);
      if (file->LoadWholeFile()) {
        // Known now, the window's thread need not look through the whole file for it.
        (void)file->Encoding();
        SettingsFile = std::move(file);
      }
    }
    CheckLoadCancel();
  } catch (const LoadCancelled&) {
    Ok = false;
    Data.FreeData();
    SettingsFile.reset();
    Reported = Messages();
  }
}

void CEarlyLoad::Start(const std::string& path) {
  job_.Data.FilePath = path;
  job_.ReadSettingsBlock = LowerExtension(path) == ".csv";
  thread_ = std::thread([this] {
    reason_ = job_.RunOnThread(shown_);
    done_ = true;
  });
}

std::string CDataLoadJob::RunOnThread(RecordingMessageSink& shown) {
  ScopedThreadMessageSink scope(&shown);
  ClearFailureReason();
  try {
    Run();
  } catch (...) {
    // Whatever else stopped the reader: nothing was loaded.
    Ok = false;
  }
  std::string reason = PendingFailureReason();
  ClearFailureReason();
  return reason;
}

bool CEarlyLoad::TakeInto(CDataLoadJob& job) {
  if (taken_ || !thread_.joinable() || job.Data.FilePath != job_.Data.FilePath || !job.Data.TableColumns.Empty())
    return false;
  taken_ = true;
  while (!done_) {
    if (job.Cancelled()) job_.Cancel = true;
    job.Stage = job_.Stage.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  thread_.join();
  job.Stage = job_.Stage.load();
  // Given up here or there: as a load given up, nothing.
  if (job.Cancelled() || job_.Cancelled()) {
    job.Cancel = true;
    job.Ok = false;
    return true;
  }
  // The fields the job came with stay; the data read replaces them.
  job.Data = std::move(job_.Data);
  job.Ok = job_.Ok;
  job.SettingsFile = job.ReadSettingsBlock ? std::move(job_.SettingsFile) : nullptr;
  job.Reported = std::move(job_.Reported);
  for (size_t i = 0; i < shown_.messages.size(); ++i) ShowWarningWithReason(shown_.messages[i], shown_.reasons[i]);
  if (!reason_.empty()) NoteFailureReason(reason_);
  return true;
}

CEarlyLoad::~CEarlyLoad() {
  if (!thread_.joinable()) return;
  job_.Cancel = true;
  thread_.join();
}

}  // namespace tarvex
