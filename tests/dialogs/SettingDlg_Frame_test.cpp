// The settings dialog's frame and system pages without a display: a round trip through the
// widgets for every page (settings in, controls changed with QTest, OK, the setting file's
// lines out), the pages' rules (locks, exclusions, data ranges), the limits of bad entries,
// ｷｬﾝｾﾙ, the system page's INI, the "選択" buttons, and OK without a change on every kind of
// data leaving the settings and the setting file exactly as they were.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "PageActions.h"
#include "data/GraphDataSet.h"
#include "dialogs/SettingDataPages.h"
#include "dialogs/SettingDlg_Main.h"
#include "dialogs/SettingFramePages.h"
#include "document/GraphDocument.h"
#include "frame/TextureString.h"
#include "graph/GraphDraw.h"
#include "model/GraphModel.h"
#include "schema/SettingFile.h"
#include "schema/SettingSchema.h"
#include "schema/SystemSettings.h"
#include "settings/IniFile.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

// Font families handed to each dialog Open() makes; the round trips choose entry 1 of a font list
// and expect "IPAGothic", so that entry must stay second.
const std::vector<std::string> kFonts = {"DejaVu Sans", "IPAGothic"};
// Full red and green with no blue, as the model's colour fractions; in bytes this is the
// QColor(255, 255, 0) that the colour-bar test compares against.
const ColorRGB kYellow{1, 1, 0};
constexpr int kYellowItem = 26;  // the palette's yellow
// Picking this popup item sets no colour of its own; the page fills in its default. The round
// trips show the result: white for the window background, and greys 127 and 76 for the Ｘスケール
// colours.
constexpr int kAuto = kPopupDefault;

class FramePagesTest : public ::testing::Test {
 protected:
  // App() is called first so the shared QApplication exists before any widget is built.
  void SetUp() override {
    App();
    // The process id in the file name keeps runs of the test binary in separate processes from
    // writing the same INI.
    ini_ = (fs::temp_directory_path() / ("tarvex-frame-pages-" + std::to_string(::getpid()) + ".ini")).string();
    // Removing the file first means each test starts with no INI, whatever an earlier crash left
    // behind.
    fs::remove(ini_);
    // The last argument 1 overwrites any TARVEX_INI already set; the tests read this file back
    // later through CIniFile().
    setenv("TARVEX_INI", ini_.c_str(), 1);
  }
  // The INI is removed again after each test, so no test sees another's stored system settings.
  void TearDown() override { fs::remove(ini_); }

  // Builds a dialog on graph_, opened at the given page, and returns it; the caller owns it, and
  // destroying it closes it. Tests set up graph_ before calling, because the dialog is built from
  // graph_ at that moment.
  std::unique_ptr<CSettingDlg_Main> Open(int page, int structure = kStructureGrid) {
    // The structure type is written into the model before construction, so the dialog sees it from
    // the start; the grid structure is the default.
    graph_.DataSet.StructureType = structure;
    auto d = std::make_unique<CSettingDlg_Main>(graph_, page, kFonts);
    d->show();
    d->activateWindow();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot return from a function that
    // returns a value. If the window never becomes active, the failure is reported and the dialog
    // is still returned.
    EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
    return d;
  }
  // Returns the first button with this role in the dialog's button box. It returns nullptr when no
  // button has the role, or when that button is not a QPushButton.
  QPushButton* Button(CSettingDlg_Main& d, QDialogButtonBox::ButtonRole role) {
    for (QAbstractButton* b : d.Buttons()->buttons())
      if (d.Buttons()->buttonRole(b) == role) return qobject_cast<QPushButton*>(b);
    return nullptr;
  }
  // Ends the dialog the way a user does, by clicking its button: AcceptRole is OK, RejectRole is
  // ｷｬﾝｾﾙ, and ApplyRole applies without closing.
  void End(CSettingDlg_Main& d, QDialogButtonBox::ButtonRole role) {
    QTest::mouseClick(Button(d, role), Qt::LeftButton);
  }

  // The model every dialog in a test edits; round trips reset it for each case.
  CGraphModel graph_;
  // Path of this process's temporary INI, set in SetUp.
  std::string ini_;
};

// The setting-file lines that differ ("got | expected"), empty when none do.
std::string LineDiff(const CGraphModel& got, const CGraphModel& expected) {
  // Lines are paired by position, and a missing line counts as an empty string. With 3 lines
  // against 2, the third is reported as "x | ". One inserted line therefore shows every later line
  // as different.
  const std::vector<std::string> a = SettingLines(got), b = SettingLines(expected);
  std::string diff;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "", y = i < b.size() ? b[i] : "";
    if (x != y) diff += x + " | " + y + "\n";
  }
  return diff;
}

// ---- round trips -------------------------------------------------------------------------------

struct RoundTrip {
  // Names the case in failure messages.
  const char* name;
  // The page the dialog opens at; the actions are also run on this page.
  int page;
  // Optional changes to a default model before the dialog opens; an empty function leaves the
  // defaults.
  std::function<void(CGraphModel&)> given;
  // Run in order. Later actions can depend on earlier ones, such as a switch that unlocks a field.
  std::vector<Action> actions;
  std::function<void(CGraphModel&)> expected;  // applied to the given settings
};

// Each case is data only; the test below runs them all against one fixture, resetting the model
// between cases.
std::vector<RoundTrip> RoundTrips() {
  return {
      {"軸: every kind of control",
       kPageAxis,
       {},
       {Click{"1196"}, Click{"1197"}, Type{"1384", "東"}, Type{"1386", "高さ"}, Choose{"1275", 1}, Choose{"1276", 9},
        Pick{"1387", kYellowItem}, Type{"1200", "-120.4"}, Type{"1155", "250.5"}, Pick{"1264", kYellowItem},
        Pick{"1266", kAuto}},
       [](CGraphModel& g) {
         auto& a = g.AxisDraw;
         // Assignments chained with the comma operator run left to right, like separate
         // statements. The same style is used throughout the expected lambdas.
         a.DrawFlg = false, a.PositionType = kAxisAtOrigin, a.LabelX = "東", a.LabelZ = "高さ";
         a.SetFontName("IPAGothic"), a.SetFontSize(16), a.SetLabelColor(kYellow), a.Size = 250.5, a.ColorX = kYellow;
         // Typed while the axes stand at the origin, the window position is kept for later.
         a.DrawPosition.x = -120.4;
       }},
      {"軸: the window position and the size's limits",
       kPageAxis,
       {},
       {Type{"1200", "-120.4"}, Type{"1199", "33.6"}, Type{"1155", "5"}},
       [](CGraphModel& g) {
         // Size was typed as 5 but comes back as 10, so 10 is the lowest size the page keeps.
         g.AxisDraw.DrawPosition = {-120.4, 33.6}, g.AxisDraw.Size = 10;
       }},
      {"凡例: limits, bounds as typed, the quantity list",
       kPageLegend,
       [](CGraphModel& g) {
         // Values are present, so the quantity list has its data entry. The frequency graph starts
         // yellow, so the grey below can only come from the automatic pick.
         g.ColorMap.HasValuesFlg = true, g.ColorMap.ScaleDataType = 3, g.ContourBar.FrequencyGraphColor = kYellow;
       },
       {Choose{"1211", 0},
        Type{"1287", "1e-3"},
        Type{"1288", "-2.5"},
        Type{"1293", "1000"},
        Type{"1158", "60"},
        Choose{"1292", 3},
        Type{"1291", "-2"},
        Choose{"1389", 1},
        Choose{"1390", 0},
        Pick{"1282", kYellowItem},
        Click{"1297"},
        Type{"1290", "温度"},
        Choose{"1277", 1},
        Choose{"1278", 1},
        Pick{"1388", kYellowItem},
        Type{"1207", "150.5"},
        Type{"1206", "-10"},
        Type{"1208", "350.6"},
        Type{"1209", "0"},
        Type{"1156", "2000"},
        Pick{"1266", kYellowItem},
        Click{"1299"},
        Type{"1157", "abc"},
        Pick{"1267", kAuto}},
       [](CGraphModel& g) {
         auto& m = g.ColorMap;
         auto& b = g.ContourBar;
         // Both bounds keep the number and the text exactly as typed: "1e-3" is stored as 0.001
         // with its text, and "-2.5" as -2.5 with its text.
         m.ScaleDataType = 0, m.ScaleMin = 0.001, m.ScaleMinText = "1e-3", m.ScaleMax = -2.5, m.ScaleMaxText = "-2.5";
         // The typed counts 1000 and 60 come out as 512 and 50; the next case shows the lower
         // limits of the same two fields.
         m.ColorCount = 512, m.ContourBarValueMax = 50, m.ReverseFlg = true;
         // Entry 3 of the format list is stored as 3, and the typed -2 decimal places are stored
         // as 0.
         b.ValueFont.PrintValueType = 3, b.ValueFont.PrintValueFigures = 0, b.ValueFont.SetFontName("IPAGothic");
         b.ValueFont.SetFontSize(5), b.ValueFont.Color = kYellow, b.Label = "温度",
                                     b.LabelFont.SetFontName("IPAGothic");
         // The position keeps the typed 150.5 and -10 unchanged; the width of 1 stands where 0 was
         // typed.
         b.LabelFont.SetFontSize(6), b.LabelFont.Color = kYellow, b.DrawPosition = {150.5, -10}, b.Height = 350.6,
                                     b.Width = 1;
         // Size 999 stands where 2000 was typed, which matches the case name's limits.
         b.Size = 999, b.FrameColor = kYellow, b.FrequencyGraphFlg = true, b.FrequencyGraphSize = 1;
         // The given yellow is replaced by byte 127 on every channel, passed through
         // ColorFraction, after the automatic pick.
         b.FrequencyGraphColor = {ColorFraction(127), ColorFraction(127), ColorFraction(127)};
       }},
      {"凡例: the lower limits of the counts",
       kPageLegend,
       {},
       {Type{"1293", "1"}, Type{"1158", "0"}},
       [](CGraphModel& g) { g.ColorMap.ColorCount = 2, g.ColorMap.ContourBarValueMax = 1; }},
      {"色の設定: the top button is Color20, the bottom one Color01",
       kPageLegendColor,
       {},
       {Pick{"1410", kYellowItem}, Pick{"1388", kYellowItem}, Pick{"1400", kYellowItem}, Pick{"1396", kYellowItem}},
       [](CGraphModel& g) {
         // The colour numbers run from the bottom of the page up: the top button writes index 19
         // (Color20), and the bottom button writes index 0 (Color01).
         g.ColorMap.LegendColors[19] = g.ColorMap.LegendColors[0] = kYellow;
         // The two middle picks set indices 9 and 8, consistent with index = colour number minus
         // one.
         g.ColorMap.LegendColors[9] = g.ColorMap.LegendColors[8] = kYellow;
       }},
      {"色の設定: 初期値 restores the default colours",
       kPageLegendColor,
       [](CGraphModel& g) { g.ColorMap.LegendColors.fill(kYellow); },
       {Press{"1256"}},
       [](CGraphModel& g) {
         // What the buttons hold: each default colour through bytes.
         for (int i = 0; i < 20; ++i) {
           // Each default colour is passed through ColorByte and back. Comparing against the raw
           // default would fail whenever a default lies between two byte values, because the
           // buttons can only give back bytes.
           const ColorRGB c = CContourColorMap::DefaultLegendColor(i);
           g.ColorMap.LegendColors[i] = {ColorFraction(ColorByte(c.r)), ColorFraction(ColorByte(c.g)),
                                         ColorFraction(ColorByte(c.b))};
         }
       }},
      {"スケール: the fonts reach all three axes",
       kPageScale,
       {},
       {Click{"1211"}, Click{"1212"}, Choose{"1293", 1}, Choose{"1294", 2}, Pick{"1393", kYellowItem},
        Choose{"1277", 1}, Choose{"1280", 20}, Pick{"1396", kYellowItem}},
       [](CGraphModel& g) {
         g.ScaleDraw.DrawFlg = false, g.SameDataScaleFlg = true;
         // Set once through the model, so the expected value font, size and colour are the same
         // for all three axes.
         g.SetScaleValueFontName("IPAGothic"), g.SetScaleValueFontSize(7), g.SetScaleValueFontColor(kYellow);
         // The label font name and the unit size and colour are set through ScaleDraw, separately
         // from the value font.
         g.ScaleDraw.SetLabelFontName("IPAGothic"), g.ScaleDraw.SetUnitFontSize(48),
             g.ScaleDraw.SetUnitFontColor(kYellow);
       }},
      {"Ｘスケール: values typed, a bound text that does not validate is not kept",
       kPageScaleX,
       [](CGraphModel& g) { g.Scales[0].AutoScaleFlg = false, g.Scales[0].ScaleColor = kYellow; },
       {Click{"1446"}, Type{"1396", "0.25"}, Type{"1398", "-5"}, Type{"1290", "2.5e-3"}, Type{"1293", "1x"},
        Choose{"1400", 2}, Type{"1411", "-3"}, Click{"1298"}, Click{"1403"}, Type{"1407", "0"}, Pick{"1402", kAuto},
        Pick{"1267", kAuto}, Type{"1405", "長さ"}, Type{"1409", "m"}},
       [](CGraphModel& g) {
         auto& a = g.Scales[0];
         // ScaleMax is -5, yet ScaleMaxText stays empty: "-5" does not validate as a bound text,
         // so only the number is stored. The test on odd settings shows the same for a minus sign.
         a.ScaleInputTypeStep = 0, a.ScaleMin = 0.25, a.ScaleMinText = "0.25", a.ScaleMax = -5, a.ScaleStep = 2.5e-3;
         // ScaleInputTypeStep becomes 0 after the click on "1446"; the lock test shows that this
         // click switches away from the method that 1445 stands for.
         a.ScaleStepText = "2.5e-3", a.ScaleSubStep = 1, a.ValueFont.PrintValueType = 2,
         a.ValueFont.PrintValueFigures = 0;
         a.DrawSubScaleFlg = true, a.ReverseFlg = true, a.Size = 1, a.Label = "長さ", a.Unit = "m";
         // The scale colour, given as yellow, and the sub colour both take the page's defaults
         // after the automatic picks: bytes 127 and 76 on every channel.
         a.ScaleColor = {ColorFraction(127), ColorFraction(127), ColorFraction(127)};
         a.ScaleSubColor = {ColorFraction(76), ColorFraction(76), ColorFraction(76)};
       }},
      {"Ｚスケール: its own section, the division counts",
       kPageScaleZ,
       [](CGraphModel& g) { g.Scales[2].AutoScaleFlg = false; },
       {Type{"1291", "7.4"}, Type{"1294", "4"}, Click{"1408"}, Type{"1409", "mm"}},
       [](CGraphModel& g) {
         // The typed 7.4 is stored as it is. AutoScaleFlg, given false, becomes true after the
         // click on "1408".
         g.Scales[2].ScaleCountStep = 7.4, g.Scales[2].ScaleCountSubStep = 4, g.Scales[2].AutoScaleFlg = true;
         // Only Scales[2] changes, which shows that this page writes its own section and not the X
         // or Y one.
         g.Scales[2].Unit = "mm";
       }},
      {"ＸＺ平面: its own section",
       kPagePlaneXZ,
       {},
       {Click{"1436"}, Pick{"1437", kYellowItem}, Click{"1431"}, Type{"1440", "1.5"}, Type{"1441", "-2"},
        Type{"1208", "20"}, Type{"1209", "1e2"}, Click{"1432"}, Click{"1442"}},
       [](CGraphModel& g) {
         // Index 1 of ScalePlanes is the plane this page edits.
         auto& p = g.ScalePlanes[1];
         p.PlaneType = 2, p.PlaneColor = kYellow, p.ImageSpecifyPositionFlg = true, p.ImagePosition0 = {1.5, -2};
         // The typed "1e2" is stored as the number 100.
         p.ImagePosition1 = {20, 100}, p.PlaneScaleDrawFlg = false, p.Plane2DScaleType = 1;
       }},
      {"ＹＺ平面: back to none",
       kPagePlaneYZ,
       [](CGraphModel& g) { g.ScalePlanes[2].PlaneType = 1; },
       {Click{"1434"}},
       [](CGraphModel& g) { g.ScalePlanes[2].PlaneType = 0; }},
      {"背景・ウインドウ: the window size's limits",
       kPageWindow,
       [](CGraphModel& g) { g.Window.BackColor = kYellow; },
       {Click{"1413"}, Pick{"1415", kAuto}, Type{"1416", "0"}, Type{"1417", "-4"}},
       [](CGraphModel& g) {
         // The background colour, given as yellow, becomes white {1, 1, 1} after the automatic
         // pick.
         g.BackImage.DrawFlg = false, g.Window.BackColor = {1, 1, 1};
         // Both typed sizes, 0 and -4, come back as 1 by 1, the smallest window size kept.
         g.View.SetWindowSize(1, 1);
       }},
      {"背景・ウインドウ: a size",
       kPageWindow,
       {},
       {Type{"1416", "640"}, Type{"1417", "480"}},
       [](CGraphModel& g) { g.View.SetWindowSize(640, 480); }},
      {"タイトル: a title below the top edge stays inside",
       kPageTitle,
       {},
       {Click{"1383"}, Type{"1136", "題 1"}, Choose{"1273", 1}, Choose{"1274", 8}, Pick{"1263", kYellowItem},
        Type{"1202", "-12.6"}, Type{"1201", "10"}},
       [](CGraphModel& g) {
         g.Title.DrawFlg = false, g.Title.Title = "題 1", g.Title.Text.SetFontName("IPAGothic"),
         g.Title.Text.SetFontSize(14);
         // The typed y of 10 is stored as -100, while x keeps the typed -12.6.
         g.Title.SetTitleColor(kYellow), g.Title.SetDrawPosition(-12.6, -100);
       }},
  };
}

TEST_F(FramePagesTest, EveryPageRoundTripsThroughItsWidgets) {
  for (const RoundTrip& rt : RoundTrips()) {
    // A fresh model for each case, so no earlier case's changes leak into the next.
    graph_ = CGraphModel();
    if (rt.given) rt.given(graph_);
    // The copy is taken after `given`, so the expected lambda only has to state what the dialog
    // changes.
    CGraphModel expected = graph_;
    rt.expected(expected);
    auto d = Open(rt.page);
    // ASSERT stops the whole test at the first case that opens on the wrong page, since its
    // actions would go to the wrong controls.
    ASSERT_EQ(d->CurrentPageId(), rt.page) << rt.name;
    for (const Action& a : rt.actions) Do(d->DataPage(rt.page), a);
    End(*d, QDialogButtonBox::AcceptRole);
    // An empty diff means every setting-file line matches. A failure prints the differing pairs
    // under the case name.
    EXPECT_EQ(LineDiff(graph_, expected), "") << rt.name;
    // The numbers behind the texts too.
    for (int axis = 0; axis < 3; ++axis) {
      // Texts in the setting file can hide a numeric difference (a text of "1e-3" for 0.001), so
      // the stored doubles are compared exactly as well.
      EXPECT_EQ(graph_.Scales[axis].ScaleMin, expected.Scales[axis].ScaleMin) << rt.name;
      EXPECT_EQ(graph_.Scales[axis].ScaleMax, expected.Scales[axis].ScaleMax) << rt.name;
      EXPECT_EQ(graph_.Scales[axis].ScaleStep, expected.Scales[axis].ScaleStep) << rt.name;
      EXPECT_EQ(graph_.Scales[axis].ScaleSubStep, expected.Scales[axis].ScaleSubStep) << rt.name;
    }
    EXPECT_EQ(graph_.ColorMap.ScaleMin, expected.ColorMap.ScaleMin) << rt.name;
    EXPECT_EQ(graph_.ColorMap.ScaleMax, expected.ColorMap.ScaleMax) << rt.name;
  }
}

// ---- rules -------------------------------------------------------------------------------------

TEST_F(FramePagesTest, LegendLocksAndExclusions) {
  graph_.ColorMap.HasValuesFlg = true;
  // Four data ranges. Entry 3 runs from 2 to 8 and is positive; entry 0 runs from -1 to 1 and
  // crosses zero.
  graph_.ColorMap.DataMin = {-1, 0, 0, 2};
  graph_.ColorMap.DataMax = {1, 5, 0, 8};
  graph_.ColorMap.ScaleDataType = 3;
  graph_.ColorMap.AbsoluteFlg = true, graph_.ColorMap.LogScaleFlg = true;  // both set: 絶対値 wins
  auto d = Open(kPageLegend);
  CSettingPage* p = d->DataPage(kPageLegend);
  auto* log = p->Control<QCheckBox>("1296");
  auto* absolute = p->Control<QCheckBox>("1298");
  // With both flags stored, the page shows 絶対値 checked and 対数 unchecked and disabled.
  EXPECT_TRUE(absolute->isChecked());
  EXPECT_FALSE(log->isChecked());
  EXPECT_FALSE(log->isEnabled());
  // One bound field is read-only and the other is editable under these settings.
  EXPECT_TRUE(p->Control<QLineEdit>("1287")->isReadOnly());
  EXPECT_FALSE(p->Control<QLineEdit>("1288")->isReadOnly());
  // Four quantities are offered because values are present; without values there are three, as the
  // second half checks.
  EXPECT_EQ(p->Control<QComboBox>("1211")->count(), 4);
  // The range shown for the chosen quantity 3 is 2 to 8, formatted through FormatNumber with the
  // same arguments the page uses.
  EXPECT_EQ(p->Control<QLineEdit>("1289")->text(), QString::fromStdString(FormatNumber(2, 0, 3)));
  EXPECT_EQ(p->Control<QLineEdit>("1294")->text(), QString::fromStdString(FormatNumber(8, 0, 3)));
  // Quantity 3 is positive, so the logarithm checkbox is shown.
  EXPECT_TRUE(log->isVisibleTo(p));

  Do(p, Click{"1298"});  // 絶対値 off: the logarithm comes back
  EXPECT_TRUE(log->isEnabled());
  EXPECT_FALSE(p->Control<QLineEdit>("1287")->isReadOnly());
  Do(p, Click{"1296"});  // 対数 on: 絶対値 goes
  EXPECT_FALSE(absolute->isEnabled());
  Do(p, Click{"1419"});  // automatic scale: both bounds
  EXPECT_TRUE(p->Control<QLineEdit>("1287")->isReadOnly());
  EXPECT_TRUE(p->Control<QLineEdit>("1288")->isReadOnly());

  // X reaches below zero: no logarithm offered; the range follows the choice.
  Do(p, Choose{"1211", 0});
  EXPECT_FALSE(log->isVisibleTo(p));
  EXPECT_EQ(p->Control<QLineEdit>("1289")->text(), QString::fromStdString(FormatNumber(-1, 0, 3)));
  // The first dialog is closed before graph_ is replaced and a second one is opened.
  d.reset();

  // Without values there is no Data entry; a stored 3 then selects nothing and stays.
  graph_ = CGraphModel();
  graph_.ColorMap.HasValuesFlg = false;
  graph_.ColorMap.ScaleDataType = 3;
  d = Open(kPageLegend);
  EXPECT_EQ(d->DataPage(kPageLegend)->Control<QComboBox>("1211")->count(), 3);
  EXPECT_EQ(d->DataPage(kPageLegend)->Control<QComboBox>("1211")->currentIndex(), -1);
  End(*d, QDialogButtonBox::AcceptRole);
  // OK writes nothing over a value that the list cannot show, so the stored 3 survives.
  EXPECT_EQ(graph_.ColorMap.ScaleDataType, 3);
}

TEST_F(FramePagesTest, AxisScaleLocksFollowTheSpacingMethodAndTheAutomaticScale) {
  // Manual scale with step input type 1 and no logarithm. This gives the starting locks checked
  // below.
  graph_.Scales[1].AutoScaleFlg = false;
  graph_.Scales[1].ScaleInputTypeStep = 1;
  graph_.Scales[1].LogPossibleFlg = false;
  auto d = Open(kPageScaleY);
  CSettingPage* p = d->DataPage(kPageScaleY);
  auto locked = [&](const char* id) { return p->Control<QLineEdit>(id)->isReadOnly(); };
  // The group title names the Y axis, so one page layout serves each axis under its own title.
  EXPECT_EQ(p->findChild<QGroupBox*>(QStringLiteral("1406"))->title(), QStringLiteral("Ｙスケールの設定"));
  EXPECT_TRUE(p->Control<QRadioButton>("1445")->isChecked());
  // With the method that 1445 stands for, fields 1291 and 1294 are editable and 1290 and 1293 are
  // locked; the click below swaps them.
  EXPECT_FALSE(locked("1291"));
  EXPECT_FALSE(locked("1294"));
  EXPECT_TRUE(locked("1290"));
  EXPECT_TRUE(locked("1293"));
  EXPECT_FALSE(locked("1396"));
  EXPECT_FALSE(p->Control<QCheckBox>("1404")->isVisibleTo(p)) << "no logarithm for this data";
  Do(p, Click{"1446"});
  EXPECT_TRUE(locked("1291"));
  EXPECT_TRUE(locked("1294"));
  EXPECT_FALSE(locked("1290"));
  EXPECT_FALSE(locked("1293"));
  // The click on "1408" turns on the automatic scale, as in the Ｚ round trip. After it, every
  // bound and step field checked here is locked.
  Do(p, Click{"1408"});
  EXPECT_TRUE(locked("1290"));
  EXPECT_TRUE(locked("1293"));
  EXPECT_TRUE(locked("1396"));
  EXPECT_TRUE(locked("1398"));
  // 小数点の桁数 only for 実数 and 指数.
  const bool expected[] = {true, true, false, false};
  // Formats 0 and 1 lock the decimal places field, and formats 2 and 3 unlock it.
  for (int format = 0; format < 4; ++format) {
    Do(p, Choose{"1400", format});
    EXPECT_EQ(locked("1411"), expected[format]) << format;
  }
}

TEST_F(FramePagesTest, AxisScalePageShowsTheDataRangeAndWhatTheAutomaticScalePicks) {
  CAxisScale& x = graph_.Scales[0];
  // The automatic scale is computed from data running 0.5 to 9.5, and copied before the axis is
  // switched to a manual 2 to 3. The page must show the automatic choice, not the manual bounds.
  x.ResetFromData(0.5, 9.5);
  x.ComputeAxisScale();
  const CAxisScale computed = x;
  x.AutoScaleFlg = false;
  x.ScaleMin = 2, x.ScaleMax = 3;
  auto d = Open(kPageScaleX);
  CSettingPage* p = d->DataPage(kPageScaleX);
  EXPECT_EQ(p->Control<QLineEdit>("1397")->text(), QString::fromStdString(FormatNumber(0.5, 0, 3)));
  EXPECT_EQ(p->Control<QLineEdit>("1399")->text(), QString::fromStdString(FormatNumber(9.5, 0, 3)));
  // The "AutoScale" field starts with the computed minimum and ends with the computed step, each
  // formatted as the page formats it.
  const QString automatic = p->Control<QLineEdit>("AutoScale")->text();
  EXPECT_TRUE(automatic.startsWith(QString::fromStdString(FormatNumber(computed.ScaleMin, 0, 3))))
      << automatic.toStdString();
  EXPECT_TRUE(automatic.endsWith(QString::fromStdString(FormatNumber(computed.ScaleStep, 0, 3))))
      << automatic.toStdString();
  EXPECT_TRUE(p->Control<QCheckBox>("1404")->isVisibleTo(p)) << "positive data: the logarithm is offered";
}

TEST_F(FramePagesTest, LegendColourBarFollowsTheButtons) {
  auto d = Open(kPageLegendColor);
  CSettingPage* p = d->DataPage(kPageLegendColor);
  auto* bar = p->findChild<CLegendColourBar*>(QStringLiteral("ColourBar"));
  ASSERT_NE(bar, nullptr);
  // One colour per legend button, 20 in all.
  ASSERT_EQ(bar->Colours().size(), 20u);
  // The first colour in the bar matches the Color01 button; picking on Color20 below changes the
  // last one.
  EXPECT_EQ(bar->Colours().front(), p->Control<CColourPicker>("1388")->Colour());
  Do(p, Pick{"1410", kYellowItem});
  EXPECT_EQ(bar->Colours().back(), QColor(255, 255, 0));
  const QImage shot = bar->grab().toImage();
  // A pixel in the middle column, 3 pixels from the top, shows Color20, so the bar is drawn top to
  // bottom from Color20 down.
  EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, 3)), QColor(255, 255, 0)) << "Color20 at the top of the bar";
  Do(p, Press{"1256"});
  // The default-colour button updates the bar as well, moving the last colour off the picked
  // yellow.
  EXPECT_NE(bar->Colours().back(), QColor(255, 255, 0));
}

// ---- the system page ---------------------------------------------------------------------------

TEST_F(FramePagesTest, SystemPageStoresIntoTheIniAndANewRotationMethodResetsTheView) {
  // A turned view, recorded so the test can tell whether OK kept it or reset it.
  graph_.View.SetRotateFromZAxis(0.3, 0.4, 0.866, 25);
  const ZAxisRotate turned = graph_.View.GetZAxisRotate();
  {
    // An unchanged method keeps the view, and the INI gets all eight keys.
    auto d = Open(kPageSystem);
    End(*d, QDialogButtonBox::AcceptRole);
    // Only the angle is compared: an unchanged rotation method must keep this exact angle.
    EXPECT_EQ(graph_.View.GetZAxisRotate().angle, turned.angle);
    CSystemSettings read;
    LoadSystemSettings(CIniFile(), read);
    // What the INI holds now equals the model's system settings.
    EXPECT_EQ(read, GetSystemSettings(graph_));
  }
  auto d = Open(kPageSystem);
  CSettingPage* p = d->DataPage(kPageSystem);
  // Four changes, one of them a new rotation method from 1443, and a step of 7.125 that is exactly
  // representable so it can be compared with EXPECT_EQ.
  Do(p, Click{"1307"});
  Do(p, Click{"1309"});
  Do(p, Click{"1443"});
  Do(p, Type{"1446", "7.125"});
  End(*d, QDialogButtonBox::AcceptRole);
  EXPECT_FALSE(graph_.ReadCsvSettingDataFlg);
  EXPECT_TRUE(graph_.ReadAfterScaleResetFlg);
  EXPECT_EQ(graph_.View.MouseRotateType, kRotateAxisXZ);
  EXPECT_EQ(graph_.View.KeySettingRotateDelta, 7.125);
  // The expected view is preset 0 under the new method. Comparing with 25 degrees kept would miss
  // the reset.
  CViewTransform preset;
  preset.MouseRotateType = kRotateAxisXZ;
  preset.SetViewPreset(0);
  EXPECT_EQ(graph_.View.GetZAxisRotate().angle, preset.GetZAxisRotate().angle) << "view preset 0";
  CSystemSettings read;
  read.MouseRotateType = -1;  // the file must say it
  LoadSystemSettings(CIniFile(), read);
  EXPECT_EQ(read, GetSystemSettings(graph_));
  // No temporary files left beside the INI.
  for (const auto& entry : fs::directory_iterator(fs::path(ini_).parent_path()))
    EXPECT_EQ(entry.path().string().find(fs::path(ini_).filename().string() + "."), std::string::npos) << entry.path();
}

TEST_F(FramePagesTest, SystemPageWithAMethodNoButtonStandsForChecksNeitherAndKeepsIt) {
  // 5 is a method that neither radio button shows.
  graph_.View.MouseRotateType = 5;
  auto d = Open(kPageSystem);
  EXPECT_FALSE(d->DataPage(kPageSystem)->Control<QRadioButton>("1442")->isChecked());
  EXPECT_FALSE(d->DataPage(kPageSystem)->Control<QRadioButton>("1443")->isChecked());
  End(*d, QDialogButtonBox::AcceptRole);
  // OK with neither button checked writes nothing over the method, so 5 stays.
  EXPECT_EQ(graph_.View.MouseRotateType, 5);
}

// ---- ｷｬﾝｾﾙ and the picture buttons ----------------------------------------------------------

TEST_F(FramePagesTest, CancelKeepsEverySettingButAChosenPicture) {
  const CSystemSettings systemBefore = GetSystemSettings(graph_);
  auto d = Open(kPageAxis);
  // -1 means the plane hook was never called.
  int planeAsked = -1;
  // The picture buttons call these hooks. Each writes its file name straight into graph_, so the
  // picture is in the model before OK or ｷｬﾝｾﾙ is pressed.
  d->ChooseBackImage = [this] { graph_.BackImage.FileName = "/pictures/back.png"; };
  d->ChoosePlaneImage = [&](int plane) {
    planeAsked = plane;
    graph_.ScalePlanes[plane].ImageFileName = "/pictures/floor.png";
  };
  // Edits spread across several pages, one of them the system page, so the cancel must undo every
  // kind.
  Do(d->DataPage(kPageAxis), Type{"1384", "east"});
  Do(d->DataPage(kPageLegend), Type{"1293", "7"});
  Do(d->DataPage(kPageLegendColor), Press{"1256"});
  Do(d->DataPage(kPageTitle), Type{"1136", "t"});
  Do(d->DataPage(kPageSystem), Click{"1443"});
  QTest::mouseClick(d->DataPage(kPageWindow)->Control<QPushButton>("1412"), Qt::LeftButton);
  EXPECT_EQ(d->DataPage(kPageWindow)->Control<QLineEdit>("1414")->text(), QStringLiteral("/pictures/back.png"));
  QTest::mouseClick(d->DataPage(kPagePlaneXZ)->Control<QPushButton>("1439"), Qt::LeftButton);
  // The hook receives the index of the plane whose button was pressed.
  EXPECT_EQ(planeAsked, kPlaneXZ);
  EXPECT_EQ(d->DataPage(kPagePlaneXZ)->Control<QLineEdit>("1438")->text(), QStringLiteral("/pictures/floor.png"));
  // Apply first and then ｷｬﾝｾﾙ: what Apply stored must still be undone by the cancel.
  End(*d, QDialogButtonBox::ApplyRole);
  End(*d, QDialogButtonBox::RejectRole);

  // A default model plus the two picture names is the whole expected result; every other edit is
  // gone.
  CGraphModel expected;
  expected.BackImage.FileName = "/pictures/back.png";
  expected.ScalePlanes[kPlaneXZ].ImageFileName = "/pictures/floor.png";
  EXPECT_EQ(LineDiff(graph_, expected), "");
  EXPECT_EQ(GetSystemSettings(graph_), systemBefore);
  CSystemSettings read;
  LoadSystemSettings(CIniFile(), read);
  // The INI is compared with the settings from before the dialog, not with the defaults.
  EXPECT_EQ(read, systemBefore) << "the INI is put back too";
}

// ---- OK without a change -----------------------------------------------------------------------

// Everything the dialog may store, compared exactly (the numbers, not their texts).
void ExpectSameSettings(const CGraphModel& a, const CGraphModel& b, const std::string& name) {
  EXPECT_EQ(a.SameDataScaleFlg, b.SameDataScaleFlg) << name;
  for (int i = 0; i < 3; ++i) {
    const CAxisScale &x = a.Scales[i], &y = b.Scales[i];
    // Both the numbers and their texts are compared, so a value that only keeps its text but loses
    // precision still fails.
    EXPECT_TRUE(x.ScaleMin == y.ScaleMin && x.ScaleMax == y.ScaleMax && x.ScaleStep == y.ScaleStep &&
                x.ScaleSubStep == y.ScaleSubStep && x.ScaleMinText == y.ScaleMinText &&
                x.ScaleMaxText == y.ScaleMaxText && x.ScaleStepText == y.ScaleStepText &&
                x.ScaleSubStepText == y.ScaleSubStepText && x.ScaleCountStep == y.ScaleCountStep &&
                x.ScaleCountSubStep == y.ScaleCountSubStep && x.Size == y.Size && x.ValueFont == y.ValueFont &&
                x.AutoScaleFlg == y.AutoScaleFlg && x.LogScaleFlg == y.LogScaleFlg)
        << name << " axis " << i;
  }
  EXPECT_TRUE(a.ColorMap.LegendColors == b.ColorMap.LegendColors) << name;
  EXPECT_TRUE(a.ColorMap.ScaleMin == b.ColorMap.ScaleMin && a.ColorMap.ScaleMax == b.ColorMap.ScaleMax &&
              a.ColorMap.ScaleMinText == b.ColorMap.ScaleMinText &&
              a.ColorMap.ScaleMaxText == b.ColorMap.ScaleMaxText &&
              a.ColorMap.ScaleDataType == b.ColorMap.ScaleDataType && a.ColorMap.ColorCount == b.ColorMap.ColorCount)
      << name;
  EXPECT_TRUE(a.ScaleDraw == b.ScaleDraw) << name;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(a.ScalePlanes[i] == b.ScalePlanes[i]) << name << " plane " << i;
  EXPECT_TRUE(a.AxisDraw == b.AxisDraw) << name;
  EXPECT_TRUE(a.ContourBar == b.ContourBar) << name;
  EXPECT_TRUE(a.Title == b.Title) << name;
  EXPECT_TRUE(a.BackImage == b.BackImage) << name;
  EXPECT_TRUE(a.Window == b.Window) << name;
  EXPECT_TRUE(a.GraphContour == b.GraphContour && a.GraphPoint == b.GraphPoint && a.GraphVector == b.GraphVector &&
              a.GraphLine == b.GraphLine)
      << name;
  // System settings are compared through GetSystemSettings, the form the INI stores.
  EXPECT_EQ(GetSystemSettings(a), GetSystemSettings(b)) << name;
  // The window size is compared separately from the system settings.
  EXPECT_EQ(a.View.WindowWidth(), b.View.WindowWidth()) << name;
  EXPECT_EQ(a.View.WindowHeight(), b.View.WindowHeight()) << name;
}

TEST_F(FramePagesTest, OkWithoutAChangeOnEveryKindOfDataChangesNothing) {
  // Values no control shows exactly: a font and a size the lists lack, colours between bytes,
  // numbers finer than their formats, typed bounds.
  const std::string odd =
      "[TitleDraw]\r\nFontName=Nowhere Sans\r\nFontSize=13\r\nTitleColor=0.123000 0.456000 0.789000\r\n"
      "[ContourDraw]\r\nScaleMin=2.5e-3\r\nScaleMax=0.87654321\r\nHeight=350.600000\r\n"
      "[GraphLine]\r\nBarSize=0.004000 1.000000 1.000000\r\n"
      "[ScaleX]\r\nAutoScaleFlg=0\r\nScaleMin=-3.14159\r\nScaleStep=0.25\r\n";
  // A data file under examples/, optionally overlaid with the odd settings above.
  struct Case {
    const char* file;
    bool oddSettings;
  } cases[] = {{"grid-surface.csv", false},  {"matrix-surface.csv", false},   {"mesh-sections.csv", false},
               {"line-segments.csv", false}, {"scattered-points.csv", false}, {"bubbles.csv", false},
               {"vector-field.csv", false},  {"colored-points.csv", false},   {"grid-surface.csv", true}};
  // Eight kinds of data as they load, plus the grid data with the odd settings, so both stored
  // defaults and values no control shows exactly are covered.
  for (const auto& [file, oddSettings] : cases) {
    CGraphDraw graph;
    CGraphDocument document(graph);
    // TARVEX_SOURCE_DIR must be defined when the tests are built; ASSERT ends the test if any
    // example fails to load.
    ASSERT_TRUE(document.OpenDocumentFile(std::string(TARVEX_SOURCE_DIR) + "/examples/" + file)) << file;
    if (oddSettings) {
      ReadSettingsFromBytes(odd, graph);
      // These checks confirm that the odd values really reached the model; without them, an
      // unchanged result would prove nothing.
      ASSERT_EQ(graph.Title.Text.FontNameOrEmpty(), "Nowhere Sans");
      ASSERT_EQ(graph.Title.Text.FontSize, 13);
      ASSERT_EQ(graph.GraphLine.BarSize[0], 0.004);
      ASSERT_EQ(graph.Scales[0].ScaleMinText, "");  // a minus sign does not validate
      // The number is kept even though its text is dropped.
      ASSERT_EQ(graph.Scales[0].ScaleMin, -3.14159);
    }
    // The setting file's exact bytes are captured to compare after OK.
    const std::string bytesBefore = SettingFileBytes(SettingLines(graph));
    const CGraphModel before = graph;
    {
      // The font list is the installed families, which lack "Nowhere Sans", so the title font is
      // one no list entry shows.
      CSettingDlg_Main d(graph, kPageContour, InstalledFontFamilies());
      d.show();
      // Every page of the tree shown once.
      for (auto it = QTreeWidgetItemIterator(d.Tree()); *it; ++it) d.Tree()->setCurrentItem(*it);
      QTest::mouseClick(Button(d, QDialogButtonBox::AcceptRole), Qt::LeftButton);
    }
    // On failure, the differing lines are printed under the file name.
    EXPECT_EQ(SettingFileBytes(SettingLines(graph)), bytesBefore) << file << "\n" << LineDiff(graph, before);
    ExpectSameSettings(graph, before, file);
  }
}

// Every setting of the setting file and of the INI's system settings is edited by some page,
// but for the few that other means change.
TEST(SettingPagesCoverage, EverySettingHasAPageButTheViewStateAndTheSimplifiedDrawing) {
  // Keys that some page edits, recorded as "Section Key".
  std::set<std::string> edited;
  // Tables are gathered for page ids 1 to 99 from both the data and the frame tables. A row's own
  // Section overrides its table's section, and a row without a Key adds nothing.
  for (int id = 1; id < 100; ++id)
    for (const PageTable& t : {DataPageTable(id), FramePageTable(id)})
      for (const PageRow& row : t.Rows)
        if (row.Key) edited.insert(std::string(row.Section ? row.Section : t.Section) + " " + row.Key);
  // Appearance settings that no page row names.
  std::set<std::string> missing;
  for (const SettingSection& s : AppearanceSchema())
    for (const SettingRow& row : s.Rows)
      if (!edited.count(std::string(s.Name) + " " + row.Key)) missing.insert(std::string(s.Name) + " " + row.Key);
  for (const SystemSettingSection& s : SystemSchema())
    for (const SystemSettingRow& row : s.Rows) {
      // The system page names [System] and [DrawData] keys by the section they live in.
      if (!edited.count(std::string(s.Name) + " " + row.Key) && !edited.count(std::string("System ") + row.Key))
        missing.insert(std::string(s.Name) + " " + row.Key);
    }
  // The view (graph position, zoom, turn) is set with the mouse and the view commands; the
  // simplified drawing of large data is tuned in the INI file only; the automatic reload is the
  // File menu's check item.
  const std::set<std::string> expected = {
      "GraphData DrawPosition",        "GraphData DrawScale",  "GraphData DrawRotate",  "GraphData DrawAxisRotate",
      "SimpleDraw NumberOfPointLimit", "SimpleDraw PointSize", "SimpleDraw PointColor", "System AutoReloadFlg",
  };
  // Set equality fails both when a new setting lacks a page and when one of the listed exceptions
  // gains a page.
  EXPECT_EQ(missing, expected);
}

}  // namespace
}  // namespace tarvex
