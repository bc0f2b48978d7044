// The load half of a batch command file, shared by the window and the headless run: after the
// document has classified a batch command file, open the files it names in order and raise the
// output request that the next paint carries out (CBatchCommand::RunOutputRequest).
#pragma once

#include <string>

namespace tarvex {

class CGraphDocument;

// Opens doc.Batch's GraphFileName (as the desktop opens a data file), then SettingFileName, then
// BackGroundImageFileName through the document's LoadBackgroundImage service (without it the
// name is only stored); names that are empty are skipped. Stops at the first input that fails,
// with its kind and path in `failure`, and then raises nothing, so no picture is written from a
// half-loaded state. On success sets OutputPending and returns true.
bool LoadBatchInputs(CGraphDocument& doc, std::string& failure);

}  // namespace tarvex
