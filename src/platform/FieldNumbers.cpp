#include "platform/FieldNumbers.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tarvex {

size_t CountLineEnds(const char* p, const char* end) {
  size_t n = 0;
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  while (end - p >= 17) {
    // Byte counters (a match is -1, so subtracting adds 1), summed before they can wrap.
    __m128i counts = _mm_setzero_si128();
    for (int k = 0; k < 255 && end - p >= 17; ++k, p += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
      const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(a, cr));
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(a, lf));
      counts = _mm_sub_epi8(counts, lone);
    }
    // Each byte counter is at most 255: one per step, since a byte is never both LF and CR.
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    n += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; p < end; ++p) n += *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'));
  return n;
}

}  // namespace tarvex
