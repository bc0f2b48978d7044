// CBatchCommand: the record that classifies every file opened by name (graph data, background
// picture, setting file or batch command file) and keeps what a batch command file names.
// Classification looks at the extension first and reads the file only when it has to.
#pragma once

#include <cstdint>
#include <string>

#include "io/TextFileBuffer.h"

namespace tarvex {

// FileType values of a classification.
enum BatchFileType : int32_t {
  kFileNone = 0,
  kFileGraphData = 1,
  kFileBackImage = 2,
  kFileSetting = 3,
  kFileBatchCommand = 4,
};

class CBatchCommand {
 public:
  // How many lines at the start of a text file may hold the section line that decides.
  static constexpr int kClassifyLines = 10;

  TextFileBuffer File;  // the path being classified; its content only while it is examined
  int32_t FileType = kFileNone;
  bool OutputPending = false;
  std::string GraphFileName;
  std::string SettingFileName;
  std::string OutputImageFileName;
  std::string BackGroundImageFileName;
  bool ApplicationCloseFlg = false;

  // Classifies the file at path into FileType (after a reset of every field). False only when
  // a file that has to be examined as text cannot be read.
  bool Classify(const std::string& path);

  // FileType of a text by its first ten lines: the first line starting with "[" decides,
  // "[CommandLine]" exactly for a batch command file, anything else for a setting file.
  static int32_t ClassifyText(const TextFileBuffer& text);
  // FileType by extension alone (kFileNone when the content must decide).
  static int32_t ClassifyExtension(const std::string& path);

 private:
  void Reset();
};

}  // namespace tarvex
