// The load half of a batch command file (see BatchRun.h).
#include "document/BatchRun.h"

#include "document/GraphDocument.h"
#include "model/GraphModel.h"
#include "platform/MessageSink.h"

namespace tarvex {

bool LoadBatchInputs(CGraphDocument& doc, std::string& failure) {
  CBatchCommand& batch = doc.Batch;
  failure.clear();
  // Cleared first, so that every early return below leaves no output request standing from an
  // earlier batch.
  batch.OutputPending = false;
  // Over-long lines are refused before any file is opened; the message names only the first one
  // listed.
  if (!batch.TooLongLines.empty()) {
    failure = "batch command file " + batch.File.Path() + ", " + batch.TooLongLines.front() + ": longer than " +
              std::to_string(TextFileBuffer::kMaxPathLine - 1) + " bytes, not read";
    return false;
  }
  if (!batch.GraphFileName.empty() && !doc.OpenGraphFile(batch.GraphFileName)) {
    // TakeFailureReason both fetches the reason the failed open noted and clears it, so the reason
    // is not reported again.
    failure = MessageLine("cannot read graph data file " + batch.GraphFileName, TakeFailureReason());
    return false;
  }
  if (!batch.SettingFileName.empty() && !doc.LoadSettingFile(batch.SettingFileName)) {
    failure = MessageLine("cannot read setting file " + batch.SettingFileName, TakeFailureReason());
    return false;
  }
  if (!batch.BackGroundImageFileName.empty()) {
    if (doc.Services.LoadBackgroundImage) {
      if (!doc.Services.LoadBackgroundImage(batch.BackGroundImageFileName)) {
        failure = "cannot read background picture " + batch.BackGroundImageFileName;
        return false;
      }
    } else {
      // Without the loading service nothing is read here, so this input cannot fail; only its name
      // is kept.
      doc.Graph().BackImage.FileName = batch.BackGroundImageFileName;
    }
  }
  batch.OutputPending = true;
  return true;
}

}  // namespace tarvex
