// Tables pasted as text: rows and cells, the file text the reader gets (cells with commas kept
// whole as numbers), what the reader makes of it, a row of names, and the temporary file
// (private, complete, named .csv).
#include "io/ClipboardTable.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "../support/LoadData.h"
#include "../support/TestFolder.h"
#include "data/GraphDataSet.h"
#include "io/DataFileLoad.h"

namespace tarvex {
namespace {

TEST(ClipboardTableTest, CellsAndFileText) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    std::string file;
  } cases[] = {
      {"tabs, CR LF", "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n", true, "1,2,3,\n4,5,6,\n7,8,9,\n"},
      {"tabs, LF", "1\t2\t3\n4\t5\t6\n", true, "1,2,3,\n4,5,6,\n"},
      {"old Mac CR", "1\t2\t3\r4\t5\t6\r", true, "1,2,3,\n4,5,6,\n"},
      {"spaces stay in the cell", "1 2 3\r\n", true, "1 2 3,\n"},
      {"no final line end keeps the last line", "1\t2\t3\n4\t5\t6", true, "1,2,3,\n4,5,6,\n"},
      {"single line without line end", "1\t2\t3", true, "1,2,3,\n"},
      {"empty cells and a blank line", "1\t\t3\n\n4\t5\t6\n", true, "1,,3,\n,\n4,5,6,\n"},
      {"long cells are kept whole", std::string(300, '7') + "\n", true, std::string(300, '7') + ",\n"},
      {"two bytes", "1\n", false, ""},
      {"empty", "", false, ""},
  };
  for (const Case& c : cases) {
    CellTable rows;
    EXPECT_EQ(ReadClipboardCells(c.text, rows), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(PasteGraphDataText(c.text), c.file) << c.name;
    }
  }
}

// The reader finds the layout of the pasted text as it does for a file: three numeric columns
// are a point list to triangulate, five or more a bare matrix, a "FormatType" line its layout;
// the temporary file is the owner's alone and holds all of the text.
TEST(ClipboardTableTest, TemporaryFileReadsInItsLayout) {
  const std::string dir = testing::FreshTestFolder().string();
  setenv("TMPDIR", dir.c_str(), 1);
  struct Case {
    std::string text;
    int formatType;
    int points;
  } cases[] = {
      {"0\t0\t1\r\n1\t0\t2\r\n0\t1\t3\r\n", 102, 3},
      {"0 0 1\n1 0 2\n0 1 3\n1 1 4\n", 102, 4},
      {"1\t2\t3\t4\t5\n6\t7\t8\t9\t10\n", 1, 10},
      {"FormatType,3\nquakes\nx,y,z,m\n1,2,3,4\n2,3,4,5\n3,1,2,6\n", 3, 3},
  };
  for (const Case& c : cases) {
    std::string path;
    ASSERT_TRUE(ClipboardToTempFile(c.text, path)) << c.text;
    EXPECT_EQ(path.rfind(dir, 0), 0u);
    EXPECT_EQ(path.substr(path.size() - 4), ".csv");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    CGraphDataSet d;
    d.SetFilePath(path);
    ASSERT_TRUE(testing::LoadShowingMessages(d)) << c.text;
    EXPECT_EQ(d.FormatType, c.formatType) << c.text;
    EXPECT_EQ(d.PointCount, c.points) << c.text;
    std::filesystem::remove(path);
  }
  std::string path;
  EXPECT_FALSE(ClipboardToTempFile("", path));
  EXPECT_TRUE(path.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << "nothing is left behind";
  unsetenv("TMPDIR");
}

// A spreadsheet's copy keeps its cells: a comma inside a cell belongs to its number, read as
// the paste's cells show it (thousands when every such cell groups by three, else a decimal
// comma); an editor's text (no tabs) is left to the reader's own field rules.
TEST(ClipboardTableTest, CommasInsideTabSeparatedCellsStayInTheirCell) {
  struct Case {
    const char* name;
    std::string text;
    CellCommas commas;
    std::string file;
  } cases[] = {
      {"thousands", "0\t0\t1,000\t7\r\n1\t0\t12,345.5\t8\r\n", CellCommas::kGrouping, "0,0,1000,7,\n1,0,12345.5,8,\n"},
      {"decimal commas", "0,5\t1,25\t2\n-1,5\t0\t3,75e2\n", CellCommas::kDecimal, "0.5,1.25,2,\n-1.5,0,3.75e2,\n"},
      {"1,000 beside a decimal comma is 1.000", "1,000\t2,5\t3\n", CellCommas::kDecimal, "1.000,2.5,3,\n"},
      {"thousands and decimal commas", "1,000,000\t2,5\t3\n", CellCommas::kMixed, "1,000,000,2,5,3,\n"},
      {"blanks around a cell", "1\t 2,5 \t3\n", CellCommas::kDecimal, "1,2.5,3,\n"},
      {"a text with a comma", "Tokyo, Japan\t1,5\t2\n", CellCommas::kDecimal, "Tokyo, Japan,1.5,2,\n"},
      {"no commas", "1\t2\t3\n", CellCommas::kNone, "1,2,3,\n"},
      {"an editor's lines", "1,000 2 3\n", CellCommas::kNone, "1,000 2 3,\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InspectPaste(c.text).commas, c.commas) << c.name;
    EXPECT_EQ(PasteGraphDataText(c.text), c.file) << c.name;
  }
}

// What the reader makes of it: 1,000 is one value of 1000 (not z = 1 and v = 0), and a table of
// decimal commas keeps its width (three columns, not six).
TEST(ClipboardTableTest, PastedNumbersWithCommasReadAsOneValueEach) {
  const std::string dir = testing::FreshTestFolder().string();
  setenv("TMPDIR", dir.c_str(), 1);
  struct Case {
    const char* name;
    std::string text;
    int formatType;
    std::vector<double> z;
    std::vector<double> v;
  } cases[] = {
      {"thousands", "0\t0\t1,000\t7\n1\t0\t2,000\t8\n0\t1\t3,000\t9\n", 103, {1000, 2000, 3000}, {7, 8, 9}},
      {"decimal commas", "0\t0\t0,5\n1\t0\t1,5\n0\t1\t2,25\n", 102, {0.5, 1.5, 2.25}, {}},
  };
  for (const Case& c : cases) {
    std::string path;
    ASSERT_TRUE(ClipboardToTempFile(c.text, path)) << c.name;
    CGraphDataSet d;
    d.SetFilePath(path);
    ASSERT_TRUE(testing::LoadShowingMessages(d)) << c.name;
    EXPECT_EQ(d.FormatType, c.formatType) << c.name;
    ASSERT_EQ(d.PointCount, 3) << c.name;
    std::vector<double> z, v;
    for (int i = 0; i < d.PointCount; ++i) z.push_back(d.Points[3 * i + 2]);
    for (int i = 0; i < d.ValueCount && d.ValueWidth > 0; ++i) v.push_back(d.Values[i * d.ValueWidth]);
    std::sort(z.begin(), z.end());
    std::sort(v.begin(), v.end());
    EXPECT_EQ(z, c.z) << c.name;
    EXPECT_EQ(v, c.v) << c.name;
    std::filesystem::remove(path);
  }
  unsetenv("TMPDIR");
}

// A first row naming columns makes a paste a table for the import dialog, unless the text is a
// graph data file; numbers, missing values and an empty corner cell name nothing.
TEST(ClipboardTableTest, ARowOfNamesIsFound) {
  struct Case {
    const char* name;
    std::string text;
    bool header;
  } cases[] = {
      {"names over tab cells", "lon\tlat\tdepth\n1\t2\t3\n", true},
      {"names over an editor's lines", "x y z\n1 2 3\n", true},
      {"names with commas and blanks", "depth, m\tlat\tlon\n1\t2\t3\n", true},
      {"numbers only", "1\t2\t3\n4\t5\t6\n", false},
      {"decimal commas", "1,5\t2,5\t3\n", false},
      {"matrix with its corner empty", "\t1\t2\n1\t5\t6\n", false},
      {"missing values", "NA\t2\t3\n", false},
      {"a graph data file", "FormatType,3\nquakes\nx,y,z,m\n1,2,3,4\n", false},
      {"blank lines first", "\n\nx\ty\tz\n1\t2\t3\n", true},
  };
  for (const Case& c : cases) EXPECT_EQ(InspectPaste(c.text).header, c.header) << c.name;
}

// The temporary of a table for the import dialog holds the text as it was pasted.
TEST(ClipboardTableTest, RawTemporaryKeepsTheText) {
  const std::string dir = testing::FreshTestFolder().string();
  setenv("TMPDIR", dir.c_str(), 1);
  const std::string text = "lon\tlat\tdepth\n1,5\t2\t3\n";
  std::string path;
  ASSERT_TRUE(PasteToTempFile(text, true, path));
  EXPECT_EQ(path.substr(path.size() - 4), ".tsv");
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  std::filesystem::remove(path);
  unsetenv("TMPDIR");
}

// The text reaches the file in pieces of about a megabyte whatever its shape, one line of
// millions of cells or one cell of millions of bytes included: memory stays the text and a piece.
TEST(ClipboardTableTest, GraphDataTextStreamsInPieces) {
  std::string cells, oneCell;
  while (cells.size() < (size_t{5} << 20)) cells += "1,5\t2,25\t";
  cells += "3\n";
  while (oneCell.size() < (size_t{5} << 20)) oneCell += "1,2,3 ";
  for (const std::string* text : {&cells, &oneCell}) {
    size_t pieces = 0, largest = 0, total = 0;
    ASSERT_TRUE(WritePasteGraphData(*text, InspectPaste(*text), [&](std::string_view piece) {
      ++pieces;
      largest = std::max(largest, piece.size());
      total += piece.size();
      return true;
    }));
    EXPECT_GE(pieces, 4u);
    EXPECT_LE(largest, (size_t{1} << 20) + 64);
    EXPECT_GE(total, text->size());
  }
  // A sink that refuses stops the writing.
  EXPECT_FALSE(WritePasteGraphData(cells, InspectPaste(cells), [](std::string_view) { return false; }));
}

}  // namespace
}  // namespace tarvex
