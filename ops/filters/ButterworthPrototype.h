// The analogue Butterworth low-pass prototype of order n (1 to 8): corner
// 1 rad/s, its n poles on the unit circle in the left half-plane,
//   e^jθ,  θ = (2k + 1) π / (2n) for an even order, k π / n for an odd one,
// one of each conjugate pair and, for an odd order, the real pole -1 (θ = π).
// ForEachPrototypePole visits the upper ones, π/2 < θ < π, ascending in θ (the
// least damped first), then the real pole; the damping of a pole is -cos θ.
// Example: order 3 visits e^j2π/3 (damping 0.5), then -1.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>

namespace Tarvano::Operation {

template <class Visit>
void ForEachPrototypePole(unsigned order, Visit visit) {
  const double step = std::numbers::pi / order;
  const double offset = order % 2 == 0 ? step * 0.5 : 0.0;
  for (unsigned k = 0; k < order; ++k) {
    const double theta = k * step + offset;
    if (std::cos(theta) < 0) visit(std::complex<double>(std::cos(theta), std::sin(theta)));
  }
  if (order % 2 != 0) visit(std::complex<double>(-1.0, 0.0));
}

}  // namespace Tarvano::Operation
