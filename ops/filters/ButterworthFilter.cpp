/*
 * Turns an argument list into a loaded cascade of sections and then filters one sample per Execute
 * call. InitializeAs stores the parameters through Initialize, designs from the stored members and
 * loads the sections. m_nCoefficients links the two halves: while it is zero, Execute outputs 0
 * without stepping the cascade.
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
  const double input = **m_ppInput;
  **this->m_ppResult = CastValue<R>(m_nCoefficients > 0 ? m_Sections.Filter(input) : 0.0);
  return true;
}

template <class R, class A>
void CAbstractIirFilter<R, A>::Reset() {
  m_Sections.Reset();
}

template <class R, class A>
bool CFilterButterworthCommon<R, A>::Initialize(const char* paramTypes, va_list args) {
  ParameterReader parameters(paramTypes, args);
  const std::size_t count = parameters.Count();
  if (count < 3 || count > 4) return false;
  // Clamped before narrowing, since 257 cast straight to eight bits would become order 1 instead
  // of 8.
  this->m_byOrder = static_cast<UInt8>(std::min(parameters.UInt32(), std::uint32_t{kMaxButterworthOrder}));
  this->m_dSampleRate = parameters.Double();
  this->m_dFrequency1 = std::fabs(parameters.Double());
  if (count == 4) this->m_dFrequency2 = std::fabs(parameters.Double());
  // Without the test for a positive second frequency, an unset 0 would be swapped into
  // m_dFrequency1.
  if (this->m_dFrequency2 > 0 && this->m_dFrequency2 < this->m_dFrequency1) {
    std::swap(this->m_dFrequency1, this->m_dFrequency2);
  }
  return true;
}

template <class R, class A>
bool CFilterButterworthCommon<R, A>::InitializeAs(ButterworthKind kind, const char* paramTypes, va_list args) {
  // The qualified name bypasses virtual dispatch; a plain call would reach the family's override,
  // which calls InitializeAs again without end.
  if (!CFilterButterworthCommon::Initialize(paramTypes, args)) return false;
  const std::optional<ButterworthDesign> design =
      DesignButterworth({kind, this->m_byOrder, this->m_dSampleRate, this->m_dFrequency1, this->m_dFrequency2});
  this->m_Sections.Load(design ? design->sections : SectionList{});
  if (!design) {
    this->m_nCoefficients = 0;
    return false;
  }
  // Entries past the new count keep older values, so m_nCoefficients bounds what is current.
  const IirCoefficients& equation = design->equation;
  std::copy_n(equation.b.begin(), equation.count, this->m_adB.begin());
  std::copy_n(equation.a.begin(), equation.count, this->m_adA.begin());
  this->m_nCoefficients = static_cast<SInt32>(equation.count);
  return true;
}

template class CAbstractIirFilter<Float32, Float32>;
template class CAbstractIirFilter<Float64, Float64>;
template class CFilterButterworthCommon<Float32, Float32>;
template class CFilterButterworthCommon<Float64, Float64>;

}  // namespace Tarvano::Operation
