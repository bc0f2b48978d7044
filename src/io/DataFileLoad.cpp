// Choice of reader by extension, and the steps common to every load.
#include "io/DataFileLoad.h"

#include <algorithm>
#include <cctype>

#include "data/GraphDataSet.h"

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
  // Readers are wired in here as they arrive.
  return false;
}

}  // namespace tarvex
