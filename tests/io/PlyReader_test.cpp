// PLY reader: the three encodings of one fixture, faces and colours, and a table of headers and
// bodies that must load or fail cleanly.
#include "io/PlyReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "../support/LoadData.h"
#include "data/GraphDataSet.h"
#include "data/PolygonFill.h"
#include "io/DataFileLoad.h"
#include "io/GraphDataWriter.h"
#include "platform/MessageSink.h"

namespace tarvex {
namespace {

// Tests the PLY reader in two ways: through the file loader, using fixtures and temporary files
// via testing::LoadShowingMessages, and directly on byte strings via ReadPlyBytes, which Read
// wraps into a Loaded result. Headers are built by Head from property snippets, and binary bodies
// by Packed and Encode. Parameterised tables pair each file with what it must produce: whether it
// loads, the colours of point 0, the triangles a face becomes and their area, or the exact failure
// reason or load note. Elements are compared as vectors of type followed by indices, as ElementsOf
// builds them; types 0 to 3 carry one to four indices.
std::string Fixture(const char* name) { return std::string(TARVEX_TEST_DATA) + "/mesh/" + name; }

// Result of one direct read. ok is ReadPlyBytes' return value and coloured is the flag it reports.
// The tests expect that flag set for every point cloud, even one without colour properties, and
// clear for a file with faces.
struct Loaded {
  bool ok = false;
  bool coloured = false;
  CGraphDataSet data;
};

// A fresh Loaded per call, so no points or elements from an earlier read can survive into this
// one.
Loaded Read(const std::string& bytes) {
  Loaded l;
  l.ok = ReadPlyBytes(bytes, l.data, l.coloured);
  return l;
}

// Points holds x, y, z per point in order, so five points flatten to fifteen values.
std::vector<double> PointsOf(const CGraphDataSet& d) { return {d.Points.begin(), d.Points.end()}; }

// GetElement fills the type and up to four indices into ix and returns how many it wrote. The type
// goes first, so a triangle over points 0, 1, 2 becomes {2, 0, 1, 2} and a single point 4 becomes
// {0, 4}.
std::vector<std::vector<uint32_t>> ElementsOf(const CGraphDataSet& d) {
  std::vector<std::vector<uint32_t>> out;
  for (int32_t i = 0; i < d.ElementCount; ++i) {
    uint32_t type, ix[4];
    int n = d.GetElement(i, type, ix);
    std::vector<uint32_t> e{type};
    e.insert(e.end(), ix, ix + n);
    out.push_back(e);
  }
  return out;
}

// The pyramid in all three encodings: same points, the quad base stored first, second, fourth,
// third corner, vertex colours ignored because the file has faces.
TEST(PlyReader, ThreeEncodingsLoadTheSameMesh) {
  // Five points: the four base corners at z 0, then the apex (1, 1, 1.5), which alone sets ZMax to
  // 1.5, while the corners set XMax to 2.
  const std::vector<double> points = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0, 1, 1, 1.5};
  // The base quad (type 3) comes first, then the four side triangles (type 2), each closing at
  // apex 4.
  const std::vector<std::vector<uint32_t>> elements = {
      {3, 0, 1, 3, 2}, {2, 0, 1, 4}, {2, 1, 2, 4}, {2, 2, 3, 4}, {2, 3, 0, 4}};
  // SCOPED_TRACE attaches the fixture name to any failure, so a mismatch shows which encoding
  // broke.
  for (const char* name : {"pyramid_ascii.ply", "pyramid_binary_le.ply", "pyramid_binary_be.ply"}) {
    SCOPED_TRACE(name);
    CGraphDataSet data;
    data.SetFilePath(Fixture(name));
    ASSERT_TRUE(testing::LoadShowingMessages(data));
    EXPECT_EQ(data.FormatType, 200);
    EXPECT_EQ(data.StructureType, kStructureMesh);
    EXPECT_EQ(data.ValueCount, 0);
    EXPECT_EQ(PointsOf(data), points);
    EXPECT_EQ(ElementsOf(data), elements);
    EXPECT_EQ(data.ZMax, 1.5);
    EXPECT_EQ(data.XMax, 2);
  }
}

TEST(PlyReader, PointCloudLoadsAsColouredPoints) {
  CGraphDataSet data;
  data.SetFilePath(Fixture("points_uchar.ply"));
  ASSERT_TRUE(testing::LoadShowingMessages(data));
  EXPECT_EQ(data.FormatType, 52);
  EXPECT_EQ(data.StructureType, kStructureColorPoints);
  ASSERT_EQ(data.ValueCount, 3);
  ASSERT_EQ(data.ValueWidth, 4);
  double row[4];
  // Each row is red, green, blue, alpha. A uchar blue of 51 is scaled by 1/255 to 0.2, and alpha
  // is 1 because the file gives none.
  data.GetValues(2, row);
  EXPECT_DOUBLE_EQ(row[2], 51.0 / 255.0);
  EXPECT_EQ(row[3], 1.0);
}

// Assembles a header. The element text must bring its own trailing newlines, and the version is
// fixed at 1.0, the only one the table accepts (version_1_1 fails).
std::string Head(const std::string& format, const std::string& elements) {
  return "ply\nformat " + format + " 1.0\n" + elements + "end_header\n";
}

// The x, y, z floats that every vertex element needs; missing_z shows a vertex without z is
// refused.
const std::string kXyz = "property float x\nproperty float y\nproperty float z\n";

// Colour scale: the largest colour value decides the factor.
struct ColourCase {
  // Also used as the gtest parameter name, so it may hold only letters, digits and underscores.
  const char* name;
  std::string file;
  std::vector<double> firstRow;  // red, green, blue, alpha of point 0
};

class PlyColours : public ::testing::TestWithParam<ColourCase> {};

// Reads one case and compares all four values of point 0 within 1e-6; the index k is printed on a
// mismatch.
TEST_P(PlyColours, Scale) {
  Loaded l = Read(GetParam().file);
  ASSERT_TRUE(l.ok);
  EXPECT_TRUE(l.coloured);
  ASSERT_EQ(l.data.ValueWidth, 4);
  std::vector<double> row(4);
  l.data.GetValues(0, row.data());
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(row[k], GetParam().firstRow[k], 1e-6) << k;
}

const std::string kRgbFloat = "property float red\nproperty float green\nproperty float blue\n";

// The cases pin the scale rule with numbers. uchar 255, 51, 0 is divided by 255, giving 1, 0.2, 0.
// Floats whose largest value is 1 or 1.0005 are kept as they are. A largest value of 256 still
// means dividing by 255, so 256 becomes about 1.0039 and 2 about 0.0078. Past that, values are
// divided by the largest: 500 with a maximum of 1000 gives 0.5. Missing, incomplete or list-typed
// colours give black with alpha 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlyColours,
    ::testing::Values(
        ColourCase{"uchar_divided_by_255",
                   Head("ascii", "element vertex 2\n" + kXyz +
                                     "property uchar red\nproperty uchar green\nproperty uchar blue\n") +
                       "0 0 0 255 51 0\n1 1 1 0 0 0\n",
                   {1, 0.2, 0, 1}},
        ColourCase{"float_up_to_one_kept",
                   Head("ascii", "element vertex 2\n" + kXyz + kRgbFloat) + "0 0 0 0.5 1 0.25\n1 1 1 0 0 0\n",
                   {0.5, 1, 0.25, 1}},
        ColourCase{"slightly_above_one_kept",
                   Head("ascii", "element vertex 1\n" + kXyz + kRgbFloat) + "0 0 0 1.0005 0 0\n",
                   {1.0005, 0, 0, 1}},
        ColourCase{"up_to_256_divided_by_255",
                   Head("ascii", "element vertex 1\n" + kXyz + kRgbFloat) + "0 0 0 256 0 2\n",
                   {256.0 / 255, 0, 2.0 / 255, 1}},
        ColourCase{"large_divided_by_max",
                   Head("ascii", "element vertex 2\n" + kXyz + kRgbFloat) + "0 0 0 500 0 0\n1 1 1 0 1000 0\n",
                   {0.5, 0, 0, 1}},
        ColourCase{
            "short_names",
            Head("ascii", "element vertex 1\n" + kXyz + "property uchar r\nproperty uchar g\nproperty uchar b\n") +
                "0 0 0 0 255 0\n",
            {0, 1, 0, 1}},
        ColourCase{"no_colours_black", Head("ascii", "element vertex 1\n" + kXyz) + "0 0 0\n", {0, 0, 0, 1}},
        ColourCase{"incomplete_set_black",
                   Head("ascii", "element vertex 1\n" + kXyz + "property uchar red\nproperty uchar green\n") +
                       "0 0 0 255 255\n",
                   {0, 0, 0, 1}},
        ColourCase{"list_colour_black",
                   Head("ascii", "element vertex 1\n" + kXyz +
                                     "property list uchar uchar red\nproperty uchar green\nproperty uchar blue\n") +
                       "0 0 0 1 255 255 255\n",
                   {0, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Faces: list lengths 1..5 and 0, the vertex_index spelling.
TEST(PlyReader, FaceListsBecomeElements) {
  // Five vertices and six faces, using the list uchar uint form and the vertex_index spelling. The
  // face lines hold lists of 1, 2, 3, 4, 5 and 0 corners, in that order.
  std::string file =
      Head("ascii", "element vertex 5\n" + kXyz + "element face 6\nproperty list uchar uint vertex_index\n") +
      "0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 2 2\n"
      "1 4\n2 0 1\n3 0 1 2\n4 0 1 2 3\n5 4 3 2 1 0\n0\n";
  Loaded l = Read(file);
  ASSERT_TRUE(l.ok);
  EXPECT_FALSE(l.coloured);
  // The five corners become three triangles of the face's corners (a fan from its convex corner 0
  // here), the empty face a point at 0.
  const std::vector<std::vector<uint32_t>> expect = {{0, 4},       {1, 0, 1},    {2, 0, 1, 2}, {3, 0, 1, 3, 2},
                                                     {2, 0, 4, 3}, {2, 0, 3, 2}, {2, 0, 2, 1}, {0, 0}};
  EXPECT_EQ(ElementsOf(l.data), expect);
}

// Builds the very long header lines (100000 or 300000 tokens) used to check that token counts are
// limited.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct PlyCase {
  const char* name;
  std::string file;
  bool ok;
};

class PlyTable : public ::testing::TestWithParam<PlyCase> {};

// Only the ok flag is compared; the failure reasons are checked separately in PlyNonFinite.
TEST_P(PlyTable, LoadsOrFails) {
  Loaded l = Read(GetParam().file);
  EXPECT_EQ(l.ok, GetParam().ok);
}

template <class T>
std::string Packed(T v) {
  // Copies the value's bytes in host order, which matches a binary_little_endian header only on a
  // little-endian host; Encode relies on the same.
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// Writes 36 bytes of coordinates and a one-byte list count, then always three int32 indices, 12
// bytes in all. The count may disagree with them: 255 claims more entries than exist and must
// fail, while 0 leaves the 12 bytes unread and still loads.
std::string BinaryTriangle(uint8_t listCount) {
  std::string s = Head("binary_little_endian",
                       "element vertex 3\n" + kXyz + "element face 1\nproperty list uchar int vertex_indices\n");
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) s += Packed(f);
  s += Packed(listCount);
  for (int32_t i : {0, 1, 2}) s += Packed(i);
  return s;
}

// A valid triangle shared by the header error cases, so that each case differs from a loading file
// in only one respect.
const std::string kTriHead = "element vertex 3\n" + kXyz + "element face 1\nproperty list uchar int vertex_indices\n";
const std::string kTriBody = "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";

// Size cases are checked against the body before anything is stored. billions_of_vertices needs
// 4000000000 rows of 12 bytes and gets 12 bytes. In many_elements_each_fitting each element's 8
// one-byte rows would fit alone, but together they need 16 bytes against 8 supplied.
// properties_less_element has rows of zero bytes, so even a count of 10^12 needs no body and
// loads. A long comment line loads, while a long first line or element line is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlyTable,
    ::testing::Values(
        PlyCase{"triangle", Head("ascii", kTriHead) + kTriBody, true},
        PlyCase{"crlf_and_spaces",
                "ply\r\nformat   ascii 1.0  \r\n comment x\r\n" + kTriHead +
                    "end_header\r\n  0 0 0\r\n1 0 0\r\n\r\n0 1 0\r\n3 0 1 2 99\r\n",
                true},
        PlyCase{"type_aliases",
                Head("ascii",
                     "element vertex 1\nproperty float32 x\nproperty float64 y\nproperty int8 z\nproperty uint8 a\n"
                     "property int16 b\nproperty uint16 c\nproperty int32 d\nproperty uint32 e\n") +
                    "1 2 -3 4 -5 6 -7 8\n",
                true},
        PlyCase{"binary_triangle", BinaryTriangle(3), true},
        PlyCase{"zero_vertices", Head("ascii", "element vertex 0\n" + kXyz), true}, PlyCase{"empty", "", false},
        PlyCase{"not_ply", "plx\nformat ascii 1.0\nend_header\n", false},
        PlyCase{"version_1_1", "ply\nformat ascii 1.1\n" + kTriHead + "end_header\n" + kTriBody, false},
        PlyCase{"unknown_form", "ply\nformat binary 1.0\n" + kTriHead + "end_header\n" + kTriBody, false},
        PlyCase{"format_extra_token", "ply\nformat ascii 1.0 x\n" + kTriHead + "end_header\n" + kTriBody, false},
        PlyCase{"no_format", "ply\n" + kTriHead + "end_header\n" + kTriBody, false},
        PlyCase{"no_end_header", "ply\nformat ascii 1.0\n" + kTriHead, false},
        PlyCase{"element_two_tokens", Head("ascii", "element vertex\n" + kXyz), false},
        PlyCase{"element_bad_count", Head("ascii", "element vertex -1\n" + kXyz), false},
        PlyCase{"property_before_element", Head("ascii", kXyz + "element vertex 0\n"), false},
        PlyCase{"property_unknown_type",
                Head("ascii", "element vertex 1\nproperty float x\nproperty float y\nproperty real z\n") + "0 0 0\n",
                false},
        PlyCase{
            "list_unknown_type",
            Head("ascii", "element vertex 0\n" + kXyz + "element face 0\nproperty list uchar index vertex_indices\n"),
            false},
        PlyCase{"property_wrong_tokens", Head("ascii", "element vertex 0\nproperty float x y\n"), false},
        PlyCase{"unknown_line", Head("ascii", "element vertex 0\n" + kXyz + "material blue\n"), false},
        PlyCase{"empty_header_line", Head("ascii", "element vertex 0\n\n" + kXyz), false},
        PlyCase{"missing_vertex", Head("ascii", "element point 1\n" + kXyz) + "0 0 0\n", false},
        PlyCase{"missing_z", Head("ascii", "element vertex 1\nproperty float x\nproperty float y\n") + "0 0\n", false},
        PlyCase{"x_is_a_list",
                Head("ascii", "element vertex 1\nproperty list uchar float x\nproperty float y\nproperty float z\n") +
                    "1 0 0 0\n",
                false},
        PlyCase{"face_without_list",
                Head("ascii", "element vertex 1\n" + kXyz + "element face 1\nproperty int count\n") + "0 0 0\n5\n",
                false},
        // No face at all: a point cloud, whatever the face element declares.
        PlyCase{"face_zero_without_list",
                Head("ascii", "element vertex 1\n" + kXyz + "element face 0\nproperty int count\n") + "0 0 0\n", true},
        PlyCase{
            "face_scalar_indices",
            Head("ascii", "element vertex 1\n" + kXyz + "element face 1\nproperty int vertex_indices\n") + "0 0 0\n0\n",
            false},
        PlyCase{"index_past_vertices", Head("ascii", kTriHead) + "0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n", false},
        PlyCase{"negative_index", Head("ascii", kTriHead) + "0 0 0\n1 0 0\n0 1 0\n3 0 -1 2\n", false},
        // Every corner of a face is drawn, so every one is checked.
        PlyCase{"fifth_index_checked", Head("ascii", kTriHead) + "0 0 0\n1 0 0\n0 1 0\n5 0 1 2 0 77\n", false},
        PlyCase{
            "empty_face_without_points",
            Head("ascii", "element vertex 0\n" + kXyz + "element face 1\nproperty list uchar int vertex_indices\n") +
                "0\n",
            false},
        PlyCase{"ascii_body_short", Head("ascii", kTriHead) + "0 0 0\n1 0 0\n0 1 0\n", false},
        PlyCase{"ascii_list_short", Head("ascii", kTriHead) + "0 0 0\n1 0 0\n0 1 0\n3 0 1\n", false},
        PlyCase{"ascii_value_not_number", Head("ascii", kTriHead) + "0 0 zero\n1 0 0\n0 1 0\n3 0 1 2\n", false},
        PlyCase{"ascii_uchar_out_of_range",
                Head("ascii", "element vertex 1\n" + kXyz + "property uchar red\n") + "0 0 0 256\n", false},
        PlyCase{"ascii_int_fraction", Head("ascii", kTriHead) + "0 0 0\n1 0 0\n0 1 0\n3 0 1.5 2\n", false},
        PlyCase{"nan_coordinate", Head("ascii", kTriHead) + "0 0 nan\n1 0 0\n0 1 0\n3 0 1 2\n", false},
        PlyCase{"float_overflow_coordinate", Head("ascii", kTriHead) + "0 0 1e39\n1 0 0\n0 1 0\n3 0 1 2\n", false},
        PlyCase{"nan_colour", Head("ascii", "element vertex 1\n" + kXyz + kRgbFloat) + "0 0 0 nan 0 0\n", false},
        PlyCase{"billions_of_vertices",
                Head("binary_little_endian", "element vertex 4000000000\n" + kXyz) + std::string(12, '\0'), false},
        PlyCase{"billions_ascii", Head("ascii", "element vertex 999999999999999\n" + kXyz) + "0 0 0\n", false},
        PlyCase{"count_too_long", Head("ascii", "element vertex 99999999999999999999\n" + kXyz) + "0 0 0\n", false},
        PlyCase{"list_255_truncated", BinaryTriangle(255), false},
        PlyCase{"binary_empty_first_list", BinaryTriangle(0), true},
        PlyCase{"binary_body_short", BinaryTriangle(3).substr(0, BinaryTriangle(3).size() - 1), false},
        PlyCase{"many_elements_each_fitting",
                Head("binary_little_endian", "element a 8\nproperty uchar v\nelement b 8\nproperty uchar v\n") +
                    std::string(8, 'x'),
                false},
        PlyCase{"first_line_of_many_tokens",
                "ply" + Repeat(" 1", 100000) + "\nformat ascii 1.0\n" + kTriHead + "end_header\n" + kTriBody, false},
        PlyCase{"comment_of_many_tokens",
                Head("ascii", "comment" + Repeat(" word", 100000) + "\n" + kTriHead) + kTriBody, true},
        PlyCase{
            "property_six_tokens",
            Head("ascii", "element vertex 0\n" + kXyz + "element face 0\nproperty list uchar int vertex_indices x\n"),
            false},
        PlyCase{"element_of_many_tokens",
                Head("ascii", "element vertex 3" + Repeat(" 3", 100000) + "\n" + kXyz) + "0 0 0\n", false},
        PlyCase{"properties_less_element",
                Head("binary_little_endian", "element vertex 1\n" + kXyz + "element nothing 1000000000000\n") +
                    std::string(12, '\0'),
                true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every scalar type in both byte orders, as coordinates and as the list count and entries.
struct TypeCase {
  // The PLY type keyword written into the header, the byte width of one value, and the two flags
  // that choose Encode's path.
  const char* name;
  size_t size;
  bool isSigned;
  bool isFloat;
};

// Integers go through int64 and keep their first size bytes, the low ones on a little-endian host.
// Two's complement makes -7 as a one-byte char the single byte 0xF9. For big-endian output the
// whole value is reversed, turning the low-first order into high-first.
std::string Encode(const TypeCase& t, double v, bool big) {
  unsigned char b[8];
  if (t.isFloat && t.size == 4) {
    float f = static_cast<float>(v);
    std::memcpy(b, &f, 4);
  } else if (t.isFloat) {
    std::memcpy(b, &v, 8);
  } else {
    int64_t i = static_cast<int64_t>(v);
    std::memcpy(b, &i, 8);  // little-endian host: the low bytes come first
  }
  std::string s(reinterpret_cast<const char*>(b), t.size);
  if (big) std::reverse(s.begin(), s.end());
  return s;
}

class PlyBinaryTypes : public ::testing::TestWithParam<std::tuple<TypeCase, bool>> {};

TEST_P(PlyBinaryTypes, CoordinatesAndLists) {
  const auto& [t, big] = GetParam();
  std::string ty = t.name;
  std::string file = Head(big ? "binary_big_endian" : "binary_little_endian",
                          "element vertex 3\nproperty " + ty + " x\nproperty " + ty + " y\nproperty " + ty +
                              " z\nelement face 1\nproperty list " + ty + " " + ty + " vertex_indices\n");
  // Negative z only for signed types. Every value, 120 at most, stays inside char's range of -128
  // to 127, so one point set serves all eight types.
  const double z = t.isSigned ? -7 : 7;
  const std::vector<double> points = {1, 2, z, 100, 0, 1, 0, 120, 3};
  for (double v : points) file += Encode(t, v, big);
  // A list count of 3, then indices 2, 0, 1, all in the tested type. The test therefore expects
  // float and double counts and entries to load too, and gives the triangle {2, 2, 0, 1}.
  for (double v : {3.0, 2.0, 0.0, 1.0}) file += Encode(t, v, big);
  Loaded l = Read(file);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(PointsOf(l.data), points);
  const std::vector<std::vector<uint32_t>> faces = {{2, 2, 0, 1}};
  EXPECT_EQ(ElementsOf(l.data), faces);
}

INSTANTIATE_TEST_SUITE_P(
    Types, PlyBinaryTypes,
    ::testing::Combine(::testing::Values(TypeCase{"char", 1, true, false}, TypeCase{"uchar", 1, false, false},
                                         TypeCase{"short", 2, true, false}, TypeCase{"ushort", 2, false, false},
                                         TypeCase{"int", 4, true, false}, TypeCase{"uint", 4, false, false},
                                         TypeCase{"float", 4, true, true}, TypeCase{"double", 8, true, true}),
                       ::testing::Bool()),
    [](const auto& info) {
      // Produces names such as ushort_big and float_little.
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_big" : "_little");
    });

// Files: a first line that cannot be "ply" is refused from the file's first bytes; one that is
// "ply" with spaces around it still loads.
TEST(PlyReader, FirstLineDecidesBeforeTheWholeFileIsRead) {
  struct Row {
    const char* what;
    std::string text;
    bool ok;
  };
  // The first row's first line carries leading spaces, a trailing space and a CR, and must still
  // load. The second starts with ply but has 300001 tokens after it. The third never starts with
  // ply, and pl is too short to decide.
  const Row rows[] = {
      {"ply with spaces and CR around it", "  ply \r\nformat ascii 1.0\n" + kTriHead + "end_header\n" + kTriBody, true},
      {"ply followed by tokens", "ply 1" + Repeat(" 1", 300000) + "\n", false},
      {"not ply at all", "solid x\n" + Repeat("facet", 1000), false},
      {"too short to decide", "pl", false},
  };
  for (const Row& row : rows) {
    // Every row reuses one temporary path and removes it after its load, so rows do not see each
    // other's files.
    const std::string path = ::testing::TempDir() + "/first_line.ply";
    { std::ofstream(path, std::ios::binary) << row.text; }
    CGraphDataSet data;
    data.SetFilePath(path);
    EXPECT_EQ(testing::LoadShowingMessages(data), row.ok) << row.what;
    std::remove(path.c_str());
  }
}

TEST(PlyReader, FailedLoadEmptiesDataSet) {
  CGraphDataSet data;
  data.SetFilePath(Fixture("pyramid_ascii.ply"));
  ASSERT_TRUE(testing::LoadShowingMessages(data));
  // Fails after the points were stored: they must not stay behind.
  std::string path = ::testing::TempDir() + "/bad_index.ply";
  {
    std::ofstream f(path, std::ios::binary);
    // Index 7 is past the three vertices, so this read fails only after the points have been read,
    // which is the case that must not leave them in data.
    f << Head("ascii", kTriHead) << "0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n";
  }
  data.SetFilePath(path);
  EXPECT_FALSE(testing::LoadShowingMessages(data));
  EXPECT_EQ(data.PointCount, 0);
  EXPECT_EQ(data.ElementCount, 0);
  // A missing file must also fail on the same data set after the earlier failure.
  data.SetFilePath(Fixture("no_such_file.ply"));
  EXPECT_FALSE(testing::LoadShowingMessages(data));
}

// ---- faces of more than four corners --------------------------------------------------------

double ElementArea(const CGraphDataSet& d) {
  // Point and line elements add no area. A quad, whose ring corners 0, 1, 2, 3 are stored 0, 1, 3,
  // 2, is split into ring triangles (0, 1, 2) and (0, 2, 3) through stored indices 0, 1, 3 and 0,
  // 3, 2.
  double area = 0;
  for (int32_t i = 0; i < d.ElementCount; ++i) {
    const GraphElement& e = d.Elements[i];
    auto p = [&](int k) { return d.Point(static_cast<int32_t>(e.Index[k])); };
    if (e.Type == kElementTriangle) area += TriangleArea(p(0), p(1), p(2));
    // Stored first, second, fourth, third corner: the ring is 0, 1, 3, 2.
    if (e.Type == kElementQuad) area += TriangleArea(p(0), p(1), p(3)) + TriangleArea(p(0), p(3), p(2));
  }
  return area;
}

// A hexagon and an L-shaped face in a tilted plane: each is cut into triangles of its own corners
// that add up to its area, in the reader and in the graph data file it is saved as.
TEST(PlyReader, PolygonFacesCoverTheirArea) {
  CGraphDataSet data;
  data.SetFilePath(Fixture("polygons.ply"));
  ASSERT_TRUE(testing::LoadShowingMessages(data));
  EXPECT_EQ(data.PointCount, 12);
  ASSERT_EQ(data.ElementCount, 8);  // 4 + 4 triangles
  // A face of n corners is cut into n − 2 triangles: both six-corner faces give 6 − 2 = 4, hence
  // the 8 elements.
  const double hexagon = 1.5 * std::sqrt(3.0), lShape = 3;
  double first = 0, second = 0;
  for (int32_t i = 0; i < data.ElementCount; ++i) {
    const GraphElement& e = data.Elements[i];
    ASSERT_EQ(e.Type, kElementTriangle);
    // The hexagon's corners are the first six points, so index 0 decides which face a triangle
    // belongs to; the loop then checks that its other corners agree.
    const bool inHexagon = e.Index[0] < 6;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(e.Index[k] < 6, inHexagon) << "a triangle joins the two faces";
    (inHexagon ? first : second) +=
        TriangleArea(data.Point(e.Index[0]), data.Point(e.Index[1]), data.Point(e.Index[2]));
  }
  EXPECT_NEAR(first, hexagon, 1e-12);
  EXPECT_NEAR(second, lShape, 1e-12);
  // No load notes are expected, since every coordinate here is finite.
  EXPECT_TRUE(data.LoadNotes.empty());

  // Saved and read back: the same triangles (coordinates written with the writer's precision).
  const std::string path = ::testing::TempDir() + "/polygons-saved.csv";
  // Round trip through the graph data writer. The 1e-5 tolerance, against 1e-12 above, allows for
  // coordinates rounded to the writer's precision.
  ASSERT_TRUE(WriteGraphDataFile(path, data, {}));
  CGraphDataSet back;
  back.SetFilePath(path);
  ASSERT_TRUE(testing::LoadShowingMessages(back));
  EXPECT_EQ(back.ElementCount, 8);
  EXPECT_NEAR(ElementArea(back), hexagon + lShape, 1e-5);
  std::remove(path.c_str());
}

struct PolygonCase {
  const char* name;
  std::string body;  // vertices then one face
  int triangles;
  double area;
};

class PlyPolygons : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PlyPolygons, CutInTheirPlane) {
  const PolygonCase& c = GetParam();
  size_t lines = 0;
  // The body is vertex lines followed by one face line, so the vertex count is lines − 1; the
  // square's five lines give 4.
  for (char ch : c.body) lines += ch == '\n';
  Loaded l = Read(Head("ascii", "element vertex " + std::to_string(lines - 1) + "\n" + kXyz +
                                    "element face 1\nproperty list uchar int vertex_indices\n") +
                  c.body);
  // On failure, the reader's pending failure reason is printed with the assertion.
  ASSERT_TRUE(l.ok) << PendingFailureReason();
  EXPECT_EQ(l.data.ElementCount, c.triangles);
  EXPECT_NEAR(ElementArea(l.data), c.area, 1e-6);
}

// Areas by hand. The house is a 2 by 1 rectangle plus a roof of base 2 and height 1, so 2 + 1 = 3.
// The upright L lies in the plane x = 0 and covers 2 + 1 = 3. The U is a 3 by 3 square minus a 1
// by 2 notch, 9 − 2 = 7, with 8 corners giving 6 triangles. The octagon's xy shadow is a regular
// octagon of radius 1 with area 2√2, and the plane z = x is tilted by 45°, so the face is √2 times
// larger, 4.
INSTANTIATE_TEST_SUITE_P(
    Polygons, PlyPolygons,
    ::testing::Values(
        // A quadrilateral stays one element, stored first, second, fourth, third corner.
        PolygonCase{"square_stays_quad", "0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n", 1, 1},
        PolygonCase{"pentagon_house", "0 0 0\n2 0 0\n2 1 0\n1 2 0\n0 1 0\n5 0 1 2 3 4\n", 3, 3},
        // Before: the first four corners only, a quadrilateral reaching outside the L.
        PolygonCase{"l_shape_upright", "0 0 0\n0 2 0\n0 2 1\n0 1 1\n0 1 2\n0 0 2\n6 0 1 2 3 4 5\n", 4, 3},
        PolygonCase{"l_shape_reflex_first", "1 1 0\n1 2 0\n0 2 0\n0 0 0\n2 0 0\n2 1 0\n6 0 1 2 3 4 5\n", 4, 3},
        PolygonCase{"u_shape_clockwise", "0 3 5\n1 3 5\n1 1 5\n2 1 5\n2 3 5\n3 3 5\n3 0 5\n0 0 5\n8 0 1 2 3 4 5 6 7\n",
                    6, 7},
        PolygonCase{"octagon_on_a_slope",
                    "1 0 1\n0.7071067811865476 0.7071067811865476 0.7071067811865476\n0 1 0\n"
                    "-0.7071067811865476 0.7071067811865476 -0.7071067811865476\n-1 0 -1\n"
                    "-0.7071067811865476 -0.7071067811865476 -0.7071067811865476\n0 -1 0\n"
                    "0.7071067811865476 -0.7071067811865476 0.7071067811865476\n8 0 1 2 3 4 5 6 7\n",
                    6, 2 * std::sqrt(2.0) * std::sqrt(2.0)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- point clouds declared with "element face 0" --------------------------------------------

TEST(PlyReader, FaceZeroIsAColouredCloud) {
  CGraphDataSet data;
  data.SetFilePath(Fixture("cloud_face0.ply"));
  ASSERT_TRUE(testing::LoadShowingMessages(data));
  EXPECT_EQ(data.FormatType, 52);
  EXPECT_EQ(data.StructureType, kStructureColorPoints);
  EXPECT_EQ(data.PointCount, 5);
  EXPECT_EQ(data.ElementCount, 0);
  // ValueCount matches the five points: the colours stay although a face element is declared,
  // because it has no faces.
  ASSERT_EQ(data.ValueCount, 5);
  double row[4];
  data.GetValues(4, row);
  // Point 4's colours 51, 102, 153 are each divided by 255.
  EXPECT_DOUBLE_EQ(row[0], 51.0 / 255.0);
  EXPECT_DOUBLE_EQ(row[1], 102.0 / 255.0);
  EXPECT_DOUBLE_EQ(row[2], 153.0 / 255.0);
  EXPECT_EQ(data.ZMax, 2);
}

// ---- vertices with a coordinate that is not finite ------------------------------------------

// A cloud keeps its finite points, with their colours, and says how many it left out, naming the
// first one (vertex 2's z, though vertex 4's x comes first in the x column).
TEST(PlyReader, CloudLeavesOutNonFiniteVertices) {
  CGraphDataSet data;
  data.SetFilePath(Fixture("nan_vertex.ply"));
  ASSERT_TRUE(testing::LoadShowingMessages(data));
  EXPECT_EQ(data.StructureType, kStructureColorPoints);
  ASSERT_EQ(data.PointCount, 4);
  ASSERT_EQ(data.ValueCount, 4);
  // Only the four kept points, still in file order, so indices after a dropped vertex move down.
  const std::vector<double> points = {0, 0, 0, 1, 0, 0, 3, 1, 1, 5, 2, 2};
  EXPECT_EQ(PointsOf(data), points);
  double row[4];
  data.GetValues(2, row);  // the point (3, 1, 1) keeps its yellow
  EXPECT_EQ(row[0], 1.0);
  EXPECT_EQ(row[1], 1.0);
  EXPECT_EQ(row[2], 0.0);
  // The bounds are expected to span only the kept points, with the left-out vertices ignored.
  const double bounds[6] = {data.XMin, data.XMax, data.YMin, data.YMax, data.ZMin, data.ZMax};
  const double expect[6] = {0, 5, 0, 2, 0, 2};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(bounds[k], expect[k]) << k;
  ASSERT_EQ(data.LoadNotes.size(), 1u);
  EXPECT_EQ(data.LoadNotes[0],
            "PLY: 2 of 6 vertices left out, a coordinate not a finite number (the first: vertex 2 (the 3rd))");
}

struct NanCase {
  const char* name;
  std::string file;
  bool ok;
  // Holds the failure reason when ok is false, and otherwise the single load note.
  const char* said;  // the failure reason, or the note
  int points;
};

class PlyNonFinite : public ::testing::TestWithParam<NanCase> {};

TEST_P(PlyNonFinite, SaysWhich) {
  const NanCase& c = GetParam();
  // The reason is cleared before and after, so one case's pending reason can never be compared by
  // the next.
  ClearFailureReason();
  Loaded l = Read(c.file);
  ASSERT_EQ(l.ok, c.ok) << PendingFailureReason();
  if (!c.ok) {
    EXPECT_EQ(PendingFailureReason(), c.said);
  } else {
    EXPECT_EQ(l.data.PointCount, c.points);
    ASSERT_EQ(l.data.LoadNotes.size(), 1u);
    EXPECT_EQ(l.data.LoadNotes[0], c.said);
    // After vertices are left out, every index of every kept element must fall below the new
    // PointCount, which shows the faces were renumbered.
    for (int32_t i = 0; i < l.data.ElementCount; ++i)
      for (int k = 0; k < ElementPointCount(l.data.Elements[i].Type); ++k)
        EXPECT_LT(l.data.Elements[i].Index[k], static_cast<uint32_t>(l.data.PointCount));
  }
  ClearFailureReason();
}

// Four vertices and one face list, so one vertex can be bad while the face uses or avoids it.
const std::string kFourHead = "element vertex 4\n" + kXyz + "element face 1\nproperty list uchar int vertex_indices\n";

// A face using a non-finite vertex fails and names both the face and the vertex. 1e39 overflows
// float to infinity and counts as non-finite. In mesh_unused_vertex, vertex 0 is dropped and the
// face 1, 3, 2 is renumbered over the three points that stay. A colour that is not a number fails
// only on a vertex that is kept. If every vertex is bad, the read fails.
INSTANTIATE_TEST_SUITE_P(
    NonFinite, PlyNonFinite,
    ::testing::Values(
        NanCase{"mesh_face_uses_it", Head("ascii", kFourHead) + "0 0 0\n1 0 0\n0 1 0\n5 nan 0\n3 0 3 2\n", false,
                "PLY face 1 uses vertex 3 (the 4th), which has a coordinate that is not a finite number", 0},
        NanCase{"mesh_infinity_from_float_overflow",
                Head("ascii", kFourHead) + "0 0 0\n1 0 1e39\n0 1 0\n5 5 0\n3 0 1 2\n", false,
                "PLY face 1 uses vertex 1 (the 2nd), which has a coordinate that is not a finite number", 0},
        // No face uses it: left out, and the face's indices follow the points that stay.
        NanCase{
            "mesh_unused_vertex", Head("ascii", kFourHead) + "0 0 nan\n1 0 0\n0 1 0\n1 1 0\n3 1 3 2\n", true,
            "PLY: 1 of 4 vertices left out, a coordinate not a finite number (the first: vertex 0 (the 1st)); no face "
            "uses them",
            3},
        NanCase{"cloud_first_in_file_order", Head("ascii", "element vertex 3\n" + kXyz) + "0 0 0\n1 1 nan\nnan 2 2\n",
                true, "PLY: 2 of 3 vertices left out, a coordinate not a finite number (the first: vertex 1 (the 2nd))",
                1},
        NanCase{"cloud_all_bad", Head("ascii", "element vertex 2\n" + kXyz) + "nan 0 0\n1 inf 0\n", false,
                "PLY every vertex has a coordinate that is not a finite number", 0},
        NanCase{"cloud_colour_of_good_vertex",
                Head("ascii", "element vertex 2\n" + kXyz + kRgbFloat) + "0 0 0 0 0 0\n1 1 1 0 nan 0\n", false,
                "PLY vertex 1 (the 2nd) has a colour that is not a number", 0},
        NanCase{"cloud_colour_of_left_out_vertex",
                Head("ascii", "element vertex 2\n" + kXyz + kRgbFloat) + "0 0 0 0 0 0\nnan 1 1 0 nan 0\n", true,
                "PLY: 1 of 2 vertices left out, a coordinate not a finite number (the first: vertex 1 (the 2nd))", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex
