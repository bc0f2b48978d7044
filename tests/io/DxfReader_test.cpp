// DXF reader: the fixtures (two faces, a polyface mesh, blocks placed by inserts), a table of entity
// layouts that give faces or not, and a table of inserts with the place and area of what they draw.
#include "io/DxfReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/LoadData.h"
#include "data/GraphDataSet.h"
#include "data/PolygonFill.h"
#include "io/DataFileLoad.h"
#include "platform/MessageSink.h"

namespace tarvex {
namespace {

std::string Fixture(const char* name) { return std::string(TARVEX_TEST_DATA) + "/mesh/" + name; }

// One 3DFACE with the layer pair, four corners given in code order, then `tail` lines.
std::string Face(const std::vector<double>& c, const std::string& afterName = "  8\n0\n",
                 const std::string& tail = "") {
  std::string s = "  0\n3DFACE\n" + afterName;
  for (int k = 0; k < 4; ++k)
    for (int a = 0; a < 3; ++a)
      s += " " + std::to_string((a + 1) * 10 + k) + "\n" + std::to_string(c[3 * k + a]) + "\n";
  return s + tail;
}

const std::vector<double> kSquare = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
const std::vector<double> kTriangle = {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0};
const std::string kEnd = "  0\nENDSEC\n  0\nEOF\n";

TEST(DxfReader, TwoFaceFixture) {
  CGraphDataSet data;
  data.SetFilePath(Fixture("two_faces.dxf"));
  ASSERT_TRUE(testing::LoadShowingMessages(data));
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
    for (int a = 0; a < 3; ++a)
      EXPECT_EQ(data.Point(static_cast<int32_t>(data.Elements[0].Index[k]))[a], expect[k][a]) << k;
  // Shared corners are shared points.
  EXPECT_EQ(data.Elements[0].Index[1], data.Elements[1].Index[0]);
}

// As a drawing program writes it: a polyface mesh (quad given around its ring, a triangle,
// invisible edges) and a 3DFACE with handle, owner, subclass and colour pairs.
TEST(DxfReader, PolyfaceAndDecoratedFaceFixture) {
  CGraphDataSet data;
  data.SetFilePath(Fixture("polyface.dxf"));
  ASSERT_TRUE(testing::LoadShowingMessages(data));
  EXPECT_EQ(data.FormatType, 200);
  // Square 4 + triangle apex 1 + wall 2 corners not on the square.
  EXPECT_EQ(data.PointCount, 7);
  ASSERT_EQ(data.ElementCount, 3);
  EXPECT_EQ(data.Elements[0].Type, kElementQuad);
  EXPECT_EQ(data.Elements[1].Type, kElementTriangle);
  EXPECT_EQ(data.Elements[2].Type, kElementQuad);
  // The ring 1, 2, 3, 4 is stored first, second, fourth, third, like every quadrilateral.
  const double expect[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  for (int k = 0; k < 4; ++k)
    for (int a = 0; a < 3; ++a)
      EXPECT_EQ(data.Point(static_cast<int32_t>(data.Elements[0].Index[k]))[a], expect[k][a]) << k;
  // The triangle shares the square's right edge, the wall its left one.
  EXPECT_EQ(data.Elements[1].Index[0], data.Elements[0].Index[1]);
  EXPECT_EQ(data.Elements[1].Index[2], data.Elements[0].Index[3]);
  EXPECT_EQ(data.Elements[2].Index[0], data.Elements[0].Index[0]);
  EXPECT_EQ(data.ZMax, 1);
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

// A polyface mesh: POLYLINE with flags, the vertices (flag 192), then the face records (flag
// 128) with their 1-based indices (0: corner unused), then SEQEND.
std::string PolyFace(const std::vector<std::vector<double>>& vertices, const std::vector<std::vector<int>>& faces,
                     int flags = 64) {
  std::string s =
      "  0\nPOLYLINE\n  5\n2F\n330\n1F\n100\nAcDbEntity\n  8\nMesh\n100\nAcDbPolyFaceMesh\n 66\n1\n"
      " 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n" +
      std::to_string(flags) + "\n 71\n" + std::to_string(vertices.size()) + "\n 72\n" + std::to_string(faces.size()) +
      "\n";
  for (const auto& v : vertices)
    s += "  0\nVERTEX\n  8\nMesh\n100\nAcDbVertex\n 10\n" + std::to_string(v[0]) + "\n 20\n" + std::to_string(v[1]) +
         "\n 30\n" + std::to_string(v[2]) + "\n 70\n192\n";
  for (const auto& f : faces) {
    s += "  0\nVERTEX\n  8\nMesh\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n128\n";
    for (size_t k = 0; k < f.size(); ++k) s += " 7" + std::to_string(k + 1) + "\n" + std::to_string(f[k]) + "\n";
  }
  return s + "  0\nSEQEND\n  8\nMesh\n";
}

const std::vector<std::vector<double>> kFive = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0.5, 1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, DxfTable,
    ::testing::Values(
        DxfCase{"square", Face(kSquare) + kEnd, true, 1, 0},
        DxfCase{"fourth_repeats_third", Face(kTriangle) + kEnd, true, 0, 1},
        DxfCase{"two_faces_back_to_back", Face(kSquare) + Face(kTriangle) + kEnd, true, 1, 1},
        DxfCase{"crlf_and_bom", "\xEF\xBB\xBF" + Replace(Face(kSquare), "\n", "\r\n") + kEnd, true, 1, 0},
        DxfCase{"spaces_inside_lines_removed", Replace(Face(kSquare), "3DFACE", " 3D FACE ") + kEnd, true, 1, 0},
        // Programs write what they like around the corners: every other pair is skipped.
        DxfCase{"colour_pair_skipped", Face(kSquare, "  8\n0\n 62\n1\n") + kEnd, true, 1, 0},
        DxfCase{"newer_layout_read", Face(kSquare, "  5\n2A\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbFace\n") + kEnd,
                true, 1, 0},
        DxfCase{"no_pair_before_corners", Face(kSquare, "") + kEnd, true, 1, 0},
        DxfCase{"pairs_after_corners_skipped", Face(kSquare, "  8\n0\n", " 70\n0\n370\n-1\n") + kEnd, true, 1, 0},
        DxfCase{"coordinate_twice_among_other_codes_dropped",
                Replace(Face(kSquare, "  5\n2A\n 62\n3\n"), " 10\n", " 10\n5\n 62\n3\n 10\n") + kEnd, false, 0, 0},
        DxfCase{"polyface_quad_and_triangle", PolyFace(kFive, {{1, 2, 3, 4}, {2, 5, 3}}) + kEnd, true, 1, 1},
        DxfCase{"polyface_invisible_edges", PolyFace(kFive, {{1, -2, 3, -4}, {-2, 5, -3, 0}}) + kEnd, true, 1, 1},
        DxfCase{"polyface_bad_index_dropped_other_kept", PolyFace(kFive, {{1, 2, 9}, {2, 5, 3}}) + kEnd, true, 0, 1},
        DxfCase{"polyface_two_indices_dropped", PolyFace(kFive, {{1, 2}}) + kEnd, false, 0, 0},
        DxfCase{"polyline_without_flag_64_has_no_faces", PolyFace(kFive, {{1, 2, 3}}, 8) + kEnd, false, 0, 0},
        DxfCase{"polyface_nan_vertex_used", Replace(PolyFace(kFive, {{1, 2, 3}}), "1.000000", "nan") + kEnd, false, 0,
                0},
        DxfCase{"polyface_nan_vertex_unused", Replace(PolyFace(kFive, {{1, 2, 4}}), "1.000000\n 30", "nan\n 30") + kEnd,
                true, 0, 1},
        DxfCase{"polyface_without_seqend_then_face",
                PolyFace(kFive, {{1, 2, 3}}).substr(0, PolyFace(kFive, {{1, 2, 3}}).find("  0\nSEQEND")) +
                    Face(kSquare) + kEnd,
                true, 1, 1},
        DxfCase{"polyface_and_3dface", Face(kSquare) + PolyFace(kFive, {{2, 5, 3}}) + kEnd, true, 1, 1},
        DxfCase{"small_letters_fail", Replace(Face(kSquare), "3DFACE", "3dface") + kEnd, false, 0, 0},
        DxfCase{"coordinate_twice_dropped", Replace(Face(kSquare), " 10\n", " 10\n5\n 10\n") + kEnd, false, 0, 0},
        // x given twice and z never: the corner has three values but no z; dropped.
        DxfCase{"coordinate_missing_dropped", Replace(Face(kSquare), " 30\n", " 10\n") + kEnd, false, 0, 0},
        DxfCase{"incomplete_face_dropped_other_kept",
                Replace(Face(kSquare), " 33\n0.000000\n", "") + Face(kTriangle) + kEnd, true, 0, 1},
        DxfCase{"file_ends_after_complete_face", Face(kSquare), true, 1, 0},
        DxfCase{"file_ends_at_value_line", Face(kSquare) + " 10", true, 1, 0},
        DxfCase{"file_ends_inside_face", Face(kSquare).substr(0, Face(kSquare).size() - 12), false, 0, 0},
        DxfCase{"nan_coordinate", Replace(Face(kSquare), "1.000000", "nan") + kEnd, false, 0, 0},
        DxfCase{"other_entities_skipped", "  0\nLINE\n 10\n5\n 20\n5\n 30\n5\n" + Face(kSquare) + kEnd, true, 1, 0},
        DxfCase{"empty", "", false, 0, 0}, DxfCase{"no_faces", "  0\nSECTION\n  0\nEOF\n", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- blocks and inserts ----------------------------------------------------------------------

// Sum of the elements' areas (a quadrilateral as its two triangles).
double MeshArea(const CGraphDataSet& data) {
  double area = 0;
  for (int32_t i = 0; i < data.ElementCount; ++i) {
    const GraphElement& e = data.Elements[i];
    auto p = [&](int k) { return data.Point(static_cast<int32_t>(e.Index[k])); };
    if (e.Type == kElementTriangle) area += TriangleArea(p(0), p(1), p(2));
    // Stored first, second, fourth, third corner: the ring is 0, 1, 3, 2.
    if (e.Type == kElementQuad) area += TriangleArea(p(0), p(1), p(3)) + TriangleArea(p(0), p(3), p(2));
  }
  return area;
}

bool HasNote(const CGraphDataSet& data, const std::string& part) {
  for (const std::string& n : data.LoadNotes)
    if (n.find(part) != std::string::npos) return true;
  return false;
}

// Counts and bounds as an independent DXF library gives them for the fixture (faces of the
// inserts exploded: 11 faces, 43 distinct corners, x -5..24, y 0..22, z -1..0).
TEST(DxfReader, BlocksFixture) {
  CGraphDataSet data;
  data.SetFilePath(Fixture("blocks.dxf"));
  ASSERT_TRUE(testing::LoadShowingMessages(data));
  EXPECT_EQ(data.PointCount, 43);
  ASSERT_EQ(data.ElementCount, 11);
  const double bounds[6] = {data.XMin, data.XMax, data.YMin, data.YMax, data.ZMin, data.ZMax};
  const double expect[6] = {-5, 24, 0, 22, -1, 0};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(bounds[k], expect[k], 1e-12) << k;
  // Triangle 0.5, tile 1, tile scaled 2 (4), array of six tiles, nested row of 1 + 4.
  EXPECT_NEAR(MeshArea(data), 16.5, 1e-9);
  // The block that is never inserted is not drawn (it lies at z = 100) and is noted.
  EXPECT_TRUE(HasNote(data, "1 block of 1 face never inserted")) << ::testing::PrintToString(data.LoadNotes);
}

// A block TILE whose unit square lies at x 1..2 with base point (1, 0, 0), so it is placed as
// the unit square at the origin; model space holds `entities`.
std::string TileFile(const std::string& entities, const std::string& more = "") {
  std::string s = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nTILE\n 70\n0\n 10\n1\n 20\n0\n 30\n0\n";
  s += Face({1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0}) + "  0\nENDBLK\n  8\n0\n" + more;
  return s + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities + kEnd;
}

std::string Insert(const std::string& block, const std::string& pairs) {
  return "  0\nINSERT\n  8\n0\n  2\n" + block + "\n" + pairs;
}

struct InsertCase {
  const char* name;
  std::string file;
  int faces;
  double bounds[6];
  double area;
};

class InsertTable : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertTable, PlacesTheBlock) {
  const InsertCase& c = GetParam();
  CDxfReader r;
  ASSERT_TRUE(r.ReadDxfBytes(c.file)) << PendingFailureReason();
  CGraphDataSet data;
  ASSERT_TRUE(r.CopyTo(data));
  EXPECT_EQ(data.ElementCount, c.faces);
  const double got[6] = {data.XMin, data.XMax, data.YMin, data.YMax, data.ZMin, data.ZMax};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(got[k], c.bounds[k], 1e-12) << "bound " << k;
  EXPECT_NEAR(MeshArea(data), c.area, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Inserts, InsertTable,
    ::testing::Values(
        InsertCase{"at_a_point", TileFile(Insert("TILE", " 10\n5\n 20\n6\n 30\n7\n")), 1, {5, 6, 6, 7, 7, 7}, 1},
        InsertCase{
            "name_in_other_case", TileFile(Insert("tile", " 10\n5\n 20\n6\n 30\n7\n")), 1, {5, 6, 6, 7, 7, 7}, 1},
        InsertCase{"turned_90", TileFile(Insert("TILE", " 50\n90\n")), 1, {-1, 0, 0, 1, 0, 0}, 1},
        InsertCase{
            "turned_180_scaled_2", TileFile(Insert("TILE", " 41\n2\n 42\n2\n 50\n180\n")), 1, {-2, 0, -2, 0, 0, 0}, 4},
        InsertCase{"mirrored_in_x", TileFile(Insert("TILE", " 41\n-1\n")), 1, {-1, 0, 0, 1, 0, 0}, 1},
        InsertCase{"stretched_3_by_half", TileFile(Insert("TILE", " 41\n3\n 42\n0.5\n")), 1, {0, 3, 0, 0.5, 0, 0}, 1.5},
        // Extrusion (0, 0, -1): the object x axis is the world's -x, z is -z.
        InsertCase{"extrusion_down",
                   TileFile(Insert("TILE", " 10\n1\n 20\n2\n 30\n3\n210\n0\n220\n0\n230\n-1\n")),
                   1,
                   {-2, -1, 2, 3, -3, -3},
                   1},
        // Extrusion (1, 0, 0): object x is world y, object y is world z: a wall at x = 0.
        InsertCase{"extrusion_along_x", TileFile(Insert("TILE", "210\n1\n220\n0\n230\n0\n")), 1, {0, 0, 0, 1, 0, 1}, 1},
        InsertCase{
            "inserted_twice_once_turned",
            TileFile(Insert("TILE", " 10\n10\n 20\n0\n 30\n0\n") + Insert("TILE", " 10\n0\n 20\n0\n 30\n0\n 50\n45\n")),
            2,
            {-0.70710678118654757, 11, 0, 1.4142135623730951, 0, 0},
            2},
        // MINSERT: 3 columns 2 apart along x, 2 rows 5 apart along y; spacing is not scaled.
        InsertCase{
            "array_3_by_2", TileFile(Insert("TILE", " 70\n3\n 71\n2\n 44\n2\n 45\n5\n")), 6, {0, 5, 0, 6, 0, 0}, 6},
        InsertCase{
            "array_scaled", TileFile(Insert("TILE", " 41\n2\n 42\n2\n 70\n2\n 44\n3\n")), 2, {0, 5, 0, 2, 0, 0}, 8},
        // The array turns with the insert: columns run along y after a quarter turn.
        InsertCase{"array_turned", TileFile(Insert("TILE", " 50\n90\n 70\n2\n 44\n3\n")), 2, {-1, 0, 0, 4, 0, 0}, 2},
        // A block placing TILE twice, placed itself turned and moved: transforms compose.
        InsertCase{"nested",
                   TileFile(Insert("PAIR", " 10\n100\n 20\n0\n 30\n0\n 50\n90\n"),
                            "  0\nBLOCK\n  8\n0\n  2\nPAIR\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n" +
                                Insert("TILE", " 10\n0\n 20\n0\n 30\n0\n") +
                                Insert("TILE", " 10\n2\n 20\n0\n 30\n1\n") + "  0\nENDBLK\n  8\n0\n"),
                   2,
                   {99, 100, 0, 3, 0, 1},
                   2},
        // Model space faces are drawn beside the inserts.
        InsertCase{"model_face_and_insert",
                   TileFile(Face(kSquare) + Insert("TILE", " 10\n3\n 20\n0\n 30\n0\n")),
                   2,
                   {0, 4, 0, 1, 0, 0},
                   2}),
    [](const auto& info) { return std::string(info.param.name); });

struct InsertFault {
  const char* name;
  std::string file;
  bool ok;
  int faces;
  const char* text;  // in a note when ok (if not empty), in the failure reason otherwise
};

class InsertFaults : public ::testing::TestWithParam<InsertFault> {};

TEST_P(InsertFaults, Said) {
  const InsertFault& c = GetParam();
  ClearFailureReason();
  CGraphDataSet data;
  CDxfReader r;
  r.PlacedFaceLimit = 1000;
  const bool ok = r.ReadDxfBytes(c.file) && r.CopyTo(data);
  ASSERT_EQ(ok, c.ok) << PendingFailureReason();
  if (ok) {
    EXPECT_EQ(data.ElementCount, c.faces);
    if (*c.text) {
      EXPECT_TRUE(HasNote(data, c.text)) << ::testing::PrintToString(data.LoadNotes);
    }
  } else {
    EXPECT_NE(PendingFailureReason().find(c.text), std::string::npos) << PendingFailureReason();
  }
  ClearFailureReason();
}

// Blocks B0 .. B(n-1), each placing the next, the last holding TILE; model space places B0.
std::string Chain(int n, const std::string& model = "") {
  std::string blocks;
  for (int k = 0; k < n; ++k)
    blocks += "  0\nBLOCK\n  2\nB" + std::to_string(k) + "\n" +
              Insert(k + 1 < n ? "B" + std::to_string(k + 1) : std::string("TILE"), " 10\n1\n") + "  0\nENDBLK\n";
  return TileFile(model + Insert("B0", ""), blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, InsertFaults,
    ::testing::Values(
        InsertFault{"block_never_inserted", TileFile(""), false, 0, "only inside blocks that no INSERT places"},
        InsertFault{"unknown_block", TileFile(Face(kSquare) + Insert("NOPE", "")), true, 1,
                    "names block \"NOPE\", which the file does not define"},
        InsertFault{"block_inserts_itself",
                    TileFile(Insert("LOOP", ""), "  0\nBLOCK\n  8\n0\n  2\nLOOP\n 10\n0\n 20\n0\n 30\n0\n" +
                                                     Face(kSquare) + Insert("LOOP", " 10\n5\n") + "  0\nENDBLK\n"),
                    true, 1, "places block \"LOOP\" inside itself"},
        InsertFault{"nan_insertion_point", TileFile(Insert("TILE", " 10\nnan\n")), false, 0, "is not finite"},
        InsertFault{"nan_in_unused_block_harmless",
                    TileFile(Insert("TILE", ""),
                             "  0\nBLOCK\n  2\nBAD\n" + Replace(Face(kSquare), "1.000000", "nan") + "  0\nENDBLK\n"),
                    true, 1, ""},
        InsertFault{"huge_array_refused", TileFile(Insert("TILE", " 70\n30000\n 71\n30000\n")), false, 0,
                    "the inserts place 900000000 faces, more than the 1000"},
        InsertFault{"nested_arrays_refused",
                    TileFile(Insert("BIG", " 70\n1000\n 71\n1000\n"),
                             "  0\nBLOCK\n  2\nBIG\n" + Insert("TILE", " 70\n1000\n 71\n1000\n") + "  0\nENDBLK\n"),
                    false, 0, "faces, more than the 1000"},
        // Nested 20 deep the tile is placed 20 to the right; 100 deep is too deep.
        InsertFault{"nested_twenty_deep", Chain(20), true, 1, ""},
        // A vast array of a block with no face places nothing, at once.
        InsertFault{"huge_array_of_nothing",
                    TileFile(Face(kSquare) + Insert("EMPTY", " 70\n30000\n 71\n30000\n"),
                             "  0\nBLOCK\n  2\nEMPTY\n  0\nENDBLK\n"),
                    true, 1, ""},
        // Model space written as a block is drawn as it is.
        InsertFault{"model_space_block",
                    TileFile("", "  0\nBLOCK\n  2\n*Model_Space\n" + Face(kSquare) + "  0\nENDBLK\n"), true, 1, ""},
        InsertFault{"nested_too_deep_noted", Chain(100, Face(kSquare)), true, 1, "places block \"B63\" 64 blocks deep"},
        InsertFault{"nested_too_deep_alone", Chain(100), false, 0, "places block \"B63\" 64 blocks deep"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- polygon meshes and MESH entities --------------------------------------------------------

// A 3 × 4 polygon mesh closed in N: a square tube of three rings (as an independent DXF
// library explodes it: 8 faces, 12 points, each wall cell √2 wide and 1 high).
TEST(DxfReader, PolygonMeshFixture) {
  CGraphDataSet data;
  data.SetFilePath(Fixture("polygon_mesh.dxf"));
  ASSERT_TRUE(testing::LoadShowingMessages(data));
  EXPECT_EQ(data.PointCount, 12);
  ASSERT_EQ(data.ElementCount, 8);
  for (int32_t i = 0; i < data.ElementCount; ++i) EXPECT_EQ(data.Elements[i].Type, kElementQuad);
  EXPECT_NEAR(MeshArea(data), 8 * std::sqrt(2.0), 1e-9);
  const double bounds[6] = {data.XMin, data.XMax, data.YMin, data.YMax, data.ZMin, data.ZMax};
  const double expect[6] = {-1, 1, -1, 1, 0, 2};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(bounds[k], expect[k]) << k;
  EXPECT_TRUE(data.LoadNotes.empty());
}

// A MESH of two faces: the unit square and a triangle on its right edge.
TEST(DxfReader, MeshEntityFixture) {
  CGraphDataSet data;
  data.SetFilePath(Fixture("mesh_entity.dxf"));
  ASSERT_TRUE(testing::LoadShowingMessages(data));
  EXPECT_EQ(data.PointCount, 5);
  ASSERT_EQ(data.ElementCount, 2);
  EXPECT_EQ(data.Elements[0].Type, kElementQuad);
  EXPECT_EQ(data.Elements[1].Type, kElementTriangle);
  const double apex[3] = {2, 0.5, 1}, a[3] = {1, 0, 0}, b[3] = {1, 1, 0};
  EXPECT_NEAR(MeshArea(data), 1 + TriangleArea(a, apex, b), 1e-12);
  // The square's ring 0, 1, 2, 3 is stored first, second, fourth, third; the triangle shares
  // the square's right edge.
  EXPECT_EQ(data.Elements[1].Index[0], data.Elements[0].Index[1]);
  EXPECT_EQ(data.Elements[1].Index[2], data.Elements[0].Index[3]);
}

// POLYLINE polygon mesh of m × n vertices given row by row; z of vertex (i, j) is i + j.
std::string PolygonMesh(int m, int n, int flags, int vertices = -1, const std::string& head = "") {
  std::string s = "  0\nPOLYLINE\n  8\n0\n 66\n1\n" + head + " 70\n" + std::to_string(flags) + "\n 71\n" +
                  std::to_string(m) + "\n 72\n" + std::to_string(n) + "\n";
  const int count = vertices < 0 ? m * n : vertices;
  for (int k = 0; k < count; ++k)
    s += "  0\nVERTEX\n  8\n0\n 10\n" + std::to_string(k % n) + "\n 20\n" + std::to_string(k / n) + "\n 30\n" +
         std::to_string(k % n + k / n) + "\n 70\n64\n";
  return s + "  0\nSEQEND\n";
}

std::string Exact(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// MESH with the given vertices and faces (each face: its 0-based corner indices).
std::string Mesh(const std::vector<std::vector<double>>& vertices, const std::vector<std::vector<int>>& faces,
                 int level = 0) {
  std::string s = "  0\nMESH\n  8\n0\n100\nAcDbSubDMesh\n 71\n2\n 72\n0\n 91\n" + std::to_string(level) + "\n 92\n" +
                  std::to_string(vertices.size()) + "\n";
  for (const auto& v : vertices) s += " 10\n" + Exact(v[0]) + "\n 20\n" + Exact(v[1]) + "\n 30\n" + Exact(v[2]) + "\n";
  size_t size = 0;
  for (const auto& f : faces) size += f.size() + 1;
  s += " 93\n" + std::to_string(size) + "\n";
  for (const auto& f : faces) {
    s += " 90\n" + std::to_string(f.size()) + "\n";
    for (int i : f) s += " 90\n" + std::to_string(i) + "\n";
  }
  // Edges (2 × 1 entries of code 90) that must not be taken for faces, then no creases.
  return s + " 94\n1\n 90\n0\n 90\n1\n 95\n0\n 90\n0\n";
}

// An L of three unit squares in the plane z = x: six corners, area 3 · √2.
const std::vector<std::vector<double>> kLShape = {{0, 0, 0}, {2, 0, 2}, {2, 1, 2}, {1, 1, 1}, {1, 2, 1}, {0, 2, 0}};
const std::vector<std::vector<double>> kHexagon = {
    {1, 0, 0},  {0.5, 0.8660254037844386, 0},   {-0.5, 0.8660254037844386, 0},
    {-1, 0, 0}, {-0.5, -0.8660254037844386, 0}, {0.5, -0.8660254037844386, 0}};

struct MeshCase {
  const char* name;
  std::string file;
  bool ok;
  int quads;
  int triangles;
  double area;  // < 0: not checked
  const char* note;
};

class MeshTable : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshTable, Faces) {
  const MeshCase& c = GetParam();
  ClearFailureReason();
  CDxfReader r;
  const bool ok = r.ReadDxfBytes(c.file);
  ASSERT_EQ(ok, c.ok) << PendingFailureReason();
  if (!ok) {
    EXPECT_NE(PendingFailureReason().find(c.note), std::string::npos) << PendingFailureReason();
    ClearFailureReason();
    return;
  }
  CGraphDataSet data;
  ASSERT_TRUE(r.CopyTo(data));
  int quads = 0, triangles = 0;
  for (int32_t i = 0; i < data.ElementCount; ++i) {
    quads += data.Elements[i].Type == kElementQuad;
    triangles += data.Elements[i].Type == kElementTriangle;
  }
  EXPECT_EQ(quads, c.quads);
  EXPECT_EQ(triangles, c.triangles);
  if (c.area >= 0) {
    EXPECT_NEAR(MeshArea(data), c.area, 1e-9);
  }
  if (*c.note) {
    EXPECT_TRUE(HasNote(data, c.note)) << ::testing::PrintToString(data.LoadNotes);
  } else {
    EXPECT_TRUE(data.LoadNotes.empty()) << ::testing::PrintToString(data.LoadNotes);
  }
}

// Cells of the test mesh (z = x + y over unit steps): each a parallelogram of area √3.
const double kCell = std::sqrt(3.0);

INSTANTIATE_TEST_SUITE_P(
    Meshes, MeshTable,
    ::testing::Values(
        MeshCase{"polygon_mesh_open_3x4", PolygonMesh(3, 4, 16) + kEnd, true, 6, 0, 6 * kCell, ""},
        MeshCase{"polygon_mesh_closed_in_n", PolygonMesh(3, 4, 16 + 32) + kEnd, true, 8, 0, -1, ""},
        MeshCase{"polygon_mesh_closed_in_m", PolygonMesh(3, 4, 16 + 1) + kEnd, true, 9, 0, -1, ""},
        MeshCase{"polygon_mesh_closed_both", PolygonMesh(3, 4, 16 + 32 + 1) + kEnd, true, 12, 0, -1, ""},
        MeshCase{"polygon_mesh_two_by_two", PolygonMesh(2, 2, 16) + kEnd, true, 1, 0, kCell, ""},
        MeshCase{"polygon_mesh_one_row_no_cell", PolygonMesh(1, 4, 16) + Face(kSquare) + kEnd, true, 1, 0, 1,
                 "has no cell"},
        MeshCase{"polygon_mesh_vertex_missing", PolygonMesh(3, 4, 16, 11) + Face(kSquare) + kEnd, true, 1, 0, 1,
                 "polygon mesh of 3 × 4 vertices, but 11 VERTEX records"},
        MeshCase{"polygon_mesh_only_broken", PolygonMesh(3, 4, 16, 11) + kEnd, false, 0, 0, -1, "no complete face"},
        MeshCase{"polygon_mesh_nan_vertex", Replace(PolygonMesh(2, 2, 16), " 30\n1\n", " 30\nnan\n") + kEnd, false, 0,
                 0, -1, "is not finite"},
        MeshCase{"polygon_mesh_in_block",
                 "  0\nBLOCK\n  2\nM\n" + PolygonMesh(2, 2, 16) +
                     "  0\nENDBLK\n  0\nINSERT\n  2\nM\n 41\n2\n 42\n2\n 43\n2\n" + kEnd,
                 true, 1, 0, 4 * kCell, ""},
        MeshCase{"mesh_quad_and_triangle", Mesh(kFive, {{0, 1, 2, 3}, {1, 4, 2}}) + kEnd, true, 1, 1, -1, ""},
        // More than four corners: cut into triangles in the face's plane, the whole area covered.
        MeshCase{"mesh_hexagon", Mesh(kHexagon, {{0, 1, 2, 3, 4, 5}}) + kEnd, true, 0, 4, 1.5 * std::sqrt(3.0), ""},
        MeshCase{"mesh_l_shape", Mesh(kLShape, {{0, 1, 2, 3, 4, 5}}) + kEnd, true, 0, 4, 3 * std::sqrt(2.0), ""},
        MeshCase{"mesh_bad_index_dropped", Mesh(kFive, {{0, 1, 9}, {1, 4, 2}}) + kEnd, true, 0, 1, -1,
                 "MESH face names a vertex the mesh (5 vertices) does not have"},
        MeshCase{"mesh_face_list_cut_short", Replace(Mesh(kFive, {{0, 1, 2, 3}}), " 93\n5\n", " 93\n3\n") + kEnd, false,
                 0, 0, -1, "no complete face"},
        MeshCase{"mesh_smoothed_drawn_unsmoothed", Mesh(kFive, {{0, 1, 2, 3}}, 2) + kEnd, true, 1, 0, 1,
                 "MESH smoothing is not applied"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex
