// Geometry of contour-coloured elements: band levels of the colour map, the quadrilateral split,
// a triangle cut into flat-coloured band pieces, an edge cut at band boundaries and the contour
// lines across a triangle. Positions are data coordinates (the caller maps them to world);
// values are normalised: 0 at the bottom of the colour range, 1 at the top. No OpenGL here.
#pragma once

#include <vector>

namespace tarvex {

class CContourColorMap;

struct Vec3d {
  double x = 0, y = 0, z = 0;
};

inline Vec3d Lerp(const Vec3d& a, const Vec3d& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The colour map's bands as the drawers need them (copied after PrepareColors).
struct ContourBands {
  int Count = 20;  // ColorCount n
  double EffectiveMin = -1, EffectiveRange = 1;
  double LogMin = 0, LogStep = 0;
  bool Log = false;

  static ContourBands Of(const CContourColorMap& map);

  double Normalized(double value) const { return (value - EffectiveMin) / EffectiveRange; }
  // Level of boundary k, 0..1: 0 for k <= 0, 1 for k >= n (boundary k lies between band k - 1
  // and band k).
  double Level(int k) const;
  // Band of a normalised value as the colour of a point is chosen: 0 .. n - 1.
  int ColorBand(double s) const;
  // Band of a normalised value for edges and contour lines: above the range gives n.
  int EdgeBand(double s) const;
  // Colour-table entry of a band (held to 0 .. n - 1).
  int Entry(int band) const { return band < 0 ? 0 : (band >= Count ? Count - 1 : band); }

 private:
  // Unclamped band number (t of the colour rule) of a value inside the range.
  int BandInside(double s) const;
};

// Corner indices of the two triangles a quadrilateral (corners in grid order 0 (r, c),
// 1 (r, c+1), 2 (r+1, c), 3 (r+1, c+1)) is drawn as: the shorter diagonal in data space is
// cut; on a tie, the one along which the value changes less.
struct QuadTriangles {
  int Tri[2][3];
};
QuadTriangles SplitQuad(const Vec3d p[4], const double s[4]);

// One flat-coloured convex piece of a triangle, corners in outline order.
struct BandPiece {
  int Entry = 0;  // colour-table entry
  int Count = 0;
  Vec3d Points[9];
};

// Appends the band pieces of the triangle with corners p and normalised values s to out. The
// pieces tile the triangle; a triangle inside one band is one piece. Pieces with fewer than
// three points are left out.
void TriangleBandPieces(const ContourBands& bands, const Vec3d p[3], const double s[3], std::vector<BandPiece>& out);

// One piece of an edge and the colour-table entry of its band.
struct EdgeSegment {
  Vec3d A, B;
  int Entry = 0;
};

// Appends the pieces of edge a–b (normalised values sa, sb) cut at the band boundaries it
// crosses, in order along the edge; zero-length pieces are left out. An edge inside one band
// is one piece. A value that is not a number leaves the edge out unless both ends share a band.
void CutEdge(const ContourBands& bands, const Vec3d& a, const Vec3d& b, double sa, double sb,
             std::vector<EdgeSegment>& out);

// The cut points of one contour level across a triangle, in edge order (0–1, 1–2, 2–0); a
// level through a corner repeats that corner.
struct ContourCut {
  int Level = 0;  // boundary k, 0 < k < n; drawn in colour-table entry k
  int Count = 0;
  Vec3d Points[3];
};

// Appends the contour lines (levels strictly inside the range) that cross the triangle.
void TriangleContourLines(const ContourBands& bands, const Vec3d p[3], const double s[3], std::vector<ContourCut>& out);

}  // namespace tarvex
