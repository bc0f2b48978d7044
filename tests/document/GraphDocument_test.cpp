// The document's load sequence (presets, scale resets, the settings block of .csv files), reload,
// save and its round trip, the clipboard source, the caption and files opened by name.
#include "document/GraphDocument.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/FileBytes.h"
#include "../support/TestFolder.h"
#include "document/BatchRun.h"
#include "document/DataLoadJob.h"
#include "model/AxisScale.h"
#include "model/BarSize.h"
#include "model/GraphModel.h"
#include "platform/MessageSink.h"
#include "platform/TextCodec.h"
#include "schema/SettingFile.h"

namespace tarvex {
namespace {

// Ten scattered points, x 0..9 (scaled by k), y and z small.
std::string ScatterCsv(double k, const std::string& settings = "") {
  std::string s = "FormatType,2\r\nhead one\r\nhead two\r\n";
  for (int i = 0; i < 10; ++i)
    s += std::to_string(i * k) + "," + std::to_string(i % 3) + "," + std::to_string(i % 4) + "\r\n";
  if (!settings.empty()) s += "\r\n" + settings;
  return s;
}

const char kBubbleCsv[] =
    "FormatType,23\nbubbles\nx,y,z,a,b\n0,0,0,1,1\n1,0,1,2,2\n0,1,2,3,1\n1,1,3,4,2\n2,2,1,5,1\n\n"
    "[GraphPoint]\nPointSize=9\n";

using testing::ReadBytes;

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::FreshTestFolder().string();
    doc_.Changed = [this](DocumentChange what) {
      if (what == DocumentChange::kCaption) caption_ = doc_.CaptionText();
    };
  }
  std::string Write(const std::string& name, const std::string& text) {
    return testing::WriteBytes(dir_ + "/" + name, text);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
  std::unique_ptr<CGraphModel> graph_ = std::make_unique<CGraphModel>();
  CGraphModel& g_ = *graph_;
  CGraphDocument doc_{g_};
  std::string caption_;
  RecordingMessageSink sink_;
  ScopedMessageSink scope_{&sink_};
};

TEST_F(DocumentTest, FirstLoadResetsScalesLaterLoadsKeepThem) {
  g_.ReadAfterScaleResetFlg = false;
  ASSERT_TRUE(doc_.OpenGraphFile(Write("a.csv", ScatterCsv(1))));
  EXPECT_EQ(g_.Scales[kAxisX].DataMax, 9);
  EXPECT_EQ(g_.GraphPoint.PointType, kPointPixelContourColor) << "scatter data gets points";
  // The user's own range survives the next file while only the data range follows it.
  g_.Scales[kAxisX].ScaleMin = -100;
  g_.Scales[kAxisX].ScaleMax = 100;
  g_.GraphPoint.PointType = kPointNone;
  ASSERT_TRUE(doc_.OpenGraphFile(Write("b.csv", ScatterCsv(5))));
  EXPECT_EQ(g_.Scales[kAxisX].ScaleMin, -100);
  EXPECT_EQ(g_.Scales[kAxisX].ScaleMax, 100);
  EXPECT_EQ(g_.Scales[kAxisX].DataMax, 45);
  EXPECT_EQ(g_.GraphPoint.PointType, kPointNone) << "no presets without a reset";

  g_.ReadAfterScaleResetFlg = true;
  ASSERT_TRUE(doc_.OpenGraphFile(Path("a.csv")));
  EXPECT_NE(g_.Scales[kAxisX].ScaleMin, -100);
  EXPECT_LE(g_.Scales[kAxisX].ScaleMax, 10);
  EXPECT_EQ(g_.GraphPoint.PointType, kPointPixelContourColor);
}

TEST_F(DocumentTest, MeshFilesSwitchOnTheSameScaleAndCsvKeepsIt) {
  ASSERT_TRUE(doc_.OpenGraphFile(std::string(TARVEX_TEST_DATA) + "/mesh/cube_ascii.stl"));
  EXPECT_TRUE(g_.SameDataScaleFlg);
  EXPECT_EQ(doc_.DataTitle(), "cube_ascii");
  ASSERT_TRUE(doc_.OpenGraphFile(Write("a.csv", ScatterCsv(1))));
  EXPECT_TRUE(g_.SameDataScaleFlg);
}

TEST_F(DocumentTest, SettingsBlockOfCsvFiles) {
  struct Case {
    const char* name;
    const char* file;
    bool readFlag;
    int32_t pointType;
    int32_t radiusType;
    double pointSize;
  } cases[] = {
      {"bubble preset then the block", "b.csv", true, kBubbleContourColor, kBubbleRadiusScale, 9},
      {"extension in capitals", "b.CSV", true, kBubbleContourColor, kBubbleRadiusScale, 9},
      // Scattered points still get the first load's point preset.
      {"other extension: no block", "b.dat", true, kPointPixelContourColor, kBubbleRadiusMapped, 5},
      {"flag off: no preset, no block", "b.csv", false, kPointPixelContourColor, kBubbleRadiusMapped, 5},
  };
  for (const Case& c : cases) {
    auto g = std::make_unique<CGraphModel>();
    CGraphDocument doc(*g);
    g->ReadCsvSettingDataFlg = c.readFlag;
    ASSERT_TRUE(doc.OpenGraphFile(Write(c.file, kBubbleCsv))) << c.name;
    EXPECT_EQ(g->DataSet.FormatType, 23) << c.name;
    EXPECT_EQ(g->GraphPoint.PointType, c.pointType) << c.name;
    EXPECT_EQ(g->GraphPoint.BubbleRadiusType, c.radiusType) << c.name;
    EXPECT_EQ(g->GraphPoint.PointSize, c.pointSize) << c.name;
    std::remove(Path(c.file).c_str());
  }
}

TEST_F(DocumentTest, LineDataPresets) {
  ASSERT_TRUE(doc_.OpenGraphFile(std::string(TARVEX_SOURCE_DIR) + "/examples/line-segments.csv"));
  EXPECT_EQ(g_.GraphContour.SurfaceType, kContourDrawNone);
  EXPECT_EQ(g_.GraphContour.WireFrameType, kContourDrawContourColor);

  // Something else already shows the lines: no wireframe is added.
  auto g = std::make_unique<CGraphModel>();
  CGraphDocument doc(*g);
  g->GraphLine.LineType = kLinePerpendicularFixedColor;
  ASSERT_TRUE(doc.OpenGraphFile(std::string(TARVEX_SOURCE_DIR) + "/examples/line-segments.csv"));
  EXPECT_EQ(g->GraphContour.WireFrameType, kContourDrawNone);
}

// The drawing switches a file's kind sets by itself go when a file of another kind comes; what
// the person set meanwhile stays. Each row opens its files in turn (a step "user:" applies a
// setting file, "dialog:" changes the model as the settings dialog does) and the switches then
// read as the row says; rows without a choice of the person's must read as a fresh start with
// the last file alone.
TEST_F(DocumentTest, AutomaticSwitchesStayWithTheirFile) {
  const std::string examples = std::string(TARVEX_SOURCE_DIR) + "/examples/";
  const std::string mesh = std::string(TARVEX_TEST_DATA) + "/mesh/";
  const std::string bubbles = Write("bubbles.csv", kBubbleCsv);
  const std::string userBubbles = Write("user-bubbles.txt", "[GraphPoint]\nPointType=4\n");
  const std::string table = Write("quakes.tsv", "lon\tlat\tdepth\tmag\n1\t2\t3\t4\n2\t3\t4\t5\n4\t1\t2\t6\n");
  struct Switches {
    int PointType, BubbleRadiusType, ScaleDataType, SurfaceType, WireFrameType;
  };
  auto now = [](const CGraphModel& g) {
    return Switches{g.GraphPoint.PointType, g.GraphPoint.BubbleRadiusType, g.ColorMap.ScaleDataType,
                    g.GraphContour.SurfaceType, g.GraphContour.WireFrameType};
  };
  // A pasted table: three columns, no values.
  auto wireClipboard = [](CGraphDocument& doc) {
    doc.Services.ClipboardText = [](std::string& text) {
      text = ScatterCsv(1);
      return true;
    };
    doc.Services.AskColumnMapping = [](const std::string&, ColumnMapping& m, const std::string&) {
      m = {"lon", "lat", "depth", {"mag"}};
      return true;
    };
  };
  auto run = [&](CGraphDocument& doc, const std::string& step) {
    if (step == "paste") return doc.ClipboardCommand();
    if (step.rfind("user:", 0) == 0) return doc.LoadSettingFile(step.substr(5));
    if (step == "dialog:circles") {
      doc.Graph().GraphPoint.PointType = kPointCircleContourColor;
      return true;
    }
    return doc.OpenDocumentFile(step);
  };
  struct Row {
    const char* name;
    std::vector<std::string> steps;
    bool fresh;         // the last file alone gives the same switches
    int pointTypeWant;  // checked when not fresh
  };
  const Row rows[] = {
      {"bubbles then STL", {bubbles, mesh + "cube_ascii.stl"}, true, 0},
      {"points then surface", {mesh + "points_uchar.ply", examples + "grid-surface.csv"}, true, 0},
      {"scattered then surface", {examples + "scattered-points.csv", examples + "grid-surface.csv"}, true, 0},
      {"lines then points", {examples + "line-segments.csv", mesh + "points_uchar.ply"}, true, 0},
      {"pasted table then table", {"paste", table}, true, 0},
      {"bubbles then bubbles then STL", {bubbles, bubbles, mesh + "cube_ascii.stl"}, true, 0},
      {"bubbles, the person's bubbles, STL",
       {bubbles, "user:" + userBubbles, mesh + "cube_ascii.stl"},
       false,
       kBubbleContourColor},
      {"points, the person's circles, surface",
       {mesh + "points_uchar.ply", "dialog:circles", examples + "grid-surface.csv"},
       false,
       kPointCircleContourColor},
      {"the person's bubbles, points, surface",
       {"user:" + userBubbles, mesh + "points_uchar.ply", examples + "grid-surface.csv"},
       false,
       kBubbleContourColor},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto g = std::make_unique<CGraphModel>();
    CGraphDocument doc(*g);
    wireClipboard(doc);
    for (const std::string& step : row.steps) ASSERT_TRUE(run(doc, step)) << step;
    const Switches got = now(*g);
    auto fresh = std::make_unique<CGraphModel>();
    CGraphDocument freshDoc(*fresh);
    wireClipboard(freshDoc);
    ASSERT_TRUE(run(freshDoc, row.steps.back()));
    const Switches want = now(*fresh);
    if (row.fresh) {
      EXPECT_EQ(got.PointType, want.PointType);
      EXPECT_EQ(got.BubbleRadiusType, want.BubbleRadiusType);
    } else {
      EXPECT_EQ(got.PointType, row.pointTypeWant);
    }
    EXPECT_EQ(got.ScaleDataType, want.ScaleDataType);
    EXPECT_EQ(got.SurfaceType, want.SurfaceType);
    EXPECT_EQ(got.WireFrameType, want.WireFrameType);
  }
}

// Written files do not change whose the switches are: a setting file saved while the data's
// bubbles show, then a file of another kind, still turns them back.
TEST_F(DocumentTest, SavingSettingsLeavesTheDataSwitchesTheData) {
  ASSERT_TRUE(doc_.OpenGraphFile(Write("bubbles.csv", kBubbleCsv)));
  EXPECT_EQ(doc_.AutomaticSwitches(), (std::vector<std::string>{"PointType", "BubbleRadiusType"}));
  ASSERT_TRUE(doc_.SaveSettingCommand(Path("s.txt")));
  ASSERT_TRUE(doc_.OpenGraphFile(std::string(TARVEX_TEST_DATA) + "/mesh/cube_ascii.stl"));
  EXPECT_EQ(g_.GraphPoint.PointType, kPointNone);
  // The mesh has no values: colouring by Z is its own.
  EXPECT_EQ(doc_.AutomaticSwitches(), std::vector<std::string>{"ScaleDataType"});
  // The saved file is the person's: read back, its bubbles stay with the next file.
  ASSERT_TRUE(doc_.LoadSettingFile(Path("s.txt")));
  ASSERT_TRUE(doc_.OpenGraphFile(std::string(TARVEX_SOURCE_DIR) + "/examples/grid-surface.csv"));
  EXPECT_EQ(g_.GraphPoint.PointType, kBubbleContourColor);
}

// A file that is gone (a stale recent-file entry) fails with its reason for the one message the
// window shows.
TEST_F(DocumentTest, GoneFileFailsWithItsReason) {
  ClearFailureReason();
  const std::string gone = Path("gone.csv");
  EXPECT_FALSE(doc_.OpenDocumentFile(gone));
  EXPECT_NE(TakeFailureReason().find(gone), std::string::npos);
}

TEST_F(DocumentTest, BarSizesFollowTheGrid) {
  // 11 columns x 0..10, 6 rows y 0..5.
  std::string s = "FormatType,1\nh1\nh2\n";
  for (int c = 0; c <= 10; ++c) s += "," + std::to_string(c);
  s += "\n";
  for (int r = 0; r <= 5; ++r) {
    s += std::to_string(r);
    for (int c = 0; c <= 10; ++c) s += "," + std::to_string(r * c);
    s += "\n";
  }
  ASSERT_TRUE(doc_.OpenGraphFile(Write("grid.csv", s)));
  ASSERT_EQ(g_.DataSet.GridColumns, 11);
  ASSERT_EQ(g_.DataSet.GridRows, 6);
  const CAxisScale* a = g_.Scales;
  EXPECT_EQ(a[0].ScaleMax - a[0].ScaleMin, 10);
  EXPECT_DOUBLE_EQ(g_.GraphLine.BarSize[0], 10.0 / 11);
  EXPECT_DOUBLE_EQ(g_.GraphLine.BarSize[1], (a[1].ScaleMax - a[1].ScaleMin) / 6);
  EXPECT_DOUBLE_EQ(g_.GraphLine.BarSize[2], (a[2].ScaleMax - a[2].ScaleMin) / 20);

  ASSERT_TRUE(doc_.OpenGraphFile(Write("scatter.csv", ScatterCsv(1))));
  EXPECT_DOUBLE_EQ(g_.GraphLine.BarSize[0], (a[0].ScaleMax - a[0].ScaleMin) / 20);
}

// A failed open loses nothing: the data, its source, the caption and the settings stay, and a
// reload reads the old file again.
TEST_F(DocumentTest, FailedOpenKeepsWhatWasShown) {
  const std::string a = Write("a.csv", ScatterCsv(1));
  ASSERT_TRUE(doc_.OpenGraphFile(a));
  g_.GraphPoint.PointSize = 7;
  const double scaleMax = g_.Scales[kAxisX].ScaleMax;
  const int32_t points = g_.DataSet.PointCount;
  for (const std::string& bad : {Path("missing.csv"), Write("bad.stl", "solid x\nfacet\n")}) {
    sink_.messages.clear();
    EXPECT_FALSE(doc_.OpenCommand(bad)) << bad;
    EXPECT_EQ(g_.DataSet.PointCount, points) << bad;
    EXPECT_EQ(g_.DataSet.FilePath, a) << bad;
    EXPECT_EQ(g_.GraphPoint.PointSize, 7);
    EXPECT_EQ(g_.Scales[kAxisX].ScaleMax, scaleMax);
    ASSERT_FALSE(sink_.messages.empty());
    EXPECT_EQ(sink_.messages.back(), "Open Error");
    EXPECT_EQ(caption_, "a - " + std::string(kApplicationTitle));
  }
  Write("a.csv", ScatterCsv(2));
  ASSERT_TRUE(doc_.ReloadCommand());
  EXPECT_EQ(g_.Scales[kAxisX].DataMax, 18);

  // Clipboard data that cannot be read keeps the file's data too.
  EXPECT_FALSE(doc_.ClipboardCommand());
  EXPECT_FALSE(g_.ClipboardDataFlg);
  EXPECT_EQ(g_.DataSet.FilePath, a);
  EXPECT_GT(g_.DataSet.PointCount, 0);
}

// In the window an ordinary table asks for its column mapping: given, the table opens through
// it (and a reopen of the same file uses it again); declined, nothing changes and nothing fails.
TEST_F(DocumentTest, TableAsksForItsColumns) {
  const std::string table = Write("quakes.tsv", "lon\tlat\tdepth\tmag\n1\t2\t3\t4\n2\t3\t4\t5\n4\t1\t2\t6\n");
  int asked = 0;
  bool give = false;
  doc_.Services.AskColumnMapping = [&](const std::string& path, ColumnMapping& m, const std::string&) {
    ++asked;
    EXPECT_EQ(path, table);
    m = {"lon", "lat", "depth", {"mag"}};
    return give;
  };
  const std::string a = Write("a.csv", ScatterCsv(1));
  ASSERT_TRUE(doc_.OpenGraphFile(a));
  EXPECT_EQ(asked, 0) << "a graph data file asks nothing";

  EXPECT_TRUE(doc_.OpenCommand(table)) << "declining is no failure";
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(g_.DataSet.FilePath, a);
  EXPECT_TRUE(sink_.messages.empty());

  give = true;
  ASSERT_TRUE(doc_.OpenCommand(table));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(g_.DataSet.PointCount, 3);
  EXPECT_EQ(g_.DataSet.FormatType, 3);
  EXPECT_EQ(g_.DataSet.HeaderText2, "lon,lat,depth,mag");
  ASSERT_TRUE(doc_.ReloadCommand());
  ASSERT_TRUE(doc_.OpenCommand(table));
  EXPECT_EQ(asked, 2) << "the same table keeps its mapping";

  // Another file starts without the table's mapping.
  ASSERT_TRUE(doc_.OpenCommand(a));
  EXPECT_TRUE(g_.DataSet.TableColumns.Empty());
}

TEST_F(DocumentTest, ReloadTakesNewDataButNoSettingsOrResets) {
  const std::string path = Write("a.csv", ScatterCsv(1));
  ASSERT_TRUE(doc_.OpenGraphFile(path));
  g_.Scales[kAxisX].ScaleMax = 100;
  Write("a.csv", ScatterCsv(2, "[GraphPoint]\nPointSize=11\n"));
  ASSERT_TRUE(doc_.ReloadCommand());
  EXPECT_EQ(g_.Scales[kAxisX].DataMax, 18);
  EXPECT_EQ(g_.Scales[kAxisX].ScaleMax, 100);
  EXPECT_EQ(g_.GraphPoint.PointSize, 5);
  std::remove(path.c_str());
  EXPECT_FALSE(doc_.ReloadCommand());
  EXPECT_EQ(sink_.messages.back(), "Open Error");
  // A reload that fails keeps the data it would have replaced.
  EXPECT_EQ(g_.DataSet.PointCount, 10);
  EXPECT_TRUE(doc_.HasData());
}

// A rewritten file's new values reach the colours: a colour range that was the data's own follows
// the new data on reload (F5 and the automatic one), a range the person fixed stays, and so do
// fixed axis scales while automatic ones follow.
TEST_F(DocumentTest, ReloadedRangesFollowTheDataUnlessFixed) {
  auto valuesCsv = [](double k) {
    std::string s = "FormatType,3\nvalues\nx,y,z,v\n";
    for (int i = 0; i < 6; ++i)
      s += std::to_string(i) + "," + std::to_string(i % 2) + "," + std::to_string(i * k) + "," +
           std::to_string(i * k - 1) + "\n";
    return s;
  };
  struct Row {
    const char* name;
    bool autoReload;
    std::function<void(CGraphModel&)> fix;  // what the person set before the reload
    bool colorsFollow, zFollows;
  };
  const Row rows[] = {
      {"F5, nothing fixed", false, [](CGraphModel&) {}, true, true},
      {"automatic reload, nothing fixed", true, [](CGraphModel&) {}, true, true},
      {"absolute colours", false,
       [](CGraphModel& g) {
         g.ColorMap.AbsoluteFlg = true;
         g.ColorMap.PrepareColors();
       },
       true, true},
      {"typed colour range", false,
       [](CGraphModel& g) {
         g.ColorMap.ScaleMin = -2;
         g.ColorMap.ScaleMax = 7;
         g.ColorMap.SetScaleMinText("-2");
         g.ColorMap.SetScaleMaxText("7");
       },
       false, true},
      {"colour range set apart from the data", false,
       [](CGraphModel& g) {
         g.ColorMap.ScaleMin = -2;
         g.ColorMap.ScaleMax = 7;
       },
       false, true},
      {"fixed Z scale", true,
       [](CGraphModel& g) {
         g.Scales[kAxisZ].AutoScaleFlg = false;
         g.Scales[kAxisZ].ScaleMin = 0;
         g.Scales[kAxisZ].ScaleMax = 50;
       },
       true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto g = std::make_unique<CGraphModel>();
    CGraphDocument doc(*g);
    const std::string path = Write("values.csv", valuesCsv(1));
    ASSERT_TRUE(doc.OpenGraphFile(path));
    g->ColorMap.PrepareColors();  // the first draw
    ComputeScales(g->Scales, g->SameDataScaleFlg);
    row.fix(*g);
    const double oldMin = g->ColorMap.ScaleMin, oldMax = g->ColorMap.ScaleMax;
    const double oldZMax = g->Scales[kAxisZ].ScaleMax;
    Write("values.csv", valuesCsv(3));
    ASSERT_TRUE(row.autoReload ? doc.AutoReloadCommand() : doc.ReloadCommand());
    g->ColorMap.PrepareColors();
    ComputeScales(g->Scales, g->SameDataScaleFlg);
    if (row.colorsFollow) {
      const double m = 14;  // |5 * 3 - 1|
      EXPECT_EQ(g->ColorMap.ScaleMin, g->ColorMap.AbsoluteFlg ? -m : -1.0);
      EXPECT_EQ(g->ColorMap.ScaleMax, m);
    } else {
      EXPECT_EQ(g->ColorMap.ScaleMin, oldMin);
      EXPECT_EQ(g->ColorMap.ScaleMax, oldMax);
    }
    if (row.zFollows)
      EXPECT_GE(g->Scales[kAxisZ].ScaleMax, 15);
    else
      EXPECT_EQ(g->Scales[kAxisZ].ScaleMax, oldZMax);
  }
}

// The automatic reload takes a changed file like the reload command; a file that cannot be read
// just then (gone, cut off by a writer mid-write, emptied) leaves the graph, its marks and scales
// as they were and says nothing. Clipboard data is not reloaded.
TEST_F(DocumentTest, AutoReloadIsQuietAndKeepsTheGraphOnFailure) {
  const std::string path = Write("a.csv", ScatterCsv(1));
  ASSERT_TRUE(doc_.OpenGraphFile(path));
  Write("a.csv", ScatterCsv(2));
  ASSERT_TRUE(doc_.AutoReloadCommand());
  EXPECT_EQ(g_.Scales[kAxisX].DataMax, 18);
  g_.Selection.Markers.resize(1);
  std::vector<double> points;
  for (int32_t i = 0; i < g_.DataSet.PointCount * 3; ++i) points.push_back(g_.DataSet.Points[i]);

  const std::string whole = ScatterCsv(3);
  const struct {
    const char* what;
    std::function<void()> make;
  } failures[] = {
      {"gone", [&] { std::remove(path.c_str()); }},
      {"empty", [&] { Write("a.csv", ""); }},
      {"cut off in the header", [&] { Write("a.csv", whole.substr(0, 14)); }},
  };
  for (const auto& f : failures) {
    f.make();
    EXPECT_FALSE(doc_.AutoReloadCommand()) << f.what;
    ASSERT_EQ(g_.DataSet.PointCount, 10) << f.what;
    for (int32_t i = 0; i < 30; ++i) EXPECT_EQ(g_.DataSet.Points[i], points[i]) << f.what;
    EXPECT_EQ(g_.Scales[kAxisX].DataMax, 18) << f.what;
    EXPECT_EQ(g_.Selection.Markers.size(), 1u) << f.what;
    EXPECT_EQ(g_.DataSet.FilePath, path) << f.what;
  }
  EXPECT_TRUE(sink_.messages.empty()) << sink_.messages.front();

  // Only the reload's own messages are dropped: the window turns while the file loads, and what
  // another command shows meanwhile is shown.
  Write("a.csv", "FormatType,200\nt\ns\n<point>\n0,0,0\n1,0,0\n0,1,0\n<element>\n0,1,3\n");
  doc_.Services.RunLoad = [](CDataLoadJob& job) {
    ShowWarning("meanwhile");
    job.Run();
  };
  EXPECT_FALSE(doc_.AutoReloadCommand());
  EXPECT_EQ(sink_.messages, std::vector<std::string>{"meanwhile"});
  doc_.Services.RunLoad = nullptr;
  sink_.messages.clear();

  Write("a.csv", whole);
  ASSERT_TRUE(doc_.AutoReloadCommand());
  EXPECT_EQ(g_.Scales[kAxisX].DataMax, 27);
  EXPECT_TRUE(g_.Selection.Markers.empty());

  doc_.Services.ClipboardText = [&](std::string& text) {
    text = ScatterCsv(1);
    return true;
  };
  ASSERT_TRUE(doc_.ClipboardCommand());
  EXPECT_FALSE(doc_.AutoReloadCommand());
}

void ExpectSameData(const CGraphDataSet& a, const CGraphDataSet& b) {
  EXPECT_EQ(b.StructureType, a.StructureType);
  EXPECT_EQ(b.HeaderText1, a.HeaderText1);
  EXPECT_EQ(b.HeaderText2, a.HeaderText2);
  ASSERT_EQ(b.PointCount, a.PointCount);
  ASSERT_EQ(b.ElementCount, a.ElementCount);
  ASSERT_EQ(b.ValueCount, a.ValueCount);
  ASSERT_EQ(b.ValueWidth, a.ValueWidth);
  ASSERT_EQ(b.PointNumberCount, a.PointNumberCount);
  EXPECT_EQ(b.GridColumns, a.GridColumns);
  EXPECT_EQ(b.GridRows, a.GridRows);
  // Values were written with "%e" (7 significant digits) and are compared at that precision.
  auto same = [](double x, double y) { return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x)); };
  int bad = 0;
  for (int32_t i = 0; i < a.PointCount * 3; ++i) bad += !same(a.Points[i], b.Points[i]);
  for (int32_t i = 0; i < a.ValueCount * a.ValueWidth; ++i) bad += !same(a.Values[i], b.Values[i]);
  for (int32_t i = 0; i < a.PointNumberCount; ++i) bad += a.PointNumbers[i] != b.PointNumbers[i];
  for (int32_t i = 0; i < a.ElementCount; ++i) {
    bad += a.Elements[i].Type != b.Elements[i].Type;
    for (int k = 0; k < ElementPointCount(a.Elements[i].Type); ++k)
      bad += a.Elements[i].Index[k] != b.Elements[i].Index[k];
  }
  EXPECT_EQ(bad, 0);
}

TEST_F(DocumentTest, SaveThenLoadGivesTheSameDataAndSettings) {
  struct Case {
    const char* file;
    int32_t savedFormat;
  } cases[] = {
      {"grid-surface.csv", 3},       {"matrix-surface.csv", 1},  {"step-matrix.csv", 4},
      {"scattered-points.csv", 102}, {"vector-field.csv", 5},    {"colored-points.csv", 52},
      {"mesh-sections.csv", 200},    {"numbered-mesh.csv", 201}, {"line-segments.csv", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto g = std::make_unique<CGraphModel>();
    CGraphDocument doc(*g);
    ASSERT_TRUE(doc.OpenGraphFile(std::string(TARVEX_SOURCE_DIR) + "/examples/" + c.file));
    g->Title.Title = "保存の確認";
    g->GraphContour.WireFrameType = kContourDrawFixedColor;
    g->Scales[kAxisZ].SetScaleMaxText("2.5e-3");
    g->Scales[kAxisZ].ScaleMax = 2.5e-3;
    // Load, change settings, save (under a typed .txt name), load into a fresh document.
    ASSERT_TRUE(doc.SaveCommand(Path("first.txt")));
    const std::string saved = Path("first.csv");
    EXPECT_EQ(g->DataSet.FilePath, saved) << "a typed .txt still saves a .csv";
    EXPECT_EQ(doc.CaptionText(), std::string("first - ") + kApplicationTitle);

    auto back = std::make_unique<CGraphModel>();
    CGraphDocument backDoc(*back);
    ASSERT_TRUE(backDoc.OpenGraphFile(saved));
    EXPECT_EQ(back->DataSet.FormatType, c.savedFormat);
    ExpectSameData(g->DataSet, back->DataSet);
    // The settings block reproduces every setting, so both write the same block.
    EXPECT_EQ(SettingLines(*back), SettingLines(*g));
    EXPECT_EQ(back->Title.Title, "保存の確認");
  }
}

TEST_F(DocumentTest, FailedSaveKeepsFileAndSource) {
  const std::string source = Write("a.csv", ScatterCsv(1));
  ASSERT_TRUE(doc_.OpenGraphFile(source));
  const std::string target = Write("old.csv", "old contents");
  ::chmod(target.c_str(), 0444);
  const bool readOnlyHolds = ::access(target.c_str(), W_OK) != 0;  // not when run as root
  const std::string targets[] = {Path("no-such-folder/x.csv"), readOnlyHolds ? target : Path("no-such-folder/y")};
  for (const std::string& t : targets) {
    sink_.messages.clear();
    EXPECT_FALSE(doc_.SaveCommand(t)) << t;
    EXPECT_EQ(sink_.messages, std::vector<std::string>{"Save Error"}) << t;
    EXPECT_EQ(g_.DataSet.FilePath, source) << "the document still reloads its own source";
  }
  EXPECT_EQ(ReadBytes(target), "old contents");
  EXPECT_TRUE(doc_.ReloadData());
  EXPECT_EQ(g_.DataSet.PointCount, 10);
}

// The desktop's save and --save-data share this path: a value matrix that loaded loose (months
// of different lengths) is saved with every point, and data that cannot be saved whole is
// refused with the reason beside "Save Error", leaving the target as it was.
TEST_F(DocumentTest, SaveKeepsEveryPointOrRefusesWithAReason) {
  const std::string table = Write("rain.csv", "FormatType,1\nA\nB\n,1,2,3\n1,5,6,7\n2,8,9\n");
  ASSERT_TRUE(doc_.OpenGraphFile(table));
  ASSERT_EQ(g_.DataSet.PointCount, 5);
  ASSERT_TRUE(doc_.SaveCommand(Path("saved.csv")));
  {
    CGraphModel back;
    CGraphDocument backDoc(back);
    ASSERT_TRUE(backDoc.OpenGraphFile(Path("saved.csv")));
    EXPECT_EQ(back.DataSet.PointCount, 5);
  }

  // One segment: a sectioned file of two points would not open again.
  const std::string segment = Write("one.csv", "FormatType,32\nA\nB\n0,0,0,1,1,1\n");
  ASSERT_TRUE(doc_.OpenGraphFile(segment));
  const std::string target = Write("old.csv", "old contents");
  sink_.messages.clear();
  sink_.reasons.clear();
  EXPECT_FALSE(doc_.SaveCommand(target));
  EXPECT_EQ(sink_.messages, std::vector<std::string>{"Save Error"});
  ASSERT_EQ(sink_.reasons.size(), 1u);
  EXPECT_NE(sink_.reasons[0].find("2 points"), std::string::npos) << sink_.reasons[0];
  EXPECT_EQ(ReadBytes(target), "old contents");
  EXPECT_EQ(g_.DataSet.FilePath, segment);
}

// Every refusal comes with one line of reason (what was found where, what was expected) beside
// the program's own messages, which stay as they are.
TEST_F(DocumentTest, RefusedFilesSayWhy) {
  const std::string plyHead =
      "ply\nformat binary_little_endian 1.0\nelement vertex 8\nproperty float x\n"
      "property float y\nproperty float z\nend_header\n";
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
    std::vector<std::string> messages;
    std::vector<std::string> reasonHas;  // texts the last message's reason contains
  };
  const Case cases[] = {
      {"PLY header line that is no keyword",
       "k.ply",
       "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\ncolour red\nend_header\n0\n",
       {"Open Error"},
       {"header line 5", "\"colour\"", "not a header keyword"}},
      {"PLY body 69 bytes short",
       "short.ply",
       plyHead + std::string(27, '\0'),
       {"Open Error"},
       {"byte " + std::to_string(plyHead.size()), "holds 27 bytes", "need at least 96 (69 short)"}},
      {"CSV whose first line is a header row",
       "table.csv",
       "lon,lat,depth,mag\n135.1,34.2,10,3.5\n",
       {"Open Error"},
       {"line 1", "lon,lat,depth,mag", "FormatType 0"}},
      {"DXF face with a coordinate given twice",
       "twice.dxf",
       "  0\n3DFACE\n  8\n0\n 10\n0\n 10\n1\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n1\n 22\n1\n 32\n0\n"
       " 13\n0\n 23\n1\n 33\n0\n  0\nEOF\n",
       {"Open Error"},
       {"line 2", "corner 1 x given 2 times"}},
      {"sectioned file with too few points",
       "few.csv",
       "FormatType,200\nA\nB\n<point>\n0,0,0\n<element>\n0,0\n",
       {"点の数が少ないです", "Open Error"},
       {}},
      {"binary STL whose facet count runs past its end",
       "short.stl",
       std::string(80, ' ') + std::string("\x03\0\0\0", 4) + std::string(100, '\0'),
       {"Open Error"},
       {"says 3 facets", "holds 2"}},
      {"ASCII STL with a vertex of two numbers",
       "bad.stl",
       "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid "
       "s\n",
       {"Open Error"},
       {"STL line 5", "three finite numbers"}},
      {"missing file",
       "",
       "",
       {"ファイルを開けません\nエクセルなどで使われている可能性があります", "Open Error"},
       {"No such file or directory"}},
  };
  for (const Case& c : cases) {
    const std::string path = *c.file ? Write(c.file, c.bytes) : Path("no-such-file.csv");
    sink_.messages.clear();
    sink_.reasons.clear();
    EXPECT_FALSE(doc_.OpenCommand(path)) << c.name;
    EXPECT_EQ(sink_.messages, c.messages) << c.name;
    ASSERT_EQ(sink_.reasons.size(), sink_.messages.size()) << c.name;
    // The reason goes with the first message shown after the reader noted it.
    std::string reason;
    for (const std::string& r : sink_.reasons) reason += r;
    EXPECT_NE(reason, "") << c.name;
    for (const std::string& part : c.reasonHas)
      EXPECT_NE(reason.find(part), std::string::npos) << c.name << ": " << reason;
  }
  // A FIFO is refused without being opened (an open would wait for a writer that never comes).
  const std::string pipe = Path("pipe.csv");
  ::unlink(pipe.c_str());
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  sink_.messages.clear();
  sink_.reasons.clear();
  EXPECT_FALSE(doc_.OpenCommand(pipe));
  std::string pipeReason;
  for (const std::string& r : sink_.reasons) pipeReason += r;
  EXPECT_NE(pipeReason.find("not a regular file"), std::string::npos) << pipeReason;
  ::unlink(pipe.c_str());
  // Nothing stale: a good load after a refusal shows nothing, and the next refusal has its own.
  sink_.messages.clear();
  ASSERT_TRUE(doc_.OpenCommand(Write("good.csv", ScatterCsv(1))));
  EXPECT_TRUE(sink_.messages.empty());
}

// A missing value in the first cell of a matrix, or as the first point's value after sorting,
// used to make every range NaN: a flat picture with "nan" on every legend label.
TEST_F(DocumentTest, MissingFirstValuesLeaveEveryRangeFinite) {
  const std::string files[] = {
      Write("m.csv", "FormatType,1\nA\nB\n,0,1,2\n0,nan,1,2\n1,3,4,5\n2,1,6,2\n"),
      Write("v.csv", "FormatType,3\nA\nB\n1,0,1,2\n0,0,0,nan\n0,1,2,3\n1,1,3,6\n"),
  };
  for (const std::string& f : files) {
    auto g = std::make_unique<CGraphModel>();
    CGraphDocument doc(*g);
    ASSERT_TRUE(doc.OpenGraphFile(f)) << f;
    g->GraphContour.SurfaceType = kContourDrawContourColor;
    g->ColorMap.ScaleDataType = 3;
    g->ColorMap.SetDataRange(g->DataSet);
    if (g->DataSet.ValueCount == 0) g->ColorMap.ScaleDataType = 2;
    g->ColorMap.PrepareColors();
    ComputeScales(g->Scales, g->SameDataScaleFlg);
    EXPECT_TRUE(std::isfinite(g->ColorMap.EffectiveMin) && std::isfinite(g->ColorMap.EffectiveMax)) << f;
    EXPECT_LT(g->ColorMap.EffectiveMin, g->ColorMap.EffectiveMax) << f;
    for (int a = 0; a < 3; ++a) {
      EXPECT_TRUE(std::isfinite(g->Scales[a].ScaleMin) && std::isfinite(g->Scales[a].ScaleMax)) << f << " axis " << a;
      EXPECT_FALSE(g->Scales[a].CollapsedFlg) << f << " axis " << a;
    }
  }
}

// A table read through its columns keeps one scale per axis, as a graph data file does; a mesh
// from another program turns the same scale on.
TEST_F(DocumentTest, TablesKeepTheirOwnScalePerAxis) {
  for (const char* file : {"quakes.tsv", "quakes.csv"}) {
    auto g = std::make_unique<CGraphModel>();
    g->SameDataScaleFlg = false;
    g->DataSet.TableColumns = {"lon", "lat", "depth", {"mag"}};
    CGraphDocument doc(*g);
    ASSERT_TRUE(doc.OpenGraphFile(std::string(TARVEX_TEST_DATA) + "/table/" + file)) << file;
    EXPECT_EQ(g->DataSet.PointCount, 5) << file;
    EXPECT_FALSE(g->SameDataScaleFlg) << file;
  }
}

// A job saved from a turned, zoomed view with changed settings loads back into a fresh program
// in the same state, for file data and for clipboard data (saved beside the job).
TEST_F(DocumentTest, SavedJobReloadsTheSameState) {
  for (bool clipboard : {false, true}) {
    SCOPED_TRACE(clipboard ? "clipboard" : "file");
    if (clipboard) {
      doc_.Services.ClipboardText = [&](std::string& text) {
        text = ScatterCsv(1);
        return true;
      };
      ASSERT_TRUE(doc_.ClipboardCommand());
    } else {
      ASSERT_TRUE(doc_.OpenGraphFile(Write("a.csv", ScatterCsv(1))));
    }
    g_.View.SetViewPreset(4);
    g_.View.SetDrawScale(12.5);
    g_.View.SetWindowSize(640, 480);
    g_.GraphPoint.PointSize = 9;
    ASSERT_TRUE(doc_.SaveJobCommand(Path(clipboard ? "clipjob.anything" : "job")));
    const std::string job = Path(clipboard ? "clipjob.txt" : "job.txt");

    CGraphModel back;
    CGraphDocument backDoc(back);
    ASSERT_TRUE(backDoc.Batch.Classify(job));
    ASSERT_EQ(backDoc.Batch.FileType, kFileBatchCommand);
    std::string failure;
    ASSERT_TRUE(LoadBatchInputs(backDoc, failure)) << failure;
    EXPECT_EQ(back.DataSet.PointCount, g_.DataSet.PointCount);
    // A turned matrix may read back a zero as -0: the same number.
    auto lines = [](const CGraphModel& g) {
      std::vector<std::string> out = SettingLines(g);
      for (std::string& line : out)
        for (size_t at;
             (at = line.find("-0.000000")) != std::string::npos && (at + 9 == line.size() || line[at + 9] == ' ');)
          line.erase(at, 1);
      return out;
    };
    EXPECT_EQ(lines(back), lines(g_));
    EXPECT_EQ(backDoc.Batch.OutputImageFileName, Path(clipboard ? "clipjob.png" : "job.png"));
    EXPECT_TRUE(backDoc.Batch.ApplicationCloseFlg);
  }
}

// Odd names in the data's folder or in the job's own name: the job reads back to exactly the
// bytes it was given (CP932 where that holds them, UTF-8 otherwise), or it is not written at all
// and "Save Error" says why: a line break would end the value early and make the rest a command
// line of its own, and a byte that is valid in neither encoding cannot come back.
TEST_F(DocumentTest, OddNamesRoundTripThroughAJobOrAreRefused) {
  struct Row {
    const char* what;
    std::string folder;  // the data file's folder
    std::string job;     // the job's name
    bool saves;
    bool utf8;  // the job file is written as UTF-8
  };
  const Row rows[] = {
      {"plain", "plain", "job", true, false},
      {"line break", "a\nOutputImageFileName=/elsewhere/pwned.png", "job", false, false},
      {"carriage return", "a\rb", "job", false, false},
      {"equals sign", "a=b", "job", true, false},
      {"section bracket", "[CommandLine]", "job", true, false},
      {"quotes", "\"double\" 'single'", "job", true, false},
      {"spaces", "with  spaces ", "job", true, false},
      {"leading space", " leading", "job", true, false},
      {"tab", "tab\there", "job", true, false},
      {"accents", "données Müller", "job", true, true},
      {"Japanese", "測定データ", "job", true, false},
      {"Japanese and accents", "測定 café", "job", true, true},
      {"Latin-1 byte", "caf\xE9", "job", false, false},
      {"job named with accents", "plain", "café", true, true},
      {"job named with a Latin-1 byte", "plain", "caf\xE9", false, false},
      {"job named with a line break", "plain", "job\nApplicationCloseFlg=0", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string folder = Path("data-" + std::to_string(&row - rows));
    const std::string dataDir = folder + "/" + row.folder;
    std::filesystem::create_directories(dataDir);
    const std::string data = testing::WriteBytes(dataDir + "/data.csv", ScatterCsv(1));
    ASSERT_TRUE(doc_.OpenGraphFile(data));
    sink_.messages.clear();
    sink_.reasons.clear();
    const std::string job = folder + "/" + row.job + ".txt";
    const bool saved = doc_.SaveJobCommand(folder + "/" + row.job);
    EXPECT_EQ(saved, row.saves);
    if (!row.saves) {
      ASSERT_EQ(sink_.messages, std::vector<std::string>{"Save Error"});
      EXPECT_NE(sink_.reasons[0].find("cannot be written as it is meant"), std::string::npos) << sink_.reasons[0];
      EXPECT_FALSE(std::filesystem::exists(job)) << "nothing is written";
      EXPECT_FALSE(std::filesystem::exists(folder + "/" + row.job + "-settings.txt")) << "nothing is written";
      continue;
    }
    EXPECT_TRUE(sink_.messages.empty());
    const std::string bytes = ReadBytes(job);
    EXPECT_EQ(DetectEncoding(bytes) == TextEncoding::Utf8, row.utf8);

    CGraphModel back;
    CGraphDocument backDoc(back);
    ASSERT_TRUE(backDoc.Batch.Classify(job));
    ASSERT_EQ(backDoc.Batch.FileType, kFileBatchCommand);
    EXPECT_EQ(backDoc.Batch.GraphFileName, data) << "the same bytes, no other file";
    EXPECT_EQ(backDoc.Batch.SettingFileName, folder + "/" + row.job + "-settings.txt");
    EXPECT_EQ(backDoc.Batch.OutputImageFileName, folder + "/" + row.job + ".png");
    EXPECT_TRUE(backDoc.Batch.ApplicationCloseFlg);
    std::string failure;
    ASSERT_TRUE(LoadBatchInputs(backDoc, failure)) << failure;
    EXPECT_EQ(back.DataSet.PointCount, 10);
  }
}

// A paste with a row of names goes to the import dialog, as a file of such a table does, under
// the clipboard's name: the mapping given reads it (and a reload reads the clipboard again with
// it); declining leaves everything as it was and is no failure; without anybody to ask,
// "Clipboard Error" says why. No temporary stays behind.
TEST_F(DocumentTest, PastedTableWithARowOfNamesAsksForItsColumns) {
  const std::string temp = Path("tmp");
  std::filesystem::create_directories(temp);
  setenv("TMPDIR", temp.c_str(), 1);
  const std::string table = "lon\tlat\tdepth\tmag\n140.5\t35.25\t10\t4.5\n141\t36\t20.5\t5\n142\t35\t30\t6\n";
  doc_.Services.ClipboardText = [&](std::string& text) {
    text = table;
    return true;
  };
  int asked = 0;
  bool give = false;
  std::string preview;
  doc_.Services.AskColumnMapping = [&](const std::string& path, ColumnMapping& m, const std::string& shown) {
    ++asked;
    EXPECT_EQ(shown, kClipboardTableName);
    preview = ReadBytes(path);
    m = {"lon", "lat", "depth", {"mag"}};
    return give;
  };
  ASSERT_TRUE(doc_.OpenGraphFile(Write("a.csv", ScatterCsv(1))));
  sink_.messages.clear();
  EXPECT_TRUE(doc_.ClipboardCommand()) << "declined";
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(preview, table) << "the dialog sees the table as pasted";
  EXPECT_TRUE(sink_.messages.empty());
  EXPECT_FALSE(g_.ClipboardDataFlg);
  EXPECT_EQ(g_.DataSet.PointCount, 10) << "the data shown stays";
  EXPECT_TRUE(std::filesystem::is_empty(temp));

  give = true;
  ASSERT_TRUE(doc_.ClipboardCommand());
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(g_.ClipboardDataFlg);
  EXPECT_EQ(g_.DataSet.PointCount, 3);
  EXPECT_EQ(caption_, std::string("ClipBoard - ") + kApplicationTitle);
  EXPECT_TRUE(std::filesystem::is_empty(temp));
  ASSERT_TRUE(doc_.ReloadData()) << "the reload reads the clipboard again through the same columns";
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(g_.DataSet.PointCount, 3);
  EXPECT_TRUE(std::filesystem::is_empty(temp));

  doc_.Services.AskColumnMapping = nullptr;
  sink_.messages.clear();
  EXPECT_FALSE(doc_.ClipboardCommand());
  ASSERT_EQ(sink_.messages, std::vector<std::string>{"Clipboard Error"});
  EXPECT_NE(sink_.reasons[0].find("row of column names"), std::string::npos) << sink_.reasons[0];
  EXPECT_TRUE(std::filesystem::is_empty(temp));
  unsetenv("TMPDIR");
}

// Ctrl+V of spreadsheet cells: "1,000" is z = 1000, not z = 1 and v = 0.
TEST_F(DocumentTest, PastedCellsWithCommasStayWhole) {
  doc_.Services.ClipboardText = [&](std::string& text) {
    text = "0\t0\t1,000\n1\t0\t2,000\n0\t1\t3,000\n1\t1\t4,000\n";
    return true;
  };
  ASSERT_TRUE(doc_.ClipboardCommand());
  EXPECT_EQ(g_.DataSet.FormatType, 102);
  ASSERT_EQ(g_.DataSet.PointCount, 4);
  EXPECT_EQ(g_.Scales[kAxisZ].DataMin, 1000);
  EXPECT_EQ(g_.Scales[kAxisZ].DataMax, 4000);
}

// The process's address space in bytes (VmSize), to cap it a little above what it holds.
size_t AddressSpaceBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) return static_cast<size_t>(std::atol(line.c_str() + 7)) * 1024;
  return 0;
}

// Pastes a 32 MB line of 16 million numbers (16 million points of a matrix row) under an
// address-space limit a little above what the process holds, and ends the process: 0 when the
// paste failed with "Clipboard Error" and a reason and left no temporary in temp.
[[noreturn]] void PasteUnderAMemoryCap(const std::string& temp) {
  setenv("TMPDIR", temp.c_str(), 1);
  std::string text;
  for (int i = 0; i < 16 << 20; ++i) text += "1\t";
  text += "\n";
  auto graph = std::make_unique<CGraphModel>();
  CGraphDocument doc(*graph);
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  doc.Services.ClipboardText = [&](std::string& t) {
    t = std::move(text);
    return true;
  };
  const rlimit cap{AddressSpaceBytes() + (160u << 20), RLIM_INFINITY};
  setrlimit(RLIMIT_AS, &cap);
  const bool ok = doc.ClipboardCommand();
  const bool reported = !ok && sink.messages == std::vector<std::string>{"Clipboard Error"} && !sink.reasons[0].empty();
  for (size_t i = 0; i < sink.messages.size(); ++i)
    std::fprintf(stderr, "message: %s / %s\n", sink.messages[i].c_str(), sink.reasons[i].c_str());
  std::fprintf(stderr, "reason: %s\n", sink.reasons.empty() ? "" : sink.reasons[0].c_str());
  std::_Exit(reported && std::filesystem::is_empty(temp) ? 0 : 1);
}

// A paste whose data needs far more memory than the process may still take: "Clipboard Error"
// with the reason, never an abort.
TEST(PasteMemoryTest, APasteBeyondTheMemoryLeftIsAClipboardErrorWithItsReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string temp = testing::FreshTestFolder().string();
  EXPECT_EXIT(PasteUnderAMemoryCap(temp), ::testing::ExitedWithCode(0),
              "reason: not enough memory for the pasted table");
}

TEST_F(DocumentTest, ClipboardSource) {
  // The paste's temporary file goes into a folder of the test's own, to see that it goes.
  const std::string temp = Path("tmp");
  std::filesystem::create_directories(temp);
  setenv("TMPDIR", temp.c_str(), 1);
  doc_.Services.ClipboardText = [&](std::string& text) {
    text = ScatterCsv(1);
    return true;
  };
  ASSERT_TRUE(doc_.ClipboardCommand());
  EXPECT_EQ(g_.DataSet.PointCount, 10);
  EXPECT_EQ(caption_, std::string("ClipBoard - ") + kApplicationTitle);
  EXPECT_EQ(doc_.DefaultSaveName(), "");
  EXPECT_TRUE(std::filesystem::is_empty(temp)) << "the temporary file is removed";
  ASSERT_TRUE(doc_.ReloadData());
  EXPECT_TRUE(std::filesystem::is_empty(temp));
  unsetenv("TMPDIR");

  ASSERT_TRUE(doc_.SaveCommand(Path("kept")));
  EXPECT_FALSE(g_.ClipboardDataFlg);
  {
    CGraphModel back;
    CGraphDocument backDoc(back);
    ASSERT_TRUE(backDoc.OpenGraphFile(Path("kept.csv")));
    EXPECT_EQ(back.DataSet.PointCount, 10);
  }
  EXPECT_EQ(caption_, std::string("kept - ") + kApplicationTitle);
  EXPECT_EQ(doc_.DefaultSaveName(), "kept.csv");

  doc_.Services.ClipboardText = [](std::string&) { return false; };
  EXPECT_FALSE(doc_.ClipboardCommand());
  EXPECT_EQ(sink_.messages.back(), "Clipboard Error");
  EXPECT_EQ(g_.DataSet.PointCount, 10) << "the saved data stays";
  EXPECT_FALSE(g_.ClipboardDataFlg);
}

TEST_F(DocumentTest, FilesOpenedByName) {
  int rebuilds = 0;
  std::string background;
  doc_.Changed = [&](DocumentChange what) { rebuilds += what == DocumentChange::kGraph; };
  doc_.Services.LoadBackgroundImage = [&](const std::string& p) {
    background = p;
    return true;
  };

  EXPECT_TRUE(doc_.OpenDocumentFile(Write("look.txt", "[GraphPoint]\nPointSize=6\n")));
  EXPECT_EQ(g_.GraphPoint.PointSize, 6);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(doc_.Batch.FileType, kFileSetting);

  // A batch command file loads what it names and raises its output request.
  Write("a.csv", ScatterCsv(1));
  EXPECT_TRUE(
      doc_.OpenDocumentFile(Write("job.txt", "[CommandLine]\nGraphFileName=a.csv\n[GraphPoint]\nPointSize=8\n")));
  EXPECT_EQ(doc_.Batch.FileType, kFileBatchCommand);
  EXPECT_EQ(g_.GraphPoint.PointSize, 6) << "a batch command file applies no settings";
  EXPECT_EQ(g_.DataSet.FilePath, Path("a.csv"));
  EXPECT_TRUE(doc_.Batch.OutputPending);
  ClearFailureReason();
  EXPECT_FALSE(doc_.OpenDocumentFile(Write("bad-job.txt", "[CommandLine]\nSettingFileName=nothing.txt\n")));
  EXPECT_FALSE(doc_.Batch.OutputPending);
  EXPECT_NE(PendingFailureReason().find("nothing.txt"), std::string::npos) << PendingFailureReason();
  ClearFailureReason();

  EXPECT_TRUE(doc_.OpenDocumentFile(Write("notes.txt", "nothing here\n")));
  EXPECT_EQ(doc_.Batch.FileType, kFileNone);

  EXPECT_TRUE(doc_.OpenDocumentFile(Write("back.PNG", "not really a picture")));
  EXPECT_EQ(background, Path("back.PNG"));

  EXPECT_TRUE(doc_.OpenDocumentFile(Write("d.csv", ScatterCsv(1))));
  EXPECT_EQ(g_.DataSet.PointCount, 10);

  EXPECT_FALSE(doc_.OpenDocumentFile(Path("missing.csv")));
  EXPECT_FALSE(doc_.OpenDocumentFile(Path("missing.txt"), false));
  EXPECT_TRUE(sink_.messages.empty()) << "opening by name reports nothing itself";
}

TEST_F(DocumentTest, SettingCommands) {
  int resizes = 0;
  doc_.Changed = [&](DocumentChange what) { resizes += what == DocumentChange::kWindowSize; };
  g_.View.WindowSizeChangeFlg = true;
  g_.GraphLine.BarFrameWidth = 3;
  ASSERT_TRUE(doc_.SaveSettingCommand(Path("s.txt")));
  auto other = std::make_unique<CGraphModel>();
  CGraphDocument doc(*other);
  ASSERT_TRUE(doc.OpenSettingCommand(Path("s.txt")));
  EXPECT_EQ(other->GraphLine.BarFrameWidth, 3);
  ASSERT_TRUE(doc_.OpenSettingCommand(Path("s.txt")));
  EXPECT_EQ(resizes, 1);

  EXPECT_FALSE(doc_.OpenSettingCommand(Path("missing.txt")));
  EXPECT_EQ(sink_.messages.back(), "Open Error");
  EXPECT_FALSE(doc_.SaveSettingCommand(Path("no-such-folder/s.txt")));
  EXPECT_EQ(sink_.messages.back(), "Save Error");
  EXPECT_FALSE(doc_.SaveSettingCommand(""));
}

TEST(DocumentNamesTest, CsvExtensionAndCaption) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/d/a.txt", "/d/a.csv"}, {"/d/a", "/d/a.csv"}, {"/d.x/a", "/d.x/a.csv"}, {"a.b.CSV", "a.b.csv"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CGraphDocument::WithCsvExtension(c.in), c.out) << c.in;

  auto g = std::make_unique<CGraphModel>();
  CGraphDocument doc(*g);
  EXPECT_EQ(doc.CaptionText(), "Tarvex ver.2.47");
  g->DataSet.FilePath = "/x/y/surface.v2.csv";
  EXPECT_EQ(doc.CaptionText(), "Tarvex ver.2.47") << "no data, no data title";
  g->DataSet.PointCount = 1;
  EXPECT_EQ(doc.CaptionText(), "surface.v2 - Tarvex ver.2.47");
  EXPECT_EQ(doc.DefaultSaveName(), "surface.v2.csv");
}

}  // namespace
}  // namespace tarvex
