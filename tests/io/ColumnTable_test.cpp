// Ordinary tables read through a column mapping: the mapping's syntax, the same data set as a
// hand-converted graph data file, missing cells, and refusals with their reasons.
#include "io/ColumnTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/LoadData.h"
#include "data/GraphDataSet.h"
#include "io/DataFileLoad.h"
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
      {"x=1,y=2,z=3,sep=Tab,header=no,layout=surface", true, {"1", "2", "3", {}, '\t', 0, true}},
      {"x=1,y=2,z=3,sep=space,header=yes,layout=points", true, {"1", "2", "3", {}, ' ', 1, false}},
      {"x=1,y=2,z=3,sep=pipe", false, {}},
      {"x=1,y=2,z=3,header=maybe", false, {}},
      {"x=1,y=2,z=3,layout=surface,layout=points", false, {}},
      {"x=1,y=2,z=3,decimal=comma,comment=#", true, {"1", "2", "3", {}, 0, -1, false, false, 1, '#'}},
      {"x=1,y=2,z=3,sep=semicolon,decimal=point", true, {"1", "2", "3", {}, ';', -1, false, false, 0, 0}},
      {"layout=matrix", true, {"", "", "", {}, 0, -1, false, true, -1, 0}},
      {"layout=matrix,sep=space,comment=%", true, {"", "", "", {}, ' ', -1, false, true, -1, '%'}},
      {"layout=matrix,x=1", false, {}},
      {"x=1,y=2,z=3,decimal=comma,sep=comma", false, {}},
      {"x=1,y=2,z=3,decimal=dot", false, {}},
      {"x=1,y=2,z=3,comment=##", false, {}},
      {"x=1,y=2,z=3,comment=#,comment=;", false, {}},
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
  ASSERT_TRUE(testing::LoadShowingMessages(converted));
  ASSERT_EQ(converted.PointCount, 5);
  struct Case {
    const char* file;
    const char* spec;
  } cases[] = {
      {"quakes.csv", "x=lon,y=lat,z=depth,v=mag"},
      {"quakes.csv", "x=LON,y=Lat,z=depth,v=MAG"},
      {"quakes.tsv", "x=4,y=3,z=5,v=6"},
      {"quakes.tsv", "x=lon,y=lat,z=depth,v=mag,sep=tab,header=yes"},
  };
  for (const Case& c : cases) {
    CGraphDataSet table;
    std::string error;
    ASSERT_TRUE(ParseColumnMapping(c.spec, table.TableColumns, error)) << error;
    table.SetFilePath(Table(c.file));
    ASSERT_TRUE(testing::LoadShowingMessages(table)) << c.file << " " << c.spec << ": " << PendingFailureReason();
    ExpectSameData(table, converted, std::string(c.file) + " " + c.spec);
  }
  EXPECT_TRUE(sink.messages.empty());
}

// Tables as people export them give the same data set as the hand-converted file: R's
// write.csv2 (semicolons, decimal commas, quoted names, a column of row names), comment lines
// above the header, header names in CP932 as Japanese spreadsheets save them.
TEST(ColumnTableTest, ExportedForms) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  CGraphDataSet converted;
  converted.SetFilePath(Table("quakes-converted.csv"));
  ASSERT_TRUE(testing::LoadShowingMessages(converted));
  struct Case {
    const char* file;
    const char* spec;
    const char* names;  // HeaderText2: the mapped columns' names as UTF-8
  } cases[] = {
      {"quakes-csv2.csv", "x=lon,y=lat,z=depth,v=mag", "lon,lat,depth,mag"},
      {"quakes-csv2.csv", "x=5,y=4,z=6,v=7,sep=semicolon,decimal=comma", "lon,lat,depth,mag"},
      {"quakes-comment.csv", "x=lon,y=lat,z=depth,v=mag", "lon,lat,depth,mag"},
      {"quakes-comment.csv", "x=lon,y=lat,z=depth,v=mag,comment=#", "lon,lat,depth,mag"},
      {"quakes-cp932.csv", "x=経度,y=緯度,z=深さ,v=規模", "経度,緯度,深さ,規模"},
  };
  for (const Case& c : cases) {
    CGraphDataSet table;
    std::string error;
    ASSERT_TRUE(ParseColumnMapping(c.spec, table.TableColumns, error)) << error;
    table.SetFilePath(Table(c.file));
    ASSERT_TRUE(testing::LoadShowingMessages(table)) << c.file << " " << c.spec << ": " << PendingFailureReason();
    ExpectSameData(table, converted, std::string(c.file) + " " + c.spec);
    EXPECT_EQ(table.HeaderText2, c.names) << c.file;
  }
  EXPECT_TRUE(sink.messages.empty());

  // Read with a decimal point, the decimal commas are no numbers, and the reason says where.
  CGraphDataSet table;
  std::string error;
  ASSERT_TRUE(ParseColumnMapping("x=lon,y=lat,z=depth,decimal=point", table.TableColumns, error));
  table.SetFilePath(Table("quakes-csv2.csv"));
  EXPECT_FALSE(testing::LoadShowingMessages(table));
  EXPECT_NE(PendingFailureReason().find("line 2, column \"lon\": \"135,19\""), std::string::npos)
      << PendingFailureReason();
  ClearFailureReason();
}

// The preview finds what the reading finds: the semicolon and decimal comma of write.csv2, the
// CP932 names decoded, comment lines above the header skipped.
TEST(ColumnTableTest, PreviewOfExportedForms) {
  auto read = [](const char* name) {
    std::ifstream f(Table(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  const TablePreview csv2 = PreviewTable(read("quakes-csv2.csv"), 0, -1, 20);
  EXPECT_EQ(csv2.separator, ';');
  EXPECT_TRUE(csv2.decimalComma);
  EXPECT_TRUE(csv2.header);
  EXPECT_EQ(csv2.names[4], "lon");
  EXPECT_EQ(csv2.rows[0][2], "Kobe, Hyogo");
  // The unnamed first column holds R's row names: no value.
  EXPECT_EQ(GuessColumns(csv2), (ColumnMapping{"5", "4", "6", {"7"}}));

  const TablePreview jp = PreviewTable(read("quakes-cp932.csv"), 0, -1, 20);
  EXPECT_EQ((std::vector<std::string>(jp.names.begin(), jp.names.end())),
            (std::vector<std::string>{"番号", "地名", "緯度", "経度", "深さ", "規模"}));
  EXPECT_EQ(jp.rows[0][1], "神戸");
  EXPECT_EQ(GuessColumns(jp), (ColumnMapping{"4", "3", "5", {"6"}}));

  const TablePreview commented = PreviewTable(read("quakes-comment.csv"), 0, -1, 20);
  EXPECT_TRUE(commented.header);
  EXPECT_EQ(commented.names[0], "id");
  EXPECT_EQ(commented.rows.size(), 5u);

  // Decimal commas only with semicolons, and not when a number has a decimal point.
  EXPECT_TRUE(PreviewTable("5,1;3,5\n4,9;3\n", 0, -1, 20).decimalComma);
  EXPECT_FALSE(PreviewTable("a;b\n5.1;3,5\n", 0, -1, 20).decimalComma);
  EXPECT_FALSE(PreviewTable("a,b\n5,1\n", 0, -1, 20).decimalComma);
  EXPECT_EQ(PreviewTable("5,1;3,5\n4,9;3\n", 0, -1, 20).separator, ';');

  // A first column named "#" is a name, not a comment; "#x y z" above numbers is a comment.
  const TablePreview hashColumn = PreviewTable("#,lat,lon\n1,34.6,135.1\n", 0, -1, 20);
  EXPECT_EQ(hashColumn.names[0], "#");
  EXPECT_EQ(hashColumn.rows.size(), 1u);
  const TablePreview gnuplot = PreviewTable("#x y z\n1 2 3\n4 5 6\n", 0, -1, 20);
  EXPECT_FALSE(gnuplot.header);
  EXPECT_EQ(gnuplot.rows.size(), 2u);
}

// Rows that repeat the x, y and z of another are merged by the point list's preparation, and
// the load says so.
TEST(ColumnTableTest, MergedRowsAreNoted) {
  const std::string path = ::testing::TempDir() + "/repeats.csv";
  {
    std::ofstream f(path, std::ios::binary);
    f << "a,b,c,kind\n5.1,3.5,1.4,setosa\n4.9,3,1.4,setosa\n5.1,3.5,1.4,setosa\n4.9,3,1.4,setosa\n6,2,1,x\n";
  }
  CGraphDataSet table;
  std::string error;
  ASSERT_TRUE(ParseColumnMapping("x=a,y=b,z=c", table.TableColumns, error));
  table.SetFilePath(path);
  ASSERT_TRUE(testing::LoadShowingMessages(table)) << PendingFailureReason();
  EXPECT_EQ(table.PointCount, 3);
  ASSERT_EQ(table.LoadNotes.size(), 1u);
  EXPECT_EQ(table.LoadNotes[0], "5 rows, 3 points: 2 rows repeat the x, y and z of another and are merged into it");
  std::remove(path.c_str());
}

// Whitespace matrices (Octave's and gnuplot's text, R's write.table of a matrix) read as a grid
// through layout=matrix: x and y are the column and row numbers, or the coordinates that the
// first row and column carry.
TEST(ColumnTableTest, Matrices) {
  struct Case {
    const char* file;
    const char* spec;
    int columns, rows;
    std::vector<double> xs, ys;  // the grid's coordinates
    double corner;               // z of the last row's last cell
  } cases[] = {
      {"matrix-octave.txt", "layout=matrix", 4, 3, {0, 1, 2, 3}, {0, 1, 2}, 7},
      {"matrix-gnuplot.dat", "layout=matrix", 4, 3, {0.5, 1, 2, 4}, {10, 20, 30}, 7},
      {"matrix-r.txt", "layout=matrix", 4, 3, {1, 2, 3, 4}, {1, 2, 3}, 106},
      // Asked to take no names, the gnuplot file's first row and column are values too.
      {"matrix-gnuplot.dat", "layout=matrix,header=no", 5, 4, {0, 1, 2, 3, 4}, {0, 1, 2, 3}, 7},
  };
  for (const Case& c : cases) {
    CGraphDataSet d;
    std::string error;
    ASSERT_TRUE(ParseColumnMapping(c.spec, d.TableColumns, error)) << error;
    d.SetFilePath(Table(c.file));
    ASSERT_TRUE(testing::LoadShowingMessages(d)) << c.file << ": " << PendingFailureReason();
    EXPECT_EQ(d.StructureType, kStructureGrid) << c.file;
    EXPECT_EQ(d.GridColumns, c.columns) << c.file;
    EXPECT_EQ(d.GridRows, c.rows) << c.file;
    ASSERT_EQ(d.PointCount, c.columns * c.rows) << c.file;
    EXPECT_EQ(d.ElementCount, (c.columns - 1) * (c.rows - 1)) << c.file;
    for (int r = 0; r < c.rows; ++r)
      for (int k = 0; k < c.columns; ++k) {
        const double* p = d.Point(r * c.columns + k);
        EXPECT_EQ(p[0], c.xs[static_cast<size_t>(k)]) << c.file << " row " << r << " column " << k;
        EXPECT_EQ(p[1], c.ys[static_cast<size_t>(r)]) << c.file << " row " << r << " column " << k;
      }
    EXPECT_EQ(d.Point(d.PointCount - 1)[2], c.corner) << c.file;
  }
}

TEST(ColumnTableTest, MatrixRefusalsSayWhy) {
  struct Case {
    const char* name;
    std::string table;
    const char* reasonHas;
  } cases[] = {
      {"ragged row", "1 2 3\n4 5 6\n7 8\n", "line 3 has 2 cells; the rows above have 3"},
      {"text cell", "1 2 3\n4 x 6\n", "line 2, cell 2: \"x\" is not a number"},
      {"one row", "# a comment\n1 2 3\n", "fewer than 2 lines"},
      {"one column", "1\n2\n3\n", "2 rows and 2 columns"},
  };
  ColumnMapping m;
  std::string error, text;
  ASSERT_TRUE(ParseColumnMapping("layout=matrix", m, error));
  for (const Case& c : cases) {
    ClearFailureReason();
    EXPECT_FALSE(TableToGraphData(c.table, m, "t", text)) << c.name;
    EXPECT_NE(PendingFailureReason().find(c.reasonHas), std::string::npos) << c.name << ": " << PendingFailureReason();
  }
  ClearFailureReason();
  // Missing values stay missing; comment lines inside the matrix with comment=#.
  ColumnMapping commented;
  ASSERT_TRUE(ParseColumnMapping("layout=matrix,comment=#", commented, error));
  ASSERT_TRUE(TableToGraphData("1 NaN\n# between\n3 4\n", commented, "t", text)) << PendingFailureReason();
  EXPECT_EQ(text, "FormatType,1\nt\nmatrix of 2 rows, 2 columns\n,0,1\n0,1,nan\n1,3,4\n");
}

// layout=surface reads as the triangulated point list: the same data set as the file converted
// by hand to that layout; a surface takes one value column at most.
TEST(ColumnTableTest, SurfaceLayout) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  CGraphDataSet converted, table;
  converted.SetFilePath(Table("quakes-surface.csv"));
  ASSERT_TRUE(testing::LoadShowingMessages(converted));
  std::string error;
  ASSERT_TRUE(ParseColumnMapping("x=lon,y=lat,z=depth,v=mag,layout=surface", table.TableColumns, error));
  table.SetFilePath(Table("quakes.csv"));
  ASSERT_TRUE(testing::LoadShowingMessages(table)) << PendingFailureReason();
  ExpectSameData(table, converted, "surface");
  EXPECT_EQ(table.StructureType, kStructureMesh);
  EXPECT_GT(table.ElementCount, 0);

  ColumnMapping two;
  std::string text;
  ASSERT_TRUE(ParseColumnMapping("x=1,y=2,z=3,v=4,v=5,layout=surface", two, error));
  EXPECT_FALSE(TableToGraphData("1,2,3,4,5\n", two, "t", text));
  EXPECT_NE(PendingFailureReason().find("one value column"), std::string::npos);
  ClearFailureReason();
}

// The preview cuts the first rows as the reading does: the separator and the row of names found
// or as asked, rows padded to the widest.
TEST(ColumnTableTest, Preview) {
  const std::string quakes = "id,place,lat\n1,\"Kobe, Hyogo\",34.69\n\n2,Offshore,33.10,extra\n3,Hills,35\n";
  struct Case {
    const char* name;
    std::string bytes;
    char separator;
    int header;
    char usedSeparator;
    bool named;
    size_t columns, rows;
    std::vector<std::string> firstRow;
  } cases[] = {
      {"found", quakes, 0, -1, ',', true, 4, 2, {"1", "Kobe, Hyogo", "34.69"}},
      {"no names asked", quakes, 0, 0, ',', false, 3, 2, {"id", "place", "lat"}},
      {"blanks", "1 2  3\n4\t5 6\n", 0, -1, ' ', false, 3, 2, {"1", "2", "3"}},
      {"semicolon asked", "a;b,c\n1;2,5\n", ';', -1, ';', true, 2, 1, {"1", "2,5"}},
      {"empty", "", 0, -1, ',', false, 0, 0, {}},
  };
  for (const Case& c : cases) {
    const TablePreview p = PreviewTable(c.bytes, c.separator, c.header, 2);
    EXPECT_EQ(p.separator, c.usedSeparator) << c.name;
    EXPECT_EQ(p.header, c.named) << c.name;
    EXPECT_EQ(p.columns, c.columns) << c.name;
    EXPECT_EQ(p.names.size(), c.columns) << c.name;
    ASSERT_EQ(p.rows.size(), c.rows) << c.name;
    if (c.rows > 0) {
      EXPECT_EQ(p.rows[0], c.firstRow) << c.name;
    }
  }
  EXPECT_EQ(PreviewTable(quakes, 0, -1, 2).names[1], "place");
}

// The first choice of columns: axes by name wherever they stand, else the numeric columns in
// order; record numbers and text columns are skipped; a short table leaves axes empty.
TEST(ColumnTableTest, GuessedColumns) {
  struct Case {
    const char* table;
    ColumnMapping expected;
  } cases[] = {
      {"id,place,lat,lon,depth,mag\n1,Kobe,34.6,135.1,16,6.9\n", {"4", "3", "5", {"6"}}},
      {"depth,a,b,c\n1,2,3,4\n", {"2", "3", "1", {"4"}}},
      {"1 2 3\n4 5 6\n", {"1", "2", "3", {}}},
      {"Z;Y;X\n1;2;3\n", {"3", "2", "1", {}}},
      {"name,x\nA,1\n", {"2", "", "", {}}},
  };
  for (const Case& c : cases) EXPECT_EQ(GuessColumns(PreviewTable(c.table, 0, -1, 20)), c.expected) << c.table;
}

// A graph data file stays one, whatever the mapping says; without a mapping a table is refused
// as before, with its reason.
TEST(ColumnTableTest, GraphDataFilesAreReadAsTheyAre) {
  CGraphDataSet d;
  d.TableColumns = {"9", "9", "9", {}};
  d.SetFilePath(Table("quakes-converted.csv"));
  ASSERT_TRUE(testing::LoadShowingMessages(d));
  EXPECT_EQ(d.FormatType, 3);
  CGraphDataSet plain;
  plain.SetFilePath(Table("quakes.csv"));
  EXPECT_FALSE(testing::LoadShowingMessages(plain));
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

// A quoted cell may hold line ends (the usual CSV rule): the lines inside the quotes are the
// cell's, never rows of their own, in the reading and in the preview; the line numbers of later
// rows still count every line.
TEST(ColumnTableTest, QuotedCellsAcrossLines) {
  struct Case {
    const char* name;
    std::string table;
    std::vector<std::vector<std::string>> rows;  // as the preview cuts them
  } cases[] = {
      {"a line break inside quotes",
       "x,y,z,name\n1,2,3,\"first\n9,9,9,x\"\n4,5,6,b\n",
       {{"1", "2", "3", "first\n9,9,9,x"}, {"4", "5", "6", "b"}}},
      {"CR LF inside quotes",
       "x,y,z,name\r\n1,2,3,\"a\r\nb\"\r\n4,5,6,c\r\n",
       {{"1", "2", "3", "a\r\nb"}, {"4", "5", "6", "c"}}},
      {"an escaped quote before the break",
       "x,y,z,name\n1,2,3,\"say \"\"hi\"\"\n9,9,9\"\n4,5,6,d\n",
       {{"1", "2", "3", "say \"hi\"\n9,9,9"}, {"4", "5", "6", "d"}}},
      {"a quoted name over two lines", "x,y,\"z\nin m\"\n1,2,3\n", {{"1", "2", "3"}}},
      {"tabs", "x\ty\tz\tnote\n1\t2\t3\t\"one\n9\t9\t9\"\n", {{"1", "2", "3", "one\n9\t9\t9"}}},
  };
  for (const Case& c : cases) {
    const TablePreview p = PreviewTable(c.table, 0, -1, 20);
    EXPECT_TRUE(p.header) << c.name;
    EXPECT_EQ(p.rows, c.rows) << c.name;
    ColumnMapping m;
    std::string error, text;
    ASSERT_TRUE(ParseColumnMapping("x=1,y=2,z=3", m, error));
    ASSERT_TRUE(TableToGraphData(c.table, m, "t", text)) << c.name << ": " << PendingFailureReason();
    EXPECT_EQ(text.find("9,9,9"), std::string::npos) << c.name << ": no phantom point\n" << text;
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), 3 + c.rows.size()) << c.name;
  }
  // A bad cell after a quoted break is reported at its own line.
  ColumnMapping m;
  std::string error, text;
  ASSERT_TRUE(ParseColumnMapping("x=x,y=y,z=z", m, error));
  ClearFailureReason();
  EXPECT_FALSE(TableToGraphData("x,y,z,n\n1,2,3,\"a\nb\nc\"\n4,five,6,d\n", m, "t", text));
  EXPECT_NE(PendingFailureReason().find("line 5, column \"y\""), std::string::npos) << PendingFailureReason();
  ClearFailureReason();
}

// The start of a longer file: a last row cut off (inside its quotes too) is left out of the
// preview, not shown short or as a row of its own.
TEST(ColumnTableTest, PreviewOfAFilesStartLeavesACutRowOut) {
  const std::string table = "x,y,z,name\n1,2,3,\"first\n9,9,9,x\"\n4,5,6,b\n7,8,9,c\n";
  const TablePreview whole = PreviewTable(table, 0, -1, 20);
  ASSERT_EQ(whole.rows.size(), 3u);
  for (size_t cut = 0; cut <= table.size(); ++cut) {
    const TablePreview start = PreviewTable(std::string_view(table).substr(0, cut), 0, -1, 20, false);
    ASSERT_LE(start.rows.size(), whole.rows.size()) << cut;
    for (size_t r = 0; r < start.rows.size(); ++r) EXPECT_EQ(start.rows[r], whole.rows[r]) << cut;
  }
  EXPECT_TRUE(PreviewTable(std::string_view(table).substr(0, 20), 0, -1, 20, false).rows.empty())
      << "cut inside the quotes of the first row";
}

}  // namespace
}  // namespace tarvex
