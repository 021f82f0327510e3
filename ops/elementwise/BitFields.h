// Bit-field extraction.
//
// "MaskAndShift" (CMaskAndShift<R,A>, integers of one signedness): cuts the
// contiguous field that a mask names out of each sample, moves it down to
// bit 0, sign-extends it from the field's top bit when A is signed and
// converts it to R (low bits, or zero/sign extension).  Initialize takes one
// 64-bit mask (letter Q, passed as 64 bits whatever A is).  A mask that is
// zero, has a hole, or comes with another parameter count is refused and the
// previous mask stays fully in force; before the first accepted mask every
// sample gives 0.  Mask bits above A's width count for the field's position
// and width but not for the AND.
//
// "Extract8Bits" / "Extract16Bits" (CExtract8Bits, CExtract16Bits): split a
// UInt8 / UInt16 input into 8 / 16 UInt16 outputs, output k holding bit k.
// Their holders are the outputs' first, the input's last.  The no-value test
// writes each output's own marker.
#pragma once

#include <array>
#include <bit>
#include <limits>
#include <type_traits>
#include <utility>

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"
#include "opcore/Parameters.h"

namespace Tarvano::Operation {

template <class R, class A>
class CMaskAndShift : public CUnaryOperation<R, A> {
 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    return parameters.Count() == 1 && PrepareMask(parameters.UInt64());
  }

  bool Execute() override {
    A v = static_cast<A>(**this->m_ppOperand & static_cast<A>(m_ddwMask));
    // Logical for unsigned, arithmetic for signed A.  A field that starts
    // above A has been cleared by the AND already.
    v = m_ddwShift < kWidth ? static_cast<A>(v >> m_ddwShift) : A{0};
    if (m_bSignExtend && (v & m_SignBit) != 0) v = static_cast<A>(v | m_FillMask);
    **this->m_ppResult = static_cast<R>(v);
    return true;
  }

 private:
  static constexpr unsigned kWidth = std::numeric_limits<std::make_unsigned_t<A>>::digits;

  // Takes a nonzero mask without holes; changes nothing otherwise.
  bool PrepareMask(UInt64 mask) {
    if (mask == 0) return false;
    const auto shift = static_cast<unsigned>(std::countr_zero(mask));
    const UInt64 field = mask >> shift;
    if ((field & (field + 1)) != 0) return false;  // not a run of ones from bit 0
    const auto width = static_cast<unsigned>(std::bit_width(field));
    m_ddwMask = mask;
    m_ddwShift = shift;
    m_wWidth = static_cast<UInt16>(width);
    m_SignBit = width <= kWidth ? static_cast<A>(UInt64{1} << (width - 1)) : A{0};
    m_FillMask = width < kWidth ? static_cast<A>(~UInt64{0} << width) : A{0};
    return true;
  }

  UInt64 m_ddwMask = 0;
  UInt64 m_ddwShift = 0;
  bool m_bSignExtend = std::is_signed_v<A>;
  UInt16 m_wWidth = 0;
  A m_FillMask = 0;  // the bits of A above the field, set into a negative field
  A m_SignBit = 0;   // the field's top bit once the field stands at bit 0
};

template <class R, class A>
using CMaskAndShiftNV = NoValueTwin<CMaskAndShift<R, A>>;

template <std::size_t, class T>
using Repeat = T;

// One UInt16 output per bit of Input, output k for bit k.
template <class Input, class Bits = std::make_index_sequence<std::numeric_limits<Input>::digits>>
class CBitSplit;

template <class Input, std::size_t... K>
class CBitSplit<Input, std::index_sequence<K...>> : public CParameterlessOperation {
 public:
  explicit CBitSplit(Repeat<K, UInt16**>... outputs, Input** input)
      : m_ppOutput{outputs...},
        m_ppInput(input),
        m_bHasNoValue(NoValueMarker<Input>::Capture(input).has),
        m_InputNoValue(NoValueMarker<Input>::Capture(input).value),
        m_OutputNoValue{**outputs...} {}

  bool CheckNoValue() override {
    if (!NoValueMarker<Input>{m_bHasNoValue, m_InputNoValue}.Matches(m_ppInput)) return true;
    for (std::size_t k = 0; k < kBits; ++k) **m_ppOutput[k] = m_OutputNoValue[k];
    return false;
  }

  bool Execute() override {
    const unsigned input = **m_ppInput;
    for (std::size_t k = 0; k < kBits; ++k) **m_ppOutput[k] = static_cast<UInt16>((input >> k) & 1u);
    return true;
  }

 private:
  static constexpr std::size_t kBits = sizeof...(K);

  std::array<UInt16**, kBits> m_ppOutput;
  Input** m_ppInput;
  bool m_bHasNoValue;
  Input m_InputNoValue;
  std::array<UInt16, kBits> m_OutputNoValue;
};

class CExtract8Bits : public CBitSplit<UInt8> {
 public:
  using CBitSplit::CBitSplit;
};
using CExtract8BitsNV = NoValueTwin<CExtract8Bits>;

class CExtract16Bits : public CBitSplit<UInt16> {
 public:
  using CBitSplit::CBitSplit;
};
using CExtract16BitsNV = NoValueTwin<CExtract16Bits>;

}  // namespace Tarvano::Operation
