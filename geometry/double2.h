// Double2: two doubles worked on side by side, for the hot paths of a redraw (two faces
// of the cube, two points of a row, the two ends of a chord). Every operation is the IEEE
// operation of each lane, so a lane's result is bit for bit that of the same scalar code;
// the gain is that one instruction does the work of two.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include <cmath>
#endif

namespace quorvex {

using Double2 = double __attribute__((vector_size(16)));
// A lane mask, what a comparison of two Double2 gives: all ones where true.
using Mask2 = decltype(Double2{} == Double2{});

inline Double2 Splat(double v) { return Double2{v, v}; }

// Each lane rounded to single precision and back, behind the same barrier as the scalar
// RoundToFloat: the rounding stays whatever the optimiser makes of the code around it.
inline Double2 RoundToFloat(Double2 v) {
#if defined(__SSE2__)
  __m128 f = _mm_cvtpd_ps(__m128d(v));
  __asm__("" : "+x"(f));
  return Double2(_mm_cvtps_pd(f));
#else
  using Float2 = float __attribute__((vector_size(8)));
  Float2 f = __builtin_convertvector(v, Float2);
  __asm__("" : "+m"(f));
  return __builtin_convertvector(f, Double2);
#endif
}

inline Double2 Sqrt(Double2 v) {
#if defined(__SSE2__)
  return Double2(_mm_sqrt_pd(__m128d(v)));
#else
  return Double2{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}

// The mask as two bits, lane 0 in bit 0.
inline int LaneBits(Mask2 mask) {
#if defined(__SSE2__)
  return _mm_movemask_pd(__m128d(mask));
#else
  return (mask[0] != 0 ? 1 : 0) | (mask[1] != 0 ? 2 : 0);
#endif
}
inline bool AnyLane(Mask2 mask) { return LaneBits(mask) != 0; }

// Each lane truncated toward zero to a 32-bit integer, for lanes whose truncation fits;
// any value at all may come back for the others, with no undefined behaviour.
using Int2 = int __attribute__((vector_size(8)));
inline Int2 TruncateLanes(Double2 v) {
#if defined(__SSE2__)
  const __m128i t = _mm_cvttpd_epi32(__m128d(v));  // defined for every input
  return Int2{_mm_cvtsi128_si32(t), _mm_cvtsi128_si32(_mm_srli_si128(t, 4))};
#else
  const auto lane = [](double d) {
    return d > -2147483649.0 && d < 2147483648.0 ? static_cast<int>(d) : 0;
  };
  return Int2{lane(v[0]), lane(v[1])};
#endif
}

// Where the mask is set, a; elsewhere b.
inline Double2 Select(Mask2 mask, Double2 a, Double2 b) {
  return Double2((Mask2(a) & mask) | (Mask2(b) & ~mask));
}

}  // namespace quorvex
