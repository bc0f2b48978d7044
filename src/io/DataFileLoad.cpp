// The table of readers, and the steps common to every load.
#include "io/DataFileLoad.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "data/GraphDataSet.h"
#include "io/ColumnTable.h"
#include "io/CsvReader.h"
#include "io/DxfReader.h"
#include "io/PlyReader.h"
#include "io/StlReader.h"
#include "platform/LoadControl.h"
#include "platform/MessageSink.h"
#include "platform/Messages.h"
#include "platform/PathText.h"
#include "platform/RegularFile.h"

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

// A table read through the column mapping: its bytes become the graph data file of the matching
// point-list layout. A file that is a graph data file after all is read as it is.
bool ReadColumnTable(TextFileBuffer& file, CGraphDataSet& data, Messages& messages) {
  if (LooksLikeGraphDataFile(file.Bytes())) return ReadCsv(file, data, messages);
  const std::string title = FileNameOf(data.FilePath);
  std::string text;
  if (!TableToGraphData(file.Bytes(), data.TableColumns, title, text)) return false;
  file.Release();
  return ReadCsv(text, data, messages);
}

// Readers that take the file's bytes as they are.
template <bool (*Read)(std::string_view, CGraphDataSet&, Messages&)>
bool ReadBytesOf(TextFileBuffer& file, CGraphDataSet& data, Messages& messages) {
  return Read(file.Bytes(), data, messages);
}

constexpr DataReader kDataReaders[] = {
    {".stl", false, ReadStl, nullptr, nullptr},
    {".dxf", false, ReadBytesOf<ReadDxf>, nullptr, nullptr},
    {".ply", false, ReadBytesOf<ReadPly>, nullptr, FirstLineCannotBePly},
    {".csv", true, ReadColumnTable, nullptr, nullptr},
    {".tsv", true, ReadColumnTable, nullptr, nullptr},
    {".txt", true, ReadColumnTable, nullptr, nullptr},
    {".dat", true, ReadColumnTable, nullptr, nullptr},
    // The graph data file; every other file is read as one too.
    {".csv", false, ReadCsv, kMsgCannotOpen, nullptr},
};

// The bytes a reader's head check looks at.
constexpr size_t kHeadBytes = 256;

}  // namespace

bool MayBeColumnTable(const std::string& path) {
  if (!DataReaderFor(path, true).needsMapping) return false;
  const std::string head = ReadFileHead(path, 64);
  return !head.empty() && !LooksLikeGraphDataFile(head);
}

const DataReader& DataReaderFor(const std::string& path, bool withMapping) {
  const std::string ext = LowerExtension(path);
  for (const DataReader& r : kDataReaders)
    if (ext == r.extension && (withMapping || !r.needsMapping)) return r;
  return kDataReaders[std::size(kDataReaders) - 1];
}

bool OpensAsGraphData(const std::string& path) {
  const std::string ext = LowerExtension(path);
  for (const DataReader& r : kDataReaders)
    if (!r.needsMapping && ext == r.extension) return true;
  return false;
}

std::string GraphDataExtensionList() {
  std::string list;
  for (const DataReader& r : kDataReaders)
    if (!r.needsMapping) list += (list.empty() ? "" : ", ") + std::string(r.extension);
  return list;
}

bool LoadDataFile(CGraphDataSet& data, Messages& messages) {
  ClearFailureReason();
  ReportLoadStage(LoadStage::kReading);
  data.FreeData();
  data.LoadNotes.clear();
  if (!data.FilePath.empty()) {
    data.HeaderText1.clear();
    data.HeaderText2.clear();
    data.GridColumns = data.GridRows = 0;
  }
  const DataReader& reader = DataReaderFor(data.FilePath, !data.TableColumns.Empty());
  bool ok = false;
  const std::string head = reader.refusesHead ? ReadFileHead(data.FilePath, kHeadBytes) : std::string();
  if (head.empty() || !reader.refusesHead(head)) {
    TextFileBuffer file(data.FilePath);
    if (file.LoadWholeFile())
      ok = reader.read(file, data, messages);
    else if (reader.loadFailure)
      messages.Add(reader.loadFailure);
  }
  if (!ok) {
    if (PendingFailureReason().empty()) NoteFailureReason(UnreadableReason(data.FilePath));
    data.FreeData();
    data.LoadNotes.clear();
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
