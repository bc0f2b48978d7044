// System settings in the application INI: first start, the file written at the end, values
// read back into a fresh graph model, and the forgiving forms of hand-edited values.
#include "schema/SystemSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>

#include "../support/FileBytes.h"
#include "../support/TestFolder.h"
#include "model/GraphModel.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

// Gives every test its own new folder, so a file left by one test is never read by the next; path_
// is the INI inside it, and it does not exist until a test writes or saves it.
class SystemSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::FreshTestFolder().string();
    path_ = dir_ + "/tarvex.ini";
  }
  // Write replaces the whole INI with the given text and Read returns its exact bytes, so a saved
  // file can be compared byte for byte.
  void Write(const std::string& text) { testing::WriteBytes(path_, text); }
  std::string Read() const { return testing::ReadBytes(path_); }

  std::string dir_, path_;
};

// The exact text a save of default settings produces: three sections in this order, PointSize with
// five decimals, colour parts with six, and flags as 0 or 1. The first-start and locale tests both
// compare against it.
const char* const kDefaultFile =
    "[SimpleDraw]\n"
    "NumberOfPointLimit=5000000\n"
    "PointSize=5.00000\n"
    "PointColor=1.000000,0.000000,0.000000\n"
    "[System]\n"
    "ReadAfterScaleResetFlg=1\n"
    "ReadCsvSettingDataFlg=1\n"
    "WindowSizeChangeFlg=1\n"
    "AutoReloadFlg=0\n"
    "[DrawData]\n"
    "MouseRotateType=0\n"
    "KeySettingRotateDelta=2.00000\n";

TEST_F(SystemSettingsTest, FirstStartUsesDefaultsAndWritesAllKeys) {
  auto graph = std::make_unique<CGraphModel>();
  CIniFile ini(path_);
  LoadSystemSettings(*graph, ini);
  CSystemSettings expected;  // the INI defaults
  EXPECT_EQ(GetSystemSettings(*graph), expected);
  EXPECT_TRUE(graph->View.WindowSizeChangeFlg);  // off only until the INI was read
  // Loading only reads: with no file present the model stays at its defaults and nothing is
  // created on disk.
  EXPECT_FALSE(fs::exists(path_));

  // Saving the untouched model writes every key, even the ones still at their default.
  ASSERT_TRUE(SaveSystemSettings(*graph, ini));
  EXPECT_EQ(Read(), kDefaultFile);
}

TEST_F(SystemSettingsTest, ViewKeysDefaultToWhatTheViewHolds) {
  auto graph = std::make_unique<CGraphModel>();
  graph->View.MouseRotateType = 1;
  graph->View.KeySettingRotateDelta = 7.5;
  // The section exists but names no key, so each missing key falls back to what the view already
  // holds (1 and 7.5 here), not to a fixed constant.
  Write("[DrawData]\n");
  LoadSystemSettings(*graph, CIniFile(path_));
  EXPECT_EQ(graph->View.MouseRotateType, 1);
  EXPECT_EQ(graph->View.KeySettingRotateDelta, 7.5);
}

TEST_F(SystemSettingsTest, SavedValuesComeBackIntoAFreshModel) {
  CSystemSettings s;
  s.NumberOfPointLimit = -4;  // taken as it stands
  s.PointSize = 0;
  s.PointColor = {0, 0.5, 1};
  s.ReadAfterScaleResetFlg = false;
  s.ReadCsvSettingDataFlg = false;
  s.WindowSizeChangeFlg = false;
  s.AutoReloadFlg = true;
  s.MouseRotateType = 3;
  s.KeySettingRotateDelta = 0.25;
  auto before = std::make_unique<CGraphModel>();
  SetSystemSettings(*before, s);
  ASSERT_TRUE(SaveSystemSettings(*before, CIniFile(path_)));

  auto after = std::make_unique<CGraphModel>();
  // A second model starts from its own defaults, so every field that matches s must have come from
  // the file.
  LoadSystemSettings(*after, CIniFile(path_));
  EXPECT_EQ(GetSystemSettings(*after), s);
  EXPECT_EQ(after->SimpleDraw.PointColor, (ColorRGB{0, 0.5, 1}));
  EXPECT_FALSE(after->ReadCsvSettingDataFlg);
  EXPECT_TRUE(after->AutoReloadFlg);
  EXPECT_EQ(after->View.KeySettingRotateDelta, 0.25);
}

TEST_F(SystemSettingsTest, HandEditedValues) {
  struct Case {
    const char* file;
    const char* what;
    bool (*check)(const CSystemSettings&);
  };
  const Case cases[] = {
      {"[SimpleDraw]\nPointColor=0,1\n", "two colour parts give red",
       [](const CSystemSettings& s) {
         // A colour with other than three parts is dropped as a whole and the default red stays,
         // as the four-part case also shows.
         return s.PointColor == ColorRGB{1, 0, 0};
       }},
      {"[SimpleDraw]\nPointColor=0,1,0,1\n", "four colour parts give red",
       [](const CSystemSettings& s) {
         return s.PointColor == ColorRGB{1, 0, 0};
       }},
      {"[SimpleDraw]\nPointColor=0, 1 ,0\n", "blanks around colour parts",
       [](const CSystemSettings& s) {
         // Blanks around each part are skipped, so the value reads as 0, 1, 0.
         return s.PointColor == ColorRGB{0, 1, 0};
       }},
      {"[System]\nReadCsvSettingDataFlg=2\n", "2 counts as on",
       [](const CSystemSettings& s) { return s.ReadCsvSettingDataFlg; }},
      {"[System]\nReadCsvSettingDataFlg=yes\n", "a word counts as off",
       [](const CSystemSettings& s) { return !s.ReadCsvSettingDataFlg; }},
      {"[simpledraw]\nnumberofpointlimit=12abc\n", "leading number, any letter case",
       [](const CSystemSettings& s) { return s.NumberOfPointLimit == 12; }},
      {"[SimpleDraw]\nPointSize=abc\n", "no number reads 0",
       [](const CSystemSettings& s) { return s.PointSize == 0.0; }},
      {"[DrawData]\nMouseRotateType=5\n", "out-of-range method kept",
       [](const CSystemSettings& s) { return s.MouseRotateType == 5; }},
      {"\x01\x02\xff\xfe garbage [System\n=\n", "garbage gives defaults",
       [](const CSystemSettings& s) { return s == CSystemSettings{}; }},
  };
  for (const Case& c : cases) {
    Write(c.file);
    // A new default record for each case, so a value set by an earlier case cannot make a later
    // check pass.
    CSystemSettings s;
    // This overload fills s straight from the file, with no graph model involved.
    LoadSystemSettings(CIniFile(path_), s);
    EXPECT_TRUE(c.check(s)) << c.what;
  }
}

// A user locale with a decimal comma changes nothing in the file.
TEST_F(SystemSettingsTest, DecimalCommaLocaleWritesAndReadsPoints) {
  // Copied into a string because the text setlocale returns may be overwritten by the next
  // setlocale call.
  std::string previous = setlocale(LC_ALL, nullptr);
  // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
  if (!setlocale(LC_ALL, "de_DE.UTF-8") && !setlocale(LC_ALL, "de_DE.utf8")) GTEST_SKIP() << "no German locale";
  auto graph = std::make_unique<CGraphModel>();
  LoadSystemSettings(*graph, CIniFile(path_));  // no file yet: the defaults
  bool saved = SaveSystemSettings(*graph, CIniFile(path_));
  std::string text = Read();
  Write("[DrawData]\nKeySettingRotateDelta=2.5\n[SimpleDraw]\nPointColor=0.5,0.25,1\n");
  LoadSystemSettings(*graph, CIniFile(path_));
  // Restored before any expectation runs; nothing between the switch and here leaves the test
  // early, so the locale is always put back.
  setlocale(LC_ALL, previous.c_str());
  EXPECT_TRUE(saved);
  EXPECT_EQ(text, kDefaultFile);
  EXPECT_EQ(graph->View.KeySettingRotateDelta, 2.5);
  EXPECT_EQ(graph->SimpleDraw.PointColor, (ColorRGB{0.5, 0.25, 1}));
}

TEST_F(SystemSettingsTest, SavingKeepsTheDialogMemory) {
  // [OpenGraph] holds keys outside the system settings, and the test checks that a save keeps
  // them.
  Write("[OpenGraph]\nFilterIndex=2\nInitialDir=/data/\n[System]\nReadCsvSettingDataFlg=0\n");
  auto graph = std::make_unique<CGraphModel>();
  LoadSystemSettings(*graph, CIniFile(path_));
  EXPECT_FALSE(graph->ReadCsvSettingDataFlg);
  // Flipped so the saved flag differs from the file, which shows that the save wrote it.
  graph->ReadCsvSettingDataFlg = true;
  ASSERT_TRUE(SaveSystemSettings(*graph, CIniFile(path_)));
  // A new CIniFile reads the saved file from disk, not anything held by the objects used to save.
  CIniFile ini(path_);
  EXPECT_EQ(ini.GetString("OpenGraph", "InitialDir", ""), "/data/");
  EXPECT_EQ(ini.GetInt("OpenGraph", "FilterIndex", 0), 2);
  EXPECT_TRUE(ini.GetFlag("System", "ReadCsvSettingDataFlg", false));
}

}  // namespace
}  // namespace tarvex
