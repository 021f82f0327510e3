// Bitwise operations and bit tests over the eight integer types:
// "BitwiseAnd", "BitwiseOr", "BitwiseXOr", "BitwiseShiftLeft",
// "BitwiseShiftRight" of two operands of one type and "BitwiseNot" of one,
// in that type; "TestBit", "TestMask" with a mask operand and "TestMask"
// with a mask parameter, yielding the UInt16 1 or 0.
//
// Operand 2 is the shift count, bit index or mask.  A count or index is
// taken as an unsigned number, so a negative one is far above the width, and
// a count or index of the width or more gives 0; the right shift of a
// signed type is arithmetic.  "TestMask" with one operand tests the mask
// that Initialize sets (0 until then): one parameter, read as a 32-bit
// integer for types of 8 to 32 bits and as a 64-bit integer for the 64-bit
// types; any other number of parameters is refused and keeps the mask.
#pragma once

#include <functional>
#include <limits>
#include <type_traits>

#include "opcore/IntegerMath.h"
#include "opcore/NoValueTwins.h"
#include "opcore/Parameters.h"
#include "ops/elementwise/Functions.h"

namespace Tarvano::Operation {

namespace bits {

template <class T>
inline constexpr UInt64 kWidth = std::numeric_limits<std::make_unsigned_t<T>>::digits;

// The full value as unsigned: a signed 8- or 16-bit count is sign-extended,
// and a 64-bit count keeps its high half, so 2^32 + 1 is no count of 1.
template <class T>
constexpr UInt64 CountOf(T b) {
  return static_cast<UInt64>(b);
}

// Shifts run on the unsigned type of T, at least as wide as unsigned int, so
// 8- and 16-bit values never shift as signed ints.
struct ShiftLeft {
  template <class T>
  T operator()(T a, T b) const {
    const UInt64 n = CountOf(b);
    return n < kWidth<T> ? static_cast<T>(static_cast<WrapType<T>>(a) << n) : T(0);
  }
};

// Right shifts of negative values are arithmetic in C++20.
struct ShiftRight {
  template <class T>
  T operator()(T a, T b) const {
    const UInt64 n = CountOf(b);
    return n < kWidth<T> ? static_cast<T>(a >> n) : T(0);
  }
};

struct Complement {
  template <class T>
  T operator()(T a) const { return static_cast<T>(~static_cast<WrapType<T>>(a)); }
};

struct BitSet {
  template <class T>
  bool operator()(T a, T b) const {
    const UInt64 n = CountOf(b);
    return n < kWidth<T> && ((static_cast<WrapType<T>>(a) >> n) & 1u) != 0;
  }
};

struct AnyBitOfMask {
  template <class T>
  bool operator()(T a, T mask) const { return (a & mask) != 0; }
};

}  // namespace bits

TAV_BINARY_OPERATION(CBitwiseAnd, ResultOf<std::bit_and<>>);
TAV_BINARY_OPERATION(CBitwiseOr, ResultOf<std::bit_or<>>);
TAV_BINARY_OPERATION(CBitwiseXOr, ResultOf<std::bit_xor<>>);
TAV_BINARY_OPERATION(CBitwiseShiftLeft, ResultOf<bits::ShiftLeft>);
TAV_BINARY_OPERATION(CBitwiseShiftRight, ResultOf<bits::ShiftRight>);
TAV_UNARY_OPERATION(CBitwiseNot, ResultOf<bits::Complement>);
TAV_BINARY_OPERATION(CTestBit, TruthOf<bits::BitSet>);
TAV_BINARY_OPERATION(CTestMask, TruthOf<bits::AnyBitOfMask>);

template <class R, class A>
class CTestMask2 : public CUnaryOperation<R, A> {
 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Execute() override {
    **this->m_ppResult = bits::AnyBitOfMask{}(**this->m_ppOperand, m_Mask) ? R(1) : R(0);
    return true;
  }

  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    if (parameters.Count() != 1) return false;
    m_Mask = sizeof(A) == sizeof(UInt64) ? static_cast<A>(parameters.UInt64())
                                         : static_cast<A>(parameters.UInt32());
    return true;
  }

 protected:
  A m_Mask = 0;
};

template <class R, class A>
using CTestMask2NV = NoValueTwin<CTestMask2<R, A>>;

}  // namespace Tarvano::Operation
