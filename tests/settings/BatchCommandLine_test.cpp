// A batch command file's [CommandLine] section, the resolution of the names it gives against
// the batch file's folder, and the output request carried out after a paint.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../support/FileBytes.h"
#include "../support/TestFolder.h"
#include "settings/BatchCommand.h"

namespace tarvex {
namespace {

class BatchCommandLineTest : public ::testing::Test {
 protected:
  // The order matters: sub must exist before the chdir into it, and here.csv then exists only
  // relative to the current folder while data.csv exists only beside job.txt, so each resolution
  // test can tell which folder a name was found from.
  void SetUp() override {
    dir_ = testing::FreshTestFolder().string();
    ASSERT_EQ(::mkdir((dir_ + "/sub").c_str(), 0700), 0);
    // Relative names count from the current folder: run from a folder that is not the batch
    // file's, holding one file of its own.
    char cwd[4096];
    // If getcwd or an earlier assertion stops SetUp, oldCwd_ stays empty and TearDown leaves the
    // current folder alone.
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    oldCwd_ = cwd;
    ASSERT_EQ(::chdir((dir_ + "/sub").c_str()), 0);
    Write("sub/here.csv", "FormatType,2\n");
    Write("data.csv", "FormatType,2\n");
  }
  void TearDown() override {
    if (!oldCwd_.empty()) {
      EXPECT_EQ(::chdir(oldCwd_.c_str()), 0);
    }
  }
  // Returns what WriteBytes returns, which Read hands straight to Classify as the file to open.
  std::string Write(const std::string& name, const std::string& text) {
    return testing::WriteBytes(dir_ + "/" + name, text);
  }
  // Classifies a batch file holding text in the temporary folder.
  const CBatchCommand& Read(const std::string& text) {
    // Each call rewrites the same job.txt and reclassifies the same batch_, so table cases depend
    // on Classify clearing what the previous case set; EXPECT rather than ASSERT lets the field
    // checks still run when classification fails.
    EXPECT_TRUE(batch_.Classify(Write("job.txt", text)));
    EXPECT_EQ(batch_.FileType, kFileBatchCommand);
    return batch_;
  }
  CBatchCommand batch_;
  std::string dir_, oldCwd_;
};

TEST_F(BatchCommandLineTest, KeysOfTheCommandLineSectionOnly) {
  struct Case {
    const char* name;
    std::string text;
    std::string graph, setting, output, back;
    bool close;
  };
  // The current folder is dir_/sub, so "data.csv" and the missing "s.txt" and "back.jpg" all
  // resolve beside the batch file, and the bare output name "out.png" goes there too.
  const std::string d = dir_ + "/";
  const Case cases[] = {
      {"all five keys, CR LF",
       "[CommandLine]\r\nGraphFileName=data.csv\r\nSettingFileName=s.txt\r\nOutputImageFileName=out.png\r\n"
       "BackGroundImageFileName=back.jpg\r\nApplicationCloseFlg=1\r\n",
       d + "data.csv", d + "s.txt", d + "out.png", d + "back.jpg", true},
      {"keys before the first header and under another section are ignored",
       "GraphFileName=a.csv\n[CommandLine]\nSettingFileName=s.txt\n[Other]\nGraphFileName=b.csv\n", "", d + "s.txt", "",
       "", false},
      {"a later CommandLine section is read too; the last value wins",
       "[CommandLine]\nGraphFileName=a.csv\n[X]\n[CommandLine]\nGraphFileName=b.csv\n", d + "b.csv", "", "", "", false},
      {"keys are compared exactly", "[CommandLine]\ngraphfilename=a.csv\nGraphFileName =b.csv\n", "", "", "", "",
       false},
      {"a line without a key is ignored", "[CommandLine]\n=a.csv\nGraphFileName\n", "", "", "", "", false},
      {"the value runs to the end of the line, '=' included", "[CommandLine]\nOutputImageFileName=a=b.png\n", "", "",
       d + "a=b.png", "", false},
      {"an empty value names nothing", "[CommandLine]\nGraphFileName=\nOutputImageFileName=\n", "", "", "", "", false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    const CBatchCommand& b = Read(tc.text);
    EXPECT_EQ(b.GraphFileName, tc.graph);
    EXPECT_EQ(b.SettingFileName, tc.setting);
    EXPECT_EQ(b.OutputImageFileName, tc.output);
    EXPECT_EQ(b.BackGroundImageFileName, tc.back);
    EXPECT_EQ(b.ApplicationCloseFlg, tc.close);
    // Reading a batch file never leaves an output request pending, whatever output name it gives.
    EXPECT_FALSE(b.OutputPending);
  }
}

TEST_F(BatchCommandLineTest, PathsAsLongAsTheSystemAllowsAndLongerLinesRemembered) {
  // A folder name of 250 bytes, repeated: the path is long, every component legal.
  const std::string folder(250, 'f');
  std::string longPath;
  while (longPath.size() < 3800) longPath += "/" + folder;
  longPath += "/data.csv";
  const std::string tooLong(TextFileBuffer::kMaxPathLine, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::string graph;
    std::vector<std::string> tooLongLines;
  };
  const Case cases[] = {
      {"a name of 600 bytes",
       "[CommandLine]\nGraphFileName=" + std::string(600, 'n') + ".csv\n",
       dir_ + "/" + std::string(600, 'n') + ".csv",
       {}},
      {"a path of about 3800 bytes", "[CommandLine]\nGraphFileName=" + longPath + "\n", dir_ + "/data.csv", {}},
      {"a longer line is remembered by its key and line",
       "[CommandLine]\nGraphFileName=" + tooLong + "\n",
       "",
       {"line 2: GraphFileName"}},
      {"a long line outside the section does not count",
       "[CommandLine]\n[Other]\nGraphFileName=" + tooLong + "\n",
       "",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CBatchCommand& b = Read(c.text);
    EXPECT_EQ(b.GraphFileName, c.graph);
    EXPECT_EQ(b.TooLongLines, c.tooLongLines);
  }
  // Another classification forgets them.
  EXPECT_TRUE(batch_.Classify(Write("settings.txt", "[GraphData]\n")));
  EXPECT_TRUE(batch_.TooLongLines.empty());
}

TEST_F(BatchCommandLineTest, ApplicationCloseFlgIsTrueOnlyForOne) {
  struct Case {
    const char* value;
    bool close;
  };
  const Case cases[] = {{"1", true},    {"01", true}, {" 1", true},  {"1 ", true}, {"2", false},
                        {"yes", false}, {"", false},  {"-1", false}, {"0", false}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::string("value '") + tc.value + "'");
    // Only values that read as the number one set the flag: a leading zero and spaces on either
    // side are accepted, while "-1", "2", text and an empty value are not.
    EXPECT_EQ(Read(std::string("[CommandLine]\nApplicationCloseFlg=") + tc.value + "\n").ApplicationCloseFlg, tc.close);
  }
  // Without the key at all the flag stays false.
  EXPECT_FALSE(Read("[CommandLine]\nGraphFileName=a.csv\n").ApplicationCloseFlg);
}

TEST_F(BatchCommandLineTest, InputNamesFallBackToTheBatchFolder) {
  struct Case {
    const char* name;
    std::string value, expect;
  };
  const std::string d = dir_ + "/";
  // "../sub" from dir_/sub names an existing folder, which does not count as a file, so only its
  // last part "sub" is placed beside the batch file; "elsewhere/data.csv" likewise keeps just
  // data.csv.
  const Case cases[] = {
      {"a relative name that exists from the current folder stays", "here.csv", "here.csv"},
      {"an absolute name that exists stays", d + "data.csv", d + "data.csv"},
      {"a missing relative name goes beside the batch file", "elsewhere/data.csv", d + "data.csv"},
      {"a missing absolute name goes beside the batch file", "/nowhere/at/all/data.csv", d + "data.csv"},
      {"a folder is not a file", "../sub", d + "sub"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // The same value goes to all three input keys, showing that every input name is resolved by
    // the same rule.
    const CBatchCommand& b = Read("[CommandLine]\nGraphFileName=" + tc.value + "\nSettingFileName=" + tc.value +
                                  "\nBackGroundImageFileName=" + tc.value + "\n");
    EXPECT_EQ(b.GraphFileName, tc.expect);
    EXPECT_EQ(b.SettingFileName, tc.expect);
    EXPECT_EQ(b.BackGroundImageFileName, tc.expect);
  }
}

TEST_F(BatchCommandLineTest, OutputNamesWithoutAFolderGoBesideTheBatchFile) {
  struct Case {
    const char* name;
    std::string value, expect;
  };
  const std::string d = dir_ + "/";
  // Output names are not checked for existence: only a bare name or one directly under the root is
  // moved beside the batch file, while any deeper folder, absolute or relative, is kept as given.
  const Case cases[] = {
      {"bare file name", "out.png", d + "out.png"},
      {"directly in the root folder", "/out.png", d + "out.png"},
      {"in a deeper folder, absolute", "/var/tmp/pictures/out.png", "/var/tmp/pictures/out.png"},
      {"in a relative folder", "pictures/out.png", "pictures/out.png"},
      {"without an extension the whole name is the folder", "pictures/out", "pictures/out"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    EXPECT_EQ(Read("[CommandLine]\nOutputImageFileName=" + tc.value + "\n").OutputImageFileName, tc.expect);
  }
}

TEST_F(BatchCommandLineTest, AnotherClassificationForgetsTheNames) {
  CBatchCommand& b = batch_;
  Read("[CommandLine]\nGraphFileName=data.csv\nApplicationCloseFlg=1\n");
  ASSERT_FALSE(b.GraphFileName.empty());
  EXPECT_TRUE(b.Classify(Write("settings.txt", "[GraphData]\n")));
  // The type switches along with the names being cleared, so no batch value outlives a change of
  // file kind.
  EXPECT_EQ(b.FileType, kFileSetting);
  EXPECT_TRUE(b.GraphFileName.empty());
  EXPECT_FALSE(b.ApplicationCloseFlg);
}

TEST(BatchOutputRequest, WritesOnceThenClosesOnlyWhenAskedAndSaved) {
  struct Case {
    const char* name;
    bool pending;
    std::string output;
    bool close;
    bool saveWorks;
    BatchOutputResult result;
    std::vector<std::string> saved;
  };
  // The saver runs only when a request is pending and a name is set; a failed save yields
  // kSaveFailed even with the close flag, and an empty name skips saving and still closes when
  // asked.
  const Case cases[] = {
      {"nothing pending", false, "/p/out.png", true, true, BatchOutputResult::kNotPending, {}},
      {"written, stays open", true, "/p/out.png", false, true, BatchOutputResult::kDone, {"/p/out.png"}},
      {"written, closes", true, "/p/out.png", true, true, BatchOutputResult::kClose, {"/p/out.png"}},
      {"failed save never closes", true, "/p/out.png", true, false, BatchOutputResult::kSaveFailed, {"/p/out.png"}},
      {"no output name closes without a picture", true, "", true, true, BatchOutputResult::kClose, {}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    CBatchCommand b;
    b.OutputPending = tc.pending;
    b.OutputImageFileName = tc.output;
    b.ApplicationCloseFlg = tc.close;
    std::vector<std::string> saved;
    // The saver records each path it is given and reports success per case, standing in for the
    // real picture writer.
    auto save = [&](const std::string& path) {
      saved.push_back(path);
      return tc.saveWorks;
    };
    EXPECT_EQ(b.RunOutputRequest(save), tc.result);
    EXPECT_EQ(saved, tc.saved);
    // The pending flag is cleared whatever the outcome, including a failed save, so a save is
    // never retried.
    EXPECT_FALSE(b.OutputPending);
    // The request is used up: the next paint does nothing.
    EXPECT_EQ(b.RunOutputRequest(save), BatchOutputResult::kNotPending);
    EXPECT_EQ(saved, tc.saved);
  }
}

}  // namespace
}  // namespace tarvex
