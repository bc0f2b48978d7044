// Classification of files opened by name (see BatchCommand.h).
#include "settings/BatchCommand.h"

#include "io/DataFileLoad.h"

namespace tarvex {

void CBatchCommand::Reset() {
  FileType = kFileNone;
  OutputPending = false;
  GraphFileName.clear();
  SettingFileName.clear();
  OutputImageFileName.clear();
  BackGroundImageFileName.clear();
  ApplicationCloseFlg = false;
}

int32_t CBatchCommand::ClassifyExtension(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext == ".csv" || ext == ".stl" || ext == ".dxf" || ext == ".ply") return kFileGraphData;
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif" || ext == ".bmp") return kFileBackImage;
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
  // The [CommandLine] fields are read by the batch runner; the content is not kept.
  File.Release();
  return true;
}

}  // namespace tarvex
