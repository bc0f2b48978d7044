// Contour geometry: band levels against the colour map's own colour rule, the quadrilateral
// split, band pieces tiling their triangle in the right colours, edges cut at band boundaries
// and contour lines lying on their levels.
#include "model/ContourGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/ContourColorMap.h"

namespace tarvex {
namespace {

ContourBands Linear(int n) {
  ContourBands b;
  b.Count = n;
  b.EffectiveMin = 0;
  b.EffectiveRange = 1;
  return b;
}

// Values 1 .. 1000 on a logarithmic scale of n bands (levels at 10^(3k/n)).
ContourBands Log1000(int n) {
  // The levels come from LogMin and LogStep, so for n = 3 they fall at 1, 10, 100 and 1000;
  // callers pass normalised values (v - 1) / 999.
  ContourBands b = Linear(n);
  b.EffectiveMin = 1;
  b.EffectiveRange = 999;
  b.Log = true;
  b.LogMin = 0;
  b.LogStep = 3.0 / n;
  return b;
}

// The right triangle (0,0), (1,0), (0,1) in the z = 0 plane; the value is linear over it.
const Vec3d kTri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
// Corner 0 has value s[0], and moving one unit in x or y reaches s[1] or s[2], so the value is
// exact at the corners of kTri.
double ValueAt(const double s[3], const Vec3d& p) { return s[0] + (s[1] - s[0]) * p.x + (s[2] - s[0]) * p.y; }

double SignedArea(const Vec3d* pts, int count) {
  // Shoelace sum: the result is positive for counter-clockwise outlines, and kTri gives 0.5.
  double a = 0;
  for (int i = 0; i < count; ++i) {
    const Vec3d& p = pts[i];
    const Vec3d& q = pts[(i + 1) % count];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

TEST(ContourBandsTest, BandOfValueMatchesColourMapRule) {
  struct Row {
    const char* name;
    int colors;
    double lo, hi;
    bool log;
  };
  const Row rows[] = {
      {"linear 20", 20, 0, 1, false}, {"linear 7 negative", 7, -3, 5, false}, {"log 6 over 1..1000", 6, 1, 1000, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CContourColorMap map;
    // The map is set up field by field, with type 3 reading DataMin[3] and DataMax[3], so that
    // PrepareColors keeps the given range.
    map.ColorCount = row.colors;
    map.HasValuesFlg = true;
    map.ScaleDataType = 3;
    map.DataMin[3] = row.lo;
    map.DataMax[3] = row.hi;
    map.ScaleMin = row.lo;
    map.ScaleMax = row.hi;
    map.LogScaleFlg = row.log;
    map.PrepareColors();
    ASSERT_EQ(map.LogScaleFlg, row.log);
    const ContourBands bands = ContourBands::Of(map);
    // Sweeps 441 values from 5% below to 5% above the range, skipping non-positive values for log,
    // and checks that each gets the same band as ColorIndexOf.
    for (int i = -20; i <= 420; ++i) {
      const double v = row.lo + (row.hi - row.lo) * i / 400.0;
      if (row.log && v <= 0) continue;
      EXPECT_EQ(bands.ColorBand(bands.Normalized(v)), map.ColorIndexOf(v)) << "value " << v;
    }
    // Boundaries sit where the colour changes: just below level k is band k - 1, just above is k.
    for (int k = 1; k < row.colors; ++k) {
      const double level = bands.Level(k);
      EXPECT_EQ(bands.ColorBand(level - 1e-9), k - 1) << "level " << k;
      EXPECT_EQ(bands.ColorBand(level + 1e-9), k) << "level " << k;
    }
  }
}

TEST(ContourBandsTest, EdgeRulePutsValuesAboveRangeInBandN) {
  const ContourBands b = Linear(4);
  // On Linear(4), EdgeBand sends 1.0 and above to band 4, which is Count, while ColorBand clamps
  // the same values to 3. NaN falls in band 0, and Level clamps k to 0..Count, giving 0 and 1.
  EXPECT_EQ(b.EdgeBand(1.5), 4);
  EXPECT_EQ(b.EdgeBand(1.0), 4);
  EXPECT_EQ(b.ColorBand(1.0), 3);
  EXPECT_EQ(b.ColorBand(1.5), 3);
  EXPECT_EQ(b.EdgeBand(-2), 0);
  EXPECT_EQ(b.ColorBand(std::nan("")), 0);
  EXPECT_EQ(b.Level(-1), 0);
  EXPECT_EQ(b.Level(9), 1);
}

TEST(SplitQuadTest, CutsShorterDiagonalThenSmallerValueChange) {
  struct Row {
    const char* name;
    double z[4];
    double s[4];
    bool cut03;
  };
  // On flat squares both diagonals have equal length, so the diagonal with the smaller value
  // change is cut; the first row cuts 1-2, where both values are 0.5. Raising corner 1 lengthens
  // 1-2 to √3 against √2, so 0-3 is cut whatever the values are.
  const Row rows[] = {
      {"square, value rises along 0-3: cut 1-2", {0, 0, 0, 0}, {0, 0.5, 0.5, 1}, false},
      {"square, value rises along 1-2: cut 0-3", {0, 0, 0, 0}, {0.5, 0, 1, 0.5}, true},
      {"diagonal 0-3 shorter wins over values", {0, 1, 0, 0}, {0, 0.5, 0.5, 1}, true},
      {"diagonal 1-2 shorter wins over values", {0, 0, 0, 1}, {0.5, 0, 1, 0.5}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Vec3d p[4] = {{0, 0, row.z[0]}, {1, 0, row.z[1]}, {0, 1, row.z[2]}, {1, 1, row.z[3]}};
    const QuadTriangles q = SplitQuad(p, row.s);
    // Cutting 0-3 gives (0,1,3) and (0,3,2); cutting 1-2 gives (0,1,2) and (2,1,3).
    if (row.cut03) {
      EXPECT_EQ(std::vector<int>(q.Tri[0], q.Tri[0] + 3), (std::vector<int>{0, 1, 3}));
      EXPECT_EQ(std::vector<int>(q.Tri[1], q.Tri[1] + 3), (std::vector<int>{0, 3, 2}));
    } else {
      EXPECT_EQ(std::vector<int>(q.Tri[0], q.Tri[0] + 3), (std::vector<int>{0, 1, 2}));
      EXPECT_EQ(std::vector<int>(q.Tri[1], q.Tri[1] + 3), (std::vector<int>{2, 1, 3}));
    }
  }
}

TEST(TriangleBandPiecesTest, PiecesTileTriangleInTheirBandsColour) {
  struct Row {
    const char* name;
    ContourBands bands;
    double s[3];
    int pieces;  // pieces with area
  };
  const auto logValue = [](double v) { return (v - 1) / 999; };
  const Row rows[] = {
      {"inside one band", Linear(20), {0.51, 0.52, 0.53}, 1},
      {"two bands cut once at 0.5", Linear(2), {0.1, 0.2, 0.9}, 2},
      {"every band, corners on the range ends", Linear(20), {0, 0.5, 1}, 20},
      {"corners below and above the range", Linear(4), {-0.5, 0.3, 1.5}, 6},
      {"logarithmic bands", Log1000(3), {logValue(2), logValue(50), logValue(500)}, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<BandPiece> pieces;
    TriangleBandPieces(row.bands, kTri, row.s, pieces);
    double total = 0;
    int withArea = 0;
    int lastEntry = -1;
    for (const BandPiece& piece : pieces) {
      ASSERT_GE(piece.Count, 3);
      const double area = SignedArea(piece.Points, piece.Count);
      // kTri is counter-clockwise, so no piece may have a clearly negative area.
      EXPECT_GE(area, -1e-15) << "pieces follow the outline's turning direction";
      total += area;
      // Slivers below 1e-12 are left out of the colour and order checks, but their area still
      // counts towards the total.
      if (area < 1e-12) continue;
      ++withArea;
      Vec3d centroid;
      for (int i = 0; i < piece.Count; ++i) {
        centroid.x += piece.Points[i].x / piece.Count;
        centroid.y += piece.Points[i].y / piece.Count;
      }
      // The vertex average lies inside the convex piece, so its value must fall in the band of the
      // piece's entry.
      EXPECT_EQ(piece.Entry, row.bands.ColorBand(ValueAt(row.s, centroid)));
      EXPECT_GE(piece.Entry, lastEntry) << "bands come in increasing order";
      lastEntry = piece.Entry;
    }
    EXPECT_NEAR(total, 0.5, 1e-12) << "the pieces cover the triangle once";
    EXPECT_EQ(withArea, row.pieces);
  }
}

TEST(TriangleBandPiecesTest, TwoBandsMeetOnTheLevelLine) {
  const double s[3] = {0.1, 0.2, 0.9};
  std::vector<BandPiece> pieces;
  // Level 0.5 crosses edges 0-2 and 1-2 only, so each piece has two cut points, four in all, that
  // are not corners.
  TriangleBandPieces(Linear(2), kTri, s, pieces);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].Entry, 0);
  EXPECT_EQ(pieces[1].Entry, 1);
  // Every point of either piece that is not a corner lies on the level 0.5.
  int onLevel = 0;
  for (const BandPiece& piece : pieces) {
    for (int i = 0; i < piece.Count; ++i) {
      const double v = ValueAt(s, piece.Points[i]);
      if (v == 0.1 || v == 0.2 || v == 0.9) continue;
      EXPECT_NEAR(v, 0.5, 1e-12);
      ++onLevel;
    }
  }
  EXPECT_EQ(onLevel, 4);
}

TEST(CutEdgeTest, PiecesAreContiguousAndCutAtLevels) {
  struct Row {
    const char* name;
    ContourBands bands;
    double sa, sb;
    std::vector<int> entries;
  };
  // Above the range, 0.6..1.4 on four bands is cut at 0.75 and 1.0, giving entries 2, 3 and 3.
  // Logarithmic levels sit at normalised 0.009 and 0.099, so 0.001..0.5 crosses both.
  const Row rows[] = {
      {"one band", Linear(20), 0.51, 0.53, {10}},
      {"rising across one level", Linear(4), 0.12, 0.38, {0, 1}},
      {"falling edge is drawn from its low end", Linear(4), 0.9, 0.1, {0, 1, 2, 3}},
      {"above the range ends in the last colour", Linear(4), 0.6, 1.4, {2, 3, 3}},
      {"below the range starts in the first colour", Linear(4), -0.5, 0.3, {0, 1}},
      {"logarithmic levels", Log1000(3), 0.001, 0.5, {0, 1, 2}},
  };
  const Vec3d a{0, 0, 0}, b{2, 0, 0};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<EdgeSegment> segs;
    CutEdge(row.bands, a, b, row.sa, row.sb, segs);
    std::vector<int> entries;
    for (const EdgeSegment& s : segs) entries.push_back(s.Entry);
    EXPECT_EQ(entries, row.entries);
    if (segs.empty()) continue;
    // A falling edge is emitted from b to a, so the first segment starts at the low-value end.
    const bool reversed = row.sa > row.sb;
    EXPECT_EQ(segs.front().A.x, reversed ? b.x : a.x);
    EXPECT_EQ(segs.back().B.x, reversed ? a.x : b.x);
    const auto valueAt = [&](double x) { return row.sa + (row.sb - row.sa) * x / 2; };
    for (size_t i = 0; i < segs.size(); ++i) {
      if (i + 1 < segs.size()) {
        EXPECT_EQ(segs[i].B.x, segs[i + 1].A.x) << "contiguous";
        const double v = valueAt(segs[i].B.x);
        bool onLevel = false;
        // Every inner cut point must lie on one of the levels 1..Count.
        for (int k = 1; k <= row.bands.Count; ++k) onLevel = onLevel || std::fabs(v - row.bands.Level(k)) < 1e-12;
        EXPECT_TRUE(onLevel) << "cut at value " << v;
      }
      const double mid = valueAt((segs[i].A.x + segs[i].B.x) / 2);
      EXPECT_EQ(segs[i].Entry, row.bands.ColorBand(mid));
    }
  }
}

TEST(TriangleContourLinesTest, LinesOnInnerLevelsOnly) {
  struct Row {
    const char* name;
    double s[3];
    std::vector<int> levels;
  };
  // Linear(4) has levels 0.25, 0.5 and 0.75 between 1 and 3. Lines are drawn at those levels,
  // never at 0 or 1, and still appear when a level passes exactly through a corner.
  const Row rows[] = {
      {"full range: no line at 0 or 1", {0, 0.5, 1}, {1, 2, 3}},
      {"inside one band", {0.3, 0.35, 0.4}, {}},
      {"two levels", {0.1, 0.6, 0.2}, {1, 2}},
      {"levels through corners", {0.25, 0, 0.5}, {1, 2}},
      {"beyond both ends", {-1, 0.1, 3}, {1, 2, 3}},
  };
  const ContourBands bands = Linear(4);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<ContourCut> cuts;
    TriangleContourLines(bands, kTri, row.s, cuts);
    std::vector<int> levels;
    for (const ContourCut& c : cuts) {
      levels.push_back(c.Level);
      ASSERT_GE(c.Count, 2);
      // Each point of a cut must carry that cut's level value.
      for (int i = 0; i < c.Count; ++i) EXPECT_NEAR(ValueAt(row.s, c.Points[i]), bands.Level(c.Level), 1e-12);
    }
    EXPECT_EQ(levels, row.levels);
  }
}

}  // namespace
}  // namespace tarvex
