// DXF 3DFACE reader: the two-face fixture and a table of entity layouts that give faces or not.
#include "io/DxfReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GraphDataSet.h"
#include "io/DataFileLoad.h"

namespace tarvex {
namespace {

std::string Fixture(const char* name) { return std::string(TARVEX_TEST_DATA) + "/mesh/" + name; }

// One 3DFACE with the layer pair, four corners given in code order, then `tail` lines.
std::string Face(const std::vector<double>& c, const std::string& afterName = "  8\n0\n", const std::string& tail = "") {
  std::string s = "  0\n3DFACE\n" + afterName;
  for (int k = 0; k < 4; ++k)
    for (int a = 0; a < 3; ++a) s += " " + std::to_string((a + 1) * 10 + k) + "\n" + std::to_string(c[3 * k + a]) + "\n";
  return s + tail;
}

const std::vector<double> kSquare = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
const std::vector<double> kTriangle = {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0};
const std::string kEnd = "  0\nENDSEC\n  0\nEOF\n";

TEST(DxfReader, TwoFaceFixture) {
  CGraphDataSet data;
  data.SetFilePath(Fixture("two_faces.dxf"));
  ASSERT_TRUE(LoadDataFile(data));
  EXPECT_EQ(data.FormatType, 200);
  EXPECT_EQ(data.StructureType, kStructureMesh);
  // The square and the triangle share the edge (1,0,0)-(1,1,0): 4 + 3 - 2 points.
  EXPECT_EQ(data.PointCount, 5);
  ASSERT_EQ(data.ElementCount, 2);
  EXPECT_EQ(data.Elements[0].Type, kElementQuad);
  EXPECT_EQ(data.Elements[1].Type, kElementTriangle);
  EXPECT_EQ(data.XMax, 2);
  EXPECT_EQ(data.ZMax, 1);
  // Quadrilateral corners are stored first, second, fourth, third.
  const double expect[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  for (int k = 0; k < 4; ++k)
    for (int a = 0; a < 3; ++a) EXPECT_EQ(data.Point(static_cast<int32_t>(data.Elements[0].Index[k]))[a], expect[k][a]) << k;
  // Shared corners are shared points.
  EXPECT_EQ(data.Elements[0].Index[1], data.Elements[1].Index[0]);
}

struct DxfCase {
  const char* name;
  std::string file;
  bool ok;
  int quads;
  int triangles;
};

class DxfTable : public ::testing::TestWithParam<DxfCase> {};

TEST_P(DxfTable, Faces) {
  const DxfCase& c = GetParam();
  CDxfReader r;
  bool ok = r.ReadDxfBytes(c.file);
  ASSERT_EQ(ok, c.ok);
  if (!ok) return;
  CGraphDataSet data;
  ASSERT_TRUE(r.CopyTo(data));
  int quads = 0, triangles = 0;
  for (int32_t i = 0; i < data.ElementCount; ++i) {
    quads += data.Elements[i].Type == kElementQuad;
    triangles += data.Elements[i].Type == kElementTriangle;
    for (int k = 0; k < ElementPointCount(data.Elements[i].Type); ++k)
      EXPECT_LT(data.Elements[i].Index[k], static_cast<uint32_t>(data.PointCount));
  }
  EXPECT_EQ(quads, c.quads);
  EXPECT_EQ(triangles, c.triangles);
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DxfTable,
    ::testing::Values(
        DxfCase{"square", Face(kSquare) + kEnd, true, 1, 0},
        DxfCase{"fourth_repeats_third", Face(kTriangle) + kEnd, true, 0, 1},
        DxfCase{"two_faces_back_to_back", Face(kSquare) + Face(kTriangle) + kEnd, true, 1, 1},
        DxfCase{"crlf_and_bom", "\xEF\xBB\xBF" + Replace(Face(kSquare), "\n", "\r\n") + kEnd, true, 1, 0},
        DxfCase{"spaces_inside_lines_removed", Replace(Face(kSquare), "3DFACE", " 3D FACE ") + kEnd, true, 1, 0},
        DxfCase{"colour_pair_ends_face", Face(kSquare, "  8\n0\n 62\n1\n") + kEnd, false, 0, 0},
        DxfCase{"newer_layout_dropped", Face(kSquare, "  5\n2A\n330\n1F\n100\nAcDbEntity\n  8\n0\n") + kEnd, false, 0, 0},
        DxfCase{"small_letters_fail", Replace(Face(kSquare), "3DFACE", "3dface") + kEnd, false, 0, 0},
        DxfCase{"coordinate_twice_dropped", Replace(Face(kSquare), " 10\n", " 10\n5\n 10\n") + kEnd, false, 0, 0},
        // x given twice and z never: the corner has three values but no z; dropped.
        DxfCase{"coordinate_missing_dropped", Replace(Face(kSquare), " 30\n", " 10\n") + kEnd, false, 0, 0},
        DxfCase{"incomplete_face_dropped_other_kept", Replace(Face(kSquare), " 33\n0.000000\n", "") + Face(kTriangle) + kEnd, true, 0, 1},
        DxfCase{"file_ends_after_complete_face", Face(kSquare), true, 1, 0},
        DxfCase{"file_ends_at_value_line", Face(kSquare) + " 10", true, 1, 0},
        DxfCase{"file_ends_inside_face", Face(kSquare).substr(0, Face(kSquare).size() - 12), false, 0, 0},
        DxfCase{"nan_coordinate", Replace(Face(kSquare), "1.000000", "nan") + kEnd, false, 0, 0},
        DxfCase{"other_entities_skipped", "  0\nLINE\n 10\n5\n 20\n5\n 30\n5\n" + Face(kSquare) + kEnd, true, 1, 0},
        DxfCase{"empty", "", false, 0, 0},
        DxfCase{"no_faces", "  0\nSECTION\n  0\nEOF\n", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex
