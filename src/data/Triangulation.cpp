// Planar Delaunay triangulation: Bowyer-Watson insertion in bucket order inside a frame square.
// Each point's cavity is found by walking to the triangle that holds it and growing the conflict
// region through triangle adjacency (expected O(n log n) overall instead of a scan per point).
#include "data/Triangulation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <new>

#include "platform/BigBuffer.h"
#include "platform/LoadControl.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvex {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// Two half-edges per new point, three per triangle: keep every half-edge id below kNone.
constexpr size_t kMaxPoints = 600'000'000;

struct Point2 {
  double x, y;
};

// One cache line per triangle. Edge e runs from v[e] to v[(e + 1) % 3]; nb[e] is the half-edge
// (triangle * 3 + edge) on the other side, kNone on the frame's rim.
struct alignas(64) Tri {
  double cx, cy, r;  // circumcircle; r = +inf when its arithmetic failed (conflicts with all)
  uint32_t nb[3];
  uint32_t mark;  // stamp of the insertion whose cavity holds this triangle
  uint32_t v[3];
};

inline double Orient(const Point2& a, const Point2& b, const Point2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

inline bool InCircle(double cx, double cy, double r, const Point2& u) {
  const double dx = u.x - cx;
  const double dy = u.y - cy;
  if (std::fabs(dx) > r || std::fabs(dy) > r) return false;
  return std::sqrt(dx * dx + dy * dy) <= r;
}

// Edge lengths are sqrt(dx * dx + dy * dy); the unit directions are (dx / length, dy / length).
inline bool CircleOf(const Point2& p0, const Point2& p1, const Point2& p2, double tol, double& cx, double& cy,
                     double& r) {
  const double ax = p1.x - p0.x, ay = p1.y - p0.y;  // P0 -> P1
  const double bx = p2.x - p1.x, by = p2.y - p1.y;  // P1 -> P2
  const double gx = p0.x - p2.x, gy = p0.y - p2.y;  // P2 -> P0
  const double sa = ax * ax + ay * ay, sb = bx * bx + by * by, sg = gx * gx + gy * gy;
  // sqrt(s) < DBL_MIN holds exactly when s == 0: the root of the smallest subnormal is ~1e-162.
  if (sa == 0.0 || sb == 0.0 || sg == 0.0) return false;
  // Unit directions nearly parallel: only then can a rounded dot product exceed 1. Elsewhere
  // |cos| <= 1 - 5e-11 and the slow exact check below cannot fail.
  const double cross = ax * by - ay * bx;
  if (!(sa > 1e-100 && sb > 1e-100 && cross * cross > 1e-10 * sa * sb)) {
    const double la = std::sqrt(sa), lb = std::sqrt(sb), lg = std::sqrt(sg);
    const double dot1 = std::fabs((ax / la) * (bx / lb) + (ay / la) * (by / lb));
    const double dot2 = std::fabs((gx / lg) * (ax / la) + (gy / lg) * (ay / la));
    if (dot1 > 1.0 && dot2 > 1.0) {
      r = DBL_MIN;
      return false;
    }
  }
  const double m1x = (p0.x + p1.x) * 0.5, m1y = (p0.y + p1.y) * 0.5;
  const double m2x = (p1.x + p2.x) * 0.5, m2y = (p1.y + p2.y) * 0.5;
  if (std::fabs(ay) < tol) {
    const double m2 = -bx / by;
    cx = m1x;
    cy = m2 * (m1x - m2x) + m2y;
  } else if (std::fabs(by) < tol) {
    const double m1 = -ax / ay;
    cx = m2x;
    cy = m1 * (m2x - m1x) + m1y;
  } else {
    const double m1 = -ax / ay;
    const double m2 = -bx / by;
    cx = (m1 * m1x - m2 * m2x + m2y - m1y) / (m1 - m2);
    cy = m1 * (cx - m1x) + m1y;
  }
  const double dx = cx - p1.x, dy = cy - p1.y;
  r = std::sqrt(dx * dx + dy * dy);
  return std::isfinite(r);
}

bool Finite(const double* p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

// Bucket order over the finite points (see the header).
BigVector<uint32_t> InsertionOrder(const double* coords, size_t count, size_t stride, size_t finiteCount) {
  BigVector<uint32_t> order;
  if (finiteCount == 0) return order;
  const int k = std::max(1, static_cast<int>(std::ceil(std::pow(finiteCount / 3.0, 0.33333333))));
  const int side = k + 2;
  const double cell = 1.0 / k;
  // floor(v / cell) + 1 clamped into [0, k + 1]; below 0 that is always 0, and above it the
  // truncating conversion of the clamped quotient is the floor.
  auto slot = [&](double v) {
    const double c = v / cell;
    if (!(c >= 0.0)) return 0u;
    return static_cast<uint32_t>(std::min(c, static_cast<double>(k))) + 1u;
  };
  const size_t buckets = static_cast<size_t>(side) * side;
  BigVector<uint32_t> bucketOf(count);
  std::vector<uint32_t> start(buckets + 1, 0);
  for (size_t i = 0; i < count; ++i) {
    const double* p = coords + i * stride;
    bucketOf[i] = kNone;
    if (!Finite(p)) continue;
    const uint32_t b = slot(p[0]) + static_cast<uint32_t>(side) * slot(p[1]);
    bucketOf[i] = b;
    ++start[b + 1];
  }
  for (size_t b = 0; b < buckets; ++b) start[b + 1] += start[b];
  BigVector<uint32_t> members(finiteCount);
  {
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < count; ++i)
      if (bucketOf[i] != kNone) members[fill[bucketOf[i]]++] = static_cast<uint32_t>(i);
  }
  // Passes over the buckets that still hold points; exhausted ones drop out of the list, so
  // the whole deal costs O(n + buckets) however unevenly the points fall.
  std::vector<uint32_t> active;
  for (size_t b = 0; b < buckets; ++b)
    if (start[b + 1] > start[b]) active.push_back(static_cast<uint32_t>(b));
  order.resize(finiteCount);
  size_t dealt = 0;
  for (uint32_t pass = 0; !active.empty(); ++pass) {
    size_t kept = 0;
    for (uint32_t b : active) {
      order[dealt++] = members[start[b] + pass];
      if (start[b] + pass + 1 < start[b + 1]) active[kept++] = b;
    }
    active.resize(kept);
  }
  return order;
}

class Triangulator {
 public:
  Triangulator(const double* coords, size_t count, size_t stride, TriangulationParameters& params)
      : coords_(coords), count_(count), stride_(stride), params_(params) {}

  std::vector<TriangleIndices> Run();

 private:
  bool Prepare();
  struct Walker {
    Point2 u;
    uint32_t t, from, steps;
    // kArriving: t was just entered, its corners are being fetched; kWalking: t's edges are next.
    enum State : uint32_t { kArriving, kWalking, kFound, kLost } state;
  };
  bool Step(Walker& w);
  bool Contains(uint32_t t, const Point2& u) const;
  bool Scan(const Point2& u, uint32_t& found) const;
  bool Locate(const Point2& u, uint32_t t, uint32_t& found);
  bool Insert(uint32_t p, uint32_t t0);
  bool BuildCavity(uint32_t t0, const Point2& u);
  void Reconnect();
  bool ShrinkCavity(const Point2& u, bool& changed);
  bool WriteFan(uint32_t p, const Point2& u);
  struct FanEdge {
    uint32_t a, b, outer;
  };
  bool FastFan(uint32_t p, const Point2& u);
  void UpdateHints(const Point2& u, const FanEdge* edges, const uint32_t* slots, size_t m);
  void FanCircles(const FanEdge* edges, const uint32_t* slots, size_t m, const Point2& u);
  uint32_t StartFor(const Point2& u) const;
  uint32_t HintCell(const Point2& u) const {
    // Clamped first, so the truncating conversion acts as floor (and costs no library call).
    const double top = hintSide_ - 1.0;
    const double cx = std::clamp(u.x * hintSide_, 0.0, top);
    const double cy = std::clamp(u.y * hintSide_, 0.0, top);
    return static_cast<uint32_t>(cx) + hintSide_ * static_cast<uint32_t>(cy);
  }

  const double* coords_;
  size_t count_;
  size_t stride_;
  TriangulationParameters& params_;

  size_t finiteCount_ = 0;
  BigVector<Point2> pts_;  // normalised positions; the frame corners follow the input points
  BigVector<Tri> tris_;
  uint32_t triCount_ = 0;
  uint32_t stamp_ = 0;
  uint32_t last_ = 0;
  uint32_t rng_ = 0x9E3779B9u;
  uint32_t hintSide_ = 1;
  uint32_t walkLimit_ = 64;
  BigVector<uint32_t> hints_;
  std::vector<uint32_t> cavity_;
  size_t forced_ = 0;  // cavity_[0, forced_) must stay: they hold u
  std::vector<uint32_t> ring_;
  std::vector<uint32_t> edgeTri_, edgeSide_;
  std::vector<FanEdge> fan_;
  std::vector<uint32_t> boundary_;  // half-edges from the cavity's triangles to the outside
  bool boundaryFacesU_ = false;
  // Larger cavities (rare) take the general path.
  static constexpr size_t kFastFanLimit = 64;
  FanEdge fastEdges_[kFastFanLimit];
  uint32_t fastNext_[kFastFanLimit];
  uint32_t fastSlots_[kFastFanLimit];
  static constexpr uint32_t kFastTableBits = 7;  // at most half full
  static constexpr uint32_t kFastTableSize = 1u << kFastTableBits;
  uint8_t fastTable_[kFastTableSize];
  std::vector<uint32_t> spare_;
  std::vector<uint32_t> vertexMark_;
};

bool Triangulator::Prepare() {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  bool any = false;
  for (size_t i = 0; i < count_; ++i) {
    const double* p = coords_ + i * stride_;
    if (!Finite(p)) continue;
    ++finiteCount_;
    if (!any) {
      xmin = xmax = p[0];
      ymin = ymax = p[1];
      any = true;
    } else {
      xmin = std::min(xmin, p[0]);
      xmax = std::max(xmax, p[0]);
      ymin = std::min(ymin, p[1]);
      ymax = std::max(ymax, p[1]);
    }
  }
  if (finiteCount_ <= 2) return false;
  const double sx = 1.0 / (xmax - xmin);
  const double sy = 1.0 / (ymax - ymin);
  params_.xMin = xmin;
  params_.yMin = ymin;
  params_.xScale = sx;
  params_.yScale = sy;
  // A zero range gives an infinite factor; a range beyond the doubles gives 0 and would fold
  // every point onto one line.
  if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0.0 || sy == 0.0) return false;

  const size_t n = count_;
  pts_.resize(n + 4);
  for (size_t i = 0; i < n; ++i) {
    const double* p = coords_ + i * stride_;
    pts_[i] = {(p[0] - xmin) * sx, (p[1] - ymin) * sy};
  }
  const double cx = (xmin + xmax) * 0.5, cy = (ymin + ymax) * 0.5;
  const double s = 5.0 * std::max(xmax - xmin, ymax - ymin);
  const double fx[4] = {cx - s, cx - s, cx + s, cx + s};
  const double fy[4] = {cy - s, cy + s, cy + s, cy - s};
  for (int c = 0; c < 4; ++c) {
    pts_[n + c] = {(fx[c] - xmin) * sx, (fy[c] - ymin) * sy};
    if (!std::isfinite(pts_[n + c].x) || !std::isfinite(pts_[n + c].y)) return false;
  }

  // Every insertion removes the cavity's triangles and adds two more than that.
  tris_.resize(2 + 2 * finiteCount_);
  const uint32_t a = static_cast<uint32_t>(n);
  const uint32_t start[2][3] = {{a, a + 2, a + 1}, {a + 3, a + 2, a}};
  for (int t = 0; t < 2; ++t) {
    Tri& tri = tris_[t];
    for (int e = 0; e < 3; ++e) tri.v[e] = start[t][e];
    tri.nb[0] = tri.nb[1] = tri.nb[2] = kNone;
    tri.mark = 0;
    if (!CircleOf(pts_[tri.v[0]], pts_[tri.v[1]], pts_[tri.v[2]], params_.tolerance, tri.cx, tri.cy, tri.r))
      return false;
  }
  // The diagonal (n, n+2): edge 0 of the first triangle, edge 1 of the second.
  tris_[0].nb[0] = 1 * 3 + 1;
  tris_[1].nb[1] = 0 * 3 + 0;
  triCount_ = 2;
  if (!(Orient(pts_[a], pts_[a + 2], pts_[a + 1]) > 0.0)) return false;

  hintSide_ = static_cast<uint32_t>(std::clamp(std::sqrt(finiteCount_ / 2.0), 1.0, 4096.0));
  hints_.resize(static_cast<size_t>(hintSide_) * hintSide_);
  std::fill(hints_.begin(), hints_.end(), kNone);
  return true;
}

// A triangle made near u: the hint of u's cell, else of the nearest cell around it that has
// one (in sorted input order the cells below are filled first), else the last one made.
uint32_t Triangulator::StartFor(const Point2& u) const {
  const uint32_t cell = HintCell(u);
  if (hints_[cell] != kNone) return hints_[cell];
  const int g = static_cast<int>(hintSide_);
  const int x = static_cast<int>(cell % hintSide_), y = static_cast<int>(cell / hintSide_);
  for (int r = 1; r <= 3; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      const int yy = y + dy;
      if (yy < 0 || yy >= g) continue;
      const int step = (dy == -r || dy == r) ? 1 : 2 * r;
      for (int dx = -r; dx <= r; dx += step) {
        const int xx = x + dx;
        if (xx < 0 || xx >= g) continue;
        const uint32_t h = hints_[static_cast<size_t>(xx) + static_cast<size_t>(yy) * hintSide_];
        if (h != kNone) return h;
      }
    }
  }
  return last_;
}

// Visibility walk: step across an edge that has u on its outer side until none has. The first
// edge tried rotates so that degenerate configurations cannot trap the walk in a cycle; a walk
// that still runs too long falls back to a scan. Walks only read the mesh, so several run
// interleaved (their cache misses overlap); each ends by Step returning false.
bool Triangulator::Step(Walker& w) {
  const Tri& tri = tris_[w.t];
  if (w.state == Walker::kArriving) {
    // Fetch the corners and the neighbours now and test the edges on the next turn, so that
    // the other walks' steps cover the wait.
    for (int e = 0; e < 3; ++e) {
      __builtin_prefetch(&pts_[tri.v[e]]);
      if (tri.nb[e] != kNone) __builtin_prefetch(&tris_[tri.nb[e] / 3]);
    }
    w.state = Walker::kWalking;
    return true;
  }
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  const uint32_t first = rng_ % 3;
  uint32_t next = kNone;
  for (uint32_t k = 0; k < 3; ++k) {
    uint32_t e = first + k;
    if (e >= 3) e -= 3;
    if (e == w.from) continue;
    const uint32_t e1 = e == 2 ? 0 : e + 1;
    if (Orient(pts_[tri.v[e]], pts_[tri.v[e1]], w.u) < 0.0) {
      next = tri.nb[e];
      if (next == kNone) {  // outside the frame: only from broken arithmetic
        w.state = Walker::kLost;
        return false;
      }
      break;
    }
  }
  if (next == kNone && w.from != kNone) {
    // The entry edge was skipped; its test from this side can differ in the last bit.
    const uint32_t e1 = w.from == 2 ? 0 : w.from + 1;
    if (Orient(pts_[tri.v[w.from]], pts_[tri.v[e1]], w.u) < 0.0) next = tri.nb[w.from];
  }
  if (next == kNone) {
    w.state = Walker::kFound;
    return false;
  }
  w.t = next / 3;
  w.from = next % 3;
  w.state = Walker::kArriving;
  if (++w.steps > walkLimit_) {
    w.state = Walker::kLost;
    return false;
  }
  return true;
}

bool Triangulator::Contains(uint32_t t, const Point2& u) const {
  const Tri& tri = tris_[t];
  return Orient(pts_[tri.v[0]], pts_[tri.v[1]], u) >= 0.0 && Orient(pts_[tri.v[1]], pts_[tri.v[2]], u) >= 0.0 &&
         Orient(pts_[tri.v[2]], pts_[tri.v[0]], u) >= 0.0;
}

bool Triangulator::Scan(const Point2& u, uint32_t& found) const {
  for (uint32_t i = 0; i < triCount_; ++i) {
    if (Contains(i, u)) {
      found = i;
      return true;
    }
  }
  return false;
}

// Walks from t (kNone: from the hint) to the triangle holding u.
bool Triangulator::Locate(const Point2& u, uint32_t t, uint32_t& found) {
  Walker w{u, t == kNone ? StartFor(u) : t, kNone, 0, Walker::kArriving};
  while (Step(w)) {
  }
  if (w.state == Walker::kFound) {
    found = w.t;
    return true;
  }
  return Scan(u, found);
}

// The triangle holding u, the neighbours across edges u lies on, then every triangle reachable
// through neighbours whose circumcircle contains u. On the way the cavity's boundary edges are
// collected, and whether each has u strictly on its inner side (then nothing needs shrinking).
bool Triangulator::BuildCavity(uint32_t t0, const Point2& u) {
  cavity_.clear();
  boundary_.clear();
  boundaryFacesU_ = true;
  Tri& first = tris_[t0];
  for (int e = 0; e < 3; ++e) {
    const Point2& p = pts_[first.v[e]];
    if (p.x == u.x && p.y == u.y) return false;  // a point already in the mesh
  }
  first.mark = stamp_;
  cavity_.push_back(t0);
  for (int e = 0; e < 3; ++e) {
    if (Orient(pts_[first.v[e]], pts_[first.v[(e + 1) % 3]], u) != 0.0) continue;
    const uint32_t h = first.nb[e];
    if (h == kNone) return false;
    Tri& other = tris_[h / 3];
    if (other.mark != stamp_) {
      other.mark = stamp_;
      cavity_.push_back(h / 3);
    }
  }
  forced_ = cavity_.size();
  for (size_t i = 0; i < cavity_.size(); ++i) {
    const uint32_t c = cavity_[i];
    const Tri& tri = tris_[c];
    for (uint32_t e = 0; e < 3; ++e) {
      const uint32_t h = tri.nb[e];
      if (h != kNone) {
        Tri& other = tris_[h / 3];
        if (other.mark == stamp_) continue;
        if (InCircle(other.cx, other.cy, other.r, u)) {
          other.mark = stamp_;
          cavity_.push_back(h / 3);
          for (int f = 0; f < 3; ++f)
            if (other.nb[f] != kNone) __builtin_prefetch(&tris_[other.nb[f] / 3]);
          continue;
        }
      }
      // A neighbour outside the circle never joins later (the test does not change), so this
      // edge stays on the boundary.
      boundary_.push_back(c * 3 + e);
      if (!(Orient(pts_[tri.v[e]], pts_[tri.v[e == 2 ? 0 : e + 1]], u) > 0.0)) boundaryFacesU_ = false;
    }
  }
  return true;
}

// Keeps only the marked triangles still connected to the forced ones.
void Triangulator::Reconnect() {
  const uint32_t old = stamp_;
  const uint32_t fresh = ++stamp_;
  ring_.clear();
  for (size_t i = 0; i < forced_; ++i) {
    tris_[cavity_[i]].mark = fresh;
    ring_.push_back(cavity_[i]);
  }
  for (size_t i = 0; i < ring_.size(); ++i) {
    const Tri& tri = tris_[ring_[i]];
    for (int e = 0; e < 3; ++e) {
      const uint32_t h = tri.nb[e];
      if (h == kNone) continue;
      Tri& other = tris_[h / 3];
      if (other.mark == old) {
        other.mark = fresh;
        ring_.push_back(h / 3);
      }
    }
  }
  cavity_.swap(ring_);
}

// The new triangles fan out from u, so every boundary edge must have u strictly on its inner
// side, and no old point may end up inside the cavity (it would vanish from the mesh). Inexact
// circumcircles can break both; then the offending triangles leave the cavity. Returns false
// when even the forced triangles cannot take u.
bool Triangulator::ShrinkCavity(const Point2& u, bool& changed) {
  changed = false;
  size_t boundary = 0;
  for (size_t i = 0; i < cavity_.size(); ++i) {
    Tri& tri = tris_[cavity_[i]];
    for (int e = 0; e < 3; ++e) {
      const uint32_t h = tri.nb[e];
      if (h != kNone && tris_[h / 3].mark == stamp_) continue;
      ++boundary;
      if (Orient(pts_[tri.v[e]], pts_[tri.v[(e + 1) % 3]], u) > 0.0) continue;
      if (i < forced_) return false;
      tri.mark = 0;
      changed = true;
      break;
    }
  }
  if (changed) return true;
  if (boundary == cavity_.size() + 2) return true;
  // Fewer boundary edges than a disc of these triangles has: some vertex is enclosed.
  if (vertexMark_.empty()) vertexMark_.assign(count_ + 4, 0);
  for (size_t i = 0; i < cavity_.size(); ++i) {
    const Tri& tri = tris_[cavity_[i]];
    for (int e = 0; e < 3; ++e) {
      const uint32_t h = tri.nb[e];
      if (h != kNone && tris_[h / 3].mark == stamp_) continue;
      vertexMark_[tri.v[e]] = stamp_;
      vertexMark_[tri.v[(e + 1) % 3]] = stamp_;
    }
  }
  for (size_t i = 0; i < cavity_.size(); ++i) {
    Tri& tri = tris_[cavity_[i]];
    if (vertexMark_[tri.v[0]] == stamp_ && vertexMark_[tri.v[1]] == stamp_ && vertexMark_[tri.v[2]] == stamp_) continue;
    if (i < forced_) return false;
    tri.mark = 0;
    changed = true;
  }
  return changed;  // no enclosed vertex found although the count says so: give up on u
}

// Every small new triangle becomes the hint of the cell its centroid lies in: walks then start
// next to their point. Long thin ones (as in front of sorted input) would send walks far across
// others like them.
void Triangulator::UpdateHints(const Point2& u, const FanEdge* edges, const uint32_t* slots, size_t m) {
  const double reach = 8.0 / hintSide_;
  for (size_t j = 0; j < m; ++j) {
    const Point2& a = pts_[edges[j].a];
    const Point2& b = pts_[edges[j].b];
    if (std::fabs(a.x - u.x) > reach || std::fabs(a.y - u.y) > reach || std::fabs(b.x - u.x) > reach ||
        std::fabs(b.y - u.y) > reach)
      continue;
    hints_[HintCell({(a.x + b.x + u.x) * (1.0 / 3), (a.y + b.y + u.y) * (1.0 / 3)})] = slots[j];
  }
  hints_[HintCell(u)] = last_;
}

// Walks the cavity's boundary counter-clockwise and replaces the cavity by the fan (a, b, p) over
// its edges, reusing the cavity's slots and appending two.
bool Triangulator::WriteFan(uint32_t p, const Point2& u) {
  edgeTri_.clear();
  edgeSide_.clear();
  uint32_t t = kNone, e = 0;
  for (uint32_t c : cavity_) {
    const Tri& tri = tris_[c];
    for (uint32_t k = 0; k < 3 && t == kNone; ++k) {
      const uint32_t h = tri.nb[k];
      if (h == kNone || tris_[h / 3].mark != stamp_) {
        t = c;
        e = k;
      }
    }
    if (t != kNone) break;
  }
  if (t == kNone) return false;
  const uint32_t t0 = t, e0 = e;
  const size_t limit = 3 * cavity_.size() + 3;
  for (size_t step = 0;; ++step) {
    if (step > limit) return false;
    edgeTri_.push_back(t);
    edgeSide_.push_back(e);
    // Turn about the edge's end point inside the cavity to the next boundary edge.
    uint32_t f = e == 2 ? 0 : e + 1;
    for (;;) {
      const uint32_t h = tris_[t].nb[f];
      if (h == kNone || tris_[h / 3].mark != stamp_) break;
      t = h / 3;
      f = h % 3 == 2 ? 0 : h % 3 + 1;
      if (++step > limit) return false;
    }
    e = f;
    if (t == t0 && e == e0) break;
  }
  const size_t m = edgeTri_.size();
  if (m != cavity_.size() + 2) return false;

  // Gather each edge's corners and outer neighbour before the slots are overwritten.
  std::vector<FanEdge>& edges = fan_;
  edges.resize(m);
  for (size_t j = 0; j < m; ++j) {
    const Tri& tri = tris_[edgeTri_[j]];
    const uint32_t k = edgeSide_[j];
    edges[j] = {tri.v[k], tri.v[k == 2 ? 0 : k + 1], tri.nb[k]};
  }
  // Slots: the new triangle over an edge takes the slot of the old triangle that had the edge
  // when it is free, so a slot stays where it was (the location hints keep pointing near their
  // cells); the other edges take the remaining cavity slots and two new ones. edgeTri_ is reused
  // to hold the slots.
  const uint32_t taken = stamp_ + 1;  // cannot collide: stamps only grow
  spare_.clear();
  for (size_t j = 0; j < m; ++j) {
    Tri& owner = tris_[edgeTri_[j]];
    if (owner.mark == stamp_) {
      owner.mark = taken;
    } else {
      edgeTri_[j] = kNone;
    }
  }
  for (uint32_t c : cavity_)
    if (tris_[c].mark == stamp_) spare_.push_back(c);
  spare_.push_back(triCount_);
  spare_.push_back(triCount_ + 1);
  triCount_ += 2;
  size_t nextSpare = 0;
  for (size_t j = 0; j < m; ++j)
    if (edgeTri_[j] == kNone) edgeTri_[j] = spare_[nextSpare++];
  for (size_t j = 0; j < m; ++j) {
    const uint32_t slot = edgeTri_[j];
    const uint32_t nextSlot = edgeTri_[j + 1 == m ? 0 : j + 1];
    const uint32_t prevSlot = edgeTri_[j == 0 ? m - 1 : j - 1];
    Tri& tri = tris_[slot];
    tri.v[0] = edges[j].a;
    tri.v[1] = edges[j].b;
    tri.v[2] = p;
    tri.nb[0] = edges[j].outer;
    tri.nb[1] = nextSlot * 3 + 2;
    tri.nb[2] = prevSlot * 3 + 1;
    tri.mark = 0;
    if (edges[j].outer != kNone) tris_[edges[j].outer / 3].nb[edges[j].outer % 3] = slot * 3;
    if (!CircleOf(pts_[edges[j].a], pts_[edges[j].b], u, params_.tolerance, tri.cx, tri.cy, tri.r)) {
      tri.cx = tri.cy = 0.0;
      tri.r = std::numeric_limits<double>::infinity();
    }
  }
  last_ = edgeTri_[0];
  UpdateHints(u, edges.data(), edgeTri_.data(), m);
  ++stamp_;  // past the slot marks used above
  return true;
}

// The circumcircles of the fan (a, b, u), two at a time. Each lane does exactly CircleOf's
// arithmetic for its usual case (no tiny or nearly parallel edges, neither of the first two edges
// horizontal within the tolerance, finite radius); a lane outside that case is redone by CircleOf.
void Triangulator::FanCircles(const FanEdge* edges, const uint32_t* slots, size_t m, const Point2& u) {
  auto single = [&](size_t j) {
    Tri& tri = tris_[slots[j]];
    if (!CircleOf(pts_[edges[j].a], pts_[edges[j].b], u, params_.tolerance, tri.cx, tri.cy, tri.r)) {
      tri.cx = tri.cy = 0.0;
      tri.r = std::numeric_limits<double>::infinity();
    }
  };
  size_t j = 0;
#if defined(__SSE2__)
  const __m128d ux = _mm_set1_pd(u.x), uy = _mm_set1_pd(u.y);
  const __m128d tol = _mm_set1_pd(params_.tolerance);
  const __m128d half = _mm_set1_pd(0.5), zero = _mm_setzero_pd();
  const __m128d tiny = _mm_set1_pd(1e-100), parallel = _mm_set1_pd(1e-10);
  const __m128d infinity = _mm_set1_pd(std::numeric_limits<double>::infinity());
  const __m128d sign = _mm_set1_pd(-0.0);
  for (; j + 1 < m; j += 2) {
    const Point2& a0 = pts_[edges[j].a];
    const Point2& a1 = pts_[edges[j + 1].a];
    const Point2& b0 = pts_[edges[j].b];
    const Point2& b1 = pts_[edges[j + 1].b];
    const __m128d p0x = _mm_set_pd(a1.x, a0.x), p0y = _mm_set_pd(a1.y, a0.y);
    const __m128d p1x = _mm_set_pd(b1.x, b0.x), p1y = _mm_set_pd(b1.y, b0.y);
    const __m128d ax = _mm_sub_pd(p1x, p0x), ay = _mm_sub_pd(p1y, p0y);
    const __m128d bx = _mm_sub_pd(ux, p1x), by = _mm_sub_pd(uy, p1y);
    const __m128d gx = _mm_sub_pd(p0x, ux), gy = _mm_sub_pd(p0y, uy);
    const __m128d sa = _mm_add_pd(_mm_mul_pd(ax, ax), _mm_mul_pd(ay, ay));
    const __m128d sb = _mm_add_pd(_mm_mul_pd(bx, bx), _mm_mul_pd(by, by));
    const __m128d sg = _mm_add_pd(_mm_mul_pd(gx, gx), _mm_mul_pd(gy, gy));
    const __m128d cross = _mm_sub_pd(_mm_mul_pd(ax, by), _mm_mul_pd(ay, bx));
    __m128d ok = _mm_and_pd(_mm_cmpgt_pd(sa, tiny), _mm_cmpgt_pd(sb, tiny));
    ok = _mm_and_pd(ok, _mm_cmpneq_pd(sg, zero));
    ok = _mm_and_pd(ok, _mm_cmpgt_pd(_mm_mul_pd(cross, cross), _mm_mul_pd(_mm_mul_pd(parallel, sa), sb)));
    ok = _mm_and_pd(ok, _mm_cmpge_pd(_mm_andnot_pd(sign, ay), tol));
    ok = _mm_and_pd(ok, _mm_cmpge_pd(_mm_andnot_pd(sign, by), tol));
    const __m128d m1x = _mm_mul_pd(_mm_add_pd(p0x, p1x), half);
    const __m128d m1y = _mm_mul_pd(_mm_add_pd(p0y, p1y), half);
    const __m128d m2x = _mm_mul_pd(_mm_add_pd(p1x, ux), half);
    const __m128d m2y = _mm_mul_pd(_mm_add_pd(p1y, uy), half);
    const __m128d m1 = _mm_div_pd(_mm_xor_pd(ax, sign), ay);
    const __m128d m2 = _mm_div_pd(_mm_xor_pd(bx, sign), by);
    const __m128d cx = _mm_div_pd(
        _mm_sub_pd(_mm_add_pd(_mm_sub_pd(_mm_mul_pd(m1, m1x), _mm_mul_pd(m2, m2x)), m2y), m1y), _mm_sub_pd(m1, m2));
    const __m128d cy = _mm_add_pd(_mm_mul_pd(m1, _mm_sub_pd(cx, m1x)), m1y);
    const __m128d dx = _mm_sub_pd(cx, p1x), dy = _mm_sub_pd(cy, p1y);
    const __m128d r = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)));
    ok = _mm_and_pd(ok, _mm_cmplt_pd(r, infinity));
    const int lanes = _mm_movemask_pd(ok);
    alignas(16) double ocx[2], ocy[2], orad[2];
    _mm_store_pd(ocx, cx);
    _mm_store_pd(ocy, cy);
    _mm_store_pd(orad, r);
    for (int k = 0; k < 2; ++k) {
      if (lanes & (1 << k)) {
        Tri& tri = tris_[slots[j + k]];
        tri.cx = ocx[k];
        tri.cy = ocy[k];
        tri.r = orad[k];
      } else {
        single(j + k);
      }
    }
  }
#endif
  for (; j < m; ++j) single(j);
}

// The common case: a disc-shaped cavity whose boundary every new triangle can see. The boundary
// edges come unordered from the growth; each new triangle's neighbours are the triangles over the
// edges that end where its edge starts and start where it ends. Nothing is written unless the
// edges close into one loop; false leaves the mesh as it was.
bool Triangulator::FastFan(uint32_t p, const Point2& u) {
  const size_t m = boundary_.size();
  if (m != cavity_.size() + 2 || m > kFastFanLimit) return false;
  FanEdge* edges = fastEdges_;
  uint32_t* next = fastNext_;
  uint32_t* slots = fastSlots_;
  for (size_t j = 0; j < m; ++j) {
    const uint32_t h = boundary_[j];
    const Tri& tri = tris_[h / 3];
    const uint32_t k = h % 3;
    edges[j] = {tri.v[k], tri.v[k == 2 ? 0 : k + 1], tri.nb[k]};
  }
  // Which edge starts at which corner: a small open-addressed table over the corner numbers.
  uint8_t* table = fastTable_;
  std::fill(table, table + kFastTableSize, uint8_t{0});
  auto home = [](uint32_t v) { return (v * 2654435761u) >> (32 - kFastTableBits); };
  for (size_t j = 0; j < m; ++j) {
    const uint32_t a = edges[j].a;
    uint32_t h = home(a);
    while (table[h] != 0) {
      if (edges[table[h] - 1].a == a) return false;  // the boundary touches itself
      h = (h + 1) & (kFastTableSize - 1);
    }
    table[h] = static_cast<uint8_t>(j + 1);
  }
  for (size_t j = 0; j < m; ++j) {
    const uint32_t b = edges[j].b;
    uint32_t h = home(b);
    while (table[h] != 0 && edges[table[h] - 1].a != b) h = (h + 1) & (kFastTableSize - 1);
    if (table[h] == 0) return false;
    next[j] = table[h] - 1u;
  }
  {
    size_t j = 0, steps = 0;
    do {
      j = next[j];
      ++steps;
    } while (j != 0 && steps <= m);
    if (steps != m) return false;  // more than one loop
  }
  // Slots: the new triangle over an edge takes the slot of the old triangle that had the edge
  // when it is free, so a slot stays where it was (the location hints keep pointing near their
  // cells); the other edges take the remaining cavity slots and the two new ones.
  const uint32_t taken = stamp_ + 1;  // cannot collide: stamps only grow
  bool waiting = false;
  for (size_t j = 0; j < m; ++j) {
    Tri& owner = tris_[boundary_[j] / 3];
    if (owner.mark == stamp_) {
      owner.mark = taken;
      slots[j] = boundary_[j] / 3;
    } else {
      slots[j] = kNone;
      waiting = true;
    }
  }
  if (waiting) {
    const uint32_t extra[2] = {triCount_, triCount_ + 1};
    size_t c = 0, e = 0;
    for (size_t j = 0; j < m; ++j) {
      if (slots[j] != kNone) continue;
      while (c < cavity_.size() && tris_[cavity_[c]].mark != stamp_) ++c;
      if (c < cavity_.size()) {
        tris_[cavity_[c]].mark = taken;
        slots[j] = cavity_[c++];
      } else {
        slots[j] = extra[e++];
      }
    }
  }
  triCount_ += 2;
  for (size_t j = 0; j < m; ++j) {
    const uint32_t slot = slots[j];
    Tri& tri = tris_[slot];
    tri.v[0] = edges[j].a;
    tri.v[1] = edges[j].b;
    tri.v[2] = p;
    tri.nb[0] = edges[j].outer;
    tri.nb[1] = slots[next[j]] * 3 + 2;
    tri.mark = 0;
    if (edges[j].outer != kNone) tris_[edges[j].outer / 3].nb[edges[j].outer % 3] = slot * 3;
  }
  for (size_t j = 0; j < m; ++j) tris_[slots[next[j]]].nb[2] = slots[j] * 3 + 1;
  FanCircles(edges, slots, m, u);
  last_ = slots[0];
  UpdateHints(u, edges, slots, m);
  ++stamp_;  // past the slot marks used above
  return true;
}

bool Triangulator::Insert(uint32_t p, uint32_t t0) {
  const Point2 u = pts_[p];
  ++stamp_;
  if (!BuildCavity(t0, u)) {
    for (uint32_t c : cavity_) tris_[c].mark = 0;
    return false;
  }
  if (boundaryFacesU_ && FastFan(p, u)) return true;
  for (;;) {
    bool changed = false;
    if (!ShrinkCavity(u, changed)) {
      for (uint32_t c : cavity_) tris_[c].mark = 0;
      return false;
    }
    if (!changed) break;
    Reconnect();
  }
  if (!WriteFan(p, u)) {
    for (uint32_t c : cavity_) tris_[c].mark = 0;
    return false;
  }
  return true;
}

std::vector<TriangleIndices> Triangulator::Run() {
  std::vector<TriangleIndices> out;
  if (count_ > kMaxPoints || !Prepare()) return out;
  const BigVector<uint32_t> order = InsertionOrder(coords_, count_, stride_, finiteCount_);
  // The insertions are bound by memory latency. Points next to each other in the order lie in
  // neighbouring buckets, rarely close enough to disturb each other's walk: a batch of them is
  // located together on the mesh as it stands, and each result is confirmed (or the walk
  // resumed from it) just before its point goes in. When the order runs along a sweep instead
  // (data outside the unit square: sorted input order), neighbours in the order do disturb each
  // other; the batches then shrink while more than 1 point in 32 needs its walk redone.
  constexpr size_t kBatch = 32, kSmallBatch = 8, kWindow = 4096;
  Walker walkers[kBatch];
  const size_t m = order.size();
  size_t batchSize = kBatch, windowPoints = 0, windowRedone = 0;
  for (size_t i = 0; i < m; i += batchSize) {
    if (windowPoints >= kWindow) {
      batchSize = windowRedone * 32 > windowPoints ? kSmallBatch : kBatch;
      windowPoints = windowRedone = 0;
    }
    const size_t batch = std::min(batchSize, m - i);
    // A load that was asked to stop ends here (the caller catches it).
    if ((i & 0xFFFF) < batch) CheckLoadCancel();
    windowPoints += batch;
    walkLimit_ = 64 + 8 * static_cast<uint32_t>(std::sqrt(static_cast<double>(triCount_)));
    size_t walking = batch;
    for (size_t j = 0; j < batch; ++j) {
      const Point2& u = pts_[order[i + j]];
      walkers[j] = {u, StartFor(u), kNone, 0, Walker::kArriving};
      __builtin_prefetch(&tris_[walkers[j].t]);
    }
    while (walking > 0)
      for (size_t j = 0; j < batch; ++j)
        if (walkers[j].state <= Walker::kWalking && !Step(walkers[j])) --walking;
    // The cavities grow from the found triangles into their neighbours and theirs: fetch two
    // rings of triangles, and the corners of the first, for the whole batch at once.
    for (size_t j = 0; j < batch; ++j) {
      const Tri& t = tris_[walkers[j].t];
      for (int e = 0; e < 3; ++e)
        if (t.nb[e] != kNone) __builtin_prefetch(&tris_[t.nb[e] / 3]);
    }
    for (size_t j = 0; j < batch; ++j) {
      const Tri& t = tris_[walkers[j].t];
      for (int e = 0; e < 3; ++e) {
        if (t.nb[e] == kNone) continue;
        const Tri& o = tris_[t.nb[e] / 3];
        for (int f = 0; f < 3; ++f) {
          __builtin_prefetch(&pts_[o.v[f]]);
          if (o.nb[f] != kNone) __builtin_prefetch(&tris_[o.nb[f] / 3]);
        }
      }
    }
    for (size_t j = 0; j < batch; ++j) {
      const uint32_t p = order[i + j];
      const Point2& u = pts_[p];
      if (stamp_ > 0xFFFFFFF0u) {  // stamps wrap only on absurd inputs; start them afresh
        for (uint32_t t = 0; t < triCount_; ++t) tris_[t].mark = 0;
        std::fill(vertexMark_.begin(), vertexMark_.end(), 0);
        stamp_ = 0;
      }
      uint32_t t0 = walkers[j].t;
      if (walkers[j].state != Walker::kFound || !Contains(t0, u)) {
        ++windowRedone;
        walkLimit_ = 64 + 8 * static_cast<uint32_t>(std::sqrt(static_cast<double>(triCount_)));
        if (!Locate(u, walkers[j].state == Walker::kFound ? t0 : kNone, t0)) continue;
      }
      Insert(p, t0);
    }
  }
  const uint32_t n = static_cast<uint32_t>(count_);
  out.reserve(triCount_);  // an upper bound (close for scattered data): saves a pass
  AdviseHugePages(out.data(), out.capacity() * sizeof(TriangleIndices));
  for (uint32_t i = 0; i < triCount_; ++i) {
    const Tri& t = tris_[i];
    if (t.v[0] < n && t.v[1] < n && t.v[2] < n) out.push_back({t.v[0], t.v[1], t.v[2]});
  }
  return out;
}

}  // namespace

bool ComputeCircumcircle(double x0, double y0, double x1, double y1, double x2, double y2, double tolerance,
                         Circumcircle& out) {
  return CircleOf({x0, y0}, {x1, y1}, {x2, y2}, tolerance, out.cx, out.cy, out.radius);
}

bool CircumcircleContains(const Circumcircle& c, double ux, double uy) {
  return InCircle(c.cx, c.cy, c.radius, {ux, uy});
}

std::vector<TriangleIndices> Triangulate(const double* coords, size_t count, size_t stride,
                                         TriangulationParameters& params) {
  if (coords == nullptr || stride < 2) return {};
  try {
    Triangulator t(coords, count, stride, params);
    return t.Run();
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::vector<TriangleIndices> Triangulate(const double* coords, size_t count, size_t stride) {
  TriangulationParameters params;
  return Triangulate(coords, count, stride, params);
}

std::vector<uint32_t> TriangulationInsertionOrder(const double* coords, size_t count, size_t stride) {
  if (coords == nullptr || stride < 2) return {};
  size_t finite = 0;
  for (size_t i = 0; i < count; ++i) finite += Finite(coords + i * stride);
  const BigVector<uint32_t> order = InsertionOrder(coords, count, stride, finite);
  return std::vector<uint32_t>(order.begin(), order.end());
}

}  // namespace tarvex
