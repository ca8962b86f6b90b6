// Exact sums and products of doubles: Knuth's two-sum, the fused multiply-add's exact
// product error and Shewchuk's growing of a non-overlapping expansion.
#include "geometry/expansion.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace quorvex {

namespace {

struct Pair {
  double sum, error;  // sum + error is exactly a + b (or a * b)
};

Pair TwoSum(double a, double b) {
  const double s = a + b;
  const double bv = s - a;
  const double av = s - bv;
  return {s, (a - av) + (b - bv)};
}

Pair TwoProduct(double a, double b) {
  const double p = a * b;
  return {p, std::fma(a, b, -p)};
}

}  // namespace

void Expansion::Add(double v) {
  // Grow-expansion with zero elimination: each term in turn absorbs the running sum and
  // leaves behind its exact error, smallest first.
  std::size_t out = 0;
  double q = v;
  for (double e : terms_) {
    const Pair p = TwoSum(q, e);
    q = p.sum;
    if (p.error != 0) terms_[out++] = p.error;
  }
  terms_.resize(out);
  if (q != 0) terms_.push_back(q);
}

Expansion operator+(const Expansion& a, const Expansion& b) {
  Expansion r = a;
  for (double t : b.terms_) r.Add(t);
  return r;
}

Expansion operator-(const Expansion& a, const Expansion& b) {
  Expansion r = a;
  for (double t : b.terms_) r.Add(-t);
  return r;
}

Expansion operator*(const Expansion& a, const Expansion& b) {
  Expansion r;
  for (double x : a.terms_) {
    for (double y : b.terms_) {
      const Pair p = TwoProduct(x, y);
      r.Add(p.error);
      r.Add(p.sum);
    }
  }
  return r;
}

double Expansion::Estimate() const {
  // Smallest first: the largest term is within one rounding of the whole.
  double sum = 0;
  for (double t : terms_) sum += t;
  return sum;
}

int Expansion::Sign() const {
  if (terms_.empty()) return 0;
  return terms_.back() > 0 ? 1 : -1;
}

float NearestFloatOfRoot(const Expansion& num, const Expansion& den) {
  // The sign of root - m, for m >= 0 by the squares.
  const auto compare = [&](double m) {
    if (m < 0) return 1;
    const Expansion M(m);
    return (num - M * M * den).Sign();
  };
  // From a guess within a few floats, step until the root lies between the midpoints to
  // both neighbours.
  const auto odd = [](float v) { return (std::bit_cast<std::uint32_t>(v) & 1u) != 0; };
  float v = static_cast<float>(std::sqrt(num.Estimate() / den.Estimate()));
  for (;;) {
    const float up = std::nextafter(v, INFINITY);
    const int above = compare((double(v) + double(up)) / 2);
    if (above > 0 || (above == 0 && odd(v))) {
      v = up;
      continue;
    }
    const float down = std::nextafter(v, -INFINITY);
    const int below = compare((double(v) + double(down)) / 2);
    if (below < 0 || (below == 0 && odd(v))) {
      v = down;
      continue;
    }
    return v;
  }
}

}  // namespace quorvex
