/*
 * Advances the recursive filter by one sample per Execute and loads the coefficients it runs on. A
 * family's Initialize goes through InitializeAs, which stores the parameters, has
 * DesignButterworth turn them into coefficients and copies these into the members Execute reads. A
 * new design continues on the old histories unless Reset is called.
 */
#include "ops/filters/ButterworthFilter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "opcore/Conversions.h"
#include "opcore/Parameters.h"

namespace Tarvano::Operation {

template <class R, class A>
bool CAbstractIirFilter<R, A>::Execute() {
  if (!this->CheckNoValue()) return false;
  const auto n = static_cast<std::size_t>(m_nCoefficients);
  // Runs from the oldest slot down so that each value is copied before it is overwritten: with n =
  // 3, slot 1 goes to 2, then 0 to 1. With n = 0 nothing moves.
  for (std::size_t i = n; i-- > 1;) m_adX[i] = m_adX[i - 1];
  m_adX[0] = **m_ppInput;
  for (std::size_t i = n; i-- > 1;) m_adY[i] = m_adY[i - 1];
  m_adY[0] = 0;
  // At k = 0 the output term reads the 0 just stored.
  for (std::size_t k = 0; k < n; ++k) m_adY[0] = (m_adB[k] * m_adX[k] - m_adA[k] * m_adY[k]) + m_adY[0];
  **this->m_ppResult = CastValue<R>(m_adY[0]);
  return true;
}

template <class R, class A>
void CAbstractIirFilter<R, A>::Reset() {
  m_adX.fill(0);
  m_adY.fill(0);
}

template <class R, class A>
bool CFilterButterworthCommon<R, A>::Initialize(const char* paramTypes, va_list args) {
  ParameterReader parameters(paramTypes, args);
  const std::size_t count = parameters.Count();
  if (count < 3 || count > 4) return false;
  // Clamped before the narrowing: 258 becomes 8, where a bare cast to 8 bits would give 2.
  this->m_byOrder = static_cast<UInt8>(std::min(parameters.UInt32(), std::uint32_t{kMaxButterworthOrder}));
  this->m_dSampleRate = parameters.Double();
  this->m_dFrequency1 = std::fabs(parameters.Double());
  if (count == 4) this->m_dFrequency2 = std::fabs(parameters.Double());
  if (this->m_dFrequency2 > 0 && this->m_dFrequency2 < this->m_dFrequency1) {
    std::swap(this->m_dFrequency1, this->m_dFrequency2);
  }
  return true;
}

template <class R, class A>
bool CFilterButterworthCommon<R, A>::InitializeAs(ButterworthKind kind, const char* paramTypes, va_list args) {
  // The qualified name bypasses virtual dispatch; a plain Initialize call would reach the family's
  // override, which calls InitializeAs again without end.
  if (!CFilterButterworthCommon::Initialize(paramTypes, args)) return false;
  this->m_nCoefficients = 0;
  const std::optional<IirCoefficients> design =
      DesignButterworth({kind, this->m_byOrder, this->m_dSampleRate, this->m_dFrequency1, this->m_dFrequency2});
  if (!design) return false;
  std::copy_n(design->b.begin(), design->count, this->m_adB.begin());
  std::copy_n(design->a.begin(), design->count, this->m_adA.begin());
  this->m_nCoefficients = static_cast<SInt32>(design->count);
  return true;
}

template class CAbstractIirFilter<Float32, Float32>;
template class CAbstractIirFilter<Float64, Float64>;
template class CFilterButterworthCommon<Float32, Float32>;
template class CFilterButterworthCommon<Float64, Float64>;

}  // namespace Tarvano::Operation
