// The settings dialog without a display: the tree for each kind of data, the remembered page,
// and for every data page a round trip through its widgets (settings in, controls changed with
// QTest, OK, settings out), the handling of entries that are no numbers or break a limit, and
// ｷｬﾝｾﾙ (also after 適用) leaving every setting as it was.
#include "dialogs/SettingDlg_Main.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <variant>

#include "PageActions.h"
#include "data/GraphDataSet.h"
#include "desktop/MainFrame.h"
#include "dialogs/ColourPicker.h"
#include "dialogs/SettingDataPages.h"
#include "document/GraphDocument.h"
#include "graph/GraphDraw.h"
#include "model/GraphModel.h"

namespace tarvex {
namespace {

const std::vector<std::string> kFonts = {"DejaVu Sans", "IPAGothic"};

// The data element settings, compared as a whole so a stray write to any key shows.
struct ElementSettings {
  CGraphContourSettings Contour;
  CGraphPointSettings Point;
  CGraphVectorSettings Vector;
  CGraphLineSettings Line;
  // Copies the four element groups out of the model when built, so a snapshot taken before a
  // dialog opens stays fixed while the dialog writes to the model.
  explicit ElementSettings(const CGraphModel& g)
      : Contour(g.GraphContour), Point(g.GraphPoint), Vector(g.GraphVector), Line(g.GraphLine) {}
  // The defaulted comparison needs operator== on each of the four setting types; one differing
  // field in any group fails the whole comparison.
  bool operator==(const ElementSettings&) const = default;
};

// Lets gtest print a failing ElementSettings readably; it prints only a chosen subset of fields
// (of the colours, only the point colour), so two values can print alike and still compare
// unequal.
std::ostream& operator<<(std::ostream& out, const ElementSettings& s) {
  out << "Surface " << s.Contour.SurfaceType << " shade " << s.Contour.SurfaceShadeFlg << " line "
      << s.Contour.ContourLineType << " w " << s.Contour.ContourLineWidth << " wire " << s.Contour.WireFrameType
      << " w " << s.Contour.WireFrameWidth << " | PointType " << s.Point.PointType << " size " << s.Point.PointSize
      << " bubble " << s.Point.BubbleSizeMin << ".." << s.Point.BubbleSizeMax << " subdiv "
      << s.Point.BubbleSubdivNumber << " radius " << s.Point.BubbleRadiusType << " colour " << s.Point.PointColor.r
      << "," << s.Point.PointColor.g << "," << s.Point.PointColor.b << " | VectorType " << s.Vector.VectorType
      << " sizes " << s.Vector.SizeMin << ".." << s.Vector.SizeMax << " w " << s.Vector.Width << " arrow "
      << s.Vector.ArrowSize << "/" << s.Vector.ArrowAngle << " sizetype " << s.Vector.VectorSizeType << " | LineType "
      << s.Line.LineType << " dir " << s.Line.LineDirectionType << "/" << s.Line.BarDirectionType << " bar "
      << s.Line.BarSize[0] << "," << s.Line.BarSize[1] << "," << s.Line.BarSize[2] << " frame " << s.Line.BarFrameFlg
      << " " << s.Line.BarFrameWidth << " w " << s.Line.LineWidth;
  return out;
}

// Fixture holding one model that every dialog it opens edits in place, plus a count of how often a
// dialog asked for a redraw.
class SettingDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
  // Structure and format are written into the model before the dialog is built, because the dialog
  // chooses its tree pages from them when it is constructed; page is the remembered page id it
  // should try to open on.
  std::unique_ptr<CSettingDlg_Main> Open(int structure, int page = kPageContour, int format = 1) {
    graph_.DataSet.StructureType = structure;
    graph_.DataSet.FormatType = format;
    auto d = std::make_unique<CSettingDlg_Main>(graph_, page, kFonts);
    // Replaces the dialog's redraw hook, so tests count rebuilds instead of drawing.
    d->Rebuild = [this] { ++rebuilds_; };
    // The dialog is shown and made active, and the wait must succeed, so that QTest mouse and key
    // events reach focused widgets; a failed wait is recorded, but the dialog is still returned.
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
    return d;
  }
  // Clicks the first button of the box, which these tests take to be OK.
  void PressOk(CSettingDlg_Main& d) { QTest::mouseClick(d.Buttons()->buttons()[0], Qt::LeftButton); }
  // Returns the first button with the given role, or nullptr when the box has none.
  QPushButton* Button(CSettingDlg_Main& d, QDialogButtonBox::ButtonRole role) {
    for (QAbstractButton* b : d.Buttons()->buttons())
      if (d.Buttons()->buttonRole(b) == role) return qobject_cast<QPushButton*>(b);
    return nullptr;
  }
  // Walks the whole tree depth first, headings and children alike, and collects each item's page
  // id from its user data; headings carry 0.
  std::vector<int> TreePages(CSettingDlg_Main& d) {
    std::vector<int> ids;
    for (auto it = QTreeWidgetItemIterator(d.Tree()); *it; ++it) ids.push_back((*it)->data(0, Qt::UserRole).toInt());
    return ids;
  }
  CGraphModel graph_;
  int rebuilds_ = 0;
};

TEST_F(SettingDialogTest, TreeShowsThePagesTheDataCanUse) {
  // Headings are 0; the frame pages follow the graph pages in every case.
  const std::vector<int> frame = {0, 30, 31, 32, 33, 0, 34, 35, 36, 0, 20, 21, 10, 60, 40, 70};
  struct Case {
    const char* name;
    int structure, format;
    std::vector<int> graphPages;
  } cases[] = {
      {"grid", kStructureGrid, 1, {1, 2, 3, 6}},        {"mesh", kStructureMesh, 5, {1, 2, 3, 6}},
      {"line segments", kStructureMesh, 32, {2, 3, 6}}, {"line segments with values", kStructureGrid, 33, {2, 3, 6}},
      {"scatter", kStructureScatter, 2, {3, 6}},        {"vectors", kStructureVectorPoints, 6, {5, 3, 6}},
      {"colour points", kStructureColorPoints, 7, {4}}, {"unknown structure", 9, 1, {}},
  };
  for (const Case& c : cases) {
    auto d = Open(c.structure, kPageContour, c.format);
    // The expected order is the グラフ heading (0), then this data's graph pages, then the fixed
    // frame block; for grid that is {0, 1, 2, 3, 6, 0, 30, ...}, and for the unknown structure 9
    // it is just {0} followed by the frame block.
    std::vector<int> expected = {0};
    expected.insert(expected.end(), c.graphPages.begin(), c.graphPages.end());
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(TreePages(*d), expected) << c.name;
    // Even with no graph pages, the first top-level item is still the グラフ heading.
    EXPECT_EQ(d->Tree()->topLevelItem(0)->text(0), QStringLiteral("グラフ"));
  }
}

TEST_F(SettingDialogTest, OpensOnTheRememberedPageOrTheFirstOne) {
  struct Case {
    const char* name;
    int structure, remembered, shown;
  } cases[] = {
      {"scatter has no contour page", kStructureScatter, kPageContour, kPagePoint},
      {"the axis page", kStructureGrid, kPageAxis, kPageAxis},
      {"colour points", kStructureColorPoints, kPagePoint, kPagePointColor},
      {"unknown id", kStructureGrid, 999, kPageContour},
      {"nothing for the data: the first page of the tree", 9, kPageContour, kPageScale},
  };
  // When the remembered page is not in this data's tree, the dialog falls back: scatter's missing
  // contour page gives the point page, colour points turn the point page into the point-colour
  // page, the unknown id 999 gives the contour page, and structure 9 gives the first page of the
  // tree.
  for (const Case& c : cases) {
    auto d = Open(c.structure, c.remembered);
    EXPECT_EQ(d->CurrentPageId(), c.shown) << c.name;
    // The tree's selection must agree with the page shown, not only with the stored id.
    EXPECT_EQ(d->Tree()->currentItem(), d->ItemOf(c.shown)) << c.name;
  }
}

TEST_F(SettingDialogTest, HeadingsKeepThePageAndOkRemembersTheLastPage) {
  auto d = Open(kStructureGrid);
  d->Tree()->setCurrentItem(d->ItemOf(kPageLine));
  EXPECT_EQ(d->CurrentPageId(), kPageLine);
  // Selecting each top-level heading (id 0) in turn must leave the line page current rather than
  // clearing it.
  for (int i = 0; i < d->Tree()->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = d->Tree()->topLevelItem(i);
    if (item->data(0, Qt::UserRole).toInt() != 0) continue;
    d->Tree()->setCurrentItem(item);
    EXPECT_EQ(d->CurrentPageId(), kPageLine) << item->text(0).toStdString();
  }
  d->Tree()->setCurrentItem(d->ItemOf(kPageAxis));
  // After the switch, only the chosen page widget is visible.
  EXPECT_TRUE(d->Page(kPageAxis)->isVisible());
  EXPECT_FALSE(d->Page(kPageLine)->isVisible());
  // The first dialog is destroyed here, so activeModalWidget below can find only the one
  // RunSettingDialog opens.
  d.reset();

  // Through the command's entry: OK stores the page shown last.
  int remembered = kPageContour;
  graph_.DataSet.StructureType = kStructureGrid;
  // A zero timer fires once an event loop runs, here inside the modal loop that RunSettingDialog
  // starts, so the lambda drives the dialog while it is open; a failing ASSERT_NE only returns
  // from the lambda.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<CSettingDlg_Main*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->Tree()->setCurrentItem(dialog->ItemOf(kPageAxis));
    dialog->accept();
  });
  // OK makes the call return true and writes the page shown last into remembered.
  EXPECT_TRUE(RunSettingDialog(nullptr, graph_, remembered, [] {}));
  EXPECT_EQ(remembered, kPageAxis);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<CSettingDlg_Main*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // The second run opens on the page the first run stored.
    EXPECT_EQ(dialog->CurrentPageId(), kPageAxis);
    dialog->Tree()->setCurrentItem(dialog->ItemOf(kPageLine));
    dialog->reject();
  });
  // Reject makes the call return false, and the line page selected just before it is not stored.
  EXPECT_FALSE(RunSettingDialog(nullptr, graph_, remembered, [] {}));
  EXPECT_EQ(remembered, kPageAxis) << "ｷｬﾝｾﾙ keeps the remembered page";
}

// ---- round trips -------------------------------------------------------------------------------

struct RoundTrip {
  const char* name;
  int structure;
  int page;
  // given may be left empty, and the case then starts from a default model; expected is called
  // unconditionally, so every entry supplies one, even when it changes nothing.
  std::function<void(CGraphModel&)> given;
  // Do performs these in order on the page under test, so each action sees the state that the
  // earlier ones left.
  std::vector<Action> actions;
  std::function<void(CGraphModel&)> expected;  // applied to the given settings
};

const ColorRGB kYellow{1, 1, 0};
const ColorRGB kBlack{0, 0, 0};
const ColorRGB kRedC{1, 0, 0};
// The list value the colour picks use for 自動.
constexpr int kAuto = kPopupDefault;

std::vector<RoundTrip> RoundTrips() {
  return {
      {"contour: every control",
       kStructureGrid,
       kPageContour,
       [](CGraphModel& g) { g.GraphContour.SurfaceType = 2, g.GraphContour.ContourLineType = 0; },
       {Click{"1354"}, Pick{"1166", 26}, Click{"1418"}, Click{"1361"}, Pick{"1168", 26}, Type{"1209", "2.5"}},
       [](CGraphModel& g) {
         auto& c = g.GraphContour;
         c.SurfaceType = 1, c.SurfaceColor = kYellow, c.SurfaceShadeFlg = true;
         c.ContourLineType = 2, c.ContourLineColor = kYellow, c.ContourLineWidth = 2.5;
       }},
      {"contour: 自動 of the surface colour is red, of the line colour black",
       kStructureGrid,
       kPageContour,
       [](CGraphModel& g) { g.GraphContour.SurfaceColor = kYellow, g.GraphContour.ContourLineColor = kYellow; },
       {Pick{"1166", kAuto}, Pick{"1168", kAuto}, Click{"1353"}, Click{"1359"}},
       [](CGraphModel& g) {
         // Picking 自動 does not keep the yellow: the surface colour becomes red and the line colour
         // black, and the clicks on 1353 and 1359 set both types to 0.
         g.GraphContour.SurfaceColor = kRedC, g.GraphContour.ContourLineColor = kBlack;
         g.GraphContour.SurfaceType = 0, g.GraphContour.ContourLineType = 0;
       }},
      {"wireframe",
       kStructureMesh,
       kPageWireFrame,
       {},
       {Click{"1358"}, Pick{"1167", 26}, Type{"1208", " 3.25xyz"}},
       [](CGraphModel& g) {
         // The typed " 3.25xyz" stores 3.25: leading blanks and the letters after the number are
         // dropped.
         g.GraphContour.WireFrameType = 2, g.GraphContour.WireFrameColor = kYellow,
         g.GraphContour.WireFrameWidth = 3.25;
       }},
      {"point: bubbles and their limits",
       kStructureScatter,
       kPagePoint,
       {},
       {Click{"1355"}, Pick{"1358", 26}, Type{"1359", "0.5"}, Type{"1360", "250"}, Type{"1361", "3"}, Click{"1362"},
        Type{"1148", "7"}, Pick{"1167", 26}},
       [](CGraphModel& g) {
         auto& p = g.GraphPoint;
         // Limits apply on OK: the typed bubble minimum 0.5 rises to 1 and the subdivision count 3
         // to 8, while 250 for the maximum is kept.
         p.PointType = kBubbleContourColor, p.BubbleColor = kYellow, p.BubbleSizeMin = 1, p.BubbleSizeMax = 250;
         p.BubbleSubdivNumber = 8, p.BubbleRadiusType = 1, p.PointSize = 7, p.PointColor = kYellow;
       }},
      {"point: circles, then pixels from the list",
       kStructureScatter,
       kPagePoint,
       [](CGraphModel& g) { g.GraphPoint.PointType = kPointCircleFixedColor; },
       {Choose{"1423", 0}},
       [](CGraphModel& g) { g.GraphPoint.PointType = kPointPixelFixedColor; }},
      {"point: a bubble keeps the list, a point button then takes it",
       kStructureScatter,
       kPagePoint,
       [](CGraphModel& g) { g.GraphPoint.PointType = kPointCircleFixedColor; },
       {Click{"1354"}, Click{"1357"}},
       [](CGraphModel& g) { g.GraphPoint.PointType = kPointCircleContourColor; }},
      {"point: the list only remembers while a bubble is chosen",
       kStructureScatter,
       kPagePoint,
       [](CGraphModel& g) { g.GraphPoint.PointType = kBubbleFixedColor; },
       {Choose{"1423", 1}},
       [](CGraphModel&) {}},
      {"point colour page",
       kStructureColorPoints,
       kPagePointColor,
       [](CGraphModel& g) { g.GraphPoint.PointType = kPointNone; },
       {Choose{"1423", 1}, Click{"1357"}, Pick{"1167", 16}, Type{"1148", "2"}},
       [](CGraphModel& g) {
         // On the colour page, a list choice together with a button click turns the none type into
         // circles in the contour colour; the pick of 16 gives red here.
         g.GraphPoint.PointType = kPointCircleContourColor, g.GraphPoint.PointColor = kRedC, g.GraphPoint.PointSize = 2;
       }},
      {"point colour page: a bubble code stays unless a button is clicked",
       kStructureColorPoints,
       kPagePointColor,
       [](CGraphModel& g) { g.GraphPoint.PointType = kBubbleContourColor; },
       {Type{"1148", "4"}},
       [](CGraphModel& g) { g.GraphPoint.PointSize = 4; }},
      {"vector",
       kStructureVectorPoints,
       kPageVector,
       [](CGraphModel& g) { g.GraphVector.VectorSizeType = 0; },
       {Click{"1420"}, Pick{"1422", 26}, Type{"1363", "10"}, Type{"1364", "20"}, Type{"1365", "3"}, Type{"1366", "30"},
        Type{"1367", "45"}, Click{"1444"}},
       [](CGraphModel& g) {
         auto& v = g.GraphVector;
         v.VectorType = 1, v.VectorColor = kYellow, v.SizeMin = 10, v.SizeMax = 20, v.Width = 3, v.ArrowSize = 30;
         // The click on 1444 turns VectorSizeType from 0 to 1, and the sizes typed before it are
         // still stored.
         v.ArrowAngle = 45, v.VectorSizeType = 1;
       }},
      {"line: bars",
       kStructureScatter,
       kPageLine,
       {},
       {Click{"1370"}, Pick{"1380", 26}, Choose{"1376", 0}, Type{"1377", "0.5"}, Type{"1374", "0.25"},
        Type{"1378", "2"}, Click{"1379"}, Type{"1381", "4"}, Pick{"1359", 26}},
       [](CGraphModel& g) {
         auto& l = g.GraphLine;
         // The three bar sizes come from three edits, 1377, 1374 and 1378, into indices 0, 1 and
         // 2.
         l.LineType = 4, l.BarColor = kYellow, l.BarDirectionType = 0, l.BarSize[0] = 0.5, l.BarSize[1] = 0.25;
         l.BarSize[2] = 2, l.BarFrameFlg = false, l.BarFrameWidth = 4, l.BarFrameColor = kYellow;
       }},
      {"line: perpendiculars",
       kStructureScatter,
       kPageLine,
       {},
       {Click{"1371"}, Pick{"1382", 26}, Choose{"1375", 1}, Type{"1373", "1.5"}},
       [](CGraphModel& g) {
         g.GraphLine.LineType = 1, g.GraphLine.LineColor = kYellow, g.GraphLine.LineDirectionType = 1,
         g.GraphLine.LineWidth = 1.5;
       }},
      {"line: a direction outside X, Y, Z selects nothing and is kept (the bar's becomes Z)",
       kStructureScatter,
       kPageLine,
       [](CGraphModel& g) { g.GraphLine.LineDirectionType = 7, g.GraphLine.BarDirectionType = 7; },
       {},
       [](CGraphModel& g) { g.GraphLine.BarDirectionType = 2; }},
  };
}

TEST_F(SettingDialogTest, EveryDataPageRoundTripsThroughItsWidgets) {
  for (const RoundTrip& rt : RoundTrips()) {
    // Each case starts from a fresh model, so stores from one case cannot leak into the next.
    graph_ = CGraphModel();
    if (rt.given) rt.given(graph_);
    // expected is the given model with the case's changes applied, so every field the case does
    // not name must come back unchanged.
    CGraphModel expected = graph_;
    rt.expected(expected);
    auto d = Open(rt.structure, rt.page);
    // An ASSERT here ends the whole test at the first case whose page did not open.
    ASSERT_EQ(d->CurrentPageId(), rt.page) << rt.name;
    // Actions go to the page widget, not to the dialog.
    CSettingPage* page = d->DataPage(rt.page);
    for (const Action& a : rt.actions) Do(page, a);
    // Reset just before OK, so only the rebuild that OK causes is counted; exactly one is
    // expected.
    rebuilds_ = 0;
    PressOk(*d);
    EXPECT_EQ(ElementSettings(graph_), ElementSettings(expected)) << rt.name;
    EXPECT_EQ(rebuilds_, 1) << rt.name;
  }
}

// An edit left as it was filled keeps its value exactly: the display format must not round a
// bar of 0.004 away. An edit typed into stores what was typed.
TEST_F(SettingDialogTest, OkKeepsValuesTheDisplayFormatsWouldRound) {
  graph_.GraphPoint.PointSize = 5.126;
  graph_.GraphLine.BarSize[1] = 0.004;
  graph_.GraphContour.WireFrameWidth = 1.999;
  auto d = Open(kStructureGrid);
  // The edit shows 0.004 rounded to two decimals as "0.00", yet OK below stores 0.004 because
  // nothing was typed into that edit.
  EXPECT_EQ(d->DataPage(kPageLine)->Control<QLineEdit>("1374")->text(), QStringLiteral("0.00"));
  Do(d->DataPage(kPageWireFrame), Type{"1208", "2.00"});
  PressOk(*d);
  // This edit was not typed into either, so 5.126 survives even though its display is rounded.
  EXPECT_EQ(graph_.GraphPoint.PointSize, 5.126);
  EXPECT_EQ(graph_.GraphLine.BarSize[1], 0.004);
  // The wire frame edit was typed into, so its typed "2.00" replaces 1.999.
  EXPECT_EQ(graph_.GraphContour.WireFrameWidth, 2.0);
}

TEST_F(SettingDialogTest, EntriesThatAreNoNumbersReadZeroThenMeetTheLimits) {
  struct Case {
    const char* name;
    int structure, page;
    const char* id;
    const char* text;
    std::function<double(const CGraphModel&)> value;
    double expected;
  } cases[] = {
      {"real edit with a lower limit", kStructureScatter, kPagePoint, "1359", "abc",
       [](const CGraphModel& g) { return g.GraphPoint.BubbleSizeMin; }, 1},
      {"integer edit with a lower limit", kStructureScatter, kPagePoint, "1361", "eight",
       [](const CGraphModel& g) { return double(g.GraphPoint.BubbleSubdivNumber); }, 8},
      {"integer edit reads the leading digits", kStructureScatter, kPagePoint, "1361", "  12.9",
       [](const CGraphModel& g) { return double(g.GraphPoint.BubbleSubdivNumber); }, 12},
      {"real edit without limits", kStructureGrid, kPageContour, "1209", "x1",
       [](const CGraphModel& g) { return g.GraphContour.ContourLineWidth; }, 0},
      {"full-width digits are no number", kStructureGrid, kPageContour, "1209", "２",
       [](const CGraphModel& g) { return g.GraphContour.ContourLineWidth; }, 0},
      {"an infinity reads 0", kStructureScatter, kPageLine, "1373", "inf",
       [](const CGraphModel& g) { return g.GraphLine.LineWidth; }, 0},
      {"a NaN reads 0, then the limit", kStructureScatter, kPagePoint, "1360", "nan",
       [](const CGraphModel& g) { return g.GraphPoint.BubbleSizeMax; }, 1},
      {"exponent form", kStructureVectorPoints, kPageVector, "1367", "1e1",
       [](const CGraphModel& g) { return g.GraphVector.ArrowAngle; }, 10},
  };
  // Each case types one entry into a page on a fresh model and presses OK; text that does not
  // begin with a number reads 0, and then the row's lower limit applies: "abc" gives 0 then 1,
  // "eight" 0 then 8, "nan" 0 then 1, while "  12.9" in an integer edit reads its leading digits
  // as 12 and "1e1" reads 10.
  for (const Case& c : cases) {
    graph_ = CGraphModel();
    auto d = Open(c.structure, c.page);
    Do(d->DataPage(c.page), Type{c.id, c.text});
    PressOk(*d);
    EXPECT_EQ(c.value(graph_), c.expected) << c.name;
  }
}

TEST_F(SettingDialogTest, VectorSizesAreLockedWhileTheScaleRuleIsChecked) {
  graph_.GraphVector.VectorSizeType = 1;
  auto d = Open(kStructureVectorPoints, kPageVector);
  CSettingPage* page = d->DataPage(kPageVector);
  // With the scale rule on (VectorSizeType 1), the two size edits are read only and the width edit
  // stays editable.
  EXPECT_TRUE(page->Control<QLineEdit>("1363")->isReadOnly());
  EXPECT_TRUE(page->Control<QLineEdit>("1364")->isReadOnly());
  EXPECT_FALSE(page->Control<QLineEdit>("1365")->isReadOnly());
  // Clicking the rule's box unlocks both size edits at once, before any OK.
  Do(page, Click{"1444"});
  EXPECT_FALSE(page->Control<QLineEdit>("1363")->isReadOnly());
  EXPECT_FALSE(page->Control<QLineEdit>("1364")->isReadOnly());
}

TEST_F(SettingDialogTest, CancelChangesNothingAlsoAfterApply) {
  graph_.GraphPoint.PointSize = 5.126;  // not even the rounding of OK
  // Snapshot taken before any dialog opens; each block below must leave the model equal to it.
  const ElementSettings before(graph_);
  {
    // Edits on two pages, then Cancel without Apply: nothing reaches the model, and no redraw is
    // asked for.
    auto d = Open(kStructureScatter, kPagePoint);
    Do(d->DataPage(kPagePoint), Type{"1148", "9"});
    // The second edit is on a page other than the one shown, so Cancel is checked across pages.
    Do(d->DataPage(kPageLine), Click{"1369"});
    QTest::mouseClick(Button(*d, QDialogButtonBox::RejectRole), Qt::LeftButton);
    EXPECT_EQ(ElementSettings(graph_), before);
    EXPECT_EQ(rebuilds_, 0);
  }
  {
    auto d = Open(kStructureScatter, kPagePoint);
    Do(d->DataPage(kPagePoint), Type{"1148", "9"});
    Do(d->DataPage(kPageLine), Click{"1369"});
    // Apply stores all pages at once: the typed size, and the line type set by the click on 1369.
    QTest::mouseClick(Button(*d, QDialogButtonBox::ApplyRole), Qt::LeftButton);
    EXPECT_EQ(graph_.GraphPoint.PointSize, 9) << "適用 stores at once";
    EXPECT_EQ(graph_.GraphLine.LineType, kLineBarFixedColor);
    EXPECT_EQ(rebuilds_, 1);
    EXPECT_TRUE(d->isVisible()) << "適用 keeps the dialog open";
    // Cancel after Apply writes back the snapshot from before the dialog opened.
    QTest::mouseClick(Button(*d, QDialogButtonBox::RejectRole), Qt::LeftButton);
    EXPECT_EQ(ElementSettings(graph_), before);
    EXPECT_EQ(rebuilds_, 2) << "the restored settings are drawn";
  }
}

TEST_F(SettingDialogTest, PagesTheTreeDoesNotShowStoreNothing) {
  // On grid data the colour-point page is hidden; its copy of PointSize must not undo an edit
  // made on the バブル・点 page.
  auto d = Open(kStructureGrid, kPagePoint);
  // Only the visible point page's PointSize may be stored; a store from the hidden page would
  // overwrite 11 with the value it was filled with.
  Do(d->DataPage(kPagePoint), Type{"1148", "11"});
  PressOk(*d);
  EXPECT_EQ(graph_.GraphPoint.PointSize, 11);
}

// The window's command: off without data; with data it opens the dialog on the remembered page,
// and OK stores the pages, rebuilds and remembers the page.
TEST(SettingCommandTest, MainWindowCommandRunsTheDialog) {
  App();
  CGraphDraw graph;
  CGraphDocument document(graph);
  CMainFrame frame(document, graph);
  // Looks up the window's command by its numeric id; the test stops here if the frame has no such
  // action.
  QAction* command = frame.CommandAction(32822);
  ASSERT_NE(command, nullptr);
  EXPECT_FALSE(command->isEnabled());
  ASSERT_TRUE(document.OpenDocumentFile(std::string(TARVEX_SOURCE_DIR) + "/examples/grid-surface.csv"));
  EXPECT_TRUE(command->isEnabled());
  // The example's surface type is checked first, so the later kContourDrawNone shows that the
  // click took effect.
  ASSERT_EQ(graph.GraphContour.SurfaceType, kContourDrawContourColor);

  bool seen = false;
  // Fires inside the modal loop that trigger() starts; seen shows the dialog was really found,
  // since a failing ASSERT in the lambda only leaves the lambda.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<CSettingDlg_Main*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    seen = true;
    EXPECT_EQ(d->CurrentPageId(), kPageContour);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("設定"));
    Do(d->DataPage(kPageContour), Click{"1353"});
    d->Tree()->setCurrentItem(d->ItemOf(kPageLine));
    // OK is pressed after moving to the line page, so the document must remember the line page and
    // not the contour page the dialog opened on.
    QTest::mouseClick(d->Buttons()->buttons()[0], Qt::LeftButton);
  });
  command->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(graph.GraphContour.SurfaceType, kContourDrawNone);
  // The remembered page is kept on the document as SettingPageId.
  EXPECT_EQ(document.SettingPageId, kPageLine);
}

}  // namespace
}  // namespace tarvex
