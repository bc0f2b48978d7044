// The setting file: WriteSettings turns every appearance setting of a graph model into section
// and key lines (UTF-8, no line ends) by walking the settings schema (SettingSchema.h),
// ReadSettings applies such lines from a file (or from the settings block after the data of a
// graph data file) through the same rows. Saved files are CP932 with CR LF and
// replace the target atomically. Reading never fails on content, only on an unreadable file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

class CGraphModel;
class TextFileBuffer;

// The lines to write and where they go.
struct CTextLineList {
  std::string Path;
  std::vector<std::string> Lines;  // UTF-8, each without its line end
};

// Empties list.Lines and appends every section header and key line in writing order.
void WriteSettings(const CGraphModel& graph, CTextLineList& list);
std::vector<std::string> SettingLines(const CGraphModel& graph);

// Reads the file at path and applies every recognised key. False only when the file cannot be
// read (empty path, missing, a folder, unreadable, no memory); true however many lines were
// ignored.
bool ReadSettings(const std::string& path, CGraphModel& graph);
// The same rules over bytes already in memory (a byte order mark at the start is skipped).
void ReadSettingsFromBytes(std::string_view bytes, CGraphModel& graph);
// The same rules over a file already read (a load off the window's thread reads the settings
// block's file there, and its encoding is then known).
bool ReadSettings(const TextFileBuffer& file, CGraphModel& graph);

// The file's bytes: each line in CP932 followed by CR LF.
std::string SettingFileBytes(const std::vector<std::string>& lines);
// Writes list.Lines to list.Path through a temporary file beside it. False for an empty list or
// path, or when the file cannot be written completely; an existing file is then left as it was.
bool SaveTextLines(const CTextLineList& list);

// The real-number form of the file: "%f" for magnitudes 1e-5 .. 100000 (bounds included),
// "%e" otherwise (so 0 gives 0.000000e+00).
std::string FormatSettingReal(double v);

}  // namespace tarvex
