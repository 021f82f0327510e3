/*
 * Implements the parameter descriptors of an external operation and the list that owns them.
 * Copying a list goes through each descriptor's virtual Clone, so the copy shares no descriptor
 * with its source. The list tells operands from initialisation parameters by asking their virtual
 * predicates.
 */
#include "formula/external/ExternalParameters.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace Tarvano::Formula {
namespace {

// The integers a type of 0 to 8 accepts: lowest <= v < bound (bounds that
// a double holds exactly).
struct IntegerRange {
  double lowest;
  double bound;
};

// The type number is the index, so the order of the rows must not change. The upper bounds are
// exclusive because a double holds 2^64 exactly but not 2^64 - 1.
constexpr IntegerRange kIntegerRanges[] = {
    {0.0, 256.0},
    {0.0, 256.0},
    {-128.0, 128.0},
    {0.0, 65536.0},
    {-32768.0, 32768.0},
    {-2147483648.0, 2147483648.0},
    {0.0, 4294967296.0},
    {0.0, 18446744073709551616.0},
    {-9223372036854775808.0, 9223372036854775808.0},
};

constexpr long kSingleRangeType = 9;

}  // namespace

std::unique_ptr<CExternalParameter> CExternalInitParameterDouble::Clone() const {
  return std::make_unique<CExternalInitParameterDouble>(*this);
}

bool CExternalInitParameterDouble::Accepts(double value) const {
  if (m_nType >= 0 && m_nType < static_cast<long>(std::size(kIntegerRanges))) {
    const IntegerRange& range = kIntegerRanges[m_nType];
    // The trunc test rejects fractions and the range test rejects infinities. For type 2, -128 and
    // 127 pass while 128 and 0.5 fail.
    return std::trunc(value) == value && value >= range.lowest && value < range.bound;  // never a NaN
  }
  // A NaN needs its own test because its comparison with FLT_MAX is false.
  if (m_nType == kSingleRangeType) return std::isnan(value) || std::fabs(value) <= FLT_MAX;
  return true;
}

std::unique_ptr<CExternalParameter> CExternalOperandDouble::Clone() const {
  return std::make_unique<CExternalOperandDouble>(*this);
}

CExternalParameterArray::CExternalParameterArray(const CExternalParameterArray& source) {
  m_Parameters.reserve(source.m_Parameters.size());
  for (const auto& parameter : source.m_Parameters) m_Parameters.push_back(parameter->Clone());
}

void CExternalParameterArray::Add(std::unique_ptr<CExternalParameter> parameter) {
  m_Parameters.push_back(std::move(parameter));
}

const CExternalInitParameterDouble* CExternalParameterArray::GetInitParameterAt(long index) const {
  // GetAt does not check the index, so it must lie between 0 and GetSize() - 1.
  const CExternalParameter& parameter = GetAt(index);
  // Every initialisation parameter is a double one.
  return parameter.IsInitParameter() ? static_cast<const CExternalInitParameterDouble*>(&parameter) : nullptr;
}

long CExternalParameterArray::CountOperands() const {
  return static_cast<long>(std::ranges::count_if(m_Parameters, [](const auto& p) { return p->IsOperand(); }));
}

long CExternalParameterArray::CountInitParameters() const {
  return static_cast<long>(
      std::ranges::count_if(m_Parameters, [](const auto& p) { return p->IsInitParameter(); }));
}

}  // namespace Tarvano::Formula
