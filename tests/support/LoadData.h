// A data set's load as the document does it: the readers' messages go to the message sink, so a
// test records them with a RecordingMessageSink.
#pragma once

#include "io/DataFileLoad.h"
#include "platform/Messages.h"

namespace tarvex::testing {

inline bool LoadShowingMessages(CGraphDataSet& data) {
  Messages messages;
  const bool ok = LoadDataFile(data, messages);
  ShowMessages(messages);
  return ok;
}

}  // namespace tarvex::testing
