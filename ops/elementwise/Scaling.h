// Physical scaling: "PhysToFloat" turns a raw sample of any data type into a
// Float32 or Float64 value, operand times factor plus offset
// (CPhysToFloat<R,A>, R floating, A any of the ten types).
//
// Initialize takes exactly two doubles, the factor and the offset; any other
// count is refused and keeps the earlier pair (1 and 0 until the first
// success).  The pair survives Reset.  The operand reaches double by
// CastValue (UInt64 and SInt64 round to nearest); product and sum are two
// separately rounded double operations, never one fused multiply-add; a
// Float32 result rounds once.  No result is range-tested.
#pragma once

#include "opcore/ArityBases.h"
#include "opcore/Conversions.h"
#include "opcore/NoValueTwins.h"
#include "opcore/Parameters.h"

namespace Tarvano::Operation {

template <class R, class A>
class CPhysToFloat : public CUnaryOperation<R, A> {
 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    if (parameters.Count() != 2) return false;
    m_dFactor = parameters.Double();
    m_dOffset = parameters.Double();
    return true;
  }

  bool Execute() override {
    const double product = CastValue<double>(**this->m_ppOperand) * m_dFactor;
    **this->m_ppResult = CastValue<R>(product + m_dOffset);
    return true;
  }

 private:
  double m_dFactor = 1.0;
  double m_dOffset = 0.0;
};

template <class R, class A>
using CPhysToFloatNV = NoValueTwin<CPhysToFloat<R, A>>;

}  // namespace Tarvano::Operation
