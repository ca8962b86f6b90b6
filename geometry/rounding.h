// RoundToFloat: the one place where a double-precision result becomes a stored float.
#pragma once

namespace quorvex {

// Rounds v to single precision and makes the rounding stick. g++ at -O2 may pair
// neighbouring double -> float -> double round trips in its SLP vectoriser and drop
// the rounding altogether; the empty asm makes the float value opaque, so every
// rounding point survives any optimisation level. It costs no instruction.
inline float RoundToFloat(double v) {
  float f = static_cast<float>(v);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __asm__("" : "+x"(f));
#elif defined(__GNUC__)
  __asm__("" : "+m"(f));
#endif
  return f;
}

}  // namespace quorvex
