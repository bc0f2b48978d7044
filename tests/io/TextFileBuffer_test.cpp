// Line cutting, field splitting, key/value splitting and decoding of TextFileBuffer.
#include "io/TextFileBuffer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace tarvex {
namespace {

// CurrentBytes excludes the line terminator, so each collected string is the bare line.
std::vector<std::string> AllLines(std::string_view bytes) {
  TextFileBuffer buf;
  buf.SetBytes(bytes);
  std::vector<std::string> lines;
  while (buf.ReadLine()) lines.emplace_back(buf.CurrentBytes());
  return lines;
}

// \n, \r\n and lone \r each end a line, and \r directly after \n starts a new line. A final
// terminator adds no empty line, but "\n" alone gives one empty line. A leading UTF-8 byte-order
// mark is skipped.
TEST(TextFileBufferTest, LineTerminators) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"lf", "a\nb\n", {"a", "b"}},
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"cr", "a\rb\r", {"a", "b"}},
      {"no final terminator", "a\nb", {"a", "b"}},
      {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
      {"empty lines kept", "a\r\n\r\nb", {"a", "", "b"}},
      {"bom skipped",
       "\xEF\xBB\xBF"
       "a\nb",
       {"a", "b"}},
      {"only bom", "\xEF\xBB\xBF", {}},
      {"empty", "", {}},
      {"single terminator", "\n", {""}},
  };
  // The case name is streamed into the failure message to show which row failed.
  for (const Case& c : cases) EXPECT_EQ(AllLines(c.bytes), c.lines) << c.name;
}

// LineSpan: start is the first byte, end is the exclusive end before the terminator, and next is
// where the following line starts.
TEST(TextFileBufferTest, NextLinePositions) {
  TextFileBuffer buf;
  std::string bytes = "ab\r\ncd";
  buf.SetBytes(bytes);
  // In "ab\r\ncd" the first line ends at the \r (offset 2), and next jumps over both terminator
  // bytes to offset 4.
  LineSpan l = buf.NextLine(0);
  EXPECT_EQ(l.start, 0u);
  EXPECT_EQ(l.end, 2u);
  EXPECT_EQ(l.next, 4u);
  // The last line has no terminator, so end and next both equal the size, 6.
  l = buf.NextLine(l.next);
  EXPECT_EQ(l.end, 6u);
  EXPECT_EQ(l.next, 6u);
  // Asking at the end of the data gives a span starting at the size, which is how callers detect
  // end of file.
  l = buf.NextLine(l.next);
  EXPECT_EQ(l.start, bytes.size());  // end of file
}

// Comma, space, tab and double quote all separate fields. A run of them cuts only once, and
// leading or trailing runs produce no empty fields.
TEST(TextFileBufferTest, SplitFields) {
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> fields;
  };
  // The case names call these lengths 512 and 511. A field of kMaxField bytes empties the whole
  // line's result, while one byte less is kept.
  const std::string longField(TextFileBuffer::kMaxField, '7');
  const std::string almost(TextFileBuffer::kMaxField - 1, '7');
  const Case cases[] = {
      {"commas", "1,2,3", {"1", "2", "3"}},
      {"run of separators cuts once", "1,,2", {"1", "2"}},
      {"mixed separators", " 1 \t\"2\" ,3 ", {"1", "2", "3"}},
      {"quotes dropped", "\"a b\",c", {"a", "b", "c"}},
      {"leading and trailing separators", ",,x,,", {"x"}},
      {"only separators", " , ", {}},
      {"field of 512 bytes drops the line", "1," + longField + ",3", {}},
      {"field of 511 bytes kept", almost, {almost}},
      {"semicolon is not a separator", "1;2", {"1;2"}},
  };
  // out is reused across rows, so each SplitFields call must replace its contents rather than
  // append.
  std::vector<std::string_view> out;
  for (const Case& c : cases) {
    TextFileBuffer::SplitFields(c.line, out);
    std::vector<std::string> got(out.begin(), out.end());
    EXPECT_EQ(got, c.fields) << c.name;
  }
}

// The cut is at the first '=' that is not the line's first byte, and the value keeps any later
// '='. If there is no such '=', the call fails with an empty key and the whole line as value. An
// overlong line fails with both empty.
TEST(TextFileBufferTest, SplitKeyValue) {
  struct Case {
    const char* name;
    std::string line;
    bool ok;
    std::string key, value;
  };
  // "=x=y" skips the leading '=' and cuts at the second one, giving key "=x". "=xy" has no other
  // '=' and fails.
  const Case cases[] = {
      {"plain", "PointSize=3", true, "PointSize", "3"},
      {"first = only", "a=b=c", true, "a", "b=c"},
      {"leading = not a cut", "=x=y", true, "=x", "y"},
      {"only leading =", "=xy", false, "", "=xy"},
      {"no =", "[Section]", false, "", "[Section]"},
      {"empty value", "Key=", true, "Key", ""},
      {"too long", "K=" + std::string(TextFileBuffer::kMaxField, 'v'), false, "", ""},
  };
  for (const Case& c : cases) {
    TextFileBuffer buf;
    buf.SetBytes(c.line);
    ASSERT_TRUE(buf.ReadLine()) << c.name;
    // Both start as "stale", so the rows prove that key and value are overwritten even when the
    // call fails.
    std::string key = "stale", value = "stale";
    EXPECT_EQ(buf.SplitKeyValue(key, value), c.ok) << c.name;
    EXPECT_EQ(key, c.key) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
}

// Each row's bytes, CP932 or UTF-8, must come out as UTF-8. Pure ASCII passes through unchanged.
TEST(TextFileBufferTest, TextDecodingFollowsWholeFile) {
  // "表示" in CP932 and in UTF-8; a CP932 file is decoded to UTF-8.
  const std::string sjis = "\x95\x5c\x8e\xa6";
  const std::string utf8 = "表示";
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"cp932", "T=" + sjis + ",x\r\n", utf8 + "x"},
      {"utf8", "T=" + utf8 + ",x\r\n", utf8 + "x"},
      {"ascii", "T=a,b,c\n", "abc"},
  };
  for (const Case& c : cases) {
    TextFileBuffer buf;
    buf.SetBytes(c.bytes);
    ASSERT_TRUE(buf.ReadLine());
    std::string key, value;
    EXPECT_TRUE(buf.SplitKeyValue(key, value));
    EXPECT_EQ(key, "T") << c.name;
    // LineTextWithoutCommas over the value part only: build a second buffer on it.
    TextFileBuffer valueBuf;
    // substr(2) drops "T=" and leaves the value without its CRLF. The commas are then removed by
    // LineTextWithoutCommas, so "a,b,c" becomes "abc".
    std::string valueBytes(buf.CurrentBytes().substr(2));
    valueBuf.SetBytes(valueBytes);
    ASSERT_TRUE(valueBuf.ReadLine());
    EXPECT_EQ(valueBuf.LineTextWithoutCommas(), c.text) << c.name;
  }
  TextFileBuffer buf;
  std::string bytes = sjis + "\r\n";
  buf.SetBytes(bytes);
  // The range covers only the four CP932 bytes, not the CRLF, and must decode to the UTF-8 text.
  EXPECT_EQ(buf.LineText(0, 4), utf8);
  std::string longLine(TextFileBuffer::kMaxField, 'a');
  // Reusing buf with new bytes: a range of kMaxField bytes gives empty text, and one byte less is
  // returned whole.
  buf.SetBytes(longLine);
  EXPECT_EQ(buf.LineText(0, longLine.size()), "");
  EXPECT_EQ(buf.LineText(0, longLine.size() - 1), std::string(TextFileBuffer::kMaxField - 1, 'a'));
}

TEST(TextFileBufferTest, LoadWholeFile) {
  // Each of these must fail: a missing path, a buffer with no path, a directory, a character
  // device and a FIFO.
  TextFileBuffer missing(std::string(TARVEX_BINARY_DIR) + "/no/such/file.csv");
  EXPECT_FALSE(missing.LoadWholeFile());
  TextFileBuffer empty;
  EXPECT_FALSE(empty.LoadWholeFile());
  TextFileBuffer dir(TARVEX_BINARY_DIR);
  EXPECT_FALSE(dir.LoadWholeFile());
  // Only regular files: a device never ends, a FIFO without a writer would block the open (the
  // test would hang here if it did).
  TextFileBuffer device("/dev/zero");
  EXPECT_FALSE(device.LoadWholeFile());
  const std::string fifo = std::string(TARVEX_BINARY_DIR) + "/TextFileBuffer_test.fifo";
  // Removing a FIFO left by an earlier run keeps mkfifo from failing because the path already
  // exists.
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TextFileBuffer pipe(fifo);
  EXPECT_FALSE(pipe.LoadWholeFile());
  // After a failed load nothing is held.
  EXPECT_EQ(pipe.Size(), 0u);
  std::remove(fifo.c_str());

  std::string path = std::string(TARVEX_BINARY_DIR) + "/TextFileBuffer_test.txt";
  // 20 header bytes plus 20000 rows of 9 bytes gives 180020 bytes.
  std::string content = "FormatType,3\r\nhead\r\n";
  for (int i = 0; i < 20000; ++i) content += "1,2,3,4\r\n";
  {
    std::ofstream f(path, std::ios::binary);
    // The scope closes the stream, so the whole file is on disk before LoadWholeFile reads it.
    f << content;
  }
  TextFileBuffer buf(path);
  ASSERT_TRUE(buf.LoadWholeFile());
  // Binary mode on both sides: the bytes, CRLFs included, must match exactly.
  EXPECT_EQ(buf.Bytes(), content);
  ASSERT_TRUE(buf.ReadLine());
  EXPECT_EQ(buf.CurrentBytes(), "FormatType,3");
  // After Release the buffer holds nothing, and ReadLine reports no more lines.
  buf.Release();
  EXPECT_EQ(buf.Size(), 0u);
  EXPECT_FALSE(buf.ReadLine());
  std::remove(path.c_str());
}

TEST(TextFileBufferTest, LoadWholeFileOfSeveralMegabytes) {
  // Big files are read in two pieces at once; the bytes must come back whole and in order,
  // whatever falls on the cut.
  const std::string path = std::string(TARVEX_BINARY_DIR) + "/TextFileBuffer_big_test.txt";
  // 8388608, 8388609 and 9449529 bytes, an even and two odd sizes, each loaded and compared in
  // full.
  for (size_t size : {size_t{8} << 20, (size_t{8} << 20) + 1, (size_t{9} << 20) + 12345}) {
    std::string content(size, '\0');
    // Seeding with the size gives each file different contents.
    uint64_t s = size;
    for (char& c : content) {
      // A 64-bit linear congruential step. Unsigned overflow wraps, which is well defined.
      s = s * 6364136223846793005ull + 1442695040888963407ull;
      // The top byte of the state becomes the char, so NULs, \r and \n appear among the bytes as
      // well.
      c = static_cast<char>(s >> 56);
    }
    {
      std::ofstream f(path, std::ios::binary);
      f << content;
    }
    TextFileBuffer buf(path);
    ASSERT_TRUE(buf.LoadWholeFile()) << size;
    ASSERT_EQ(buf.Size(), content.size());
    // Compares with == inside EXPECT_TRUE so that a failure does not print megabytes of text.
    EXPECT_TRUE(buf.Bytes() == content) << size;
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tarvex
