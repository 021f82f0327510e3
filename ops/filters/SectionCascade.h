// A recursive filter run as a cascade of up to eight second-order
// sections, each in Direct Form I:
//   y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]
// where x is the section's input (the filter's input for the first section,
// the output of the one before for the others) and y its output; the last
// section's output is the filter's.  A first-order section has b2 = a2 = 0.
//
// The histories belong to the signals between the sections: the output
// history of one section is the input history of the next.  A value the
// cascade keeps (the input and every section's output) whose magnitude is
// below the smallest normal double is taken as 0, so a filter whose input
// falls silent comes to rest at exact zeros instead of decaying through
// subnormal numbers, whose arithmetic is slow on most processors; the
// floating-point mode is left alone.  A value that small differs from 0 by
// less than 2.3e-308.
//
// Load takes new sections and keeps the histories when their number is
// unchanged (the filter runs on with new coefficients), else starts from
// rest.  Everything lives in the object; nothing allocates.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace Tarvano::Operation {

struct SecondOrderSection {
  double b0, b1, b2;  // feed-forward
  double a1, a2;      // feedback; a0 is 1
};

// The sections of one filter, in the order the signal runs through them.
struct SectionList {
  static constexpr std::size_t kMaxSections = 8;

  std::size_t count = 0;
  std::array<SecondOrderSection, kMaxSections> items{};

  void Add(const SecondOrderSection& s) { items[count++] = s; }
};

class SectionCascade {
 public:
  void Load(const SectionList& sections) {
    if (sections.count != m_Sections.count) Reset();
    m_Sections = sections;
  }

  void Reset() { m_History.fill({}); }

  // One sample through every section; with no sections the input itself.
  double Filter(double x) {
    double signal = Kept(x);
    Past* in = m_History.data();  // the history of section i's input; in[1] that of its output
    for (std::size_t i = 0; i < m_Sections.count; ++i, ++in) {
      const SecondOrderSection& s = m_Sections.items[i];
      // The terms of the past first: they need not wait for the section before.
      const double past = s.b1 * in->last + s.b2 * in->before - s.a1 * in[1].last - s.a2 * in[1].before;
      const double y = past + s.b0 * signal;
      *in = {signal, in->last};
      signal = Kept(y);
    }
    *in = {signal, in->last};
    return signal;
  }

 private:
  struct Past {
    double last = 0;    // the signal one sample ago
    double before = 0;  // two samples ago
  };

  static constexpr double kSmallestNormal = std::numeric_limits<double>::min();
  static double Kept(double v) { return std::fabs(v) < kSmallestNormal ? 0.0 : v; }

  SectionList m_Sections;
  std::array<Past, SectionList::kMaxSections + 1> m_History{};  // [0] the input, [i] the output of section i
};

}  // namespace Tarvano::Operation
