// Every kind of text file the program reads follows one encoding rule: a UTF-8 byte order mark
// at the start is skipped, then the bytes are UTF-8 when valid UTF-8 with a non-ASCII byte, else
// Shift-JIS. A mark in front of Shift-JIS text is what some editors save, and must not turn the
// Japanese into replacement marks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../support/FileBytes.h"
#include "../support/TestFolder.h"
#include "io/CsvReader.h"
#include "model/GraphModel.h"
#include "schema/SettingFile.h"
#include "settings/BatchCommand.h"
#include "settings/IniFile.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

const std::string kBom = "\xEF\xBB\xBF";
const std::string kUtf8Text = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // 日本語
const std::string kSjisText = "\x93\xFA\x96\x7B\x8C\xEA";              // 日本語 in CP932

// Reads `bytes` as one kind of file and returns the text that came out of `text`.
using ReadKind = std::function<std::string(const std::string& bytes)>;

std::string ReadSettingTitle(const std::string& bytes) {
  CGraphModel g;
  ReadSettingsFromBytes(bytes, g);
  return g.Title.Title;
}

std::string ReadDataHeader(const std::string& bytes) {
  CCSVReader reader;
  Messages messages;
  EXPECT_TRUE(reader.ReadBytes(bytes, messages));
  return reader.HeaderText1();
}

std::string ReadBatchGraphName(const std::string& bytes) {
  CBatchCommand batch;
  EXPECT_TRUE(batch.Classify(testing::WriteBytes(testing::FreshTestFolder() / "job.txt", bytes)));
  EXPECT_EQ(batch.FileType, kFileBatchCommand);
  // Not there, so the name is placed beside the batch file: only its last part is the text.
  return fs::path(batch.GraphFileName).stem().string();
}

std::string ReadIniValue(const std::string& bytes) {
  const CIniDocument doc = CIniDocument::Parse(bytes);
  const std::string* v = doc.Find("Names", "Label");
  return v ? *v : std::string("(missing)");
}

TEST(TextFileEncoding, ByteOrderMarkThenTheUsualRule) {
  struct Kind {
    const char* name;
    std::function<std::string(const std::string& text)> file;  // a file carrying text
    ReadKind read;
  };
  const Kind kinds[] = {
      {"setting file", [](const std::string& t) { return "[TitleDraw]\r\nTitle=" + t + "\r\n"; }, ReadSettingTitle},
      {"graph data file",
       [](const std::string& t) { return "FormatType,2\r\n" + t + "\r\nx,y,z\r\n1,2,3\r\n4,5,6\r\n"; }, ReadDataHeader},
      {"batch command file", [](const std::string& t) { return "[CommandLine]\r\nGraphFileName=" + t + ".csv\r\n"; },
       ReadBatchGraphName},
      {"INI file", [](const std::string& t) { return "[Names]\r\nLabel=" + t + "\r\n"; }, ReadIniValue},
  };
  struct Form {
    const char* name;
    std::string prefix, text;
  };
  const Form forms[] = {
      {"Shift-JIS", "", kSjisText},
      {"UTF-8", "", kUtf8Text},
      {"mark then Shift-JIS", kBom, kSjisText},
      {"mark then UTF-8", kBom, kUtf8Text},
  };
  for (const Kind& kind : kinds) {
    for (const Form& form : forms) {
      SCOPED_TRACE(std::string(kind.name) + ", " + form.name);
      EXPECT_EQ(kind.read(form.prefix + kind.file(form.text)), kUtf8Text);
    }
  }
}

}  // namespace
}  // namespace tarvex
