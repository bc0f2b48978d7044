// PLY reader: the three encodings of one fixture, faces and colours, and a table of headers and
// bodies that must load or fail cleanly.
#include "io/PlyReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "../support/LoadData.h"
#include "data/GraphDataSet.h"
#include "io/DataFileLoad.h"

namespace tarvex {
namespace {

std::string Fixture(const char* name) { return std::string(TARVEX_TEST_DATA) + "/mesh/" + name; }

struct Loaded {
  bool ok = false;
  bool coloured = false;
  CGraphDataSet data;
};

Loaded Read(const std::string& bytes) {
  Loaded l;
  l.ok = ReadPlyBytes(bytes, l.data, l.coloured);
  return l;
}

std::vector<double> PointsOf(const CGraphDataSet& d) { return {d.Points.begin(), d.Points.end()}; }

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
  const std::vector<double> points = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0, 1, 1, 1.5};
  const std::vector<std::vector<uint32_t>> elements = {
      {3, 0, 1, 3, 2}, {2, 0, 1, 4}, {2, 1, 2, 4}, {2, 2, 3, 4}, {2, 3, 0, 4}};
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
  data.GetValues(2, row);
  EXPECT_DOUBLE_EQ(row[2], 51.0 / 255.0);
  EXPECT_EQ(row[3], 1.0);
}

std::string Head(const std::string& format, const std::string& elements) {
  return "ply\nformat " + format + " 1.0\n" + elements + "end_header\n";
}

const std::string kXyz = "property float x\nproperty float y\nproperty float z\n";

// Colour scale: the largest colour value decides the factor.
struct ColourCase {
  const char* name;
  std::string file;
  std::vector<double> firstRow;  // red, green, blue, alpha of point 0
};

class PlyColours : public ::testing::TestWithParam<ColourCase> {};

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
  std::string file =
      Head("ascii", "element vertex 5\n" + kXyz + "element face 6\nproperty list uchar uint vertex_index\n") +
      "0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 2 2\n"
      "1 4\n2 0 1\n3 0 1 2\n4 0 1 2 3\n5 4 3 2 1 0\n0\n";
  Loaded l = Read(file);
  ASSERT_TRUE(l.ok);
  EXPECT_FALSE(l.coloured);
  const std::vector<std::vector<uint32_t>> expect = {{0, 4},          {1, 0, 1},       {2, 0, 1, 2},
                                                     {3, 0, 1, 3, 2}, {3, 4, 3, 1, 2}, {0, 0}};
  EXPECT_EQ(ElementsOf(l.data), expect);
}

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

TEST_P(PlyTable, LoadsOrFails) {
  Loaded l = Read(GetParam().file);
  EXPECT_EQ(l.ok, GetParam().ok);
}

template <class T>
std::string Packed(T v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string BinaryTriangle(uint8_t listCount) {
  std::string s = Head("binary_little_endian",
                       "element vertex 3\n" + kXyz + "element face 1\nproperty list uchar int vertex_indices\n");
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) s += Packed(f);
  s += Packed(listCount);
  for (int32_t i : {0, 1, 2}) s += Packed(i);
  return s;
}

const std::string kTriHead = "element vertex 3\n" + kXyz + "element face 1\nproperty list uchar int vertex_indices\n";
const std::string kTriBody = "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";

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
                Head("ascii", "element vertex 1\n" + kXyz + "element face 0\nproperty int count\n") + "0 0 0\n", false},
        PlyCase{
            "face_scalar_indices",
            Head("ascii", "element vertex 1\n" + kXyz + "element face 1\nproperty int vertex_indices\n") + "0 0 0\n0\n",
            false},
        PlyCase{"index_past_vertices", Head("ascii", kTriHead) + "0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n", false},
        PlyCase{"negative_index", Head("ascii", kTriHead) + "0 0 0\n1 0 0\n0 1 0\n3 0 -1 2\n", false},
        PlyCase{"unused_fifth_index_not_checked", Head("ascii", kTriHead) + "0 0 0\n1 0 0\n0 1 0\n5 0 1 2 0 77\n",
                true},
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
  const char* name;
  size_t size;
  bool isSigned;
  bool isFloat;
};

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
  const double z = t.isSigned ? -7 : 7;
  const std::vector<double> points = {1, 2, z, 100, 0, 1, 0, 120, 3};
  for (double v : points) file += Encode(t, v, big);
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
  const Row rows[] = {
      {"ply with spaces and CR around it", "  ply \r\nformat ascii 1.0\n" + kTriHead + "end_header\n" + kTriBody, true},
      {"ply followed by tokens", "ply 1" + Repeat(" 1", 300000) + "\n", false},
      {"not ply at all", "solid x\n" + Repeat("facet", 1000), false},
      {"too short to decide", "pl", false},
  };
  for (const Row& row : rows) {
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
    f << Head("ascii", kTriHead) << "0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n";
  }
  data.SetFilePath(path);
  EXPECT_FALSE(testing::LoadShowingMessages(data));
  EXPECT_EQ(data.PointCount, 0);
  EXPECT_EQ(data.ElementCount, 0);
  data.SetFilePath(Fixture("no_such_file.ply"));
  EXPECT_FALSE(testing::LoadShowingMessages(data));
}

}  // namespace
}  // namespace tarvex
