// Expansion: a real number held exactly as the sum of doubles, for the few decisions
// that rounding must not make (which of two crossings comes first, which float a length
// rounds to).
#pragma once

#include <span>
#include <vector>

namespace quorvex {

// The exact sum of its terms. Sums and products are exact as long as no term overflows
// and no product falls below the smallest normal double: polynomials of degree six in
// floats stay clear of both, whatever the floats (their smallest step is 2^-149, and
// (2^-149)^6 = 2^-894 is far above 2^-1022; their largest is below 2^128, and 2^768 far
// below 2^1024).
class Expansion {
 public:
  Expansion() = default;
  explicit Expansion(double v) { Add(v); }

  // Adds one double, exactly.
  void Add(double v);

  friend Expansion operator+(const Expansion& a, const Expansion& b);
  friend Expansion operator-(const Expansion& a, const Expansion& b);
  friend Expansion operator*(const Expansion& a, const Expansion& b);

  // -1, 0 or +1: the sign of the exact sum.
  int Sign() const;

  // The sum rounded to double, within a few units in the last place.
  double Estimate() const;

 private:
  // Non-overlapping, in increasing magnitude, no zeros (Shewchuk's invariant): the last
  // term carries the sign and lies within one rounding of the whole sum.
  std::vector<double> terms_;
};

}  // namespace quorvex
