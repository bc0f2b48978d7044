// Ordinary tables read through a column mapping: the mapping's syntax, the same data set as a
// hand-converted graph data file, missing cells, and refusals with their reasons.
#include "io/ColumnTable.h"
#include "io/DataFileLoad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/GraphDataSet.h"
#include "platform/MessageSink.h"

namespace tarvex {
namespace {

std::string Table(const char* name) { return std::string(TARVEX_TEST_DATA) + "/table/" + name; }

TEST(ColumnTableTest, MappingSyntax) {
  struct Case {
    const char* spec;
    bool ok;
    ColumnMapping expected;
  } cases[] = {
      {"x=lon,y=lat,z=depth,v=mag", true, {"lon", "lat", "depth", {"mag"}}},
      {" X = 4 , y=3,z=5", true, {"4", "3", "5", {}}},
      {"x=a,y=b,z=c,v=d,v=e", true, {"a", "b", "c", {"d", "e"}}},
      {"x=a,y=b", false, {}},
      {"x=a,x=b,y=c,z=d", false, {}},
      {"x=a,y=b,z=c,w=d", false, {}},
      {"x=a,y=b,z=", false, {}},
      {"x=a,y=b,z=c,v=1,v=2,v=3,v=4,v=5", false, {}},
      {"x,y,z", false, {}},
  };
  for (const Case& c : cases) {
    ColumnMapping m;
    std::string error;
    EXPECT_EQ(ParseColumnMapping(c.spec, m, error), c.ok) << c.spec;
    if (c.ok) {
      EXPECT_EQ(m, c.expected) << c.spec;
    } else {
      EXPECT_NE(error, "") << c.spec;
    }
  }
}

bool SameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

void ExpectSameData(const CGraphDataSet& a, const CGraphDataSet& b, const std::string& what) {
  EXPECT_EQ(a.FormatType, b.FormatType) << what;
  EXPECT_EQ(a.StructureType, b.StructureType) << what;
  ASSERT_EQ(a.PointCount, b.PointCount) << what;
  for (size_t i = 0; i < a.Points.size(); ++i) EXPECT_TRUE(SameNumber(a.Points[i], b.Points[i])) << what << " " << i;
  ASSERT_EQ(a.ValueCount, b.ValueCount) << what;
  ASSERT_EQ(a.ValueWidth, b.ValueWidth) << what;
  for (size_t i = 0; i < a.Values.size(); ++i) EXPECT_TRUE(SameNumber(a.Values[i], b.Values[i])) << what << " " << i;
  EXPECT_EQ(a.ElementCount, b.ElementCount) << what;
  EXPECT_EQ((std::vector<double>{a.XMin, a.XMax, a.YMin, a.YMax, a.ZMin, a.ZMax}),
            (std::vector<double>{b.XMin, b.XMax, b.YMin, b.YMax, b.ZMin, b.ZMax}))
      << what;
  EXPECT_EQ(a.ValueMin, b.ValueMin) << what;
  EXPECT_EQ(a.ValueMax, b.ValueMax) << what;
}

// The table gives exactly the data set of the graph data file converted from it by hand, by
// names or by numbers, comma- or tab-separated; NA, NaN and empty cells are missing values.
TEST(ColumnTableTest, SameDataSetAsTheHandConvertedFile) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  CGraphDataSet converted;
  converted.SetFilePath(Table("quakes-converted.csv"));
  ASSERT_TRUE(LoadDataFile(converted));
  ASSERT_EQ(converted.PointCount, 5);
  struct Case {
    const char* file;
    const char* spec;
  } cases[] = {
      {"quakes.csv", "x=lon,y=lat,z=depth,v=mag"},
      {"quakes.csv", "x=LON,y=Lat,z=depth,v=MAG"},
      {"quakes.tsv", "x=4,y=3,z=5,v=6"},
  };
  for (const Case& c : cases) {
    CGraphDataSet table;
    std::string error;
    ASSERT_TRUE(ParseColumnMapping(c.spec, table.TableColumns, error)) << error;
    table.SetFilePath(Table(c.file));
    ASSERT_TRUE(LoadDataFile(table)) << c.file << " " << c.spec << ": " << PendingFailureReason();
    ExpectSameData(table, converted, std::string(c.file) + " " + c.spec);
  }
  EXPECT_TRUE(sink.messages.empty());
}

// A graph data file stays one, whatever the mapping says; without a mapping a table is refused
// as before, with its reason.
TEST(ColumnTableTest, GraphDataFilesAreReadAsTheyAre) {
  CGraphDataSet d;
  d.TableColumns = {"9", "9", "9", {}};
  d.SetFilePath(Table("quakes-converted.csv"));
  ASSERT_TRUE(LoadDataFile(d));
  EXPECT_EQ(d.FormatType, 3);
  CGraphDataSet plain;
  plain.SetFilePath(Table("quakes.csv"));
  EXPECT_FALSE(LoadDataFile(plain));
  ClearFailureReason();
}

TEST(ColumnTableTest, RefusalsSayWhy) {
  struct Case {
    const char* name;
    std::string table;
    const char* spec;
    const char* reasonHas;
  } cases[] = {
      {"name not in the header", "a,b,c\n1,2,3\n", "x=a,y=b,z=d", "no column \"d\""},
      {"text in a number column", "a,b,c\n1,2,3\n4,five,6\n", "x=a,y=b,z=c", "line 3, column \"b\": \"five\""},
      {"column beyond the rows", "a,b,c\n1,2,3\n", "x=1,y=2,z=7", "column 7"},
      {"no line", "", "x=a,y=b,z=c", "no line"},
  };
  for (const Case& c : cases) {
    ColumnMapping m;
    std::string error, text;
    ASSERT_TRUE(ParseColumnMapping(c.spec, m, error));
    ClearFailureReason();
    EXPECT_FALSE(TableToGraphData(c.table, m, "t", text)) << c.name;
    EXPECT_NE(PendingFailureReason().find(c.reasonHas), std::string::npos) << c.name << ": " << PendingFailureReason();
    ClearFailureReason();
  }
  // A table of numbers only has no header row; two value columns read as FormatType 23.
  ColumnMapping m;
  std::string error, text;
  ASSERT_TRUE(ParseColumnMapping("x=1,y=2,z=3,v=4,v=5", m, error));
  ASSERT_TRUE(TableToGraphData("1 2 3 4 5\n  6  7 8 9 10\n", m, "t", text));
  EXPECT_EQ(text, "FormatType,23\nt\n1,2,3,4,5\n1,2,3,4,5\n6,7,8,9,10\n");
}

}  // namespace
}  // namespace tarvex
