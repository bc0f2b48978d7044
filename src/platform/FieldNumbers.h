// Number kernels of the data file readers: conversions of one field that give exactly what
// ParseDouble (strtod rules) gives, through fast paths for the commonest forms, and the byte
// classes and line-end count that cut a comma-separated file. No locale, no allocation.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/NumberText.h"

namespace tarvex {

// Powers of ten that doubles hold exactly.
inline constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A field that is exactly [sign] digits [. digits] [e|E [sign] digits] with at most 15
// significant digits and a decimal exponent within ±22 converts with one correctly rounded
// multiplication or division (both operands are exact doubles), which is what strtod gives.
// Anything else goes to the general conversion. This covers every number written with %e.
inline double ParseFieldNumber(const char* p, const char* end) {
  const char* const begin = p;
  bool neg = false;
  if (p < end && (*p == '-' || *p == '+')) neg = *p++ == '-';
  uint64_t mant = 0;
  int digits = 0, scale = 0;
  const char* d0 = p;
  while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
    if (digits > 0 || *p != '0') ++digits;
    mant = mant * 10 + static_cast<uint64_t>(*p - '0');
    if (digits > 15) return ParseDouble(begin, end);
    ++p;
  }
  bool any = p > d0;
  if (p < end && *p == '.') {
    ++p;
    const char* f0 = p;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
      if (digits > 0 || *p != '0') ++digits;
      mant = mant * 10 + static_cast<uint64_t>(*p - '0');
      if (digits > 15) return ParseDouble(begin, end);
      ++p;
      --scale;
    }
    any = any || p > f0;
  }
  if (!any) return ParseDouble(begin, end);
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool eneg = false;
    if (p < end && (*p == '-' || *p == '+')) eneg = *p++ == '-';
    const char* e0 = p;
    int ex = 0;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10 && ex < 10000) ex = ex * 10 + (*p++ - '0');
    if (p == e0) return ParseDouble(begin, end);
    scale += eneg ? -ex : ex;
  }
  if (p != end || scale < -22 || scale > 22) return ParseDouble(begin, end);
  double v = static_cast<double>(mant);
  v = scale < 0 ? v / kExactPow10[-scale] : v * kExactPow10[scale];
  return neg ? -v : v;
}

// Byte classes for cutting the lines of a comma-separated data file: ordinary, field
// separator, line end.
enum : unsigned char { kFieldByteOrdinary = 0, kFieldByteSeparator = 1, kFieldByteLineEnd = 2 };
constexpr std::array<unsigned char, 256> MakeFieldByteClasses() {
  std::array<unsigned char, 256> t{};
  t[','] = t[' '] = t['\t'] = t['"'] = kFieldByteSeparator;
  t['\r'] = t['\n'] = kFieldByteLineEnd;
  return t;
}
inline constexpr std::array<unsigned char, 256> kFieldByteClasses = MakeFieldByteClasses();
inline unsigned char FieldByteClass(char c) { return kFieldByteClasses[static_cast<unsigned char>(c)]; }

// printf's "%e" layout, [-]d.dddddde[+-]dd, ending at a separator, a line end or `end`: the
// commonest field by far. Seven digits and a power of ten within 10^22 are exact doubles, so
// one multiplication or division rounds exactly as strtod does. Returns the position after
// the field, or nullptr when the field has another form (the caller then takes the general
// path).
// Always inlined: it runs once per field in the readers' innermost loop.
[[gnu::always_inline]] inline const char* ParseFixedE(const char* p, const char* end, double& out) {
  if constexpr (std::endian::native != std::endian::little) return nullptr;
  const bool neg = *p == '-';
  const char* q = p + (neg ? 1 : 0);
  if (end - q < 12) return nullptr;
  uint64_t w;
  std::memcpy(&w, q, 8);
  // Byte 1 must be '.', the other seven digits: put a zero digit in place of the point, then
  // subtract '0' from every byte; each must come out below 10.
  if (((w >> 8) & 0xff) != '.') return nullptr;
  w = (w & ~uint64_t{0xff00}) | uint64_t{'0'} << 8;
  const uint64_t d = w - 0x3030303030303030ull;
  // A byte below '0' borrows into its neighbour or sets its top bit; a byte above '9' gets
  // a value of 10 or more once 6 is added.
  if (((d | (d + 0x0606060606060606ull)) & 0xf0f0f0f0f0f0f0f0ull) != 0) return nullptr;
  if ((q[8] | 0x20) != 'e' || (q[9] != '+' && q[9] != '-')) return nullptr;
  const unsigned e1 = static_cast<unsigned char>(q[10] - '0'), e2 = static_cast<unsigned char>(q[11] - '0');
  if (e1 > 9 || e2 > 9) return nullptr;
  const char* const after = q + 12;
  if (after < end && FieldByteClass(*after) == kFieldByteOrdinary) return nullptr;
  const int scale = (q[9] == '-' ? -int(e1 * 10 + e2) : int(e1 * 10 + e2)) - 6;
  if (scale < -22 || scale > 22) return nullptr;
  // Digits in byte order: d0 (byte 0), byte 1 is the zeroed point, d1..d6 (bytes 2..7).
  const uint64_t b = d;  // bytes in file order, little-endian
  const uint32_t frac = static_cast<uint32_t>((b >> 16) & 0xff) * 100000 +
                        static_cast<uint32_t>((b >> 24) & 0xff) * 10000 +
                        static_cast<uint32_t>((b >> 32) & 0xff) * 1000 + static_cast<uint32_t>((b >> 40) & 0xff) * 100 +
                        static_cast<uint32_t>((b >> 48) & 0xff) * 10 + static_cast<uint32_t>((b >> 56) & 0xff);
  const uint32_t mant = static_cast<uint32_t>(b & 0xff) * 1000000 + frac;
  double v = static_cast<double>(mant);
  v = scale < 0 ? v / kExactPow10[-scale] : v * kExactPow10[scale];
  // Signs of measured data are a coin toss for the branch predictor; a multiplication by
  // ±1 is exact and gives -0 for a negative zero, as strtod does.
  static constexpr double kSign[2] = {1.0, -1.0};
  out = v * kSign[neg];
  return after;
}

// Line ends in [p, end) (LF, CR LF, or a lone CR): an upper bound of the data lines there
// when `end` is a line start.
std::size_t CountLineEnds(const char* p, const char* end);

}  // namespace tarvex
