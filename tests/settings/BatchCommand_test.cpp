// Classification of files opened by name: extensions decide without reading, otherwise the first
// section line among the first ten lines does.
#include "settings/BatchCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "../support/FileBytes.h"
#include "../support/TestFolder.h"

namespace tarvex {
namespace {

class BatchClassifyTest : public ::testing::Test {
 protected:
  // Each test gets its own empty folder, so files written by one test cannot change another's
  // classification.
  void SetUp() override { dir_ = testing::FreshTestFolder().string(); }
  std::string Write(const std::string& name, const std::string& text) {
    return testing::WriteBytes(dir_ + "/" + name, text);
  }
  std::string dir_;
};

TEST_F(BatchClassifyTest, ByExtensionWithoutReading) {
  struct Case {
    const char* name;
    int32_t type;
  } cases[] = {
      {"a.csv", kFileGraphData}, {"a.CSV", kFileGraphData}, {"b.Ply", kFileGraphData},  {"c.stl", kFileGraphData},
      {"d.DXF", kFileGraphData}, {"e.png", kFileBackImage}, {"f.JPEG", kFileBackImage}, {"g.jpg", kFileBackImage},
      {"h.gif", kFileBackImage}, {"i.Bmp", kFileBackImage},
  };
  CBatchCommand batch;
  for (const Case& c : cases) {
    // None of these files exists: the extension alone decides.
    EXPECT_TRUE(batch.Classify(dir_ + "/" + c.name)) << c.name;
    EXPECT_EQ(batch.FileType, c.type) << c.name;
  }
}

TEST_F(BatchClassifyTest, ByFirstSectionLine) {
  // Nine newlines make nine empty lines, so a header after them is on line ten, the last one
  // examined; one more newline pushes it to line eleven and out of reach.
  const std::string nine(9, '\n');
  struct Case {
    const char* name;
    std::string text;
    int32_t type;
  } cases[] = {
      {"setting file", "[GraphData]\r\nDrawScale=100\r\n", kFileSetting},
      {"batch file", "; comment\n[CommandLine]\nGraphFileName=a.csv\n", kFileBatchCommand},
      {"batch header with a trailing space", "[CommandLine] \n", kFileSetting},
      {"batch header after a byte order mark", "\xEF\xBB\xBF[CommandLine]\n", kFileBatchCommand},
      {"header on line ten", nine + "[Window]\n", kFileSetting},
      {"header on line eleven", nine + "\n[Window]\n", kFileNone},
      {"no header", "just text\n", kFileNone},
      {"empty file", "", kFileNone},
      {"tiff is not a picture", "II*\0", kFileNone},
  };
  CBatchCommand batch;
  for (const Case& c : cases) {
    // The .tif file is read as text because its extension is not a picture one; it has no header
    // line and ends up as kFileNone.
    std::string path = Write(std::string(c.name) == "tiff is not a picture" ? "p.tif" : "f.txt", c.text);
    // A readable file with no header still makes Classify succeed, only with type kFileNone.
    EXPECT_TRUE(batch.Classify(path)) << c.name;
    EXPECT_EQ(batch.FileType, c.type) << c.name;
  }
}

TEST_F(BatchClassifyTest, UnreadableTextFailsAndResets) {
  CBatchCommand batch;
  ASSERT_TRUE(batch.Classify(Write("s.txt", "[GraphData]\n")));
  // Leftover values are planted by hand to show that a failed Classify clears them as well as the
  // type.
  batch.OutputPending = true;
  batch.GraphFileName = "left over";
  EXPECT_FALSE(batch.Classify(dir_ + "/missing.txt"));
  EXPECT_EQ(batch.FileType, kFileNone);
  EXPECT_FALSE(batch.OutputPending);
  EXPECT_TRUE(batch.GraphFileName.empty());
  // A folder cannot be read as text, so it fails the same way as a missing file.
  EXPECT_FALSE(batch.Classify(dir_));  // a folder
}

}  // namespace
}  // namespace tarvex
