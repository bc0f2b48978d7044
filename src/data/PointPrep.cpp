// Point-list preparation: sorting, stripping, thinning, grids, groups, endpoint merging and
// plane triangulation over a reader's working lists.
#include "data/PointPrep.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <system_error>
#include <thread>

#include "data/Triangulation.h"

namespace tarvex {

namespace {

bool Equal(double a, double b) { return std::fabs(a - b) < kEqualityThreshold; }

// A point with its sort key (k[0] first) and its position before sorting.
struct SortRec {
  double k[3];
  union {
    uint32_t index;
    double value;  // a single-value row carried along instead of its position (bucket sort)
  };
};

// Three-key order with the equality threshold. It is not a strict weak order for keys that
// differ by less than the threshold without being equal, so only merge sorting is used on it:
// merging never reads outside its ranges whatever the comparator answers.
// A NaN key sorts after every number and ties with another NaN, so one missing value cannot
// scramble the order of the numbers around it.
bool RecLess(const SortRec& a, const SortRec& b) {
  for (int i = 0; i < 3; ++i) {
    const bool na = std::isnan(a.k[i]), nb = std::isnan(b.k[i]);
    if (na || nb) {
      if (na != nb) return nb;
      continue;
    }
    if (!(std::fabs(a.k[i] - b.k[i]) < kEqualityThreshold)) return a.k[i] < b.k[i];
  }
  return false;
}

// Plain lexicographic order. On finite keys that are 0 or at least 2^-968 in magnitude, two
// different keys differ by at least the threshold, so this is exactly RecLess there, and it is
// a strict weak order that the fast introsort may use.
bool ExactLess(const SortRec& a, const SortRec& b) {
  if (a.k[0] != b.k[0]) return a.k[0] < b.k[0];
  if (a.k[1] != b.k[1]) return a.k[1] < b.k[1];
  return a.k[2] < b.k[2];
}

bool TameKey(double v) { return std::isfinite(v) && (v == 0 || std::fabs(v) >= 0x1p-968); }

using RecVector = BigVector<SortRec>;

// Sorts recs into at most two sorted runs, [0, mid) and [mid, n); returns mid (n when the
// whole vector is one run). Large lists sort their halves on two cores.
template <class Sort, class Less>
size_t SortHalves(RecVector& recs, Sort sort, Less less) {
  const size_t n = recs.size();
  constexpr size_t kParallelMin = size_t{1} << 16;
  if (n >= kParallelMin && std::thread::hardware_concurrency() >= 2) {
    auto mid = recs.begin() + static_cast<std::ptrdiff_t>(n / 2);
    bool threaded = false;
    try {
      std::thread other([&] { sort(recs.begin(), mid, less); });
      sort(mid, recs.end(), less);
      other.join();
      threaded = true;
    } catch (const std::system_error&) {
    }
    if (threaded) return n / 2;
  }
  sort(recs.begin(), recs.end(), less);
  return n;
}

struct ExactOrder {
  bool operator()(const SortRec& a, const SortRec& b) const { return ExactLess(a, b); }
};
struct ThresholdOrder {
  bool operator()(const SortRec& a, const SortRec& b) const { return RecLess(a, b); }
};

// Sorts recs in the point order into at most two runs (see SortHalves) and calls
// visit(data, n, mid, less) with the comparison that ordered them.
template <class Visit>
void SortRuns(RecVector& recs, Visit visit) {
  const size_t n = recs.size();
  bool sorted = true, tame = true;
  for (size_t i = 0; i < n; ++i) {
    const SortRec& r = recs[i];
    tame = tame && TameKey(r.k[0]) && TameKey(r.k[1]) && TameKey(r.k[2]);
    if (i > 0 && sorted) sorted = !RecLess(r, recs[i - 1]);
  }
  using It = RecVector::iterator;
  if (sorted) {
    visit(recs.data(), n, n, ThresholdOrder{});
  } else if (tame) {
    visit(recs.data(), n,
          SortHalves(
              recs, [](It b, It e, auto less) { std::sort(b, e, less); }, ExactOrder{}),
          ExactOrder{});
  } else {
    visit(recs.data(), n,
          SortHalves(
              recs, [](It b, It e, auto less) { std::stable_sort(b, e, less); }, ThresholdOrder{}),
          ThresholdOrder{});
  }
}

// Sorts recs into one run.
void SortRecords(RecVector& recs) {
  SortRuns(recs, [&recs](SortRec* r, size_t n, size_t mid, auto less) {
    if (mid == n) return;
    RecVector merged(n);
    std::merge(r, r + mid, r + mid, r + n, merged.begin(), less);
    recs.swap(merged);
  });
}

bool Repeats(const SortRec& prev, const SortRec& cur) {
  return std::fabs(cur.k[0] - prev.k[0]) <= kEqualityThreshold &&
         std::fabs(cur.k[1] - prev.k[1]) <= kEqualityThreshold && std::fabs(cur.k[2] - prev.k[2]) <= kEqualityThreshold;
}

// Drops repeated records (all three keys within the threshold of the previous record) and,
// with thin, records whose first two keys equal those of the record kept before them.
// Returns the number kept; the kept records are moved to the front.
size_t StripRecords(SortRec* recs, size_t n, bool thin) {
  if (n == 0) return 0;
  size_t kept = 1;
  for (size_t i = 1; i < n; ++i) {
    if (!Repeats(recs[i - 1], recs[i])) recs[kept++] = recs[i];
  }
  if (!thin) return kept;
  size_t out = 1;
  for (size_t i = 1; i < kept; ++i) {
    const SortRec& last = recs[out - 1];
    if (Equal(recs[i].k[0], last.k[0]) && Equal(recs[i].k[1], last.k[1])) continue;
    recs[out++] = recs[i];
  }
  return out;
}

// Records of points [from, from + n) keyed y, x, z.
RecVector PointRecords(const PointList& list, size_t from) {
  const size_t n = list.Count() - from;
  RecVector recs(n);
  const double* p = list.xyz.data() + from * 3;
  for (size_t i = 0; i < n; ++i, p += 3) recs[i] = SortRec{{p[1], p[0], p[2]}, static_cast<uint32_t>(i)};
  return recs;
}

// Value rows of points [from, ...) in the order of recs[0..m), as a separate block.
BigVector<double> GatherRows(const PointList& list, size_t from, const SortRec* recs, size_t m) {
  const size_t w = static_cast<size_t>(list.valueWidth);
  BigVector<double> rows(m * w);
  const double* base = list.values.data() + from * w;
  for (size_t i = 0; i < m; ++i) std::copy_n(base + recs[i].index * w, w, rows.data() + i * w);
  return rows;
}

// Replaces points [from, end) by the records' points (keys y, x, z) and, when rows travel,
// their value rows.
void ReplaceTail(PointList& list, size_t from, const SortRec* recs, size_t m, bool travel) {
  if (travel) {
    BigVector<double> rows = GatherRows(list, from, recs, m);
    const size_t w = static_cast<size_t>(list.valueWidth);
    list.values.resize(from * w);
    list.values.insert(list.values.end(), rows.begin(), rows.end());
  }
  list.xyz.resize((from + m) * 3);
  double* p = list.xyz.data() + from * 3;
  for (size_t i = 0; i < m; ++i, p += 3) {
    p[0] = recs[i].k[1];
    p[1] = recs[i].k[0];
    p[2] = recs[i].k[2];
  }
}

template <class GetY>
bool DetectGridBy(size_t count, GetY y, int32_t& columns, int32_t& rows) {
  columns = rows = 0;
  if (count < 4 || count > static_cast<size_t>(INT32_MAX)) return false;
  size_t firstLength = 0, rowLength = 0, rowCount = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && !Equal(y(i), y(i - 1))) {
      if (rowCount == 0)
        firstLength = rowLength;
      else if (rowLength != firstLength)
        return false;
      ++rowCount;
      rowLength = 0;
    }
    ++rowLength;
  }
  if (rowCount == 0) return false;  // a single row
  if (rowLength != firstLength || firstLength < 2) return false;
  ++rowCount;
  columns = static_cast<int32_t>(firstLength);
  rows = static_cast<int32_t>(rowCount);
  return true;
}

bool FinitePlane(const SortRec& r) { return std::isfinite(r.k[0]) && std::isfinite(r.k[1]); }

// Moves the records whose plane position (keys 0 and 1) is not finite behind the others,
// keeping the order on both sides; returns how many finite ones lead. Such points stay in the
// list but no triangle can use them.
size_t FiniteFirst(SortRec* recs, size_t n) {
  return static_cast<size_t>(std::stable_partition(recs, recs + n, FinitePlane) - recs);
}

// Triangulates coordinates that are all finite (the caller has left the others out).
std::vector<TriangleIndices> TriangulateFinite(const double* xyz, size_t n) {
  if (n < 3) return {};
  return Triangulate(xyz, n, 3);
}

// Room for extra more elements, growing geometrically (groups append many small batches).
void MakeRoom(ElementList& elements, size_t extra) {
  const size_t want = elements.size() + extra;
  if (want > elements.capacity()) elements.reserve(std::max(want, elements.capacity() * 2));
}

void AppendTriangles(ElementList& elements, const std::vector<TriangleIndices>& tris, size_t offset) {
  MakeRoom(elements, tris.size());
  for (const TriangleIndices& t : tris) {
    uint32_t idx[3] = {static_cast<uint32_t>(t[0] + offset), static_cast<uint32_t>(t[1] + offset),
                       static_cast<uint32_t>(t[2] + offset)};
    AppendElement(elements, 3, idx);
  }
}

}  // namespace

void AppendElement(ElementList& elements, int count, const uint32_t* indices) {
  GraphElement e;
  e.Type = static_cast<uint32_t>(count - 1);
  for (int i = 0; i < count; ++i) e.Index[i] = indices[i];
  elements.push_back(e);
}

PointBounds ComputePointBounds(const double* xyz, size_t count) {
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool seen[3] = {false, false, false};
  for (size_t i = 0; i < count; ++i) {
    const double* p = xyz + i * 3;
    for (int a = 0; a < 3; ++a) {
      const double v = p[a];
      if (!std::isfinite(v)) continue;  // a missing value widens nothing
      if (!seen[a]) {
        lo[a] = hi[a] = v;
        seen[a] = true;
      } else if (v < lo[a]) {
        lo[a] = v;
      } else if (v > hi[a]) {
        hi[a] = v;
      }
    }
  }
  return PointBounds{lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]};
}

bool PointLess(const double* a, const double* b) {
  SortRec ra{{a[1], a[0], a[2]}, 0}, rb{{b[1], b[0], b[2]}, 0};
  return RecLess(ra, rb);
}

namespace {

// Scattered ordinary coordinates: deal the points into buckets by y (a monotone function of y,
// so buckets are in order and equal ys share one), then sort each small bucket by the plain
// three-key comparison. Much less data moves than in a comparison sort of the whole list.
// False (out untouched) when the list holds other than ordinary numbers or has a single y:
// the general path handles those. out has room for the points from `from` on. With
// carryValues the records carry the points' single values instead of their positions.
bool BucketSort(const PointList& list, size_t from, SortRec* out, bool carryValues) {
  const size_t n = list.Count() - from;
  const double* p = list.xyz.data() + from * 3;
  double yMin = p[1], yMax = p[1];
  for (size_t i = 0; i < n; ++i) {
    const double* q = p + i * 3;
    if (!TameKey(q[0]) || !TameKey(q[1]) || !TameKey(q[2])) return false;
    yMin = std::min(yMin, q[1]);
    yMax = std::max(yMax, q[1]);
  }
  const double range = yMax - yMin;
  if (!(range > 0) || !std::isfinite(range)) return false;
  const size_t buckets = std::max<size_t>(1, n / 16);
  const double scale = static_cast<double>(buckets) / range;
  auto bucketOf = [&](double y) {
    const double b = (y - yMin) * scale;
    return b >= static_cast<double>(buckets - 1) ? buckets - 1 : static_cast<size_t>(b);
  };
  std::vector<size_t> start(buckets + 1, 0);
  for (size_t i = 0; i < n; ++i) ++start[bucketOf(p[i * 3 + 1]) + 1];
  for (size_t k = 0; k < buckets; ++k) start[k + 1] += start[k];
  std::vector<size_t> fill(start.begin(), start.end() - 1);
  for (size_t i = 0; i < n; ++i) {
    const double* q = p + i * 3;
    SortRec& r = out[fill[bucketOf(q[1])]++];
    r.k[0] = q[1];
    r.k[1] = q[0];
    r.k[2] = q[2];
    if (carryValues)
      r.value = list.values[from + i];
    else
      r.index = static_cast<uint32_t>(i);
  }
  fill = {};
  auto sortBuckets = [&](size_t b0, size_t b1) {
    for (size_t k = b0; k < b1; ++k)
      if (start[k + 1] - start[k] > 1) std::sort(out + start[k], out + start[k + 1], ExactOrder{});
  };
  // Two cores: split the buckets where half the points are.
  const size_t split = static_cast<size_t>(std::lower_bound(start.begin(), start.end(), n / 2) - start.begin());
  const size_t mid = std::min(split, buckets);
  bool threaded = false;
  if (std::thread::hardware_concurrency() >= 2) {
    try {
      std::thread other([&] { sortBuckets(0, mid); });
      sortBuckets(mid, buckets);
      other.join();
      threaded = true;
    } catch (const std::system_error&) {
    }
  }
  if (!threaded) sortBuckets(0, buckets);
  return true;
}

// Carves n objects of T from the front of scratch; nullptr (scratch unchanged) when they do not
// fit.
template <class T>
T* Lend(std::span<char>& scratch, size_t n) {
  void* p = scratch.data();
  size_t space = scratch.size();
  if (!p || n > space / sizeof(T) || !std::align(alignof(T), n * sizeof(T), p, space)) return nullptr;
  T* out = std::uninitialized_default_construct_n(static_cast<T*>(p), n) - n;
  scratch = std::span<char>(static_cast<char*>(p) + n * sizeof(T), space - n * sizeof(T));
  return out;
}

bool InPointOrder(const double* xyz, size_t n) {
  for (size_t i = 1; i < n; ++i)
    if (PointLess(xyz + i * 3, xyz + (i - 1) * 3)) return false;
  return true;
}

// Strip (and thin) of points already in order, in place: nothing moves until the first point
// dropped.
void StripInPlace(PointList& list, size_t from, bool thin, bool travel) {
  const size_t n = list.Count() - from;
  const size_t w = travel ? static_cast<size_t>(list.valueWidth) : 0;
  double* xyz = list.xyz.data() + from * 3;
  double* rows = travel ? list.values.data() + from * w : nullptr;
  // Keys y, x, z as the sort records hold them.
  SortRec prev{}, last{};
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    const double* q = xyz + i * 3;
    const SortRec cur{{q[1], q[0], q[2]}, 0};
    const bool drop =
        (i > 0 && Repeats(prev, cur)) || (thin && kept > 0 && Equal(cur.k[0], last.k[0]) && Equal(cur.k[1], last.k[1]));
    prev = cur;
    if (drop) continue;
    last = cur;
    if (kept != i) {
      std::copy_n(q, 3, xyz + kept * 3);
      if (w > 0) std::copy_n(rows + i * w, w, rows + kept * w);
    }
    ++kept;
  }
  list.xyz.resize((from + kept) * 3);
  if (travel) list.values.resize((from + kept) * w);
}

}  // namespace

void SortAndStrip(PointList& list, size_t from, bool thin, std::span<char> scratch) {
  const bool travel = list.ValuesTravel();
  if (!travel) list.values.clear();
  if (from >= list.Count()) return;
  const size_t n = list.Count() - from;
  if (InPointOrder(list.xyz.data() + from * 3, n)) {
    StripInPlace(list, from, thin, travel);
    return;
  }
  // Writes the sorted runs [0, mid) and [mid, count) of r, merged, into the point list,
  // stripping on the way, so no merged copy of the records is needed.
  auto emit = [&](const SortRec* r, size_t count, size_t mid, auto less, bool carried = false) {
    const SortRec *a = r, *aEnd = a + mid, *b = aEnd, *bEnd = r + count;
    const size_t w = travel ? static_cast<size_t>(list.valueWidth) : 0;
    BigVector<double> ownRows;
    // Values the records carry are written in place, like the points.
    double* rows = carried ? list.values.data() + from : travel ? Lend<double>(scratch, count * w) : nullptr;
    if (travel && !rows) {
      ownRows.resize(count * w);
      rows = ownRows.data();
    }
    const double* oldRows = list.values.data() + from * w;
    double* out = list.xyz.data() + from * 3;
    size_t kept = 0;
    const SortRec* prev = nullptr;
    const SortRec* last = nullptr;
    while (a < aEnd || b < bEnd) {
      const SortRec* cur = (b == bEnd || (a < aEnd && !less(*b, *a))) ? a++ : b++;
      const bool drop = (prev && Repeats(*prev, *cur)) ||
                        (thin && last && Equal(cur->k[0], last->k[0]) && Equal(cur->k[1], last->k[1]));
      prev = cur;
      if (drop) continue;
      last = cur;
      out[kept * 3] = cur->k[1];
      out[kept * 3 + 1] = cur->k[0];
      out[kept * 3 + 2] = cur->k[2];
      if (carried)
        rows[kept] = cur->value;
      else if (w == 1)
        rows[kept] = oldRows[cur->index];
      else if (w > 0)
        std::copy_n(oldRows + cur->index * w, w, rows + kept * w);
      ++kept;
    }
    list.xyz.resize((from + kept) * 3);
    if (carried) {
      list.values.resize(from + kept);
    } else if (travel && from == 0 && !ownRows.empty()) {
      ownRows.resize(kept * w);
      list.values.swap(ownRows);
    } else if (travel) {
      // Rows borrowed from the scratch (or behind `from`): copied into place.
      list.values.resize(from * w);
      list.values.insert(list.values.end(), rows, rows + kept * w);
    }
  };
  constexpr size_t kBucketMin = size_t{1} << 16;
  if (n >= kBucketMin) {
    RecVector own;
    SortRec* recs = Lend<SortRec>(scratch, n);
    if (!recs) {
      own.resize(n);
      recs = own.data();
    }
    const bool carry = travel && list.valueWidth == 1;
    if (BucketSort(list, from, recs, carry)) {
      emit(recs, n, n, ExactOrder{}, carry);
      return;
    }
  }
  RecVector recs = PointRecords(list, from);
  SortRuns(recs, emit);
}

bool DetectGrid(const double* xyz, size_t count, int32_t& columns, int32_t& rows) {
  return DetectGridBy(
      count, [xyz](size_t i) { return xyz[i * 3 + 1]; }, columns, rows);
}

void AppendGridQuads(ElementList& elements, size_t first, int32_t columns, int32_t rows) {
  if (rows < 2 || columns < 2) return;
  const size_t c = static_cast<size_t>(columns), r = static_cast<size_t>(rows);
  MakeRoom(elements, (c - 1) * (r - 1));
  for (size_t col = 0; col + 1 < c; ++col) {
    for (size_t row = 0; row + 1 < r; ++row) {
      const size_t a = first + row * c + col;
      elements.push_back(GraphElement{kElementQuad,
                                      {static_cast<uint32_t>(a), static_cast<uint32_t>(a + 1),
                                       static_cast<uint32_t>(a + c), static_cast<uint32_t>(a + c + 1)}});
    }
  }
}

bool WholeListGrid(PointList& list, int32_t& columns, int32_t& rows) {
  if (DetectGrid(list.xyz.data(), list.Count(), columns, rows)) {
    AppendGridQuads(list.elements, 0, columns, rows);
    return true;
  }
  list.elements.clear();
  columns = rows = 0;
  return false;
}

bool GroupGrid(PointList& list, size_t first) {
  if (first >= list.Count()) return false;
  RecVector recs = PointRecords(list, first);
  SortRecords(recs);
  size_t m = StripRecords(recs.data(), recs.size(), false);
  int32_t columns = 0, rows = 0;
  if (!DetectGridBy(
          m, [&recs](size_t i) { return recs[i].k[0]; }, columns, rows))
    return false;
  const bool travel = list.ValuesTravel();
  if (!travel) list.values.clear();
  ReplaceTail(list, first, recs.data(), m, travel);
  AppendGridQuads(list.elements, first, columns, rows);
  return true;
}

bool GroupTriangulate(PointList& list, size_t first) {
  if (first >= list.Count()) return false;
  RecVector recs = PointRecords(list, first);
  SortRecords(recs);
  size_t m = StripRecords(recs.data(), recs.size(), true);
  const size_t finite = FiniteFirst(recs.data(), m);
  BigVector<double> plane(finite * 3);
  for (size_t i = 0; i < finite; ++i) {
    plane[i * 3] = recs[i].k[1];
    plane[i * 3 + 1] = recs[i].k[0];
    plane[i * 3 + 2] = recs[i].k[2];
  }
  std::vector<TriangleIndices> tris = TriangulateFinite(plane.data(), finite);
  if (tris.empty()) return false;
  const bool travel = list.ValuesTravel();
  if (!travel) list.values.clear();
  ReplaceTail(list, first, recs.data(), m, travel);
  AppendTriangles(list.elements, tris, first);
  return true;
}

void MergeEndpoints(PointList& list) {
  const size_t n = list.Count();
  if (n <= 2 || list.elements.empty()) return;
  RecVector recs(n);
  for (size_t i = 0; i < n; ++i) {
    const double* p = list.xyz.data() + i * 3;
    recs[i] = SortRec{{p[0], p[1], p[2]}, static_cast<uint32_t>(i)};
  }
  SortRecords(recs);
  std::vector<uint32_t> mergedOf(n);
  BigVector<double> merged;
  merged.reserve(n * 3);
  for (size_t i = 0; i < n; ++i) {
    const SortRec& r = recs[i];
    size_t m = merged.size() / 3;
    if (m == 0 || !Equal(r.k[0], merged[(m - 1) * 3]) || !Equal(r.k[1], merged[(m - 1) * 3 + 1]) ||
        !Equal(r.k[2], merged[(m - 1) * 3 + 2])) {
      merged.insert(merged.end(), {r.k[0], r.k[1], r.k[2]});
      ++m;
    }
    mergedOf[r.index] = static_cast<uint32_t>(m - 1);
  }
  const size_t mergedCount = merged.size() / 3;
  for (GraphElement& e : list.elements) {
    int count = ElementPointCount(e.Type);
    for (int k = 0; k < count; ++k)
      if (e.Index[k] < n) e.Index[k] = mergedOf[e.Index[k]];
  }
  if (list.ValuesTravel()) {
    const size_t w = static_cast<size_t>(list.valueWidth);
    BigVector<double> rows(mergedCount * w);
    for (size_t i = 0; i < n; ++i) std::copy_n(list.values.data() + i * w, w, rows.data() + mergedOf[i] * w);
    list.values.swap(rows);
  } else {
    list.values.clear();
  }
  list.xyz.swap(merged);
}

void PlaneRotation::Apply(const double p[3], double out[3]) const {
  for (int r = 0; r < 3; ++r) out[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2];
}

PlaneRotation RotationToZ(const double d[3]) {
  PlaneRotation rot{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  const double cosA = d[2];  // d · (0, 0, 1)
  if (cosA > 0.99999999) return rot;
  double angle = cosA < -0.99999999 ? std::numbers::pi : std::acos(cosA);
  // Axis d × (0, 0, 1); for d exactly (0, 0, -1) it is zero and the half turn negates all.
  double k[3] = {d[1], -d[0], 0.0};
  double len = std::sqrt(k[0] * k[0] + k[1] * k[1]);
  if (len > 0) {
    k[0] /= len;
    k[1] /= len;
  }
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  // Rodrigues: R = c I + s [k]x + t k kᵀ.
  const double K[3][3] = {{0, -k[2], k[1]}, {k[2], 0, -k[0]}, {-k[1], k[0], 0}};
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) rot.m[r][col] = (r == col ? c : 0.0) + s * K[r][col] + t * k[r] * k[col];
  return rot;
}

bool PlaneTriangulate(PointList& list, const double d[3]) {
  const size_t n = list.Count();
  if (n < 2) return false;
  PointBounds b = ComputePointBounds(list.xyz.data(), n);
  const double centre[3] = {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, (b.zMin + b.zMax) / 2};
  const PlaneRotation rot = RotationToZ(d);
  RecVector recs(n);
  for (size_t i = 0; i < n; ++i) {
    const double* p = list.xyz.data() + i * 3;
    double moved[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]}, t[3];
    rot.Apply(moved, t);
    recs[i] = SortRec{{t[1], t[0], t[2]}, static_cast<uint32_t>(i)};
  }
  SortRecords(recs);
  size_t m = StripRecords(recs.data(), recs.size(), true);
  const size_t finite = FiniteFirst(recs.data(), m);
  BigVector<double> plane(finite * 3);
  for (size_t i = 0; i < finite; ++i) {
    plane[i * 3] = recs[i].k[1];
    plane[i * 3 + 1] = recs[i].k[0];
    plane[i * 3 + 2] = recs[i].k[2];
  }
  std::vector<TriangleIndices> tris = TriangulateFinite(plane.data(), finite);
  if (tris.empty()) return false;
  BigVector<double> xyz(m * 3);
  for (size_t i = 0; i < m; ++i) std::copy_n(list.xyz.data() + recs[i].index * 3, 3, xyz.data() + i * 3);
  if (list.ValuesTravel()) {
    BigVector<double> rows = GatherRows(list, 0, recs.data(), m);
    list.values.swap(rows);
  } else {
    list.values.clear();
  }
  list.xyz.swap(xyz);
  list.elements.clear();
  AppendTriangles(list.elements, tris, 0);
  return true;
}

}  // namespace tarvex
