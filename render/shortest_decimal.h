// The shortest decimal text that reads back to the same float or double, written exactly
// as std::to_chars(first, last, value) writes it, by code of our own: the standard
// library of every build does not have it (WebAssembly's libc++ lacks floating to_chars).
#pragma once

namespace quorvex {

// Room for the longest text either call writes: "-2.2250738585072014e-308", 24 characters.
inline constexpr int kShortestDecimalMax = 32;

// Writes v at out (at least kShortestDecimalMax characters) and returns the end, no
// terminating zero. The digits are the fewest that read back to exactly v (rounding to
// nearest, ties to even), of those the nearest to v, ties to an even last digit; plain
// notation ("0.001", "10.000002", an integer with its exact digits: "123456792") when it
// is not longer than scientific ("1e-05", "1.5e+10"), which takes at least two exponent
// digits.
// Zero is "0" or "-0", and the others "inf", "-inf", "nan" and "-nan".
char* ShortestDecimal(char* out, float v);
char* ShortestDecimal(char* out, double v);

}  // namespace quorvex
