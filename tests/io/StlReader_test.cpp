// STL reader: ASCII and binary fixtures, the ASCII/binary choice, and malformed input that must
// fail cleanly (or load) without over-reading or over-allocating.
#include "io/StlReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "../support/LoadData.h"
#include "data/GraphDataSet.h"
#include "io/DataFileLoad.h"

namespace tarvex {
namespace {

// Joins the build-supplied TARVEX_TEST_DATA directory with its mesh subdirectory, so fixture names
// are given without any path.
std::string Fixture(const char* name) { return std::string(TARVEX_TEST_DATA) + "/mesh/" + name; }

// Binary STL of the given facets (9 floats each) and declared count.
std::string Binary(const std::vector<std::vector<float>>& facets, int32_t count, const std::string& header = "") {
  // The header text comes first, and resize then pads it with spaces or cuts it to exactly 80
  // bytes. The count therefore always starts at byte offset 80, whatever header is passed.
  std::string s = header;
  s.resize(80, ' ');
  // The count is written as four raw bytes in host byte order, and it is independent of
  // facets.size(). A row can therefore declare more, fewer or negative facets than it actually
  // writes.
  s.append(reinterpret_cast<const char*>(&count), 4);
  // Each facet takes 50 bytes: a 12-byte normal, 36 bytes of corners and a 2-byte attribute. A
  // file with n facets is 84 + 50·n bytes long.
  for (const auto& f : facets) {
    float normal[3] = {0, 0, 0};
    s.append(reinterpret_cast<const char*>(normal), 12);
    // Reads 36 bytes from f.data(), so every facet vector passed in must hold at least nine
    // floats.
    s.append(reinterpret_cast<const char*>(f.data()), 36);
    // The explicit length 2 is required. Without it the const char* overload would stop at the
    // first NUL and append nothing.
    s.append("\0\0", 2);
  }
  return s;
}

// A right triangle at (0,0,0), (1,0,0) and (0,1,0) with three distinct corners. A valid one-facet
// file built from it yields one element and three points.
const std::vector<float> kTri = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// Every triangle of the loaded cube has three distinct corners on the unit cube.
TEST(StlReader, CubeFixturesGiveEightPointsTwelveTriangles) {
  // Both encodings of the same cube must give identical counts, bounds and indices.
  for (const char* name : {"cube_ascii.stl", "cube_binary.stl"}) {
    SCOPED_TRACE(name);
    CGraphDataSet data;
    data.SetFilePath(Fixture(name));
    ASSERT_TRUE(testing::LoadShowingMessages(data));
    EXPECT_EQ(data.PointCount, 8);
    EXPECT_EQ(data.ElementCount, 12);
    EXPECT_EQ(data.StructureType, kStructureMesh);
    // Both fixtures must report the same FormatType, so the loaded set does not reveal which
    // encoding was read.
    EXPECT_EQ(data.FormatType, 200);
    EXPECT_EQ(data.XMin, 0);
    EXPECT_EQ(data.XMax, 1);
    EXPECT_EQ(data.ZMax, 1);
    // Eight points, each with every coordinate 0 or 1, can only be the eight cube corners. The 36
    // facet corners must therefore have been merged by position.
    for (int32_t i = 0; i < data.PointCount; ++i)
      for (int a = 0; a < 3; ++a) EXPECT_TRUE(data.Point(i)[a] == 0 || data.Point(i)[a] == 1);
    for (int32_t e = 0; e < data.ElementCount; ++e) {
      // ix has room for four indices, but a triangle must report exactly three.
      uint32_t type, ix[4];
      ASSERT_EQ(data.GetElement(e, type, ix), 3);
      EXPECT_EQ(type, kElementTriangle);
      EXPECT_NE(ix[0], ix[1]);
      EXPECT_NE(ix[1], ix[2]);
      EXPECT_NE(ix[0], ix[2]);
      for (int k = 0; k < 3; ++k) EXPECT_LT(ix[k], 8u);
    }
  }
}

// The first facet of the binary cube is (0,0,0) (1,1,0) (1,0,0): its element must point at
// those coordinates in that order.
TEST(StlReader, FacetKeepsCornerOrder) {
  CStlReader r;
  // The second facet repeats (1,1,0) and (0,0,0) from the first. Its six corners hold four
  // distinct positions, hence four points.
  std::string bytes = Binary({{0, 0, 0, 1, 1, 0, 1, 0, 0}, {5, 5, 5, 1, 1, 0, 0, 0, 0}}, 2);
  ASSERT_TRUE(r.ReadStlBytes(bytes));
  CGraphDataSet data;
  ASSERT_TRUE(r.CopyTo(data));
  ASSERT_EQ(data.PointCount, 4);
  const double expect[3][3] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}};
  for (int k = 0; k < 3; ++k)
    for (int a = 0; a < 3; ++a) EXPECT_EQ(data.Point(static_cast<int32_t>(data.Elements[0].Index[k]))[a], expect[k][a]);
  // Shared corners share points across facets.
  EXPECT_EQ(data.Elements[0].Index[0], data.Elements[1].Index[2]);
  EXPECT_EQ(data.Elements[0].Index[1], data.Elements[1].Index[1]);
}

// One table row. facets and points are compared only when ok is true; failing rows check only that
// no points were left behind.
struct StlCase {
  const char* name;
  std::string bytes;
  bool ok;
  size_t facets;  // when ok
  size_t points;  // when ok
};

class StlTable : public ::testing::TestWithParam<StlCase> {};

TEST_P(StlTable, Reads) {
  const StlCase& c = GetParam();
  CStlReader r;
  bool ok = r.ReadStlBytes(c.bytes);
  CGraphDataSet data;
  // CopyTo is attempted only when ReadStlBytes succeeded, so a failure at either step makes ok
  // false.
  if (ok) ok = r.CopyTo(data);
  ASSERT_EQ(ok, c.ok);
  if (!c.ok) {
    // A failed read or copy must leave the fresh data set with no points.
    EXPECT_EQ(data.PointCount, 0);
    return;
  }
  EXPECT_EQ(static_cast<size_t>(data.ElementCount), c.facets);
  EXPECT_EQ(static_cast<size_t>(data.PointCount), c.points);
}

// Builds kTri with the second corner's y set to a quiet NaN. This row must be refused.
std::string Nan() {
  std::vector<float> f = kTri;
  f[4] = std::numeric_limits<float>::quiet_NaN();
  return Binary({f}, 1);
}

// Byte counts for the rows: count_beyond_file writes 84 + 2·50 = 184 bytes but declares 3 facets,
// which need 234. huge_count declares 0x7fffffff facets, which would need about 100 GB, and must
// fail without allocating that much. missing_attribute_bytes keeps 132 of the needed 134 bytes.
// degenerate_facet_kept merges three equal corners into one point but keeps the facet.
INSTANTIATE_TEST_SUITE_P(
    Cases, StlTable,
    ::testing::Values(
        StlCase{"empty", "", false, 0, 0}, StlCase{"header_only", std::string(80, 'x'), false, 0, 0},
        StlCase{"zero_count", Binary({}, 0), false, 0, 0}, StlCase{"negative_count", Binary({kTri}, -1), false, 0, 0},
        StlCase{"count_beyond_file", Binary({kTri, kTri}, 3), false, 0, 0},
        StlCase{"huge_count", Binary({kTri}, 0x7fffffff), false, 0, 0},
        StlCase{"missing_attribute_bytes", Binary({kTri}, 1).substr(0, 84 + 48), false, 0, 0},
        StlCase{"one_facet", Binary({kTri}, 1), true, 1, 3},
        StlCase{"trailing_bytes_ignored", Binary({kTri}, 1) + "junk", true, 1, 3},
        StlCase{"degenerate_facet_kept", Binary({{1, 1, 1, 1, 1, 1, 1, 1, 1}}, 1), true, 1, 1},
        StlCase{"nan_coordinate", Nan(), false, 0, 0},
        // Three line ends in the header: tried as ASCII, no vertex line, then read as binary.
        StlCase{"binary_header_with_line_ends", Binary({kTri}, 1, "solid\r\nmade\nby\n"), true, 1, 3},
        StlCase{"ascii_capitals", "solid a\nfacet\nouter loop\nVERTEX 0 0 0\nVertex 1 0 0\nvErTeX 0 1 0\n", true, 1, 3},
        StlCase{"ascii_leading_spaces_cr_lf", "solid\r\n  vertex 0 0 0\r\n\tvertex 1e0 0 0\r\n vertex 0 1 0\r\n", true,
                1, 3},
        StlCase{"ascii_leftover_corners_ignored", "solid\n\n\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nvertex 9 9 9\n",
                true, 1, 3},
        StlCase{"ascii_too_few_corners", "solid\n\n\nvertex 0 0 0\nvertex 1 0 0\n", false, 0, 0},
        StlCase{"ascii_unreadable_number", "solid\n\n\nvertex 0 0 0\nvertex 1 x 0\nvertex 0 1 0\n", false, 0, 0},
        StlCase{"ascii_comma_decimals", "solid\n\n\nvertex 0,5 0 0\nvertex 1 0 0\nvertex 0 1 0\n", false, 0, 0},
        StlCase{"ascii_nan", "solid\n\n\nvertex nan 0 0\nvertex 1 0 0\nvertex 0 1 0\n", false, 0, 0},
        StlCase{"ascii_without_vertex", "solid\nfacet\nendsolid\n", false, 0, 0},
        // A line over 511 bytes ends the reading: the facet after it is not read.
        StlCase{"ascii_long_line_ends_reading",
                "solid\n\n\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n" + std::string(600, 'c') +
                    "\nvertex 5 0 0\nvertex 6 0 0\nvertex 5 1 0\n",
                true, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed load must also clear a data set that already held the cube, not just leave a fresh one
// empty.
TEST(StlReader, FailedLoadEmptiesDataSet) {
  std::string path = ::testing::TempDir() + "/truncated.stl";
  {
    // The inner block closes the stream, so the file is flushed before it is loaded.
    std::ofstream f(path, std::ios::binary);
    // Declares 5 facets but writes only 2, so the file stops short.
    std::string b = Binary({kTri, kTri}, 5);
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
  }
  CGraphDataSet data;
  data.SetFilePath(Fixture("cube_binary.stl"));
  ASSERT_TRUE(testing::LoadShowingMessages(data));
  data.SetFilePath(path);
  EXPECT_FALSE(testing::LoadShowingMessages(data));
  EXPECT_EQ(data.PointCount, 0);
  EXPECT_EQ(data.ElementCount, 0);
  // A missing file must fail as well.
  data.SetFilePath(Fixture("no_such_file.stl"));
  EXPECT_FALSE(testing::LoadShowingMessages(data));
}

}  // namespace
}  // namespace tarvex
