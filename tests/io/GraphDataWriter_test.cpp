// Graph data file writer: the text of every layout, CP932 and CR LF, the settings seam, and
// saving that replaces a file only when the new one was written completely.
#include "io/GraphDataWriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "../support/FileBytes.h"
#include "../support/TestFolder.h"
#include "data/GraphDataSet.h"
#include "io/CsvReader.h"
#include "platform/MessageSink.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

struct P {
  double x, y, z;
};

// Builds a data set whose two head lines are the ones kHead expects and whose Points holds each
// point as three consecutive doubles, x then y then z. PointCount matches the number of points
// given; grid, values and elements are left for each case to set.
CGraphDataSet MakeData(int formatType, std::initializer_list<P> points) {
  CGraphDataSet d;
  d.FormatType = formatType;
  d.HeaderText1 = "head one";
  d.HeaderText2 = "head two";
  d.PointCount = static_cast<int32_t>(points.size());
  for (const P& p : points) {
    d.Points.push_back(p.x);
    d.Points.push_back(p.y);
    d.Points.push_back(p.z);
  }
  return d;
}

// Appends the values and counts whole rows by integer division: width 2 with six values gives
// ValueCount 3, and five values at width 2 would count only 2 rows.
void SetValues(CGraphDataSet& d, int width, std::initializer_list<double> values) {
  d.ValueWidth = width;
  d.ValueCount = static_cast<int32_t>(values.size()) / width;
  for (double v : values) d.Values.push_back(v);
}

// Fills the element's index slots in the order given and keeps ElementCount equal to
// Elements.size() after every call.
void AddElement(CGraphDataSet& d, uint32_t type, std::initializer_list<uint32_t> indices) {
  GraphElement e;
  e.Type = type;
  int k = 0;
  for (uint32_t i : indices) e.Index[k++] = i;
  d.Elements.push_back(e);
  d.ElementCount = static_cast<int32_t>(d.Elements.size());
}

// Lines joined with CR LF, each one terminated.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  // An empty string yields a bare CR LF, which the cases use for the blank line the writer puts
  // after the body.
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

// The FormatType line comes first, then these two lines; every case's expected text is that line,
// kHead and then LayoutCase::expected.
const std::string kHead = Lines({"head one", "head two"});

struct LayoutCase {
  const char* name;
  CGraphDataSet data;
  std::string expected;   // everything after the head lines
  const char* firstLine;  // nullptr: the save is refused, nothing is written
};

// Each case is built in its own block so the moved-from CGraphDataSet cannot be used again by a
// later case.
std::vector<LayoutCase> LayoutCases() {
  std::vector<LayoutCase> cases;

  {
    // Points run x fastest: x takes 0 and 1.5, y takes 10 and 20, so 2 columns by 2 rows hold all
    // four. The first line is an empty corner cell then the x values; each row is its y then that
    // row's z values.
    CGraphDataSet d = MakeData(1, {{0, 10, 1}, {1.5, 10, 2}, {0, 20, 3}, {1.5, 20, 4}});
    d.GridColumns = 2;
    d.GridRows = 2;
    cases.push_back({"matrix: x line starts with the corner cell", std::move(d),
                     Lines({",0.000000e+00,1.500000e+00", "1.000000e+01,1.000000e+00,2.000000e+00",
                            "2.000000e+01,3.000000e+00,4.000000e+00", ""}),
                     "FormatType,1"});
  }
  {
    // The matrix layout could hold none of these points.
    CGraphDataSet d = MakeData(1, {{0, 10, 1}, {1.5, 11, 2}});
    // No GridColumns or GridRows are set here, so the writer changes the layout to 2, one x,y,z
    // line per point.
    cases.push_back({"matrix that is no grid: saved as a point list", std::move(d),
                     Lines({"0.000000e+00,1.000000e+01,1.000000e+00", "1.500000e+00,1.100000e+01,2.000000e+00", ""}),
                     "FormatType,2"});
  }
  {
    // Five points against a 2 by 2 grid of four cells: the extra point (2,11,5) falls outside, so
    // all five go out as a point list.
    CGraphDataSet d = MakeData(1, {{0, 10, 1}, {1, 10, 2}, {0, 11, 3}, {1, 11, 4}, {2, 11, 5}});
    d.GridColumns = 2;
    d.GridRows = 2;
    cases.push_back({"matrix with points beyond its grid: saved as a point list", std::move(d),
                     Lines({"0.000000e+00,1.000000e+01,1.000000e+00", "1.000000e+00,1.000000e+01,2.000000e+00",
                            "0.000000e+00,1.100000e+01,3.000000e+00", "1.000000e+00,1.100000e+01,4.000000e+00",
                            "2.000000e+00,1.100000e+01,5.000000e+00", ""}),
                     "FormatType,2"});
  }
  {
    // A point list keeps one of each repeated point: saving would lose one.
    CGraphDataSet d = MakeData(1, {{0, 10, 1}, {1, 10, 2}, {0, 10, 1}});
    // firstLine nullptr marks a refusal: the test expects false, no text at all, and a failure
    // reason.
    cases.push_back({"matrix that is no grid, with a repeated point: refused", std::move(d), "", nullptr});
  }
  {
    // Expected lines: x start 0.5 and step 0.25 (0.75 minus 0.5), y start 1 and step 2 (3 minus
    // 1), then one line of z values per row. Each z line ends with a comma.
    CGraphDataSet d = MakeData(4, {{0.5, 1, 7}, {0.75, 1, 8}, {0.5, 3, 9}, {0.75, 3, -1}});
    d.GridColumns = 2;
    d.GridRows = 2;
    cases.push_back({"start and step: trailing comma after every value", std::move(d),
                     Lines({"5.000000e-01,2.500000e-01", "1.000000e+00,2.000000e+00", "7.000000e+00,8.000000e+00,",
                            "9.000000e+00,-1.000000e+00,", ""}),
                     "FormatType,4"});
  }
  {
    // One point and no grid size set: layout 4 falls back to a point list like layout 1 does.
    CGraphDataSet d = MakeData(4, {{2, 3, 4}});
    cases.push_back({"start and step without a grid: saved as a point list", std::move(d),
                     Lines({"2.000000e+00,3.000000e+00,4.000000e+00", ""}), "FormatType,2"});
  }
  {
    // Width 1 appends one value after z on each line; every number uses six fractional digits in
    // exponent form, so 250000 becomes 2.500000e+05 and 5e-7 becomes 5.000000e-07.
    CGraphDataSet d = MakeData(3, {{1, 2, 3}, {-4, 5e-7, 6e10}});
    SetValues(d, 1, {0.5, 250000});
    cases.push_back({"point list with values", std::move(d),
                     Lines({"1.000000e+00,2.000000e+00,3.000000e+00,5.000000e-01",
                            "-4.000000e+00,5.000000e-07,6.000000e+10,2.500000e+05", ""}),
                     "FormatType,3"});
  }
  {
    CGraphDataSet d = MakeData(102, {{1, 2, 3}, {4, 5, 6}, {7, 8, 0}});
    // The triangle is not written out: layout 102 saves only the point lines.
    AddElement(d, kElementTriangle, {0, 1, 2});  // recomputed when read again
    cases.push_back({"triangulated points: plain point list", std::move(d),
                     Lines({"1.000000e+00,2.000000e+00,3.000000e+00", "4.000000e+00,5.000000e+00,6.000000e+00",
                            "7.000000e+00,8.000000e+00,0.000000e+00", ""}),
                     "FormatType,102"});
  }
  {
    CGraphDataSet d = MakeData(112, {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}});
    // The direction (0,1,0) becomes the first body line, ahead of the three points.
    d.ProjectionDirection = {0, 1, 0};
    cases.push_back({"projection direction first", std::move(d),
                     Lines({"0.000000e+00,1.000000e+00,0.000000e+00", "1.000000e+00,0.000000e+00,0.000000e+00",
                            "0.000000e+00,0.000000e+00,0.000000e+00", "0.000000e+00,0.000000e+00,1.000000e+00", ""}),
                     "FormatType,112"});
  }
  {
    CGraphDataSet d = MakeData(112, {{1, 0, 0}});
    cases.push_back({"plane points: one point is refused", std::move(d), "", nullptr});
  }
  {
    // Layout 32 changes to 200 on save: a <point> section with one line per point, then an
    // <element> section with each segment's two point indices.
    CGraphDataSet d = MakeData(32, {{0, 0, 0}, {1, 1, 1}, {2, 0, 1}});
    AddElement(d, kElementLine, {0, 1});
    AddElement(d, kElementLine, {1, 2});
    cases.push_back(
        {"segments saved as sections without data", std::move(d),
         Lines({"<point>", "0.000000e+00,0.000000e+00,0.000000e+00", "1.000000e+00,1.000000e+00,1.000000e+00",
                "2.000000e+00,0.000000e+00,1.000000e+00", "<element>", "0,1", "1,2", ""}),
         "FormatType,200"});
  }
  {
    CGraphDataSet d = MakeData(33, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    AddElement(d, kElementLine, {0, 1});
    AddElement(d, kElementLine, {1, 2});
    // Width 2 gives three rows; only the first value of each row (7, 8, 9) goes into <data>, one
    // per line.
    SetValues(d, 2, {7, 70, 8, 80, 9, 90});
    cases.push_back({"segments with values: first value per point", std::move(d),
                     Lines({"<point>", "0.000000e+00,0.000000e+00,0.000000e+00",
                            "1.000000e+00,0.000000e+00,0.000000e+00", "2.000000e+00,0.000000e+00,0.000000e+00",
                            "<element>", "0,1", "1,2", "<data>", "7.000000e+00", "8.000000e+00", "9.000000e+00", ""}),
                     "FormatType,200"});
  }
  {
    // A sectioned file needs three points: one segment would not read back.
    CGraphDataSet d = MakeData(32, {{0, 0, 0}, {1, 0, 0}});
    AddElement(d, kElementLine, {0, 1});
    cases.push_back({"one segment: refused", std::move(d), "", nullptr});
  }
  {
    // A single-point element cannot stand alone, so the file would not read back; the save is
    // refused.
    CGraphDataSet d = MakeData(200, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    AddElement(d, kElementPoint, {2});
    cases.push_back({"sections without an element of two points or more: refused", std::move(d), "", nullptr});
  }
  {
    // Two points but only one value row: ValueCount 1 against PointCount 2.
    CGraphDataSet d = MakeData(3, {{0, 0, 0}, {1, 0, 0}});
    SetValues(d, 1, {5});
    cases.push_back({"point list with a value row missing: refused", std::move(d), "", nullptr});
  }
  {
    // Elements are written as their indices: the point element as "3", the triangle as "0,1,2" and
    // the quad as "0,1,2,3". The next two are dropped, and with 3 value rows for 4 points the
    // <data> section is left out.
    CGraphDataSet d = MakeData(200, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    AddElement(d, kElementPoint, {3});
    AddElement(d, kElementTriangle, {0, 1, 2});
    AddElement(d, kElementQuad, {0, 1, 2, 3});
    AddElement(d, kElementLine, {0, 9});  // names a point that does not exist: not written
    AddElement(d, 7, {0, 1});             // unknown type: not written
    SetValues(d, 1, {1, 2, 3});           // rows do not match the points: no <data>
    cases.push_back({"every element type; no data when rows do not match", std::move(d),
                     Lines({"<point>", "0.000000e+00,0.000000e+00,0.000000e+00",
                            "1.000000e+00,0.000000e+00,0.000000e+00", "1.000000e+00,1.000000e+00,0.000000e+00",
                            "0.000000e+00,1.000000e+00,0.000000e+00", "<element>", "3", "0,1,2", "0,1,2,3", ""}),
                     "FormatType,200"});
  }
  {
    // Each point line starts with its number. The triangle's positions 2,0,1 are written as the
    // numbers 7,101,-5, while <data> keeps one line per point in position order.
    CGraphDataSet d = MakeData(201, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    d.PointNumbers = {101, -5, 7};
    d.PointNumberCount = 3;
    AddElement(d, kElementTriangle, {2, 0, 1});
    SetValues(d, 1, {0.25, 0.5, 0.75});
    cases.push_back({"numbered points: elements by number, data by position", std::move(d),
                     Lines({"<point>", "101,0.000000e+00,0.000000e+00,0.000000e+00",
                            "-5,1.000000e+00,0.000000e+00,0.000000e+00", "7,1.000000e+00,1.000000e+00,0.000000e+00",
                            "<element>", "7,101,-5", "<data>", "2.500000e-01", "5.000000e-01", "7.500000e-01", ""}),
                     "FormatType,201"});
  }
  {
    // Two points but one number; the count must match PointCount for the save to go ahead.
    CGraphDataSet d = MakeData(201, {{0, 0, 0}, {1, 0, 0}});
    d.PointNumbers = {1};
    d.PointNumberCount = 1;
    cases.push_back({"numbered points without a number each: refused", std::move(d), "", nullptr});
  }
  {
    CGraphDataSet d = MakeData(77, {{1, 2, 3}});
    cases.push_back({"unknown layout: refused", std::move(d), "", nullptr});
  }
  return cases;
}

// Declared here because the layout test uses it before the read-back section defines it.
bool ReadBack(const std::string& bytes, CGraphDataSet& data, std::vector<std::string>& messages);

// Every layout's text, and the promise behind saving: what is written reads back with every
// point; what would not is refused with a reason and writes nothing.
TEST(GraphDataWriterTest, EveryLayoutWritesItsBody) {
  // Each case runs against a sink that collects text, with no setting lines.
  for (const LayoutCase& c : LayoutCases()) {
    // Clears any reason left by an earlier case or test, so the refusal check below sees only this
    // case's reason.
    ClearFailureReason();
    std::string text;
    // The sink accepts every piece by returning true; the text is the pieces joined in the order
    // they were given.
    const bool ok = WriteGraphData(c.data, {}, [&text](std::string_view piece) {
      text.append(piece);
      return true;
    });
    if (c.firstLine == nullptr) {
      EXPECT_FALSE(ok) << c.name;
      EXPECT_EQ(text, "") << c.name;
      EXPECT_NE(PendingFailureReason(), "") << c.name;
      // Cleared again so the reason does not carry over into the next case.
      ClearFailureReason();
      continue;
    }
    EXPECT_TRUE(ok) << c.name;
    EXPECT_EQ(text, std::string(c.firstLine) + "\r\n" + kHead + c.expected) << c.name;
    CGraphDataSet back;
    std::vector<std::string> messages;
    // The read-back checks only the point count: every written layout must load again without
    // losing a point.
    ASSERT_TRUE(ReadBack(text, back, messages)) << c.name;
    EXPECT_EQ(back.PointCount, c.data.PointCount) << c.name;
  }
}

TEST(GraphDataWriterTest, SettingsFollowOneEmptyLineInCp932) {
  // The first head line is non-ASCII and the second is empty, so the expected head is the CP932
  // bytes followed by an empty CR LF line.
  CGraphDataSet d = MakeData(2, {{1, 2, 3}});
  d.HeaderText1 = "測定値";
  d.HeaderText2 = "";
  // After the body comes one empty line, then each setting line, converted to CP932 the same way
  // as the head.
  std::string text = FormatGraphDataText(d, {"[TitleDraw]", "Title=設定", "DrawFlg=1"});
  EXPECT_EQ(text,
            "FormatType,2\r\n\x91\xaa\x92\xe8\x92\x6c\r\n\r\n"
            "1.000000e+00,2.000000e+00,3.000000e+00\r\n"
            "\r\n"
            "[TitleDraw]\r\nTitle=\x90\xdd\x92\xe8\r\nDrawFlg=1\r\n");
}

TEST(GraphDataWriterTest, RefusingSinkStopsTheWrite) {
  CGraphDataSet d = MakeData(2, {});
  // 100000 points, enough that the writer hands the text to the sink in more than one piece.
  for (int i = 0; i < 100000; ++i) d.Points.insert(d.Points.end(), {1.0 * i, 2.0, 3.0});
  d.PointCount = 100000;
  int calls = 0;
  // The sink accepts the first piece and refuses the second: ++calls makes 1 (accepted), then 2,
  // and 2 < 2 is false.
  bool ok = WriteGraphData(d, {"[Window]"}, [&calls](std::string_view) { return ++calls < 2; });
  EXPECT_FALSE(ok);
  EXPECT_EQ(calls, 2);  // nothing more is offered once the sink has refused
}

// ---- read back -------------------------------------------------------------------------------

bool ReadBack(const std::string& bytes, CGraphDataSet& data, std::vector<std::string>& messages) {
  Messages shown;
  CCSVReader reader;
  // CopyTo runs only when ReadBytes succeeded. The shown messages are returned whether or not the
  // read succeeded.
  bool ok = reader.ReadBytes(bytes, shown) && reader.CopyTo(data);
  messages = shown.Texts();
  return ok;
}

// Each parameter is a whole input file with LF line endings, so the test also covers reading LF
// text and saving it with CR LF.
class GraphDataRoundTripTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GraphDataRoundTripTest, SavedFileReadsBackToTheSameData) {
  const std::string input = GetParam();
  const std::vector<std::string> settings = {"[GraphData]", "DrawScale=1.500000e+02", "[Window]", "WindowSize=775 560"};
  CGraphDataSet first, second;
  std::vector<std::string> messages;
  // The first read turns the hand-written input into data; the data saved from it is then read a
  // second time.
  ASSERT_TRUE(ReadBack(input, first, messages)) << input;
  std::string saved = FormatGraphDataText(first, settings);
  ASSERT_TRUE(ReadBack(saved, second, messages)) << saved;
  // messages holds only the second read's texts, because ReadBack replaces them, so this checks
  // that the saved file raises nothing.
  EXPECT_TRUE(messages.empty()) << saved;

  // Segment layouts are saved as sections holding the first value of each point.
  const bool asSections = first.FormatType == 32 || first.FormatType == 33;
  EXPECT_EQ(second.FormatType, asSections ? 200 : first.FormatType);
  if (!asSections) {
    EXPECT_EQ(second.StructureType, first.StructureType);
  }
  EXPECT_EQ(second.HeaderText1, first.HeaderText1);
  EXPECT_EQ(second.HeaderText2, first.HeaderText2);
  EXPECT_EQ(second.GridColumns, first.GridColumns);
  EXPECT_EQ(second.GridRows, first.GridRows);
  EXPECT_EQ(second.ProjectionDirection, first.ProjectionDirection);
  ASSERT_EQ(second.PointCount, first.PointCount);
  // PointCount is already asserted equal, so indexing second with first's size stays in range.
  for (size_t i = 0; i < first.Points.size(); ++i) EXPECT_DOUBLE_EQ(second.Points[i], first.Points[i]) << i;
  ASSERT_EQ(second.ElementCount, first.ElementCount);
  for (int32_t i = 0; i < first.ElementCount; ++i) {
    EXPECT_EQ(second.Elements[i].Type, first.Elements[i].Type) << i;
    // Only the slots the element type uses are compared; slots beyond ElementPointCount are not
    // checked.
    for (int k = 0; k < ElementPointCount(first.Elements[i].Type); ++k)
      EXPECT_EQ(second.Elements[i].Index[k], first.Elements[i].Index[k]) << i;
  }
  ASSERT_EQ(second.ValueCount, first.ValueCount);
  if (asSections) {
    // Section layouts keep one value per point, so the first value of each row is compared at i
    // times each side's own width.
    for (int32_t i = 0; i < first.ValueCount; ++i)
      EXPECT_DOUBLE_EQ(second.Values[i * second.ValueWidth], first.Values[i * first.ValueWidth]) << i;
  } else {
    ASSERT_EQ(second.ValueWidth, first.ValueWidth);
    for (size_t i = 0; i < first.Values.size(); ++i) EXPECT_DOUBLE_EQ(second.Values[i], first.Values[i]) << i;
  }
  ASSERT_EQ(second.PointNumberCount, first.PointNumberCount);
  for (int32_t i = 0; i < first.PointNumberCount; ++i) EXPECT_EQ(second.PointNumbers[i], first.PointNumbers[i]);
  // Saving what was read back gives the same file.
  EXPECT_EQ(FormatGraphDataText(second, settings), saved);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GraphDataRoundTripTest,
    ::testing::Values(
        "FormatType,1\nA\nB\n,1,2,3\n7,4,5,6\n8,7,8,9\n", "FormatType,4\n表示\nB\n1,0.5\n10,-2\n1,2,3\n4,5,6\n",
        "FormatType,2\nA\nB\n0,0,0\n1,0,0\n0,1,0\n1,1,0.5\n",
        "FormatType,3\nA\nB\n0,0,1,10\n0,1,2,20\n1,0,3,30\n1,1,4,40\n",
        "FormatType,5\nA\nB\n1,0,0,1,2,3\n0,0,0,4,5,6\n", "FormatType,6\nA\nB\n0,0,0,1,2,3,9\n",
        "FormatType,23\nA\nB\n0,1,0,7,8\n0,0,0,5,6\n", "FormatType,52\nA\nB\n0,0,0,1.75,-0.25,0.5,1\n",
        "FormatType,102\nA\nB\n0,0,5\n1,0,0\n0,1,0\n1,1,2\n",
        "FormatType,113\nA\nB\n3,0,0\n0,0,0,1\n0,1,0,2\n0,1,1,3\n0,0,1,4\n",
        "FormatType,32\nA\nB\n0,0,0,1,0,0\n2,0,0,3,0,0\n",
        "FormatType,33\nA\nB\n0,0,0,1,0,0,10,20\n1,0,0,1,1,0,30,40\n",
        "FormatType,200\nA\nB\n<point>\n0,0,0\n1,0,0\n0,1,0\n1,1,0\n<element>\n0,1,2\n1,3,2\n3\n<data>\n1\n2\n3\n4\n",
        "FormatType,201\nA\nB\n<point>\n10,0,0,0\n-3,1,0,0\n7,0,1,0\n<element>\n10,-3,7\n<data>\n0.5\n1.5\n2.5\n"),
    [](const auto& info) {  // "FormatType,N\n..." is named format_N
      // "FormatType," is 11 characters, so the name is the text up to the first newline:
      // "FormatType,200\n..." gives format_200. Each input needs a distinct number, because
      // parameter names must be unique.
      const std::string text = info.param;
      return "format_" + text.substr(11, text.find('\n') - 11);
    });

// ---- files ------------------------------------------------------------------------------------

class GraphDataFileTest : public ::testing::Test {
 protected:
  // Each test gets its own fresh folder, so DirEntries sees only what that test created.
  void SetUp() override { dir_ = testing::FreshTestFolder(); }
  void TearDown() override { fs::remove_all(dir_); }

  // A saved file must read back with every point it was saved with.
  static void ExpectReadsBack(const fs::path& p, const CGraphDataSet& saved) {
    CGraphDataSet back;
    std::vector<std::string> messages;
    ASSERT_TRUE(ReadBack(testing::ReadBytes(p), back, messages)) << p;
    EXPECT_EQ(back.PointCount, saved.PointCount) << p;
  }

  // The tests compare the result with a single-name list, so the iterator's unspecified order does
  // not matter. A leftover temporary file from a save would show up here.
  std::vector<std::string> DirEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

// 60000 rows of about 60 bytes each pass 3 MiB (3 << 20 is 3145728 bytes). The file must be byte
// for byte what FormatGraphDataText returns, with no other file left beside it.
TEST_F(GraphDataFileTest, WritesTheSameBytesAsTheTextAcrossManyChunks) {
  // Big enough to need several flushes of the internal buffer.
  CGraphDataSet d = MakeData(3, {});
  const int n = 60000;
  for (int i = 0; i < n; ++i) {
    d.Points.insert(d.Points.end(), {i * 0.5, -i * 0.25, i * 1e-3});
    d.Values.push_back(i);
  }
  d.PointCount = n;
  d.ValueCount = n;
  d.ValueWidth = 1;
  const std::vector<std::string> settings = {"[GraphData]", "DrawScale=100.000000"};
  fs::path target = dir_ / "big.csv";
  ASSERT_TRUE(WriteGraphDataFile(target.string(), d, settings));
  std::string bytes = testing::ReadBytes(target);
  EXPECT_GT(bytes.size(), size_t{3} << 20);
  EXPECT_EQ(bytes, FormatGraphDataText(d, settings));
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"big.csv"});
  ExpectReadsBack(target, d);
}

TEST_F(GraphDataFileTest, ReplacesAnExistingFileKeepingItsPermissions) {
  fs::path target = dir_ / "data.txt";
  { std::ofstream(target) << "old contents"; }
  ::chmod(target.c_str(), 0640);
  CGraphDataSet d = MakeData(2, {{1, 1, 1}});
  ASSERT_TRUE(WriteGraphDataFile(target.string(), d, {}));
  EXPECT_EQ(testing::ReadBytes(target), FormatGraphDataText(d, {}));
  ExpectReadsBack(target, d);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // Masking with 07777 drops the file-type bits from st_mode and keeps only the permission,
  // setuid, setgid and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(GraphDataFileTest, SavingThroughALinkReplacesTheLinkedFile) {
  fs::path real = dir_ / "real.csv", link = dir_ / "link.csv";
  { std::ofstream(real) << "old"; }
  fs::create_symlink(real, link);
  CGraphDataSet d = MakeData(2, {{1, 1, 1}});
  ASSERT_TRUE(WriteGraphDataFile(link.string(), d, {}));
  // The link must still be a link afterwards, and the new text must land in the file it points to.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(testing::ReadBytes(real), FormatGraphDataText(d, {}));
  ExpectReadsBack(real, d);
}

// Days of three months (31, 28, 31) in a value matrix: the rows do not form a grid, so the
// points load loose. Saving must keep every one of them, and the file must open again.
TEST_F(GraphDataFileTest, MonthByDayTableSavesEveryPoint) {
  std::string table = "FormatType,1\nrainfall\nmonth x day\n";
  // The x line starts with an empty corner cell, then the days 1 to 31 as columns.
  for (int day = 1; day <= 31; ++day) table += "," + std::to_string(day);
  table += "\n";
  const int days[3] = {31, 28, 31};
  for (int m = 0; m < 3; ++m) {
    table += std::to_string(m + 1);
    // Each value is month times 100 plus day, so month 2 day 5 is 205. February has only 28
    // values, so its row is short of the 31 columns.
    for (int day = 1; day <= days[m]; ++day) table += "," + std::to_string((m + 1) * 100 + day);
    table += "\n";
  }
  CGraphDataSet loaded;
  std::vector<std::string> messages;
  ASSERT_TRUE(ReadBack(table, loaded, messages));
  // 31 + 28 + 31 gives 90 points.
  ASSERT_EQ(loaded.PointCount, 90);
  ASSERT_EQ(loaded.StructureType, kStructureScatter);
  const fs::path target = dir_ / "rain.csv";
  ASSERT_TRUE(WriteGraphDataFile(target.string(), loaded, {"[Window]"}));
  CGraphDataSet back;
  ASSERT_TRUE(ReadBack(testing::ReadBytes(target), back, messages)) << testing::ReadBytes(target);
  ASSERT_EQ(back.PointCount, loaded.PointCount);
  // Multisets compare the points without regard to order while still counting repeated points.
  std::multiset<std::array<double, 3>> a, b;
  for (int32_t i = 0; i < loaded.PointCount; ++i) {
    a.insert({loaded.Point(i)[0], loaded.Point(i)[1], loaded.Point(i)[2]});
    b.insert({back.Point(i)[0], back.Point(i)[1], back.Point(i)[2]});
  }
  EXPECT_EQ(a, b);
  EXPECT_EQ(back.HeaderText1, "rainfall");
}

TEST_F(GraphDataFileTest, UnwritableTargetsFailWithoutLeavingFiles) {
  CGraphDataSet d = MakeData(2, {{1, 1, 1}});
  fs::create_directories(dir_ / "folder");
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"empty path", ""},
      {"missing folder", (dir_ / "missing" / "x.csv").string()},
      {"a folder", (dir_ / "folder").string()},
  };
  // An empty path, a path inside a folder that does not exist, and an existing folder must each
  // make the save return false.
  for (const Case& c : cases) EXPECT_FALSE(WriteGraphDataFile(c.path, d, {})) << c.name;
  // Only the folder made above may remain, and it must stay empty, so no partial or temporary file
  // is left anywhere.
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"folder"});
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

TEST_F(GraphDataFileTest, FailedWriteLeavesTheOldFileIntact) {
  fs::path target = dir_ / "keep.csv";
  { std::ofstream(target) << "precious"; }
  CGraphDataSet d = MakeData(2, {});
  for (int i = 0; i < 10000; ++i) d.Points.insert(d.Points.end(), {1.0, 2.0, 3.0});
  d.PointCount = 10000;

  // A file size limit makes the write fail part-way, as a full disk would.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ is ignored so that exceeding the limit makes the write fail with an error instead of
  // ending the test process.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // The soft limit may not be raised above the hard limit, so it takes the smaller of the hard
  // limit and 4096 bytes. That is far below the size of 10000 point lines.
  small.rlim_cur = old.rlim_max < 4096 ? old.rlim_max : 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ok = WriteGraphDataFile(target.string(), d, {});
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(ok);
  // The old contents must survive the failed write, and no temporary file may remain beside them.
  EXPECT_EQ(testing::ReadBytes(target), "precious");
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"keep.csv"});
}

}  // namespace
}  // namespace tarvex
