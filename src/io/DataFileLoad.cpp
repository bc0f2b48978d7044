// Choice of reader by extension, and the steps common to every load.
#include "io/DataFileLoad.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "data/GraphDataSet.h"
#include "io/ColumnTable.h"
#include "io/CsvReader.h"
#include "io/DxfReader.h"
#include "io/PlyReader.h"
#include "io/StlReader.h"
#include "platform/LoadControl.h"
#include "platform/RegularFile.h"
#include "platform/MessageSink.h"

namespace tarvex {

namespace {

// Why a file could not be read at all, or empty when it can be (the readers note why they
// refused what they read).
std::string UnreadableReason(const std::string& path) {
  if (path.empty()) return "no file name";
  const std::string name = "\"" + path + "\"";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return name + ": " + std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return name + " is a folder";
  // A FIFO or device is never opened: the open itself could wait for a writer.
  if (!S_ISREG(st.st_mode)) return name + " is not a regular file";
  const int fd = OpenRegularFile(path);
  if (fd < 0) return name + ": " + std::strerror(errno);
  ::close(fd);
  if (S_ISREG(st.st_mode) && st.st_size == 0) return name + " is empty";
  return std::string();  // readable: the reader's own message or reason says the rest
}

enum class TableRead { NotATable, Read, Failed };

// A table read through the column mapping: its bytes become the graph data file of the matching
// point-list layout. A file that is a graph data file after all is left to that reader.
TableRead ReadTable(CGraphDataSet& data) {
  TextFileBuffer file(data.FilePath);
  if (!file.LoadWholeFile()) return TableRead::Failed;
  if (LooksLikeGraphDataFile(file.Bytes())) return TableRead::NotATable;
  const size_t slash = data.FilePath.find_last_of('/');
  const std::string title = slash == std::string::npos ? data.FilePath : data.FilePath.substr(slash + 1);
  std::string text;
  if (!TableToGraphData(file.Bytes(), data.TableColumns, title, text)) return TableRead::Failed;
  file.Release();
  CCSVReader csv;
  return csv.ReadBytes(text) && csv.CopyTo(data) ? TableRead::Read : TableRead::Failed;
}

}  // namespace

std::string LowerExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

bool MayBeColumnTable(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext != ".csv" && ext != ".tsv" && ext != ".txt") return false;
  const std::string head = ReadFileHead(path, 64);
  return !head.empty() && !LooksLikeGraphDataFile(head);
}

bool LoadDataFile(CGraphDataSet& data) {
  ClearFailureReason();
  ReportLoadStage(LoadStage::kReading);
  data.FreeData();
  if (!data.FilePath.empty()) {
    data.HeaderText1.clear();
    data.HeaderText2.clear();
    data.GridColumns = data.GridRows = 0;
  }
  const std::string ext = LowerExtension(data.FilePath);
  bool ok = false;
  if (ext == ".stl") {
    CStlReader stl;
    ok = stl.ReadStl(data.FilePath) && stl.CopyTo(data);
  } else if (ext == ".dxf") {
    CDxfReader dxf;
    ok = dxf.ReadDxf(data.FilePath) && dxf.CopyTo(data);
    if (ok) data.StructureType = kStructureMesh, data.FormatType = 200;
  } else if (ext == ".ply") {
    bool coloured = false;
    ok = ReadPly(data.FilePath, data, coloured);
    if (ok) {
      data.StructureType = coloured ? kStructureColorPoints : kStructureMesh;
      data.FormatType = coloured ? 52 : 200;
    }
  } else if (const TableRead table = !data.TableColumns.Empty() && (ext == ".csv" || ext == ".tsv" || ext == ".txt")
                                          ? ReadTable(data)
                                          : TableRead::NotATable;
             table != TableRead::NotATable) {
    ok = table == TableRead::Read;
  } else {
    // Everything else is a graph data file.
    CCSVReader csv;
    csv.SetFilePath(data.FilePath);
    csv.SetShowMessage(data.ShowMessageFlg);
    ok = csv.Read() && csv.CopyTo(data);
  }
  if (!ok) {
    if (PendingFailureReason().empty()) NoteFailureReason(UnreadableReason(data.FilePath));
    data.FreeData();
    return false;
  }
  // A reader that tried one reading before the one that worked may have noted why the first
  // failed; nothing failed, so nothing is kept for a later message.
  ClearFailureReason();
  ReportLoadStage(LoadStage::kPreparing);
  data.ComputeValueRanges();
  return true;
}

}  // namespace tarvex
