// WeldCorners: corners are put in descending x, y, z order, coordinates within the tolerance
// counting as equal, and each corner then merges into the last kept point when it lies within
// the tolerance of it on every axis.
//
// "Equal within tolerance" is not transitive, so it cannot be handed to a sort as a comparison
// (a sort given an inconsistent comparison may even read outside its range). Each axis is
// grouped greedily from the top instead: a group takes every value less than one tolerance
// below its largest value. When the coordinates form clusters narrower than the tolerance and
// further apart than it (where a tolerant comparison is consistent) the groups are exactly
// those clusters, so the order is the tolerant one. Groups are refined axis by axis: x groups,
// y groups inside each, z groups inside those; inside a z group corners go by exact
// coordinates, then by file position. Large ranges are radix sorted on the coordinate bits.
#include "data/WeldCorners.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "data/GraphDataSet.h"

namespace tarvex {
namespace {

// Float input (binary STL) is kept as float: half the memory to sort and move, and the
// arithmetic below is done in double either way, so the result is the same.
template <class T>
struct Corner {
  T c[3];
  uint32_t pos;
};

template <class T>
using KeyOf = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

// Unsigned key whose ascending order is the descending order of v (-0 sorts with +0).
template <class T>
inline KeyOf<T> DescKey(T v) {
  using K = KeyOf<T>;
  constexpr int kTop = sizeof(K) * 8 - 1;
  if (v == 0) v = 0;
  K b;
  std::memcpy(&b, &v, sizeof b);
  b = (b >> kTop) ? static_cast<K>(~b) : static_cast<K>(b | (K{1} << kTop));
  return static_cast<K>(~b);
}

template <class T>
inline bool ExactBefore(const Corner<T>& p, const Corner<T>& q) {
  for (int a = 0; a < 3; ++a) {
    auto kp = DescKey(p.c[a]), kq = DescKey(q.c[a]);
    if (kp != kq) return kp < kq;
  }
  return p.pos < q.pos;
}

constexpr int kDigitBits = 11;
constexpr size_t kBuckets = size_t{1} << kDigitBits;
constexpr size_t kRadixMin = 512;  // below this a comparison sort is faster

template <class T>
class Sorter {
  using Key = KeyOf<T>;
  using CornerT = Corner<T>;
  static constexpr int kDigits = (static_cast<int>(sizeof(Key)) * 8 + kDigitBits - 1) / kDigitBits;

 public:
  // Sorts the permutation perm_[0..n) by keys_[0..n) (LSD radix, stable). keys_ must be filled.
  void RadixSort(size_t n) {
    std::vector<uint32_t> counts(kDigits * kBuckets, 0);
    for (size_t i = 0; i < n; ++i) {
      Key k = keys_[i];
      for (int d = 0; d < kDigits; ++d) ++counts[d * kBuckets + ((k >> (d * kDigitBits)) & (kBuckets - 1))];
    }
    keys2_.resize(std::max(keys2_.size(), n));
    perm2_.resize(std::max(perm2_.size(), n));
    for (int d = 0; d < kDigits; ++d) {
      uint32_t* c = &counts[d * kBuckets];
      int shift = d * kDigitBits;
      if (c[(keys_[0] >> shift) & (kBuckets - 1)] == n) continue;  // every key has this digit
      uint32_t sum = 0;
      for (size_t b = 0; b < kBuckets; ++b) {
        uint32_t t = c[b];
        c[b] = sum;
        sum += t;
      }
      for (size_t i = 0; i < n; ++i) {
        uint32_t at = c[(keys_[i] >> shift) & (kBuckets - 1)]++;
        keys2_[at] = keys_[i];
        perm2_[at] = perm_[i];
      }
      keys_.swap(keys2_);
      perm_.swap(perm2_);
    }
  }

  // Sorts all corners of the input by x and writes them, in that order, to out.
  void SortInputByX(const T* corners, size_t n, CornerT* out) {
    keys_.resize(n);
    perm_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      keys_[i] = DescKey(corners[3 * i]);
      perm_[i] = static_cast<uint32_t>(i);
    }
    RadixSort(n);
    for (size_t i = 0; i < n; ++i) {
      const T* p = corners + 3 * static_cast<size_t>(perm_[i]);
      out[i] = CornerT{{p[0], p[1], p[2]}, perm_[i]};
    }
  }

  // Sorts s[0..n) descending by coordinate axis.
  void SortDesc(CornerT* s, size_t n, int axis) {
    if (n < 2) return;
    if (n < kRadixMin) {
      std::sort(s, s + n,
                [axis](const CornerT& p, const CornerT& q) { return DescKey(p.c[axis]) < DescKey(q.c[axis]); });
      return;
    }
    keys_.resize(std::max(keys_.size(), n));
    perm_.resize(std::max(perm_.size(), n));
    for (size_t i = 0; i < n; ++i) {
      keys_[i] = DescKey(s[i].c[axis]);
      perm_[i] = static_cast<uint32_t>(i);
    }
    RadixSort(n);
    gather_.resize(std::max(gather_.size(), n));
    for (size_t i = 0; i < n; ++i) gather_[i] = s[perm_[i]];
    std::copy(gather_.begin(), gather_.begin() + static_cast<ptrdiff_t>(n), s);
  }

  void Release() {
    keys_ = {};
    keys2_ = {};
    perm_ = {};
    perm2_ = {};
    gather_ = {};
  }

 private:
  BigVector<Key> keys_, keys2_;
  BigVector<uint32_t> perm_, perm2_;
  BigVector<CornerT> gather_;
};

// Calls f(group, size) for each greedy group of s[0..n), which is sorted descending on axis.
template <class T, class F>
void ForEachGroup(Corner<T>* s, size_t n, int axis, double tol, F&& f) {
  size_t a = 0;
  while (a < n) {
    double top = static_cast<double>(s[a].c[axis]);
    size_t b = a + 1;
    while (b < n && top - static_cast<double>(s[b].c[axis]) < tol) ++b;
    f(s + a, b - a);
    a = b;
  }
}

template <class T>
void Weld(const T* corners, size_t count, WeldedPoints& out) {
  out.Points = {};
  out.CornerPoint = {};
  out.XMin = out.XMax = out.YMin = out.YMax = out.ZMin = out.ZMax = 0;
  if (count == 0) return;

  // Per axis over the finite coordinates only (an axis without any stays at zero).
  T lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool seen[3] = {false, false, false};
  for (size_t i = 0; i < count; ++i) {
    const T* p = corners + 3 * i;
    for (int a = 0; a < 3; ++a) {
      if (!std::isfinite(p[a])) continue;
      if (!seen[a]) {
        lo[a] = hi[a] = p[a];
        seen[a] = true;
      }
      if (p[a] < lo[a]) lo[a] = p[a];
      if (p[a] > hi[a]) hi[a] = p[a];
    }
  }
  out.XMin = lo[0], out.XMax = hi[0], out.YMin = lo[1], out.YMax = hi[1], out.ZMin = lo[2], out.ZMax = hi[2];
  double tol[3];
  for (int a = 0; a < 3; ++a) {
    double extent = static_cast<double>(hi[a]) - static_cast<double>(lo[a]);
    tol[a] = extent < kEqualityThreshold ? kEqualityThreshold : extent / 100000.0;
  }

  BigVector<Corner<T>> sorted(count);
  {
    Sorter<T> sorter;
    sorter.SortInputByX(corners, count, sorted.data());
    ForEachGroup(sorted.data(), count, 0, tol[0], [&](Corner<T>* gx, size_t nx) {
      if (nx < 2) return;
      sorter.SortDesc(gx, nx, 1);
      ForEachGroup(gx, nx, 1, tol[1], [&](Corner<T>* gy, size_t ny) {
        if (ny < 2) return;
        sorter.SortDesc(gy, ny, 2);
        ForEachGroup(gy, ny, 2, tol[2], [&](Corner<T>* gz, size_t nz) {
          if (nz > 1) std::sort(gz, gz + nz, ExactBefore<T>);
        });
      });
    });
  }

  // Sized for the worst case; pages never written are never touched.
  out.Points.resize(3 * count);
  out.CornerPoint.resize(count);
  double* pts = out.Points.data();
  const Corner<T>* s = sorted.data();
  size_t kept = 0;
  const double* last = nullptr;
  for (size_t i = 0; i < count; ++i) {
    double c[3] = {static_cast<double>(s[i].c[0]), static_cast<double>(s[i].c[1]), static_cast<double>(s[i].c[2])};
    if (!last || !(std::fabs(c[0] - last[0]) < tol[0] && std::fabs(c[1] - last[1]) < tol[1] &&
                   std::fabs(c[2] - last[2]) < tol[2])) {
      double* p = pts + 3 * kept++;
      p[0] = c[0], p[1] = c[1], p[2] = c[2];
      last = p;
    }
    out.CornerPoint[s[i].pos] = static_cast<uint32_t>(kept - 1);
  }
  out.Points.resize(3 * kept);
}

}  // namespace

void WeldCorners(const double* corners, size_t count, WeldedPoints& out) { Weld(corners, count, out); }
void WeldCorners(const float* corners, size_t count, WeldedPoints& out) { Weld(corners, count, out); }

}  // namespace tarvex
