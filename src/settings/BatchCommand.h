// CBatchCommand: the record that classifies every file opened by name (graph data, background
// picture, setting file or batch command file) and keeps what a batch command file names.
// Classification looks at the extension first and reads the file only when it has to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// What a batch output request did after a paint.
enum class BatchOutputResult {
  kNotPending,  // no request was waiting
  kDone,        // the picture (if one was named) is written; the application stays open
  kSaveFailed,  // the picture could not be written; the application stays open
  kClose,       // done, and ApplicationCloseFlg asks to end the process with exit code 0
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
  // FitToWindowFlg=1: the view is fitted to the picture before it is drawn (the window's fit).
  bool FitToWindowFlg = false;
  // [CommandLine] lines left unread for their length ("line N: KEY"), so that a run can refuse
  // to go on without what they named.
  std::vector<std::string> TooLongLines;

  // Classifies the file at path into FileType (after a reset of every field). False only when
  // a file that has to be examined as text cannot be read.
  bool Classify(const std::string& path);
  // Classify for a text already in memory, as if it had been read from the file at path (which
  // is not opened; names in a batch command file still resolve against its folder).
  void ClassifyBytes(const std::string& path, std::string_view bytes);

  // The name rules of the [CommandLine] keys, relative to the batch command file's folder
  // (File.Path()). Input: the value itself when a file (not a folder) exists there, counted from
  // the current folder when relative; otherwise the value's file name beside the batch file.
  // Output: a bare file name or one directly in the root folder goes beside the batch file; a
  // name with any other folder stays as it is. An empty value stays empty.
  std::string ResolveInputPath(const std::string& value) const;
  std::string ResolveOutputPath(const std::string& value) const;

  // The batch output request, carried out after a paint: when OutputPending, clears it, has
  // renderAndSave write the frame to OutputImageFileName (when one is named) and says whether
  // the application should now close.
  BatchOutputResult RunOutputRequest(const std::function<bool(const std::string& path)>& renderAndSave);

  // FileType of a text by its first ten lines: the first line starting with "[" decides,
  // "[CommandLine]" exactly for a batch command file, anything else for a setting file.
  static int32_t ClassifyText(const TextFileBuffer& text);
  // FileType by extension alone (kFileNone when the content must decide).
  static int32_t ClassifyExtension(const std::string& path);

 private:
  void Reset();
  // Reads every [CommandLine] section of the loaded file into the five fields.
  void ReadCommandLine();
};

}  // namespace tarvex
