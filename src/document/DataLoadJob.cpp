// The load of one data file into a data set of its own.
#include "document/DataLoadJob.h"

#include <chrono>
#include <cstdio>
#include <new>

#include "io/ClipboardTable.h"
#include "io/CsvReader.h"
#include "io/DataFileLoad.h"
#include "platform/MessageSink.h"
#include "platform/PathText.h"

namespace tarvex {

CDataLoadJob::~CDataLoadJob() {
  if (!PastedTable.empty()) std::remove(PastedTable.c_str());
}

bool CDataLoadJob::LoadPaste(std::string& pasteFile) {
  ReportLoadStage(LoadStage::kPasting);
  const size_t pasteBytes = PastedText.size();
  const bool mapped = !Data.TableColumns.Empty();
  // Only a paste that may turn out to be a table with a row of names keeps its text meanwhile.
  const bool mayBeTable = !mapped && InspectPaste(PastedText).header;
  if (!PasteToTempFile(PastedText, mapped, pasteFile)) return false;
  if (!mayBeTable) std::string().swap(PastedText);
  Data.FilePath = pasteFile;
  if (LoadDataFile(Data, Reported)) return true;
  // The file was written a moment ago: when it cannot be read now, its bytes or its data did not
  // fit into the memory left.
  for (const Message& m : Reported.List())
    if (m.text == kMsgCannotOpen && m.reason.empty() && PendingFailureReason().empty())
      NoteFailureReason("not enough memory for the pasted table (" + std::to_string(pasteBytes >> 20) + " MB of text)");
  if (mayBeTable && !PasteToTempFile(PastedText, true, PastedTable)) PastedTable.clear();
  if (!PastedTable.empty()) {
    // What the reading as graph data had to say is beside the point: the columns are asked for.
    Reported = Messages();
    ClearFailureReason();
  }
  return false;
}

void CDataLoadJob::Run() {
  if (Early && Early->TakeInto(*this)) return;
  ScopedLoadControl control(&Cancel, &Stage);
  Ok = false;
  SettingsFile.reset();
  Reported = Messages();
  std::string pasteFile;
  const size_t pastedBytes = PastedText.size();
  try {
    CheckLoadCancel();
    Ok = Pasted ? LoadPaste(pasteFile) : LoadDataFile(Data, Reported);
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
    if (!PastedTable.empty()) std::remove(PastedTable.c_str());
    PastedTable.clear();
  } catch (const std::bad_alloc&) {
    // A paste far beyond the memory left: no data, and the reason says so.
    Ok = false;
    Data.FreeData();
    SettingsFile.reset();
    NoteFailureReason("not enough memory for the pasted table (" + std::to_string(pastedBytes >> 20) + " MB)");
  }
  if (!pasteFile.empty()) std::remove(pasteFile.c_str());
  std::string().swap(PastedText);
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
