// Fuzz target of the batch command file: any text classifies as nothing, a setting file or a
// batch command file; only a batch command file names anything, its input names resolve to the
// name itself (an existing file) or to a name beside it, and a line too long to read is
// remembered rather than dropped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/BatchCommand.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

const std::string kFolder = "/nonexistent-tarvex-fuzz/";

void CheckInput(const std::string& name) {
  Check(name.find_first_of("\r\n") == std::string::npos);
  if (name.empty() || name.compare(0, kFolder.size(), kFolder) == 0) return;
  std::error_code ec;
  Check(std::filesystem::exists(name, ec));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvex;
  CBatchCommand batch;
  batch.ClassifyBytes(kFolder + "job.txt", std::string_view(reinterpret_cast<const char*>(data), size));
  Check(batch.FileType == kFileNone || batch.FileType == kFileSetting || batch.FileType == kFileBatchCommand);
  Check(!batch.OutputPending);
  if (batch.FileType != kFileBatchCommand) {
    Check(batch.GraphFileName.empty() && batch.SettingFileName.empty() && batch.OutputImageFileName.empty() &&
          batch.BackGroundImageFileName.empty() && !batch.ApplicationCloseFlg && batch.TooLongLines.empty());
    return 0;
  }
  CheckInput(batch.GraphFileName);
  CheckInput(batch.SettingFileName);
  CheckInput(batch.BackGroundImageFileName);
  Check(batch.OutputImageFileName.find_first_of("\r\n") == std::string::npos);
  for (const std::string& line : batch.TooLongLines) Check(line.compare(0, 5, "line ") == 0 && line.size() < 100);
  // Nothing of the content is kept.
  Check(batch.File.Size() == 0);
  return 0;
}
