// The shortest round-trip decimal: the free-format digit generation of Steele and White
// in the formulation of Burger and Dybvig ("Printing Floating-Point Numbers Quickly and
// Accurately", 1996), on exact integers, then the choice between plain and scientific
// notation that std::to_chars makes.
#include "render/shortest_decimal.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace quorvex {

namespace {

// An unsigned integer of up to Limbs 32-bit limbs, least significant first, with only
// the limbs in use touched: a float's numbers need 6, a double's 37.
template <int Limbs>
class BigInt {
 public:
  explicit BigInt(std::uint64_t v = 0) {
    while (v != 0) {
      limb_[size_++] = std::uint32_t(v);
      v >>= 32;
    }
  }

  void MulSmall(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (int k = 0; k < size_; ++k) {
      const std::uint64_t p = std::uint64_t(limb_[k]) * m + carry;
      limb_[k] = std::uint32_t(p);
      carry = p >> 32;
    }
    if (carry != 0) limb_[size_++] = std::uint32_t(carry);
  }

  void MulPow10(int n) {
    for (; n >= 9; n -= 9) MulSmall(1000000000u);
    static constexpr std::uint32_t kSmall[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    if (n > 0) MulSmall(kSmall[n]);
  }

  void ShiftLeft(int bits) {
    if (size_ == 0 || bits == 0) return;
    const int words = bits / 32, shift = bits % 32;
    int top = size_ + words;
    limb_[top] = 0;
    for (int k = size_ - 1; k >= 0; --k) {
      const std::uint64_t w = std::uint64_t(limb_[k]) << shift;
      limb_[k + words + 1] |= std::uint32_t(w >> 32);
      limb_[k + words] = std::uint32_t(w);
    }
    std::fill(limb_, limb_ + words, 0u);
    size_ = limb_[top] != 0 ? top + 1 : top;
  }

  // this -= b, for b <= this.
  void Sub(const BigInt& b) {
    std::int64_t borrow = 0;
    for (int k = 0; k < size_; ++k) {
      const std::int64_t d = std::int64_t(limb_[k]) - (k < b.size_ ? std::int64_t(b.limb_[k]) : 0) - borrow;
      limb_[k] = std::uint32_t(d);
      borrow = d < 0 ? 1 : 0;
    }
    while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
  }

  // The remainder of this / d, the quotient left in this.
  std::uint32_t DivSmall(std::uint32_t d) {
    std::uint64_t rem = 0;
    for (int k = size_ - 1; k >= 0; --k) {
      const std::uint64_t cur = (rem << 32) | limb_[k];
      limb_[k] = std::uint32_t(cur / d);
      rem = cur % d;
    }
    while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
    return std::uint32_t(rem);
  }

  bool IsZero() const { return size_ == 0; }

  // -1, 0 or 1 as a + b is below, equal to or above c.
  friend int CompareSum(const BigInt& a, const BigInt& b, const BigInt& c) {
    // Limb by limb from the top, with what the lower limbs of a + b may still carry.
    const int n = std::max({a.size_, b.size_, c.size_}) + 1;
    std::uint32_t sum[Limbs + 1];
    std::uint64_t carry = 0;
    for (int k = 0; k < n; ++k) {
      const std::uint64_t s = std::uint64_t(a.At(k)) + b.At(k) + carry;
      sum[k] = std::uint32_t(s);
      carry = s >> 32;
    }
    for (int k = n - 1; k >= 0; --k) {
      if (sum[k] != c.At(k)) return sum[k] < c.At(k) ? -1 : 1;
    }
    return 0;
  }
  friend int Compare(const BigInt& a, const BigInt& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int k = a.size_ - 1; k >= 0; --k) {
      if (a.limb_[k] != b.limb_[k]) return a.limb_[k] < b.limb_[k] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::uint32_t At(int k) const { return k < size_ ? limb_[k] : 0; }

  std::uint32_t limb_[Limbs + 1] = {};  // one spare for ShiftLeft's top word
  int size_ = 0;
};

// What a binary format looks like from here.
template <class T>
struct Format;
template <>
struct Format<float> {
  using Bits = std::uint32_t;
  static constexpr int kFractionBits = 23, kExponentBits = 8, kBias = 127;
  static constexpr int kLimbs = 7;  // 2^24 * 10^45 and 2^129 * 10 fit in 224 bits
};
template <>
struct Format<double> {
  using Bits = std::uint64_t;
  static constexpr int kFractionBits = 52, kExponentBits = 11, kBias = 1023;
  static constexpr int kLimbs = 37;  // 2^53 * 10^324 and 2^1026 * 10 fit in 1184 bits
};

// The shortest digits of a finite v > 0 that read back to v, and the power of ten of the
// first: v is about 0.D1 D2 ... x 10^point.
struct Digits {
  char digit[20];
  int count = 0;
  int point = 0;
};

template <class T>
Digits ShortestDigits(typename Format<T>::Bits bits) {
  using F = Format<T>;
  using Big = BigInt<F::kLimbs>;
  const int biased = int(bits >> F::kFractionBits) & ((1 << F::kExponentBits) - 1);
  const std::uint64_t fraction = bits & ((typename F::Bits(1) << F::kFractionBits) - 1);
  // v = f 2^e, f an integer.
  const std::uint64_t f = biased == 0 ? fraction : fraction | (std::uint64_t(1) << F::kFractionBits);
  const int e = (biased == 0 ? 1 : biased) - F::kBias - F::kFractionBits;
  // A power of two above the smallest binade has its lower neighbour half as far away.
  const bool lowerCloser = fraction == 0 && biased > 1;
  // A decimal exactly halfway to a neighbour reads back to the one with the even f.
  const bool inclusive = f % 2 == 0;

  // v = r / s, and the halfway points to its neighbours lie mMinus / s below and
  // mPlus / s above: all scaled by 2, or by 4 when the lower neighbour is closer.
  Big r(f), s(1), mPlus(1), mMinus(1);
  const int scaleBits = lowerCloser ? 2 : 1;
  r.ShiftLeft(scaleBits);
  if (lowerCloser) mPlus.ShiftLeft(1);
  if (e >= 0) {
    r.ShiftLeft(e);
    mPlus.ShiftLeft(e);
    mMinus.ShiftLeft(e);
  } else {
    s.ShiftLeft(-e);
  }
  s.ShiftLeft(scaleBits);
  // k: the smallest power of ten above the upper halfway point (reached by the loop
  // below), from an estimate that is never above it: floor(topBit log10 2), with
  // 78913 / 2^18 just below log10 2, and one less for negative topBit.
  const int topBit = e + int(std::bit_width(f)) - 1;  // 2^topBit <= v < 2^(topBit + 1)
  int k = topBit >= 0 ? int((std::int64_t(topBit) * 78913) >> 18)
                      : -int(((std::int64_t(-topBit) * 78913) >> 18)) - 1;
  if (k >= 0) {
    s.MulPow10(k);
  } else {
    r.MulPow10(-k);
    mPlus.MulPow10(-k);
    mMinus.MulPow10(-k);
  }
  while (true) {
    const int high = CompareSum(r, mPlus, s);
    if (high > 0 || (high == 0 && inclusive)) {
      s.MulSmall(10);
      ++k;
    } else {
      break;
    }
  }

  Digits out;
  out.point = k;
  while (true) {
    r.MulSmall(10);
    mPlus.MulSmall(10);
    mMinus.MulSmall(10);
    int d = 0;
    while (Compare(r, s) >= 0) {
      r.Sub(s);
      ++d;
    }
    const int low = Compare(r, mMinus);
    const int high = CompareSum(r, mPlus, s);
    const bool lowOk = low < 0 || (low == 0 && inclusive);    // d itself reads back to v
    const bool highOk = high > 0 || (high == 0 && inclusive);  // so does d + 1
    if (!lowOk && !highOk) {
      out.digit[out.count++] = char('0' + d);
      continue;
    }
    if (lowOk && highOk) {
      // Both: the nearer, and of two as near the even one.
      const int half = CompareSum(r, r, s);
      if (half > 0 || (half == 0 && d % 2 == 1)) ++d;
    } else if (highOk) {
      ++d;
    }
    out.digit[out.count++] = char('0' + d);
    break;
  }
  return out;
}

// The decimal digits of the integer f 2^e (e > 0 or f divisible by 2^-e) into text,
// returning the end.
template <class T>
char* ExactInteger(char* out, std::uint64_t f, int e) {
  BigInt<Format<T>::kLimbs> v(e >= 0 ? f : f >> -e);
  if (e > 0) v.ShiftLeft(e);
  char reversed[kShortestDecimalMax * 2];
  int n = 0;
  do {
    reversed[n++] = char('0' + v.DivSmall(10));
  } while (!v.IsZero());
  while (n > 0) *out++ = reversed[--n];
  return out;
}

char* WriteExponent(char* out, int x) {
  *out++ = 'e';
  *out++ = x < 0 ? '-' : '+';
  if (x < 0) x = -x;
  if (x >= 100) *out++ = char('0' + x / 100);
  *out++ = char('0' + x / 10 % 10);
  *out++ = char('0' + x % 10);
  return out;
}

template <class T>
char* Write(char* out, T value) {
  using F = Format<T>;
  typename F::Bits bits;  // std::bit_cast, which WebAssembly's libc++ lacks too
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> (sizeof(bits) * 8 - 1)) != 0;
  const typename F::Bits magnitude = bits & ~(typename F::Bits(1) << (sizeof(bits) * 8 - 1));
  const typename F::Bits infinity = typename F::Bits((1 << F::kExponentBits) - 1) << F::kFractionBits;
  if (negative) *out++ = '-';
  if (magnitude > infinity) return static_cast<char*>(std::memcpy(out, "nan", 3)) + 3;
  if (magnitude == infinity) return static_cast<char*>(std::memcpy(out, "inf", 3)) + 3;
  if (magnitude == 0) {
    *out++ = '0';
    return out;
  }

  const Digits d = ShortestDigits<T>(magnitude);
  const int x = d.point - 1;  // the exponent of scientific notation
  const int n = d.count;
  const int sciLength = n + (n > 1 ? 1 : 0) + (x <= -100 || x >= 100 ? 5 : 4);

  // Plain notation: an integer is written with its exact digits, which reads back too
  // and is nearest of all of its length; otherwise the digits with a point in them.
  const bool integer = x >= 0 && n <= x + 1;
  int plainLength;
  char plainInteger[kShortestDecimalMax * 2];
  char* integerEnd = plainInteger;
  const int biased = int(magnitude >> F::kFractionBits);
  const std::uint64_t f = std::uint64_t(magnitude & ((typename F::Bits(1) << F::kFractionBits) - 1)) |
                          (biased == 0 ? 0 : std::uint64_t(1) << F::kFractionBits);
  const int e = (biased == 0 ? 1 : biased) - F::kBias - F::kFractionBits;
  if (integer) {
    // Only worth writing out when it can be the shorter: it has x + 1 digits, or x when
    // the digits rounded up to a power of ten.
    plainLength = x <= sciLength ? int((integerEnd = ExactInteger<T>(plainInteger, f, e)) - plainInteger)
                                     : x + 1;
  } else if (x >= 0) {
    plainLength = n + 1;
  } else {
    plainLength = n + 1 - x;  // "0." and -x - 1 zeros
  }

  if (plainLength <= sciLength) {
    if (integer) return static_cast<char*>(std::memcpy(out, plainInteger, std::size_t(integerEnd - plainInteger))) + (integerEnd - plainInteger);
    if (x >= 0) {
      std::memcpy(out, d.digit, std::size_t(x + 1));
      out += x + 1;
      *out++ = '.';
      std::memcpy(out, d.digit + x + 1, std::size_t(n - x - 1));
      return out + (n - x - 1);
    }
    *out++ = '0';
    *out++ = '.';
    for (int z = 0; z < -x - 1; ++z) *out++ = '0';
    std::memcpy(out, d.digit, std::size_t(n));
    return out + n;
  }
  *out++ = d.digit[0];
  if (n > 1) {
    *out++ = '.';
    std::memcpy(out, d.digit + 1, std::size_t(n - 1));
    out += n - 1;
  }
  return WriteExponent(out, x);
}

}  // namespace

char* ShortestDecimal(char* out, float v) { return Write(out, v); }
char* ShortestDecimal(char* out, double v) { return Write(out, v); }

}  // namespace quorvex
