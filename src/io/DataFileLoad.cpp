// Choice of reader by extension, and the steps common to every load.
#include "io/DataFileLoad.h"

#include <algorithm>
#include <cctype>

#include "data/GraphDataSet.h"
#include "io/CsvReader.h"
#include "io/DxfReader.h"
#include "io/PlyReader.h"
#include "io/StlReader.h"

namespace tarvex {

std::string LowerExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

bool LoadDataFile(CGraphDataSet& data) {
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
  } else {
    // Everything else is a graph data file.
    CCSVReader csv;
    csv.SetFilePath(data.FilePath);
    csv.SetShowMessage(data.ShowMessageFlg);
    ok = csv.Read() && csv.CopyTo(data);
  }
  if (!ok) {
    data.FreeData();
    return false;
  }
  data.ComputeValueRanges();
  return true;
}

}  // namespace tarvex
