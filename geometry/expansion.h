// Expansion: a real number held exactly as the sum of doubles, for the few decisions
// that rounding must not make (which of two crossings comes first, which float a length
// rounds to).
#pragma once

#include <algorithm>
#include <cstddef>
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
  // The terms, in place while they are few: the comparisons of crossings at an edge or
  // a corner, which every mended ray makes, never need more than a few dozen, and would
  // otherwise spend most of their time allocating.
  class Terms {
   public:
    Terms() = default;
    Terms(const Terms& other) { *this = other; }
    Terms& operator=(const Terms& other) {
      if (this == &other) return *this;
      size_ = other.size_;
      heap_ = other.heap_;
      if (heap_.empty()) std::copy(other.local_, other.local_ + size_, local_);
      return *this;
    }
    double* begin() { return heap_.empty() ? local_ : heap_.data(); }
    double* end() { return begin() + size_; }
    const double* begin() const { return heap_.empty() ? local_ : heap_.data(); }
    const double* end() const { return begin() + size_; }
    bool empty() const { return size_ == 0; }
    double back() const { return begin()[size_ - 1]; }
    double& operator[](std::size_t k) { return begin()[k]; }
    void resize(std::size_t n) { size_ = n; }  // only ever shrinks
    void push_back(double v) {
      if (heap_.empty() && size_ == kLocal) heap_.assign(local_, local_ + kLocal);
      if (!heap_.empty()) {
        heap_.resize(size_);
        heap_.push_back(v);
      } else {
        local_[size_] = v;
      }
      ++size_;
    }

   private:
    static constexpr std::size_t kLocal = 32;
    double local_[kLocal];
    std::vector<double> heap_;  // all the terms, once there are more than kLocal
    std::size_t size_ = 0;
  };

  // Non-overlapping, in increasing magnitude, no zeros (Shewchuk's invariant): the last
  // term carries the sign and lies within one rounding of the whole sum.
  Terms terms_;
};

// The float nearest sqrt(num / den) (ties to even), for num >= 0 and den > 0 whose
// products with a double's square stay exact (the callers' degree bounds say why).
float NearestFloatOfRoot(const Expansion& num, const Expansion& den);

}  // namespace quorvex
