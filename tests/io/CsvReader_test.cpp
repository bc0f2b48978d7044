// Graph data file reader: head rules, every layout, element groups, sectioned files, messages
// and the hand-over to the data set.
#include "io/CsvReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../support/LoadData.h"
#include "data/GraphDataSet.h"
#include "io/DataFileLoad.h"
#include "platform/MessageSink.h"
#include "platform/NumberText.h"

namespace tarvex {
namespace {

using P = std::array<double, 3>;
using Elems = std::vector<std::vector<uint32_t>>;

// Holds the result of one parse: whether reading succeeded, the reader that owns the parsed lists
// so they can be inspected afterwards, and the message texts it produced. The reader is created
// with the Outcome, so Parse can call it right away.
struct Outcome {
  bool ok = false;
  std::unique_ptr<CCSVReader> reader = std::make_unique<CCSVReader>();
  std::vector<std::string> messages;

  // Rebuilds whole points from the flat xyz array, three doubles per point at i * 3, so a test can
  // compare a point list with a single ==.
  std::vector<P> Points() const {
    std::vector<P> out;
    const PointList& l = reader->Lists();
    for (size_t i = 0; i < l.Count(); ++i) out.push_back({l.xyz[i * 3], l.xyz[i * 3 + 1], l.xyz[i * 3 + 2]});
    return out;
  }
  // Copies the flat value array as it is. With several values per point they stay interleaved row
  // after row, so a FormatType 23 file with values 5,6 and 7,8 gives {5, 6, 7, 8}.
  std::vector<double> Values() const {
    const PointList& l = reader->Lists();
    return std::vector<double>(l.values.begin(), l.values.end());
  }
  // Each element becomes the list of its point indices, as many as ElementPointCount gives for its
  // type, so a quad compares as {0, 1, 2, 3} and a segment as {0, 1}.
  Elems Elements() const {
    Elems out;
    for (const GraphElement& e : reader->Lists().elements)
      out.emplace_back(e.Index, e.Index + ElementPointCount(e.Type));
    return out;
  }
};

// Reads the bytes with a fresh Messages collector and keeps its texts, so each test checks both
// the boolean result and what was reported.
Outcome Parse(const std::string& bytes) {
  Outcome o;
  Messages messages;
  o.ok = o.reader->ReadBytes(bytes, messages);
  o.messages = messages.Texts();
  return o;
}

// ---------------------------------------------------------------------------------------------

TEST(CsvReaderTest, HeadDecidesLayout) {
  // formatType and head say what the reader decided from the first lines; points is how many
  // points the lists hold. These are checked only for cases that succeed.
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    int32_t formatType;
    bool head;
    size_t points;
  };
  // Worked cases: "1,2,3,4,5" has five numeric fields, so it is a bare matrix, and two rows of
  // five give 10 points. "1,2" has only two fields, so it is taken as the first line of a
  // three-line head with FormatType 2. "1x5,102,3" fails the letter test, so it is a head, and its
  // second field 102 picks the format. "e5,1,2" picks format 1; its x line ",1,2" has two x
  // values, so the row "0,3,4,5" gives 2 points.
  const Case cases[] = {
      {"three numbers: scattered, no head", "1,2,3\n4,5,6\n", true, 102, false, 2},
      {"four numbers: scattered with values", "1,2,3,4\n4,5,6,7\n", true, 103, false, 2},
      {"five numbers: bare matrix", "1,2,3,4,5\n6,7,8,9,10\n", true, 1, false, 10},
      {"two numbers are a text line", "1,2\nA\nB\n0,0,1\n", true, 2, true, 1},
      {"exponent letters pass the test", "1.5e3,2d4,-3\n", true, 102, false, 1},
      {"letter first fails the test", "e5,1,2\nA\nB\n,1,2\n0,3,4,5\n", true, 1, true, 2},
      {"letter last fails the test", "5e,2,3\n", false, 0, true, 0},
      {"other letter fails the test", "1x5,102,3\nA\nB\n0,0,0\n", true, 102, true, 1},
      {"letters x, y, z give FormatType 0", "x,y,z\nA\nB\n1,2,3\n", false, 0, true, 0},
      {"one field", "FormatType\nA\nB\n", false, 0, false, 0},
      {"empty file", "", false, 0, false, 0},
      {"only a byte order mark", "\xEF\xBB\xBF", false, 0, false, 0},
      {"end of file inside the head", "FormatType,2\nA\n", false, 0, true, 0},
      {"unknown FormatType", "FormatType,7\nA\nB\n1,2,3\n", false, 0, true, 0},
      {"byte order mark skipped",
       "\xEF\xBB\xBF"
       "FormatType,2\nA\nB\n1,2,3\n",
       true, 2, true, 1},
      {"quoted numbers", "\"FormatType\",\"2\"\n\"A\"\n\"B\"\n\"1\",\"2\",\"3\"\n", true, 2, true, 1},
  };
  // None of these inputs produce a message, not even the failing ones, so the empty-message check
  // applies to every case before the result fields are compared.
  for (const Case& c : cases) {
    Outcome o = Parse(c.bytes);
    EXPECT_EQ(o.ok, c.ok) << c.name;
    EXPECT_TRUE(o.messages.empty()) << c.name;  // all of these fail silently
    // Format, head and point count mean nothing after a failed read, so failing cases stop here.
    if (!c.ok) continue;
    EXPECT_EQ(o.reader->FormatType(), c.formatType) << c.name;
    EXPECT_EQ(o.reader->HeadPresent(), c.head) << c.name;
    EXPECT_EQ(o.reader->Lists().Count(), c.points) << c.name;
  }
}

// Head lines are kept whole: the comma in "second, line" stays part of the text instead of
// splitting it. An empty second line gives an empty HeaderText2.
TEST(CsvReaderTest, HeadTexts) {
  // "表示" as CP932 bytes and as UTF-8: both come back as UTF-8.
  Outcome cp932 = Parse("FormatType,2\r\n\x95\x5c\x8e\xa6\r\nsecond, line\r\n0,0,0\r\n");
  ASSERT_TRUE(cp932.ok);
  EXPECT_EQ(cp932.reader->HeaderText1(), "表示");
  EXPECT_EQ(cp932.reader->HeaderText2(), "second, line");
  Outcome utf8 = Parse("FormatType,2\n表示\n\n0,0,0\n");
  ASSERT_TRUE(utf8.ok);
  EXPECT_EQ(utf8.reader->HeaderText1(), "表示");
  EXPECT_EQ(utf8.reader->HeaderText2(), "");
  // A 512-byte first head line comes back empty while a 511-byte second one is kept, so 511 bytes
  // is the longest head text kept. The file still reads.
  Outcome longText = Parse("FormatType,2\n" + std::string(512, 'a') + "\n" + std::string(511, 'b') + "\n0,0,0\n");
  ASSERT_TRUE(longText.ok);
  EXPECT_EQ(longText.reader->HeaderText1(), "");
  EXPECT_EQ(longText.reader->HeaderText2(), std::string(511, 'b'));
}

// points are in the order they end up in the lists, values are the flat value array, and elements
// are index lists as built by Outcome::Elements.
TEST(CsvReaderTest, LayoutContents) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t formatType, structureType;
    std::vector<P> points;
    std::vector<double> values;
    Elems elements;
  };
  // Worked cases: in "matrix with corner cell" the first row's leading 0 is skipped, so 10 and 20
  // are the x values; each later row gives y first and then z values, so "1,5,6" yields (10,1,5)
  // and (20,1,6), a 2 x 2 grid of one quad. In the step matrix, "1,0.5" gives the x start and step
  // and "10,-2" the y start and step, so the columns sit at x = 1, 1.5, 2 and the rows at y = 10,
  // 8. The "!" line is skipped. In the sorted point list the repeated last row is dropped and the
  // values 10, 30, 20, 40 follow their points.
  const Case cases[] = {
      {"matrix with corner cell",
       "FormatType,1\nA\nB\n0,10,20\n1,5,6\n2,7,8\n",
       1,
       kStructureGrid,
       {{10, 1, 5}, {20, 1, 6}, {10, 2, 7}, {20, 2, 8}},
       {},
       {{0, 1, 2, 3}}},
      {"matrix x line starting with a comma",
       "FormatType,1\nA\nB\n,1,2,3\n7,4,5,6,99\n",
       1,
       kStructureScatter,
       {{1, 7, 4}, {2, 7, 5}, {3, 7, 6}},
       {},
       {}},
      {"matrix short row and two-field row",
       "FormatType,1\nA\nB\n0,1,2,3\n7,4\n8,5,6\n",
       1,
       kStructureScatter,
       {{1, 8, 5}, {2, 8, 6}},
       {},
       {}},
      {"matrix rows with the same y merge into no grid",
       "FormatType,1\nA\nB\n0,1,2\n5,1,2\n5,3,4\n",
       1,
       kStructureScatter,
       {{1, 5, 1}, {2, 5, 2}, {1, 5, 3}, {2, 5, 4}},
       {},
       {}},
      {"bare matrix",
       "1,2,3,4,5\n6,7,8,9,10\n",
       1,
       kStructureGrid,
       {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 0, 5}, {0, 1, 6}, {1, 1, 7}, {2, 1, 8}, {3, 1, 9}, {4, 1, 10}},
       {},
       {{0, 1, 5, 6}, {1, 2, 6, 7}, {2, 3, 7, 8}, {3, 4, 8, 9}}},
      {"step matrix",
       "FormatType,4\nA\nB\n1,0.5\n10,-2\n1,2,3\n! comment\n4,5,6\n",
       4,
       kStructureGrid,
       {{1, 10, 1}, {1.5, 10, 2}, {2, 10, 3}, {1, 8, 4}, {1.5, 8, 5}, {2, 8, 6}},
       {},
       {{0, 1, 3, 4}, {1, 2, 4, 5}}},
      {"point list sorted into a grid",
       "FormatType,3\nA\nB\n0,0,1,10\n0,1,2,20\n1,0,3,30\n1,1,4,40\n1,1,4,40\n",
       3,
       kStructureGrid,
       {{0, 0, 1}, {1, 0, 3}, {0, 1, 2}, {1, 1, 4}},
       {10, 30, 20, 40},
       {{0, 1, 2, 3}}},
      {"point list without a grid",
       "FormatType,2\nA\nB\n0,0,0\n1,0,0\n0,1,0\n",
       2,
       kStructureScatter,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
       {},
       {}},
      {"short lines skipped, settings block ends the data",
       "FormatType,2\nA\nB\n1,2\n5,5,5\n% comment\n6,6,6\n[Section]\n7,7,7\n",
       2,
       kStructureScatter,
       {{5, 5, 5}, {6, 6, 6}},
       {},
       {}},
      {"vectors keep file order",
       "FormatType,5\nA\nB\n1,0,0,1,2,3\n0,0,0,4,5,6\n<ignored>\n",
       5,
       kStructureVectorPoints,
       {{1, 0, 0}, {0, 0, 0}},
       {1, 2, 3, 4, 5, 6},
       {}},
      {"vectors with weight",
       "FormatType,6\nA\nB\n0,0,0,1,2,3,9\n",
       6,
       kStructureVectorPoints,
       {{0, 0, 0}},
       {1, 2, 3, 9},
       {}},
      {"two values per point",
       "FormatType,23\nA\nB\n0,1,0,7,8\n0,0,0,5,6\n",
       23,
       kStructureScatter,
       {{0, 0, 0}, {0, 1, 0}},
       {5, 6, 7, 8},
       {}},
      {"colours clamped",
       "FormatType,52\nA\nB\n0,0,0,1.7,-0.2,0.5,1\n",
       52,
       kStructureColorPoints,
       {{0, 0, 0}},
       {1, 0, 0.5, 1},
       {}},
      {"line segments share an endpoint",
       "FormatType,33\nA\nB\n0,0,0,1,0,0,10,20\n1,0,0,1,1,0,30,40\n",
       33,
       kStructureMesh,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
       {10, 30, 40},
       {{0, 1}, {1, 2}}},
      {"line segments without values",
       "FormatType,32\nA\nB\n0,0,0,1,0,0\n2,0,0,3,0,0\n1,2,3\n",
       32,
       kStructureMesh,
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
       {},
       {{0, 1}, {2, 3}}},
      {"sectioned file, head lines skipped whatever they hold",
       "FormatType,200\n<point>\n[x]\n<point>\n0,0,0\n1,0,0\n0,1,0\n<element>\n0,1,2\n5\n<data>\n1\n2\n3\n",
       200,
       kStructureMesh,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
       {1, 2, 3},
       {{0, 1, 2}}},
      {"sectioned file, tags by prefix, unknown tag skips",
       "FormatType,200\nA\nB\n<point>s\n0,0,0\n1,0,0\n0,1,0\n<other>\n9,9,9\n<element>x\n0,1,2,0,1\n2,1\n",
       200,
       kStructureMesh,
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
       {},
       {{0, 1, 2, 0}, {2, 1}}},
  };
  // Every layout case must read without any message; the failing forms are covered by
  // FailuresAndMessages.
  for (const Case& c : cases) {
    Outcome o = Parse(c.bytes);
    ASSERT_TRUE(o.ok) << c.name;
    EXPECT_TRUE(o.messages.empty()) << c.name;
    EXPECT_EQ(o.reader->FormatType(), c.formatType) << c.name;
    EXPECT_EQ(o.reader->StructureType(), c.structureType) << c.name;
    EXPECT_EQ(o.Points(), c.points) << c.name;
    EXPECT_EQ(o.Values(), c.values) << c.name;
    EXPECT_EQ(o.Elements(), c.elements) << c.name;
  }
}

// Each line is placed under a CRLF FormatType 2 head. "2d4" gives 2 here, even though the head
// test accepts it as a number: conversion stops at the "d". A 512-byte field removes the whole
// line, so no point is produced.
TEST(CsvReaderTest, FieldRules) {
  struct Case {
    const char* name;
    std::string line;
    std::vector<P> points;
  };
  const Case cases[] = {
      {"two commas make one cut", "1,,2,3", {{1, 2, 3}}},
      {"spaces and tabs cut", " 1 \t 2  3 ", {{1, 2, 3}}},
      {"quotes are separators", "\"1\",\"2\",\"3\"", {{1, 2, 3}}},
      {"conversion stops at the first bad byte", "1.5abc,2d4,-.5e1x", {{1.5, 2, -5}}},
      {"no number gives 0", "abc,+,.", {{0, 0, 0}}},
      {"a 512-byte field drops the line", "1,2," + std::string(512, '3'), {}},
  };
  for (const Case& c : cases) {
    Outcome o = Parse("FormatType,2\r\nA\r\nB\r\n" + c.line + "\r\n");
    ASSERT_TRUE(o.ok) << c.name;
    EXPECT_EQ(o.Points(), c.points) << c.name;
  }
}

// Lines of many fields: matrices visit their fields one by one and x values are taken only as
// far as rows use them; a long field anywhere still drops the whole line.
TEST(CsvReaderTest, LinesOfManyFields) {
  // Builds n consecutive integers starting at first, separated by commas; numbers(3, 10) is
  // "10,11,12".
  auto numbers = [](int n, int first) {
    std::string line;
    for (int i = 0; i < n; ++i) line += (i ? "," : "") + std::to_string(first + i);
    return line;
  };
  // A single field of kMaxField nines, long enough to drop whatever line it sits on.
  const std::string longField(TextFileBuffer::kMaxField, '9');
  // some lists points that must occur among the parsed points in this relative order, not
  // necessarily next to each other.
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    int32_t formatType;
    size_t count;
    std::vector<P> some;  // points that must be among the first ones, in order
  };
  // Worked case: the x line ",10,11,..." gives x values from 10. The row "5,1,2" yields (10,5,1)
  // and (11,5,2); "6,3" has only two fields and is skipped; "7,4,5,6" yields three points, for 5
  // in all, however long the x line is. A long field at the end of the x line fails the read. In
  // the bare matrix, the same long field drops only the second row, leaving that matrix's first 5
  // points.
  const Case cases[] = {
      {"x line of 200000 values, short rows",
       "FormatType,1\nA\nB\n," + numbers(200000, 10) + "\n5,1,2\n6,3\n7,4,5,6\n",
       true,
       1,
       5,
       {{10, 5, 1}, {11, 5, 2}, {10, 7, 4}, {11, 7, 5}, {12, 7, 6}}},
      {"x line only", "FormatType,1\nA\nB\n," + numbers(200000, 10) + "\n", true, 1, 0, {}},
      {"x line with a long field at its end",
       "FormatType,1\nA\nB\n," + numbers(1000, 1) + "," + longField + "\n5,1,2\n",
       false,
       1,
       0,
       {}},
      {"row longer than the x line",
       "FormatType,1\nA\nB\n0,10,20\n5," + numbers(100000, 0) + "\n",
       true,
       1,
       2,
       {{10, 5, 0}, {20, 5, 1}}},
      {"first line of 300000 numbers is a bare matrix row",
       numbers(300000, 0) + "\n",
       true,
       1,
       300000,
       {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}},
      {"bare matrix row with a long field at its end",
       numbers(5, 0) + "\n" + numbers(1000, 0) + "," + longField + "\n",
       true,
       1,
       5,
       {{0, 0, 0}}},
      {"first line of many fields with a letter at its end is a text line",
       numbers(100000, 1) + ",x\nA\nB\n1,2,3\n",
       true,
       2,
       1,
       {{1, 2, 3}}},
      {"step matrix row of 100000 values",
       "FormatType,4\nA\nB\n0,1\n0,1\n" + numbers(100000, 0) + "\n",
       true,
       4,
       100000,
       {{0, 0, 0}, {1, 0, 1}}},
  };
  // Tags every failure below with the case's name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Parse(c.text);
    EXPECT_EQ(o.ok, c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(o.reader->FormatType(), c.formatType);
    const std::vector<P> points = o.Points();
    EXPECT_EQ(points.size(), c.count);
    // k carries on from one search to the next, so the points in some must appear in the given
    // order. A point not found leaves k at points.size(), and the check fails.
    for (size_t i = 0, k = 0; i < c.some.size(); ++i) {
      while (k < points.size() && points[k] != c.some[i]) ++k;
      EXPECT_LT(k, points.size()) << "point " << i << " missing";
    }
  }
}

// The same file with LF and no final line end, with CRLF, and with bare CR. Each must give the
// same two points and the same first head text.
TEST(CsvReaderTest, LineEndings) {
  const std::string bodies[] = {
      "FormatType,2\nA\nB\n1,0,0\n0,0,0",
      "FormatType,2\r\nA\r\nB\r\n1,0,0\r\n0,0,0\r\n",
      "FormatType,2\rA\rB\r1,0,0\r0,0,0\r",
  };
  for (const std::string& b : bodies) {
    Outcome o = Parse(b);
    ASSERT_TRUE(o.ok);
    // The expected order is not the file's order, so the list comes back reordered, and the same
    // way with every line end.
    EXPECT_EQ(o.Points(), (std::vector<P>{{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(o.reader->HeaderText1(), "A");
  }
}

// Each text is converted by the reader and by ParseDouble and must give identical bits, so 0 and
// -0 are told apart. Fields with junk or no digits still produce a row.
TEST(CsvReaderTest, NumbersConvertLikeStrtod) {
  // Written forms of the same values, including the shortcuts' edges: 15 and 16 significant
  // digits, exponents at and past ±22, leading zeros, signs, a trailing point, junk after it.
  std::vector<std::string> texts = {"1.250000e+01",
                                    "-0.000000e+00",
                                    "123456789012345",
                                    "1234567890123456",
                                    "9.999999999999999e22",
                                    "1e22",
                                    "1e23",
                                    "1e-22",
                                    "1e-23",
                                    "0001.5000",
                                    "5.",
                                    ".5",
                                    "-.5e-3",
                                    "+7E+2",
                                    "1e",
                                    "1e+",
                                    "3.0x",
                                    "0x10",
                                    "inf",
                                    "nan",
                                    "4.9406564584124654e-324",
                                    "2.2250738585072014e-308",
                                    "1.7976931348623157e308",
                                    "0.1",
                                    "0.30000000000000004",
                                    "000000000000000000001.5"};
  // Advances a fixed-seed generator so the run repeats exactly. The top 53 bits give a mantissa in
  // [0, 1), other bits give a power of ten from -20 to 19 and the sign, and the printf form cycles
  // through five formats.
  uint64_t s = 99;
  char buf[64];
  for (int i = 0; i < 3000; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    double mant = double(s >> 11) / double(1ull << 53);
    int exp10 = int((s >> 3) % 40) - 20;
    double v = (s & 1 ? -mant : mant) * std::pow(10.0, exp10);
    const char* fmt[] = {"%e", "%.17g", "%.3f", "%.15e", "%g"};
    std::snprintf(buf, sizeof buf, fmt[i % 5], v);
    texts.push_back(buf);
  }
  // FormatType 5 keeps rows in file order, so the x of row i is the conversion of text i; the five
  // zeros fill the other fields.
  std::string file = "FormatType,5\nA\nB\n";
  for (const std::string& t : texts) file += t + ",0,0,0,0,0\n";
  Outcome o = Parse(file);
  ASSERT_TRUE(o.ok);
  // One row per text is required: none of these forms, "1e", "inf" or "0x10" among them, may drop
  // its line.
  ASSERT_EQ(o.reader->Lists().Count(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    const double expected = ParseDouble(texts[i]);
    const double got = o.reader->Lists().xyz[i * 3];
    // NaN payloads may differ between two conversions, so NaN is only checked to be NaN, while
    // every other value must match bit for bit.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got)) << texts[i];
    } else {
      EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << texts[i] << ": " << got << " vs " << expected;
    }
  }
}

TEST(CsvReaderTest, PrintfExponentFormConvertsBitForBit) {
  // Fields of printf's %e shape take a shortcut; it must agree bit for bit with the general
  // conversion of the same field, and fields of nearly that shape must not be mistaken for it.
  std::vector<std::string> texts = {"1.000000e+00",
                                    "-0.000000e+00",
                                    "0.000000e+00",
                                    "9.999999e+22",
                                    "9.999999e+28",
                                    "1.234567e+29",
                                    "1.234567e-16",
                                    "1.234567e-17",
                                    "4.940656e-324",
                                    "1.797693e+308",
                                    "2.225074e-308",
                                    "1.000000E+05",
                                    "+1.000000e+05",
                                    "1.000000e+5",
                                    "1.000000e+100",
                                    "1.00000e+05",
                                    "1.0000000e+05",
                                    "1.000000e05",
                                    "1.000000e+0",
                                    "1.000000x+05",
                                    "1,000000e+05",
                                    "1.00000/e+05",
                                    "1.00000:e+05",
                                    "/.000000e+05",
                                    ":.000000e+05",
                                    "1.000000e+/5",
                                    "1.000000e+5:",
                                    "1.000000e+05x",
                                    "1.000000e+05.5",
                                    "1.000000e*05",
                                    "1.0\x80"
                                    "0000e+05",
                                    "--1.000000e+05",
                                    "-.1000000e+05",
                                    "1.000000e+05e"};
  // Random values across the whole range of doubles, and digit strings of the exact shape.
  uint64_t s = 4242;
  // The first text of each pair reinterprets random bits as a double. The shift clears the top
  // bit, so the sign comes from s & 1, and non-finite patterns are replaced by a small integer.
  // This spreads values over every exponent printf's %e can print.
  char buf[64];
  for (int i = 0; i < 20000; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    double v;
    const uint64_t bits = s >> 1;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) v = double(s % 1000);
    std::snprintf(buf, sizeof buf, "%e", (s & 1) ? -v : v);
    texts.push_back(buf);
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    // The second text has the exact digit shape of "%e": one digit, a point, six digits, an e, a
    // sign and two exponent digits from 00 to 39. A space or '-' comes first, and a space just
    // acts as a separator before the field.
    std::snprintf(buf, sizeof buf, "%c%u.%06ue%c%02u", (s & 1) ? '-' : ' ', unsigned((s >> 8) % 10),
                  unsigned((s >> 12) % 1000000), (s & 2) ? '-' : '+', unsigned((s >> 40) % 40));
    texts.push_back(buf);
  }
  // Vector points keep file order. The text under test moves through the six fields; every
  // separator, every line end and the end of the file follow it somewhere.
  const char* seps[] = {",", " ", "\t", "\""};
  const char* eols[] = {"\r\n", "\n", "\r"};
  std::string file = "FormatType,5\nA\nB\n";
  std::vector<std::string> lines;
  for (size_t i = 0; i < texts.size(); ++i) {
    std::string line;
    for (size_t j = 0; j < 6; ++j) {
      line += j == i % 6 ? texts[i] : std::string("0");
      if (j < 5) line += seps[(i + j) % 4];
    }
    lines.push_back(line);
    file += line;
    if (i + 1 < texts.size()) file += eols[i % 3];
  }
  Outcome o = Parse(file);
  ASSERT_TRUE(o.ok);
  const PointList& l = o.reader->Lists();
  // The expected numbers come from splitting each line with the reader's own SplitFields and
  // converting each field alone. Lines with fewer than six fields are skipped, and the final count
  // check confirms the reader skipped the same lines.
  std::vector<std::string_view> fields;
  size_t row = 0;
  for (const std::string& line : lines) {
    if (TextFileBuffer::SplitFields(line, fields) < 6) continue;
    ASSERT_LT(row, l.Count());
    for (size_t k = 0; k < 6; ++k) {
      const double expected = ParseDouble(fields[k]);
      // The first three fields are x, y and z; the other three are the point's values, three per
      // row in the value array.
      const double got = k < 3 ? l.xyz[row * 3 + k] : l.values[row * 3 + k - 3];
      ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
          << line << " field " << k << ": " << got << " vs " << expected;
    }
    ++row;
  }
  EXPECT_EQ(row, l.Count());
}

// Lines are numbered by x, so any point lost, repeated or reordered at the boundary between the
// two halves shows.
TEST(CsvReaderTest, BigFilesReadInTwoHalvesKeepFileOrder) {
  // Over 8 MB of point lines, so the second half is read on its own; x numbers the lines.
  const size_t lines = 300000;
  // junk: comment, short and blank lines among the first half's points, so that half gives
  // fewer points than it has lines.
  auto body = [&](const char* tail, size_t settingsAt, size_t boundaryEvery, bool junk = false,
                  const std::string& eol = "\r\n") {
    // Builds a head for the given FormatType, then 300000 point lines. A "[Graph]" line before
    // line settingsAt ends the data, and a "<" line every boundaryEvery lines starts a new element
    // group.
    std::string b = std::string("FormatType,") + tail + eol + "A" + eol + "B" + eol;
    b.reserve(lines * 40);
    char buf[64];
    for (size_t i = 0; i < lines; ++i) {
      // A settingsAt of lines puts no settings line in the file, so every line is read.
      if (i == settingsAt) b += "[Graph]" + eol;
      if (boundaryEvery && i > 0 && i % boundaryEvery == 0) b += "<" + eol;
      // Every third line of the first half gets a comment, a two-field line and a blank line
      // before it. None of these give a point, so the halves differ in points per line.
      if (junk && i < lines / 2 && i % 3 == 0) b += "! comment" + eol + "1,2" + eol + eol;
      // Groups of 4 lines form 2 x 2 grids.
      std::snprintf(buf, sizeof buf, "%zu,%zu,%zu,1.000000e+00,%zu,0", i, (i / 2) % 2 + i / 4 * 10, i, i % 7);
      b += buf + eol;
    }
    return b;
  };
  struct Case {
    const char* name;
    std::string bytes;
    size_t points;
    int32_t formatType;
    size_t elements;
  };
  const Case cases[] = {
      {"vectors, no stop", body("5", lines, 0), lines, 5, 0},
      {"settings block in the first half", body("5", lines / 4, 0), lines / 4, 5, 0},
      {"settings block in the second half", body("5", lines * 3 / 4, 0), lines * 3 / 4, 5, 0},
      {"grid groups in both halves", body("3", lines, 4), lines, 200, lines / 4},
      {"comment, short and blank lines in the first half", body("5", lines, 0, true), lines, 5, 0},
      {"LF line ends", body("5", lines, 0, true, "\n"), lines, 5, 0},
      {"CR line ends", body("5", lines, 0, true, "\r"), lines, 5, 0},
  };
  for (const Case& c : cases) {
    Outcome o = Parse(c.bytes);
    ASSERT_TRUE(o.ok) << c.name;
    const PointList& l = o.reader->Lists();
    ASSERT_EQ(l.Count(), c.points) << c.name;
    EXPECT_EQ(o.reader->FormatType(), c.formatType) << c.name;
    EXPECT_EQ(l.elements.size(), c.elements) << c.name;
    // Only the vector layout keeps file order, so only there does point i have x = i and second
    // value i % 7.
    if (c.formatType == 5) {
      for (size_t i = 0; i < l.Count(); ++i) {
        ASSERT_EQ(l.xyz[i * 3], double(i)) << c.name;
        ASSERT_EQ(l.values[i * 3 + 1], double(i % 7)) << c.name;
      }
    }
  }
}

// Each 2 x m group gives m - 1 quads, so the expected element count is the sum of m - 1 over the
// groups: 1 + 1 + 299 + 1 + 19999 + 2.
TEST(CsvReaderTest, ElementGroupsOfMixedLengthsKeepEveryRow) {
  // Groups of 2 x m grids with m jumping between small and large, so that rows are read in
  // slices of changing size; z is the line's number in the file, so a row cut in two, lost or
  // read twice shows.
  const int widths[] = {2, 2, 300, 2, 20000, 3};
  // The whole file is rebuilt for each line-end style, because rows cut across slices fall in
  // different places with each.
  for (const std::string eol : {"\r\n", "\n", "\r"}) {
    std::string b = "FormatType,3" + eol + "A" + eol + "B" + eol;
    std::vector<P> expected;
    size_t elements = 0;
    char buf[96];
    for (size_t g = 0; g < std::size(widths); ++g) {
      // Every group after the first is preceded by a "<" line; FormatType 3 with groups reads as
      // 200.
      if (g > 0) b += "<" + eol;
      const int m = widths[g];
      for (int j = 0; j < 2 * m; ++j) {
        // Point j of group g sits at column j % m and row j / m, with y offset by 10 per group so
        // that groups never share a row. Its z is its running index in the file.
        const P p{double(j % m), double(j / m) + 10.0 * double(g), double(expected.size())};
        std::snprintf(buf, sizeof buf, "%.1f,%.1f,%.1f,%d", p[0], p[1], p[2], j);
        b += buf + eol;
        expected.push_back(p);
      }
      elements += size_t(m - 1);
    }
    Outcome o = Parse(b);
    ASSERT_TRUE(o.ok) << "line end " << eol.size();
    EXPECT_EQ(o.reader->FormatType(), 200);
    EXPECT_EQ(o.reader->Lists().elements.size(), elements);
    EXPECT_EQ(o.Points(), expected) << "line end " << eol.size();
  }
}

// An empty message list means the read fails silently. Otherwise exactly the listed messages are
// expected, in order.
TEST(CsvReaderTest, FailuresAndMessages) {
  struct Case {
    const char* name;
    std::string body;  // after a three-line head of the given FormatType
    int formatType;
    std::vector<std::string> messages;
  };
  // Three points that form one triangle, shared by the format-200 cases.
  const std::string tri = "<point>\n0,0,0\n1,0,0\n0,1,0\n";
  // Worked case: "data count checked before point count" has a single point, which is too few, and
  // two data lines. It still reports kMsgPointDataCount, so the data count is judged first. In the
  // 201 cases, point numbers of ±2000000000 span more than 2^31, and the messages change when the
  // reader renumbers through sorted numbers.
  const Case cases[] = {
      {"200: data for only some points", tri + "<element>\n0,1,2\n<data>\n1\n2\n", 200, {kMsgPointDataCount}},
      {"200: two points", "<point>\n0,0,0\n1,0,0\n<element>\n0,1\n", 200, {kMsgTooFewPoints}},
      {"200: one-index elements only", tri + "<element>\n0\n1\n", 200, {kMsgNoElements}},
      {"200: index past the end", tri + "<element>\n0,1,3\n", 200, {kMsgElementPointNumber}},
      {"200: negative index", tri + "<element>\n0,-1,2\n", 200, {kMsgElementPointNumber}},
      {"200: data count checked before point count", "<point>\n0,0,0\n<data>\n1\n2\n", 200, {kMsgPointDataCount}},
      {"201: one point", "<point>\n1,0,0,0\n<element>\n1,1\n", 201, {kMsgTooFewPoints}},
      {"201: no element", "<point>\n1,0,0,0\n2,1,0,0\n", 201, {kMsgNoElements}},
      {"201: plain data count", "<point>\n1,0,0,0\n2,1,0,0\n<element>\n1,2\n<data>\n5\n", 201, {kMsgPointDataCount}},
      {"201: numbered and plain data mixed",
       "<point>\n1,0,0,0\n2,1,0,0\n<element>\n1,2\n<data>\n5\n2,6\n",
       201,
       {kMsgDataPointNumber}},
      {"201: point number twice", "<point>\n1,0,0,0\n1,1,0,0\n<element>\n1,1\n", 201, {kMsgDataPointNumber}},
      {"201: data number names no point",
       "<point>\n1,0,0,0\n2,1,0,0\n<element>\n1,2\n<data>\n3,6\n",
       201,
       {kMsgDataPointNumber}},
      {"201: element number names no point", "<point>\n1,0,0,0\n2,1,0,0\n<element>\n1,4\n", 201, {kMsgDataPointNumber}},
      {"201 sorted numbers: point number twice",
       "<point>\n-2000000000,0,0,0\n2000000000,1,0,0\n2000000000,1,1,0\n<element>\n1,2\n",
       201,
       {kMsgPointNumber}},
      {"201 sorted numbers: data number names no point",
       "<point>\n-2000000000,0,0,0\n2000000000,1,0,0\n<element>\n-2000000000,2000000000\n<data>\n5,1\n",
       201,
       {kMsgDataPointNumber}},
      {"201 sorted numbers: element number names no point",
       "<point>\n-2000000000,0,0,0\n2000000000,1,0,0\n<element>\n-2000000000,7\n",
       201,
       {kMsgElementPointNumber}},
      {"32: one segment line too short", "0,0,0,1,0\n", 32, {}},
      {"112: direction of length zero", "0,0,0\n0,0,0\n1,0,0\n0,1,0\n", 112, {}},
      {"112: direction line too short", "0,1\n0,0,0\n1,0,0\n0,1,0\n", 112, {}},
      {"112: one point", "0,0,1\n0,0,0\n", 112, {}},
      {"112: collinear points give no triangle", "0,0,1\n0,0,0\n1,1,0\n2,2,0\n", 112, {}},
      {"4: missing step line", "0,1\n", 4, {}},
      {"4: step line with one field", "0,1\n5\n1,2\n", 4, {}},
      {"1: x line with one field", "5\n1,2,3\n", 1, {}},
      {"1: no x line", "! only a comment\n", 1, {}},
  };
  // Each body is put under the head "FormatType,N", "A", "B".
  for (const Case& c : cases) {
    Outcome o = Parse("FormatType," + std::to_string(c.formatType) + "\nA\nB\n" + c.body);
    EXPECT_FALSE(o.ok) << c.name;
    EXPECT_EQ(o.messages, c.messages) << c.name;
  }
}

// sorted says whether the reader renumbered through the sorted point numbers; numbers is the point
// numbers in final point order.
TEST(CsvReaderTest, NumberedPointsAreRenumbered) {
  struct Case {
    const char* name;
    std::string body;
    bool sorted;  // renumbered through the sorted numbers
    std::vector<P> points;
    std::vector<int32_t> numbers;
    std::vector<double> values;
    Elems elements;
  };
  // Worked case: points numbered 30, 10 and 20 stay in file order, so the element "10,20,30"
  // becomes indices {1, 2, 0}. Data "20,5" lands on index 2 and "30,6" on index 0, and point 10,
  // with no data, gets 0. In the sorted case the points are reordered by number to -2e9, 5, 2e9,
  // giving points (1,0,0), (3,0,0), (2,0,0) and values {0, 0, 9}.
  const Case cases[] = {
      {"table, numbered data",
       "<point>\n30,3,0,0\n10,1,0,0\n20,2,0,0\n<element>\n10,20,30\n<data>\n20,5\n30,6\n",
       false,
       {{3, 0, 0}, {1, 0, 0}, {2, 0, 0}},
       {30, 10, 20},
       {6, 0, 5},
       {{1, 2, 0}}},
      {"table, plain data in point order",
       "<point>\n-1,0,0,0\n-3,1,0,0\n<element>\n-3,-1\n<data>\n7\n8\n",
       false,
       {{0, 0, 0}, {1, 0, 0}},
       {-1, -3},
       {7, 8},
       {{1, 0}}},
      {"sorted numbers over a range past 2^31",
       "<point>\n2000000000,2,0,0\n-2000000000,1,0,0\n5,3,0,0\n<element>\n5,2000000000,-2000000000\n"
       "<data>\n2000000000,9\n",
       true,
       {{1, 0, 0}, {3, 0, 0}, {2, 0, 0}},
       {-2000000000, 5, 2000000000},
       {0, 0, 9},
       {{1, 2, 0}}},
      {"sorted numbers, plain data travels with its point",
       "<point>\n2000000000,2,0,0\n-2000000000,1,0,0\n<element>\n2000000000,-2000000000\n<data>\n20\n10\n",
       true,
       {{1, 0, 0}, {2, 0, 0}},
       {-2000000000, 2000000000},
       {10, 20},
       {{1, 0}}},
  };
  // Every case must read as a mesh without messages.
  for (const Case& c : cases) {
    Outcome o = Parse("FormatType,201\nA\nB\n" + c.body);
    ASSERT_TRUE(o.ok) << c.name;
    EXPECT_TRUE(o.messages.empty()) << c.name;
    EXPECT_EQ(o.reader->RenumberedBySortedNumbers(), c.sorted) << c.name;
    EXPECT_EQ(o.reader->StructureType(), kStructureMesh) << c.name;
    EXPECT_EQ(o.Points(), c.points) << c.name;
    EXPECT_EQ(std::vector<int32_t>(o.reader->PointNumbers().begin(), o.reader->PointNumbers().end()), c.numbers)
        << c.name;
    EXPECT_EQ(o.Values(), c.values) << c.name;
    EXPECT_EQ(o.Elements(), c.elements) << c.name;
  }
}

// groupB holds the same kind of 2 x 2 grid as groupA, with its rows given top first.
TEST(CsvReaderTest, ElementGroupsOfGrids) {
  const std::string groupA = "0,0,1,1\n1,0,2,2\n0,1,3,3\n1,1,4,4\n";  // a 2 x 2 grid
  const std::string groupB = "5,6,0,5\n6,6,0,6\n5,5,0,7\n6,5,0,8\n";  // another, out of order
  // Three points on one row and two on the next, which cannot form a grid.
  const std::string notGrid = "0,0,0,0\n1,0,0,0\n2,0,0,0\n0,1,0,0\n1,1,0,0\n";
  struct Case {
    const char* name;
    std::string body;
    int32_t formatType, structureType;
    size_t points;
    Elems elements;
  };
  // If any group fails to form a grid, the whole file falls back to FormatType 3 scatter with no
  // elements, whichever group failed. Without a boundary the list is a plain grid.
  const Case cases[] = {
      {"two groups", groupA + "<\n" + groupB, 200, kStructureMesh, 8, {{0, 1, 2, 3}, {4, 5, 6, 7}}},
      {"boundary before the first point and at the end",
       "<\n" + groupA + "<\n" + groupB + "<\n",
       200,
       kStructureMesh,
       8,
       {{0, 1, 2, 3}, {4, 5, 6, 7}}},
      {"first group fails: scatter in file order", notGrid + "<\n" + groupA, 3, kStructureScatter, 9, {}},
      {"last group fails: the whole list is prepared again", groupA + "<\n" + notGrid, 3, kStructureScatter, 9, {}},
      {"no boundary: whole list", groupA, 3, kStructureGrid, 4, {{0, 1, 2, 3}}},
  };
  for (const Case& c : cases) {
    Outcome o = Parse("FormatType,3\nA\nB\n" + c.body);
    ASSERT_TRUE(o.ok) << c.name;
    EXPECT_EQ(o.reader->FormatType(), c.formatType) << c.name;
    EXPECT_EQ(o.reader->StructureType(), c.structureType) << c.name;
    EXPECT_EQ(o.reader->Lists().Count(), c.points) << c.name;
    EXPECT_EQ(o.Elements(), c.elements) << c.name;
    // Every point keeps its value row through grouping and fallback alike.
    EXPECT_EQ(o.reader->Lists().ValueRows(), c.points) << c.name;
  }
  // The second group's points were sorted in place and carry their values.
  Outcome o = Parse("FormatType,3\nA\nB\n" + groupA + "<\n" + groupB);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.Points()[4], (P{5, 5, 0}));
  EXPECT_EQ(o.Values()[4], 7);
}

TEST(CsvReaderTest, ScatteredPointsAreTriangulated) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t formatType, structureType;
    size_t points, triangles;
    // The direction the reader reports, which for FormatType 112 and 113 is the first data line.
    std::array<double, 3> direction;
    // Triangle normals point along the direction, except for exactly (0, 0, -1), whose
    // transform negates all three coordinates (a point reflection) and keeps the x-y winding.
    double facing = 1;
  };
  const std::string square = "0,0,0\n1,0,0\n1,1,0\n0,1,0\n";
  // Worked case: (0,0,5) and (0,0,2) share a plane position, so only the one with z = 2 stays,
  // leaving 3 points and 1 triangle. Collinear points, or just two points, form no triangle and
  // stay scattered. A "<group>" line makes the format 200: the square gives 2 triangles and the
  // second group 1.
  const Case cases[] = {
      {"square, no head", "0,0,0\n1,0,0\n1,1,0\n0,1,0\n", 102, kStructureMesh, 4, 2, {0, 0, 1}},
      {"same plane position keeps the smaller z",
       "FormatType,102\nA\nB\n0,0,5\n1,0,0\n0,0,2\n0,1,0\n",
       102,
       kStructureMesh,
       3,
       1,
       {0, 0, 1}},
      {"collinear points stay scattered",
       "FormatType,102\nA\nB\n0,0,0\n1,1,0\n2,2,0\n",
       102,
       kStructureScatter,
       3,
       0,
       {0, 0, 1}},
      {"two points", "FormatType,103\nA\nB\n0,0,0,1\n1,1,0,2\n", 103, kStructureScatter, 2, 0, {0, 0, 1}},
      {"groups triangulated one by one",
       "FormatType,102\nA\nB\n" + square + "<group>\n5,5,0\n6,5,0\n5,6,0\n",
       200,
       kStructureMesh,
       7,
       3,
       {0, 0, 1}},
      {"plane facing exactly down",
       "FormatType,112\nA\nB\n0,0,-2\n" + square,
       112,
       kStructureMesh,
       4,
       2,
       {0, 0, -1},
       -1},
      {"plane facing nearly down",
       "FormatType,112\nA\nB\n0,1e-12,-1\n" + square,
       112,
       kStructureMesh,
       4,
       2,
       {0, 1e-12, -1}},
      {"plane facing x",
       "FormatType,113\nA\nB\n3,0,0\n0,0,0,1\n0,1,0,2\n0,1,1,3\n0,0,1,4\n",
       113,
       kStructureMesh,
       4,
       2,
       {1, 0, 0}},
  };
  // Checks the format, structure, point and triangle counts and direction for each case, then
  // every triangle's winding.
  for (const Case& c : cases) {
    Outcome o = Parse(c.bytes);
    ASSERT_TRUE(o.ok) << c.name;
    EXPECT_EQ(o.reader->FormatType(), c.formatType) << c.name;
    EXPECT_EQ(o.reader->StructureType(), c.structureType) << c.name;
    ASSERT_EQ(o.reader->Lists().Count(), c.points) << c.name;
    EXPECT_EQ(o.reader->Lists().elements.size(), c.triangles) << c.name;
    EXPECT_EQ(o.reader->ProjectionDirection(), c.direction) << c.name;
    const std::vector<P> pts = o.Points();
    for (const auto& e : o.Elements()) {
      ASSERT_EQ(e.size(), 3u) << c.name;
      for (uint32_t i : e) ASSERT_LT(i, pts.size()) << c.name;
      // Counter-clockwise seen from the given direction: (b - a) x (c - a) points along it.
      const P &a = pts[e[0]], &b = pts[e[1]], &q = pts[e[2]];
      const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {q[0] - a[0], q[1] - a[1], q[2] - a[2]};
      const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      EXPECT_GT(c.facing * (n[0] * c.direction[0] + n[1] * c.direction[1] + n[2] * c.direction[2]), 0) << c.name;
    }
    // When the file has values, there must be one value row per point kept after the plane
    // transform.
    if (o.reader->Lists().valueWidth > 0) {
      EXPECT_EQ(o.reader->Lists().ValueRows(), c.points) << c.name;
    }
  }
  // Values travel with their points through the plane transform.
  Outcome o = Parse(cases[7].bytes);
  ASSERT_TRUE(o.ok);
  for (size_t i = 0; i < 4; ++i) {
    const P p = o.Points()[i];
    const double expected = p[1] == 0 ? (p[2] == 0 ? 1 : 4) : (p[2] == 0 ? 2 : 3);
    EXPECT_EQ(o.Values()[i], expected) << i;
  }
}

// Sorted into a grid, the four points run (0,0), (1,0), (0,2), (1,2), so point 2 is (0,2,3) with
// value 30, and the one cell is a quad.
TEST(CsvReaderTest, CopyToFillsDataSet) {
  Outcome o = Parse("FormatType,3\nHead 1\nHead 2\n0,0,1,10\n1,0,2,20\n0,2,3,30\n1,2,4,40\n");
  ASSERT_TRUE(o.ok);
  CGraphDataSet data;
  ASSERT_TRUE(o.reader->CopyTo(data));
  EXPECT_EQ(data.PointCount, 4);
  EXPECT_EQ(data.ElementCount, 1);
  EXPECT_EQ(data.ValueCount, 4);
  EXPECT_EQ(data.ValueWidth, 1);
  EXPECT_EQ(data.FormatType, 3);
  EXPECT_EQ(data.StructureType, kStructureGrid);
  EXPECT_EQ(data.GridColumns, 2);
  EXPECT_EQ(data.GridRows, 2);
  EXPECT_EQ(data.HeaderText1, "Head 1");
  EXPECT_EQ(data.HeaderText2, "Head 2");
  EXPECT_EQ(data.XMax, 1);
  EXPECT_EQ(data.YMax, 2);
  EXPECT_EQ(data.ZMin, 1);
  EXPECT_EQ(data.ZMax, 4);
  // type starts at a value that is not kElementQuad, so the check shows that GetElement wrote it.
  uint32_t type = 9, idx[4];
  ASSERT_EQ(data.GetElement(0, type, idx), 4);
  EXPECT_EQ(type, kElementQuad);
  EXPECT_EQ(data.Point(3)[2], 4);
  EXPECT_EQ(data.GetPrimaryValue(2), 30);

  // Nothing read: nothing to copy.
  Outcome empty = Parse("FormatType,2\nA\nB\n1,2\n");
  ASSERT_TRUE(empty.ok);
  CGraphDataSet none;
  EXPECT_FALSE(empty.reader->CopyTo(none));
  EXPECT_EQ(none.PointCount, 0);
}

TEST(CsvReaderTest, BundledExamplesLoad) {
  struct Case {
    const char* file;
    int32_t formatType, structureType, points, elements, values;
  };
  // An elements value of -1 asks only for some triangles, since the count for scattered points is
  // not fixed here.
  const Case cases[] = {
      {"matrix-surface.csv", 1, kStructureGrid, 63, 48, 0},
      {"step-matrix.csv", 4, kStructureGrid, 81, 64, 0},
      {"grid-surface.csv", 3, kStructureGrid, 625, 576, 625},
      {"vector-field.csv", 5, kStructureVectorPoints, 25, 0, 25},
      {"colored-points.csv", 52, kStructureColorPoints, 40, 0, 40},
      {"line-segments.csv", 32, kStructureMesh, 8, 12, 0},
      {"scattered-points.csv", 102, kStructureMesh, 60, -1, 0},  // any triangle count
      {"mesh-sections.csv", 200, kStructureMesh, 6, 2, 6},
      {"numbered-mesh.csv", 201, kStructureMesh, 5, 4, 5},
  };
  for (const Case& c : cases) {
    // The sink records any message raised while loading the example, and the check below requires
    // none.
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    CGraphDataSet data;
    data.SetFilePath(std::string(TARVEX_SOURCE_DIR) + "/examples/" + c.file);
    ASSERT_TRUE(testing::LoadShowingMessages(data)) << c.file;
    EXPECT_TRUE(sink.messages.empty()) << c.file;
    EXPECT_EQ(data.FormatType, c.formatType) << c.file;
    EXPECT_EQ(data.StructureType, c.structureType) << c.file;
    EXPECT_EQ(data.PointCount, c.points) << c.file;
    if (c.elements >= 0) {
      EXPECT_EQ(data.ElementCount, c.elements) << c.file;
    } else {
      EXPECT_GT(data.ElementCount, 0) << c.file;
    }
    EXPECT_EQ(data.ValueCount, c.values) << c.file;
  }
}

// A missing value ("nan", "inf") is data the user has not got: it must not decide any range or
// stop the other points from forming their surface, wherever it stands in the file.
TEST(CsvReaderTest, MissingValuesNeverReachRangesOrStopTriangles) {
  // 51 scattered points in the plane (a slightly sheared 7 x 7 grid and two more).
  std::string scattered;
  // x = i + 0.1 j shears the 7 x 7 grid, so x reaches 6.6 and z = i * j reaches 36, matching the
  // scattered cases' bounds. Two more points make 51.
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 7; ++i)
      scattered += std::to_string(i + 0.1 * j) + "," + std::to_string(j) + "," + std::to_string(i * j) + "\n";
  scattered += "0.5,0.5,1\n2.5,3.5,2\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::string withoutMissing;  // the same file without the missing values: the oracle
    size_t points;
    std::array<double, 6> bounds;
    double valueMin, valueMax;
  };
  // Worked case: in "matrix: first x" the column at missing x still adds its z of 7 to the z
  // range, while the x range is just 1 to 2, so each coordinate is judged on its own. In "list:
  // value of the first sorted point" the missing value sits on (0,0,0), and the value range is 2
  // to 4. An empty withoutMissing means no oracle file for that case.
  const Case cases[] = {
      {"matrix: first cell", "FormatType,1\nA\nB\n,0,1,2\n0,nan,1,2\n1,3,4,5\n", "", 6, {0, 2, 0, 1, 1, 5}, 0, 0},
      {"matrix: first x", "FormatType,1\nA\nB\n,nan,1,2\n0,7,1,2\n1,3,4,5\n", "", 6, {1, 2, 0, 1, 1, 7}, 0, 0},
      {"list: value of the first sorted point",
       "FormatType,3\nA\nB\n1,0,1,2\n0,0,0,nan\n0,1,2,3\n1,1,3,4\n",
       "",
       4,
       {0, 1, 0, 1, 0, 3},
       2,
       4},
      {"list: y of a point", "FormatType,2\nA\nB\n0,nan,5\n0,0,0\n1,0,1\n", "", 3, {0, 1, 0, 0, 0, 5}, 0, 0},
      {"list: infinite z first", "FormatType,2\nA\nB\n0,0,-inf\n1,0,1\n0,1,2\n", "", 3, {0, 1, 0, 1, 1, 2}, 0, 0},
      {"vectors: first vector",
       "FormatType,6\nA\nB\n0,0,0,nan,0,0,nan\n1,2,3,3,4,0,7\n2,0,0,0,0,2,5\n",
       "",
       3,
       {0, 2, 0, 2, 0, 3},
       5,
       7},
      {"scattered: one x among 52",
       "FormatType,102\nA\nB\nnan,3,3\n" + scattered,
       "FormatType,102\nA\nB\n" + scattered,
       52,
       {0, 6.6, 0, 6, 0, 36},
       0,
       0},
      {"scattered with values: y and value",
       "FormatType,103\nA\nB\n0,0,0,1\n1,0,0,2\n0,1,0,3\n4,nan,0,nan\n1,1,0,4\n",
       "FormatType,103\nA\nB\n0,0,0,1\n1,0,0,2\n0,1,0,3\n1,1,0,4\n",
       5,
       {0, 4, 0, 1, 0, 0},
       1,
       4},
      {"plane facing x: one z",
       "FormatType,112\nA\nB\n1,0,0\n0,0,0\n0,1,0\n0,1,nan\n0,1,1\n0,0,1\n",
       "FormatType,112\nA\nB\n1,0,0\n0,0,0\n0,1,0\n0,1,1\n0,0,1\n",
       5,
       {0, 0, 0, 1, 0, 1},
       0,
       0},
  };
  // Counts the triangles before CopyTo, for comparison with the oracle file that has no missing
  // values.
  for (const Case& c : cases) {
    Outcome o = Parse(c.bytes);
    ASSERT_TRUE(o.ok) << c.name;
    const size_t triangles = o.reader->Lists().elements.size();
    const std::vector<P> pts = o.Points();
    // Grid cells keep their corners (the surface drawer leaves out what it cannot place);
    // triangles are made only from points that have a place in the plane.
    for (const auto& e : o.Elements())
      for (uint32_t i : e) {
        ASSERT_LT(i, pts.size()) << c.name;
        // This check runs only for triangulated cases, the ones with an oracle, since grid cells
        // may keep corners that are missing.
        if (!c.withoutMissing.empty()) {
          EXPECT_TRUE(std::isfinite(pts[i][0]) && std::isfinite(pts[i][1]))
              << c.name << ": triangle uses a missing point";
        }
      }
    // The file without its missing points must give the same, nonzero number of triangles, so a
    // missing point never blocks the others' surface.
    if (!c.withoutMissing.empty()) {
      Outcome oracle = Parse(c.withoutMissing);
      ASSERT_TRUE(oracle.ok) << c.name;
      EXPECT_EQ(triangles, oracle.reader->Lists().elements.size()) << c.name;
      EXPECT_GT(triangles, 0u) << c.name;
    }
    // Copies to a data set and computes value ranges there; the bounds are compared within 1e-12
    // because of the sheared x values.
    CGraphDataSet data;
    ASSERT_TRUE(o.reader->CopyTo(data)) << c.name;
    data.ComputeValueRanges();
    EXPECT_EQ(static_cast<size_t>(data.PointCount), c.points) << c.name << ": missing points are kept, not dropped";
    const std::array<double, 6> bounds = {data.XMin, data.XMax, data.YMin, data.YMax, data.ZMin, data.ZMax};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(bounds[k], c.bounds[k], 1e-12) << c.name << " bound " << k;
    EXPECT_EQ(data.ValueMin, c.valueMin) << c.name;
    EXPECT_EQ(data.ValueMax, c.valueMax) << c.name;
    // The same rule when the bounds are computed over the data set itself (PLY's way).
    data.ComputeBounds();
    EXPECT_EQ((std::array<double, 6>{data.XMin, data.XMax, data.YMin, data.YMax, data.ZMin, data.ZMax}), bounds)
        << c.name;
  }
}

TEST(CsvReaderTest, FileThatCannotBeOpened) {
  // Clipboard data comes from a temporary file of the program's own: the document drops this
  // message for it.
  struct Case {
    bool clipboard;
    std::vector<std::string> messages;
  };
  // The clipboard case removes kMsgCannotOpen from the messages as the document does, so the load
  // fails with no message left.
  for (const Case& c : {Case{false, {kMsgCannotOpen}}, Case{true, {}}}) {
    CGraphDataSet data;
    data.SetFilePath(std::string(TARVEX_TEST_DATA) + "/csv/no-such-file.csv");
    Messages messages;
    EXPECT_FALSE(LoadDataFile(data, messages));
    if (c.clipboard) messages.Remove(kMsgCannotOpen);
    EXPECT_EQ(messages.Texts(), c.messages);
  }
  CGraphDataSet data;
  Messages messages;
  // A data set with no file path set also fails, with the same cannot-open message.
  EXPECT_FALSE(LoadDataFile(data, messages));  // empty path
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{kMsgCannotOpen});
}

}  // namespace
}  // namespace tarvex
