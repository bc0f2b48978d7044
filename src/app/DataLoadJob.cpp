// The load of one data file into a data set of its own.
#include "app/DataLoadJob.h"

#include <chrono>

#include "io/DataFileLoad.h"
#include "platform/MessageSink.h"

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

namespace {

// Keeps what the early read shows, with the reason that goes with each.
class KeepingSink : public MessageSink {
 public:
  explicit KeepingSink(Messages& kept) : kept_(kept) {}
  void Warning(const std::string& utf8Text) override { kept_.Add(utf8Text); }
  void WarningWithReason(const std::string& utf8Text, const std::string& reason) override {
    kept_.Add(utf8Text, reason);
  }

 private:
  Messages& kept_;
};

}  // namespace

void CEarlyLoad::Start(const std::string& path) {
  job_.Data.FilePath = path;
  job_.ReadSettingsBlock = LowerExtension(path) == ".csv";
  thread_ = std::thread([this] {
    KeepingSink sink(shown_);
    ScopedThreadMessageSink scope(&sink);
    ClearFailureReason();
    try {
      job_.Run();
    } catch (...) {
      job_.Ok = false;
    }
    reason_ = PendingFailureReason();
    ClearFailureReason();
    done_ = true;
  });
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
  for (const Message& m : shown_.List()) ShowWarningWithReason(m.text, m.reason);
  if (!reason_.empty()) NoteFailureReason(reason_);
  return true;
}

CEarlyLoad::~CEarlyLoad() {
  if (!thread_.joinable()) return;
  job_.Cancel = true;
  thread_.join();
}

}  // namespace tarvex
