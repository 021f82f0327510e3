/*
 * Holds the set-up, no-value handling and hysteresis computation of the limit switches, while
 * Switch in the header decides each sample. The three-operand class runs the base version first
 * and then adds its third operand and percentage.
 */
#include "ops/elementwise/Limits.h"

#include <type_traits>

#include "opcore/Conversions.h"
#include "opcore/Messages.h"
#include "opcore/Parameters.h"

namespace Tarvano::Operation {
namespace {

// The texts hosts know, the Float32 one without the colon.
template <class T>
constexpr const char* kWrongParameterType = std::is_same_v<T, Float32>
                                                ? "Error in CLimit::Initialize() type must be Float32"
                                                : "Error in CLimit::Initialize(): type must be Float64";

}  // namespace

template <class T>
bool CLimit<T>::CheckNoValue() {
  if (CBinaryOperation<UInt16, T, T>::CheckNoValue()) return true;
  Reset();
  return false;
}

template <class T>
bool CLimit<T>::Initialize(const char* paramTypes, va_list args) {
  ParameterReader parameters(paramTypes, args);
  if (parameters.Count() != 1) return false;
  // The letter is read only once the count is known to be 1.
  if (DataTypeFromLetter(paramTypes[0]) != CodeOf<T>) {
    ReportMessage(MessageLevelParameter, kWrongParameterType<T>);
    return false;
  }
  m_Hysteresis = CastValue<T>(parameters.Double());
  return true;
}

template <class T>
void CLimit<T>::Reset() {
  m_bOn = 0;
  // The result cell is not touched here, so the flag makes the next Execute write the 0 even
  // without a transition.
  m_bResultStale = true;
}

template <class T>
CLimit2<T>::CLimit2(UInt16** result, T** value, T** upper, T** lower)
    : CLimit<T>(result, value, upper),
      m_ppOperand3(lower),
      m_bHasNoValue3(NoValueMarker<T>::Capture(lower).has),
      m_Operand3NoValue(NoValueMarker<T>::Capture(lower).value) {}

template <class T>
bool CLimit2<T>::CheckNoValue() {
  if (!CLimit<T>::CheckNoValue()) return false;
  if (!NoValueMarker<T>{m_bHasNoValue3, m_Operand3NoValue}.Matches(m_ppOperand3)) return true;
  **this->m_ppResult = this->m_ResultNoValue;
  // The base test resets only for operands 1 and 2.
  this->Reset();
  return false;
}

template <class T>
bool CLimit2<T>::Initialize(const char* paramTypes, va_list args) {
  if (!CLimit<T>::Initialize(paramTypes, args)) return false;
  // The base has stored the percentage as the hysteresis; it is kept apart because
  // UpdateHysteresis overwrites that field.
  m_Percent = this->m_Hysteresis;
  return true;
}

template <class T>
void CLimit2<T>::UpdateHysteresis() {
  // U = 80, Lo = 20 and 5 percent give 60 * 0.05 = 3, so the upper switch goes off below 77.
  const double span = static_cast<double>(**this->m_ppOperand2) - static_cast<double>(**m_ppOperand3);
  this->m_Hysteresis = CastValue<T>(span * (static_cast<double>(m_Percent) / 100.0));
}

template class CLimit<Float32>;
template class CLimit<Float64>;
template class CLimit2<Float32>;
template class CLimit2<Float64>;

}  // namespace Tarvano::Operation
