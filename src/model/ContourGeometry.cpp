// Band levels, quadrilateral split, band pieces, edge cuts and contour-line cuts.
#include "model/ContourGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "model/ContourColorMap.h"

namespace tarvex {

// Later changes to the map are not seen until Of is called again.
ContourBands ContourBands::Of(const CContourColorMap& map) {
  ContourBands b;
  b.Count = map.ColorCount;
  b.EffectiveMin = map.EffectiveMin;
  b.EffectiveRange = map.EffectiveRange;
  b.LogMin = map.LogMin;
  b.LogStep = map.LogStep;
  b.Log = map.LogScaleFlg;
  return b;
}

double ContourBands::Level(int k) const {
  if (k <= 0) return 0.0;
  if (k >= Count) return 1.0;
  // Linear levels are evenly spaced (Count 20, k 5 gives 0.25); logarithmic levels are 10 to the
  // power LogMin + k × LogStep, mapped back onto the normalised range.
  const double level =
      Log ? (std::pow(10.0, LogMin + k * LogStep) - EffectiveMin) / EffectiveRange : static_cast<double>(k) / Count;
  // A level below the smallest positive double, or one that is not a number, is held at 0.
  if (!(level >= DBL_MIN)) return 0.0;
  return level > 1.0 ? 1.0 : level;
}

int ContourBands::BandInside(double s) const {
  // The inverse of Level: a value exactly on boundary k gives k, so it belongs to the band above
  // (Count 20, s 0.25 gives band 5).
  double t = Log ? (std::log10(EffectiveRange * s + EffectiveMin) - LogMin) / LogStep : Count * s;
  t = std::trunc(t + 1e-100);
  // Held before the conversion: a zero-width log step gives an infinite t.
  if (!(t >= 0)) return 0;
  if (t >= Count) return Count;
  return static_cast<int>(t);
}

int ContourBands::ColorBand(double s) const {
  if (!(s >= DBL_MIN)) return 0;  // at or below the bottom, or not a number
  if (s > 1.0) return Count - 1;
  // At s exactly 1, BandInside gives Count and Entry holds it to n - 1, so the top of the range
  // keeps the top colour.
  return Entry(BandInside(s));
}

int ContourBands::EdgeBand(double s) const {
  if (!(s >= DBL_MIN)) return 0;
  if (s > 1.0) return Count;
  // Unlike ColorBand, s exactly 1 already gives n here, the same as a value above the range.
  return BandInside(s);
}

namespace {

double Dist2(const Vec3d& a, const Vec3d& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// A point on the triangle's outline: Param is i for corner i and e + u for a point a fraction
// u along edge e (corner e to corner e + 1), so sorting by it walks the outline.
struct OutlinePoint {
  double Param = 0;
  Vec3d P;
};

}  // namespace

QuadTriangles SplitQuad(const Vec3d p[4], const double s[4]) {
  double d03 = Dist2(p[0], p[3]), d12 = Dist2(p[1], p[2]);
  // Squared lengths are compared; on a tie within DBL_MIN, the squared value changes along the two
  // diagonals decide.
  if (std::fabs(d03 - d12) < DBL_MIN) {
    d03 = (s[0] - s[3]) * (s[0] - s[3]);
    d12 = (s[1] - s[2]) * (s[1] - s[2]);
  }
  // Cutting along 0–3 gives triangles 0 1 3 and 0 3 2; otherwise the cut runs along 1–2.
  if (d03 < d12) return QuadTriangles{{{0, 1, 3}, {0, 3, 2}}};
  return QuadTriangles{{{0, 1, 2}, {2, 1, 3}}};
}

void TriangleBandPieces(const ContourBands& bands, const Vec3d p[3], const double s[3], std::vector<BandPiece>& out) {
  const int n = bands.Count;
  const int c0 = bands.ColorBand(s[0]), c1 = bands.ColorBand(s[1]), c2 = bands.ColorBand(s[2]);
  if (c0 == c1 && c1 == c2) {
    BandPiece piece;
    piece.Entry = bands.Entry(c0);
    piece.Count = 3;
    for (int i = 0; i < 3; ++i) piece.Points[i] = p[i];
    out.push_back(piece);
    return;
  }
  const int bmin = std::min({c0, c1, c2}), bmax = std::max({c0, c1, c2});
  // used puts each corner into only one piece; previous carries this level's cut points into the
  // next piece, whose lower boundary they lie on.
  bool used[3] = {false, false, false};
  OutlinePoint previous[3];
  int previousCount = 0;
  // Piece k - 1 lies between boundaries k - 1 and k; once the band reaches n, every corner not yet
  // used is taken.
  for (int k = bmin; k <= bmax + 2; ++k) {
    const double level = bands.Level(k);
    const int band = k - 1;
    // Nine slots: three carried cuts, three corners and three new cuts.
    OutlinePoint pts[9];
    int count = 0;
    for (int i = 0; i < previousCount; ++i) pts[count++] = previous[i];
    for (int i = 0; i < 3; ++i) {
      if (!used[i] && (s[i] < level - DBL_MIN || band >= n)) {
        used[i] = true;
        pts[count++] = {static_cast<double>(i), p[i]};
      }
    }
    previousCount = 0;
    for (int e = 0; e < 3; ++e) {
      const int i = e, j = (e + 1) % 3;
      // t is measured from the lower-valued end a; equal values give a t that is not finite and
      // the edge is skipped, and a cut at t 0 is left out, so a corner exactly on the level goes
      // with the piece above.
      const int a = s[i] < s[j] ? i : j, b = a == i ? j : i;
      const double t = (level - s[a]) / (s[b] - s[a]);
      if (!(std::isfinite(t) && t > DBL_MIN && t <= 1.0)) continue;
      // When a is the edge's far corner the fraction is turned round: edge 1 with a = 2 and t 0.3
      // gives 1.7.
      const OutlinePoint cut{e + (a == i ? t : 1.0 - t), Lerp(p[a], p[b], t)};
      previous[previousCount++] = cut;
      pts[count++] = cut;
    }
    // No piece is made, but the cuts already kept in previous still open the next one.
    if (count < 3) continue;
    for (int i = 1; i < count; ++i)  // at most nine points: insertion sort
      for (int j = i; j > 0 && pts[j].Param < pts[j - 1].Param; --j) std::swap(pts[j], pts[j - 1]);
    BandPiece piece;
    piece.Entry = bands.Entry(band);
    piece.Count = count;
    for (int i = 0; i < count; ++i) piece.Points[i] = pts[i].P;
    out.push_back(piece);
  }
}

void CutEdge(const ContourBands& bands, const Vec3d& a, const Vec3d& b, double sa, double sb,
             std::vector<EdgeSegment>& out) {
  const int n = bands.Count;
  int ea = bands.EdgeBand(sa), eb = bands.EdgeBand(sb);
  auto emit = [&out](const Vec3d& from, const Vec3d& to, int entry) {
    if (from.x == to.x && from.y == to.y && from.z == to.z) return;
    out.push_back(EdgeSegment{from, to, entry});
  };
  if (ea == eb) {
    emit(a, b, bands.Entry(ea));
    return;
  }
  Vec3d from = a, to = b;
  // Ends and values swap together so the walk always runs from the lower band upward.
  if (ea > eb) {
    std::swap(from, to);
    std::swap(sa, sb);
    std::swap(ea, eb);
  }
  Vec3d current = from;
  double c = 0;
  for (int w = ea; w <= eb; ++w) {
    // Band w ends at boundary w + 1; c is the fraction along from–to where it is reached, and a c
    // outside 0..1 falls back to the far end.
    const double level = w + 1 >= n ? 1.0 : bands.Level(w + 1);
    c = (level - sa) / (sb - sa);
    Vec3d cut = to;
    if (std::isfinite(c) && c >= -DBL_MIN && c <= 1.0) cut = Lerp(from, to, c);
    // Only a positive step emits a piece, and current moves to the cut so pieces join end to end;
    // c keeps the last fraction for the check below.
    if (c >= DBL_MIN) {
      emit(current, cut, bands.Entry(w));
      current = cut;
    }
  }
  // With the far end above the range, the rest of the edge past level 1 is drawn in the top entry.
  if (eb == n && c < 1.0) emit(current, to, n - 1);
}

void TriangleContourLines(const ContourBands& bands, const Vec3d p[3], const double s[3],
                          std::vector<ContourCut>& out) {
  const int n = bands.Count;
  const int e0 = bands.EdgeBand(s[0]), e1 = bands.EdgeBand(s[1]), e2 = bands.EdgeBand(s[2]);
  if (e0 == e1 && e1 == e2) return;
  // One boundary of margin beyond the corner bands, held to 1..n - 1 so the ends of the range are
  // never drawn as lines.
  const int first = std::max(std::min({e0, e1, e2}) - 1, 1);
  const int last = std::min(std::max({e0, e1, e2}) + 1, n - 1);
  for (int k = first; k <= last; ++k) {
    const double level = bands.Level(k);
    ContourCut cut;
    cut.Level = k;
    for (int e = 0; e < 3; ++e) {
      const int i = e, j = (e + 1) % 3;
      const int a = s[i] < s[j] ? i : j, b = a == i ? j : i;
      const double t = (level - s[a]) / (s[b] - s[a]);
      // Both t 0 and t 1 are accepted here, which repeats a corner the level passes through; equal
      // end values give a t that is not finite and no point.
      if (std::isfinite(t) && t >= -DBL_MIN && t <= 1.0) cut.Points[cut.Count++] = Lerp(p[a], p[b], t);
    }
    if (cut.Count >= 2) out.push_back(cut);
  }
}

}  // namespace tarvex
