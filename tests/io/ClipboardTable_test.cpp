// Tables pasted as text: rows and cells, the file text the reader gets, what the reader makes of
// it, and the temporary file (private, complete, named .csv).
#include "io/ClipboardTable.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
      EXPECT_EQ(CellTableText(rows), c.file) << c.name;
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

}  // namespace
}  // namespace tarvex
