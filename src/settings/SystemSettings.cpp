// Reading and writing the system settings of the application INI, and carrying them between the
// INI record and the graph model.
#include "settings/SystemSettings.h"

#include "graph/GraphModel.h"

namespace tarvex {

// Copies the eight system settings out of the graph's SimpleDraw block, its own flags and its View
// into one record. SetSystemSettings below writes the same eight fields back, so both lists must
// name the same fields or a round trip through the graph drops one.
CSystemSettings GetSystemSettings(const CGraphModel& graph) {
  CSystemSettings s;
  s.NumberOfPointLimit = graph.SimpleDraw.NumberOfPointLimit;
  s.PointSize = graph.SimpleDraw.PointSize;
  s.PointColor = graph.SimpleDraw.PointColor;
  s.ReadAfterScaleResetFlg = graph.ReadAfterScaleResetFlg;
  s.ReadCsvSettingDataFlg = graph.ReadCsvSettingDataFlg;
  s.WindowSizeChangeFlg = graph.View.WindowSizeChangeFlg;
  s.MouseRotateType = graph.View.MouseRotateType;
  s.KeySettingRotateDelta = graph.View.KeySettingRotateDelta;
  return s;
}

void SetSystemSettings(CGraphModel& graph, const CSystemSettings& s) {
  graph.SimpleDraw.NumberOfPointLimit = s.NumberOfPointLimit;
  graph.SimpleDraw.PointSize = s.PointSize;
  graph.SimpleDraw.PointColor = s.PointColor;
  graph.ReadAfterScaleResetFlg = s.ReadAfterScaleResetFlg;
  graph.ReadCsvSettingDataFlg = s.ReadCsvSettingDataFlg;
  graph.View.WindowSizeChangeFlg = s.WindowSizeChangeFlg;
  graph.View.MouseRotateType = s.MouseRotateType;
  graph.View.KeySettingRotateDelta = s.KeySettingRotateDelta;
}

// Values are stored as read and no range is applied. A missing SimpleDraw key takes the value of a
// default-built record, and a missing System flag becomes true. A missing DrawData key keeps
// whatever s already holds.
void LoadSystemSettings(const CIniFile& ini, CSystemSettings& s) {
  const CSystemSettings defaults;
  s.NumberOfPointLimit = ini.GetInt("SimpleDraw", "NumberOfPointLimit", defaults.NumberOfPointLimit);
  s.PointSize = ini.GetReal("SimpleDraw", "PointSize", defaults.PointSize);
  s.PointColor = ini.GetColour("SimpleDraw", "PointColor", defaults.PointColor);
  s.ReadAfterScaleResetFlg = ini.GetFlag("System", "ReadAfterScaleResetFlg", true);
  s.ReadCsvSettingDataFlg = ini.GetFlag("System", "ReadCsvSettingDataFlg", true);
  s.WindowSizeChangeFlg = ini.GetFlag("System", "WindowSizeChangeFlg", true);
  // Unlike the keys above, the fallback here is the caller's own value. With a record taken from
  // the graph, an INI without MouseRotateType leaves the graph's current rotate type unchanged.
  s.MouseRotateType = ini.GetInt("DrawData", "MouseRotateType", s.MouseRotateType);
  s.KeySettingRotateDelta = ini.GetReal("DrawData", "KeySettingRotateDelta", s.KeySettingRotateDelta);
}

// All eight keys go to the INI in one SetStrings call, and its result is the only success signal
// returned.
bool SaveSystemSettings(CIniFile& ini, const CSystemSettings& s) {
  return ini.SetStrings({
      {"SimpleDraw", "NumberOfPointLimit", CIniFile::FormatInt(s.NumberOfPointLimit)},
      {"SimpleDraw", "PointSize", CIniFile::FormatReal(s.PointSize)},
      {"SimpleDraw", "PointColor", CIniFile::FormatColour(s.PointColor)},
      {"System", "ReadAfterScaleResetFlg", CIniFile::FormatFlag(s.ReadAfterScaleResetFlg)},
      {"System", "ReadCsvSettingDataFlg", CIniFile::FormatFlag(s.ReadCsvSettingDataFlg)},
      {"System", "WindowSizeChangeFlg", CIniFile::FormatFlag(s.WindowSizeChangeFlg)},
      {"DrawData", "MouseRotateType", CIniFile::FormatInt(s.MouseRotateType)},
      {"DrawData", "KeySettingRotateDelta", CIniFile::FormatReal(s.KeySettingRotateDelta)},
  });
}

// The record is seeded from the graph before loading, so the two DrawData keys fall back to the
// graph's present values and not to a default record's.
void LoadSystemSettings(CGraphModel& graph, const CIniFile& ini) {
  CSystemSettings s = GetSystemSettings(graph);
  LoadSystemSettings(ini, s);
  SetSystemSettings(graph, s);
}

bool SaveSystemSettings(const CGraphModel& graph, CIniFile ini) {
  return SaveSystemSettings(ini, GetSystemSettings(graph));
}

}  // namespace tarvex
