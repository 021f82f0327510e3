// Exact means for the accuracy tests, computed without the code under test.
//
// ExactSum holds a sum of doubles exactly: a fixed-point integer in units
// of 2^-1216, 40 limbs of 64 bits in two's complement, enough for 2^300
// largest doubles and for the tolerances below.  ExactWindow keeps the
// samples of a window (or of a run without one) with their exact sum, the
// count of NaNs and infinities among them and their largest finite
// magnitude.  MeanWithinBound() answers whether a mean of T is the exact
// mean to within 4 * 2^-53 of that magnitude plus half a unit in the last
// place of T at the mean, or the NaN or infinity the window's samples make.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <set>

namespace Tarvano::Testing {

class ExactSum {
 public:
  // Adds (or subtracts) count * x * 2^shift; x finite, shift >= -90.
  void Add(double x, std::uint64_t count = 1, int shift = 0, bool subtract = false) {
    if (x == 0.0 || count == 0) return;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(x), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));  // exact
    AddMagnitude(static_cast<unsigned __int128>(mantissa) * count, exponent - 53 + shift + kUnitExponent,
                 subtract != (x < 0));
  }

  bool Negative() const { return (m_limbs.back() >> 63) != 0; }
  bool Zero() const {
    for (std::uint64_t limb : m_limbs) {
      if (limb != 0) return false;
    }
    return true;
  }

 private:
  static constexpr int kUnitExponent = 1216;  // the value of bit 0 is 2^-1216
  static constexpr std::size_t kLimbs = 40;

  // Adds or subtracts magnitude * 2^bit, bit counted from the unit.
  void AddMagnitude(unsigned __int128 magnitude, int bit, bool subtract) {
    std::size_t limb = static_cast<std::size_t>(bit) / 64;
    const int offset = bit % 64;
    // The magnitude spans at most 117 + 63 bits: three limbs.
    std::array<std::uint64_t, 3> parts = {static_cast<std::uint64_t>(magnitude << offset),
                                          static_cast<std::uint64_t>((magnitude << offset) >> 64), 0};
    if (offset != 0) parts[2] = static_cast<std::uint64_t>(magnitude >> (128 - offset));
    std::uint64_t carry = 0;
    for (std::size_t i = 0; limb < kLimbs && (i < parts.size() || carry != 0); ++i, ++limb) {
      const std::uint64_t part = i < parts.size() ? parts[i] : 0;
      const unsigned __int128 result = subtract ? static_cast<unsigned __int128>(m_limbs[limb]) - part - carry
                                                : static_cast<unsigned __int128>(m_limbs[limb]) + part + carry;
      m_limbs[limb] = static_cast<std::uint64_t>(result);
      carry = (result >> 64) != 0 ? 1 : 0;  // a borrow shows as all the high bits set
    }
  }

  std::array<std::uint64_t, kLimbs> m_limbs{};
};

// The samples of the last `length` accepted (0: of all since the start).
class ExactWindow {
 public:
  explicit ExactWindow(std::uint32_t length) : m_length(length) {}

  // As the operations take it: a shorter window keeps its samples and
  // replaces its oldest, a longer one grows; never to or from 0.
  void SetLength(std::uint32_t length) { m_length = length; }

  void Add(double x) {
    if (m_length != 0 && m_samples.size() >= m_length) {
      Remove(m_samples.front());
      m_samples.pop_front();
    }
    if (m_length != 0) m_samples.push_back(x);
    ++m_count;
    if (std::isnan(x)) {
      ++m_nans;
    } else if (std::isinf(x)) {
      ++(x > 0 ? m_plusInfinities : m_minusInfinities);
    } else {
      m_sum.Add(x);
      m_magnitudes.insert(std::fabs(x));
    }
  }

  // The NaN or infinity the mean must be, or 0 when the samples are finite.
  double NonFinite() const {
    if (m_nans != 0 || (m_plusInfinities != 0 && m_minusInfinities != 0))
      return std::numeric_limits<double>::quiet_NaN();
    if (m_plusInfinities != 0) return std::numeric_limits<double>::infinity();
    if (m_minusInfinities != 0) return -std::numeric_limits<double>::infinity();
    return 0.0;
  }

  template <class T>
  ::testing::AssertionResult MeanWithinBound(T mean) const {
    const double special = NonFinite();
    if (special != 0.0) {
      const bool same = std::isnan(special) ? std::isnan(mean) : static_cast<double>(mean) == special;
      if (same) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << mean << " instead of " << special;
    }
    if (!std::isfinite(mean)) return ::testing::AssertionFailure() << mean << " for finite samples";
    const std::uint64_t count = Count();
    const double largest = m_magnitudes.empty() ? 0.0 : *m_magnitudes.rbegin();
    // count * (mean - exact mean) against count * (4 * 2^-53 * largest + half an ulp of T).
    ExactSum difference = m_sum;
    difference.Add(static_cast<double>(mean), count, 0, true);
    ExactSum above = difference;
    ExactSum below = difference;
    for (ExactSum* bound : {&above, &below}) {
      const bool subtract = bound == &above;
      bound->Add(largest, count, -51, subtract);
      bound->Add(HalfUlp(mean), count, 0, subtract);
    }
    if ((above.Negative() || above.Zero()) && !below.Negative()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mean << " is not within the bound of the exact mean (largest magnitude "
                                         << largest << ", " << count << " samples)";
  }

 private:
  std::uint64_t Count() const { return m_length != 0 ? m_samples.size() : m_count; }

  template <class T>
  static double HalfUlp(T mean) {
    constexpr int kDigits = std::numeric_limits<T>::digits;
    constexpr int kLowest = std::numeric_limits<T>::min_exponent - kDigits;  // of the smallest subnormal
    const int exponent = mean == 0 ? kLowest : std::max(std::ilogb(mean) - kDigits + 1, kLowest);
    return std::ldexp(0.5, exponent);
  }

  void Remove(double x) {
    if (std::isnan(x)) {
      --m_nans;
    } else if (std::isinf(x)) {
      --(x > 0 ? m_plusInfinities : m_minusInfinities);
    } else {
      m_sum.Add(x, 1, 0, true);
      m_magnitudes.erase(m_magnitudes.find(std::fabs(x)));
    }
  }

  std::uint32_t m_length;
  std::deque<double> m_samples;
  std::uint64_t m_count = 0;
  ExactSum m_sum;
  std::multiset<double> m_magnitudes;
  std::uint64_t m_nans = 0;
  std::uint64_t m_plusInfinities = 0;
  std::uint64_t m_minusInfinities = 0;
};

}  // namespace Tarvano::Testing
