// Classification of files opened by name, the batch command file's [CommandLine] section with
// its name rules, and the batch output request (see BatchCommand.h).
#include "settings/BatchCommand.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "io/DataFileLoad.h"
#include "io/PictureTypes.h"
#include "platform/NumberText.h"
#include "platform/PathText.h"

namespace tarvex {

void CBatchCommand::Reset() {
  FileType = kFileNone;
  OutputPending = false;
  GraphFileName.clear();
  SettingFileName.clear();
  OutputImageFileName.clear();
  BackGroundImageFileName.clear();
  ApplicationCloseFlg = false;
  FitToWindowFlg = false;
  TooLongLines.clear();
}

int32_t CBatchCommand::ClassifyExtension(const std::string& path) {
  if (OpensAsGraphData(path)) return kFileGraphData;
  if (OpensAsPicture(path)) return kFileBackImage;
  return kFileNone;
}

int32_t CBatchCommand::ClassifyText(const TextFileBuffer& text) {
  const std::string_view bytes = text.Bytes();
  size_t pos = text.ContentStart();
  for (int i = 0; i < kClassifyLines && pos < bytes.size(); ++i) {
    LineSpan line = text.NextLine(pos);
    pos = line.next;
    std::string_view s = bytes.substr(line.start, line.end - line.start);
    if (!s.empty() && s[0] == '[') return s == "[CommandLine]" ? kFileBatchCommand : kFileSetting;
  }
  return kFileNone;
}

bool CBatchCommand::Classify(const std::string& path) {
  Reset();
  File.SetPath(path);
  FileType = ClassifyExtension(path);
  if (FileType != kFileNone) return true;
  if (!File.LoadWholeFile()) return false;
  FileType = ClassifyText(File);
  if (FileType == kFileBatchCommand) ReadCommandLine();
  // The content is not kept.
  File.Release();
  return true;
}

void CBatchCommand::ClassifyBytes(const std::string& path, std::string_view bytes) {
  Reset();
  File.SetPath(path);
  File.SetBytes(bytes);
  FileType = ClassifyText(File);
  if (FileType == kFileBatchCommand) ReadCommandLine();
  File.Release();
}

// ---- the batch command file's [CommandLine] section --------------------------------------------

namespace {

bool HasExtension(const std::string& path) { return FileNameOf(path).find('.') != std::string::npos; }

bool IsExistingFile(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// Longest ApplicationCloseFlg text that is looked at.
constexpr size_t kFlagTextBytes = 127;

}  // namespace

std::string CBatchCommand::ResolveInputPath(const std::string& value) const {
  // An empty value names nothing; keep it empty rather than turning it into the folder.
  if (value.empty() || IsExistingFile(value)) return value;
  return FolderOf(File.Path()) + FileNameOf(value);
}

std::string CBatchCommand::ResolveOutputPath(const std::string& value) const {
  if (value.empty()) return value;
  // Without an extension the whole value counts as the folder.
  const std::string folder = HasExtension(value) ? FolderOf(value) : value;
  // A bare name, or a name directly in the root folder, goes beside the batch command file.
  if (folder.empty() || folder == "/") return FolderOf(File.Path()) + FileNameOf(value);
  return value;
}

void CBatchCommand::ReadCommandLine() {
  File.Rewind();
  bool inSection = false;
  std::string key, value;
  int lineNumber = 0;
  while (File.ReadLine()) {
    ++lineNumber;
    const std::string_view line = File.CurrentBytes();
    if (!line.empty() && line[0] == '[') {
      // A later [CommandLine] section is read like the first.
      inSection = line == "[CommandLine]";
      continue;
    }
    if (!inSection) continue;
    // Paths may be as long as the system allows; a longer line is not read, but it is not
    // forgotten either: what it named would silently be missing from the run.
    if (line.size() >= TextFileBuffer::kMaxPathLine) {
      const size_t eq = line.find('=', 1);
      const std::string_view named = line.substr(0, std::min<size_t>(eq == std::string_view::npos ? 0 : eq, 64));
      TooLongLines.push_back("line " + std::to_string(lineNumber) + ": " + std::string(named));
      continue;
    }
    if (!File.SplitKeyValue(key, value, TextFileBuffer::kMaxPathLine)) continue;
    if (key == "GraphFileName") {
      GraphFileName = ResolveInputPath(value);
    } else if (key == "SettingFileName") {
      SettingFileName = ResolveInputPath(value);
    } else if (key == "OutputImageFileName") {
      OutputImageFileName = ResolveOutputPath(value);
    } else if (key == "BackGroundImageFileName") {
      BackGroundImageFileName = ResolveInputPath(value);
    } else if (key == "ApplicationCloseFlg") {
      const std::string_view text = std::string_view(value).substr(0, kFlagTextBytes);
      ApplicationCloseFlg = ParseInt(text) == 1;
    } else if (key == "FitToWindowFlg") {
      FitToWindowFlg = ParseInt(std::string_view(value).substr(0, kFlagTextBytes)) == 1;
    }
  }
}

BatchOutputResult CBatchCommand::RunOutputRequest(const std::function<bool(const std::string& path)>& renderAndSave) {
  if (!OutputPending) return BatchOutputResult::kNotPending;
  OutputPending = false;
  if (!OutputImageFileName.empty() && !(renderAndSave && renderAndSave(OutputImageFileName)))
    return BatchOutputResult::kSaveFailed;
  return ApplicationCloseFlg ? BatchOutputResult::kClose : BatchOutputResult::kDone;
}

}  // namespace tarvex
