// The system settings of the application INI ([SimpleDraw], [System], [DrawData]): a plain
// record of them, and reading and writing them. In memory they live in the graph model (simplified
// drawing, two [System] flags) and in its view state (the other three); the record carries them
// between there, the INI and the settings dialog's system page. Values are taken as read.
#pragma once

#include <cstdint>
#include <span>

#include "schema/SettingSchema.h"
#include "settings/IniFile.h"
#include "settings/SettingTypes.h"

namespace tarvex {

class CGraphModel;

struct CSystemSettings {
  int32_t NumberOfPointLimit = 5000000;  // [SimpleDraw]
  double PointSize = 5.0;                // [SimpleDraw], pixels
  ColorRGB PointColor{1, 0, 0};          // [SimpleDraw]
  bool ReadAfterScaleResetFlg = true;    // [System]
  bool ReadCsvSettingDataFlg = true;     // [System]
  bool WindowSizeChangeFlg = true;       // [System]
  bool AutoReloadFlg = false;            // [System], the File menu's check item
  int32_t MouseRotateType = 0;           // [DrawData]
  double KeySettingRotateDelta = 2.0;    // [DrawData], degrees

  bool operator==(const CSystemSettings&) const = default;
};

using SystemSettingRow = BasicSettingRow<CSystemSettings>;
using SystemSettingSection = BasicSettingSection<CSystemSettings>;
// The keys in reading and writing order: [SimpleDraw], [System], [DrawData]. Forms are
// Int, Real, Colour and Flag.
std::span<const SystemSettingSection> SystemSchema();

// The values as the graph model and its view state hold them now / back into them.
CSystemSettings GetSystemSettings(const CGraphModel& graph);
void SetSystemSettings(CGraphModel& graph, const CSystemSettings& values);

// Reads the values in order. A missing key reads as its INI default; MouseRotateType and
// KeySettingRotateDelta default to what `values` holds on entry.
void LoadSystemSettings(const CIniFile& ini, CSystemSettings& values);
// Writes the values in order, in one rewrite of the file. False when the file could not be
// written (nobody is told: the values are simply not kept).
bool SaveSystemSettings(CIniFile& ini, const CSystemSettings& values);

// The document's calls: at creation, after the graph model has its defaults, and at its end.
void LoadSystemSettings(CGraphModel& graph, const CIniFile& ini = CIniFile());
bool SaveSystemSettings(const CGraphModel& graph, CIniFile ini = CIniFile());

}  // namespace tarvex
