// Reading and writing the system settings of the application INI, and carrying them between the
// INI record and the graph model.
#include "schema/SystemSettings.h"

#include <utility>
#include <vector>

#include "model/GraphModel.h"

namespace tarvex {

// Copies the nine system values out of the model (SimpleDraw, flags and two view members) into a
// flat record that the INI rows can reach.
CSystemSettings GetSystemSettings(const CGraphModel& graph) {
  CSystemSettings s;
  s.NumberOfPointLimit = graph.SimpleDraw.NumberOfPointLimit;
  s.PointSize = graph.SimpleDraw.PointSize;
  s.PointColor = graph.SimpleDraw.PointColor;
  s.ReadAfterScaleResetFlg = graph.ReadAfterScaleResetFlg;
  s.ReadCsvSettingDataFlg = graph.ReadCsvSettingDataFlg;
  s.WindowSizeChangeFlg = graph.View.WindowSizeChangeFlg;
  s.AutoReloadFlg = graph.AutoReloadFlg;
  s.MouseRotateType = graph.View.MouseRotateType;
  s.KeySettingRotateDelta = graph.View.KeySettingRotateDelta;
  return s;
}

// Exact mirror of GetSystemSettings: a field added to one must be added to the other, or it would
// not survive a load.
void SetSystemSettings(CGraphModel& graph, const CSystemSettings& s) {
  graph.SimpleDraw.NumberOfPointLimit = s.NumberOfPointLimit;
  graph.SimpleDraw.PointSize = s.PointSize;
  graph.SimpleDraw.PointColor = s.PointColor;
  graph.ReadAfterScaleResetFlg = s.ReadAfterScaleResetFlg;
  graph.ReadCsvSettingDataFlg = s.ReadCsvSettingDataFlg;
  graph.View.WindowSizeChangeFlg = s.WindowSizeChangeFlg;
  graph.AutoReloadFlg = s.AutoReloadFlg;
  graph.View.MouseRotateType = s.MouseRotateType;
  graph.View.KeySettingRotateDelta = s.KeySettingRotateDelta;
}

namespace {

using S = CSystemSettings;
using R = SettingRowMaker<CSystemSettings>;

// No row names a setter, so loading assigns each member of the record as read from the INI.
const SystemSettingRow kSimpleDraw[] = {
    R::Field<&S::NumberOfPointLimit>("NumberOfPointLimit"),
    R::Field<&S::PointSize>("PointSize"),
    R::Field<&S::PointColor>("PointColor"),
};
const SystemSettingRow kSystem[] = {
    R::Field<&S::ReadAfterScaleResetFlg>("ReadAfterScaleResetFlg"),
    R::Field<&S::ReadCsvSettingDataFlg>("ReadCsvSettingDataFlg"),
    R::Field<&S::WindowSizeChangeFlg>("WindowSizeChangeFlg"),
    R::Field<&S::AutoReloadFlg>("AutoReloadFlg"),
};
const SystemSettingRow kDrawData[] = {
    R::Field<&S::MouseRotateType>("MouseRotateType"),
    R::Field<&S::KeySettingRotateDelta>("KeySettingRotateDelta"),
};
// INI sections in saving order; the instance is 0 throughout, since the record has one of each
// value.
const SystemSettingSection kSections[] = {
    {"SimpleDraw", 0, kSimpleDraw},
    {"System", 0, kSystem},
    {"DrawData", 0, kDrawData},
};

}  // namespace

std::span<const SystemSettingSection> SystemSchema() { return kSections; }

// Each row takes its default from a fresh CSystemSettings, reads the INI with that default, and
// stores the result into s through the row's Set.
void LoadSystemSettings(const CIniFile& ini, CSystemSettings& s) {
  // A missing key reads as its default; the view's two keys default to what the view holds.
  CSystemSettings defaults;
  // These two defaults are taken from s, so a missing key leaves the view's current value instead
  // of the record's built-in one.
  defaults.MouseRotateType = s.MouseRotateType;
  defaults.KeySettingRotateDelta = s.KeySettingRotateDelta;
  for (const SystemSettingSection& section : kSections)
    for (const SystemSettingRow& row : section.Rows) {
      SettingValue v = row.Get(defaults, 0);
      switch (row.Form) {
        case SettingForm::Int:
          v.Ints[0] = ini.GetInt(section.Name, row.Key, v.Ints[0]);
          break;
        case SettingForm::Real:
          v.Reals[0] = ini.GetReal(section.Name, row.Key, v.Reals[0]);
          break;
        case SettingForm::Flag:
          v.Flag = ini.GetFlag(section.Name, row.Key, v.Flag);
          break;
        case SettingForm::Colour:
          v = ToSettingValue(ini.GetColour(section.Name, row.Key, SettingValueAs<ColorRGB>(v)));
          break;
        default:
          // Continue skips row.Set, so a row of another form leaves its member of s untouched.
          continue;  // no other form is kept in the INI
      }
      row.Set(s, 0, v);
    }
}

// Every value is formatted first; all of them reach the INI in one SetStrings call, whose result
// is returned.
bool SaveSystemSettings(CIniFile& ini, const CSystemSettings& s) {
  std::vector<IniValue> values;
  for (const SystemSettingSection& section : kSections)
    for (const SystemSettingRow& row : section.Rows) {
      const SettingValue v = row.Get(s, 0);
      std::string text;
      switch (row.Form) {
        case SettingForm::Int:
          text = CIniFile::FormatInt(v.Ints[0]);
          break;
        case SettingForm::Real:
          text = CIniFile::FormatReal(v.Reals[0]);
          break;
        case SettingForm::Flag:
          text = CIniFile::FormatFlag(v.Flag);
          break;
        case SettingForm::Colour:
          text = CIniFile::FormatColour(SettingValueAs<ColorRGB>(v));
          break;
        default:
          // Rows of another form are left out of values entirely.
          continue;
      }
      values.push_back({section.Name, row.Key, std::move(text)});
    }
  return ini.SetStrings(values);
}

// The model's current values serve as the starting record, so the two view keys default to what
// the view holds.
void LoadSystemSettings(CGraphModel& graph, const CIniFile& ini) {
  CSystemSettings s = GetSystemSettings(graph);
  LoadSystemSettings(ini, s);
  SetSystemSettings(graph, s);
}

// Builds the record from the model and hands it to the record overload.
bool SaveSystemSettings(const CGraphModel& graph, CIniFile ini) {
  return SaveSystemSettings(ini, GetSystemSettings(graph));
}

}  // namespace tarvex
