// What the four Butterworth filter families share: a Float32 or Float64
// stream filtered by one recursive difference equation (Direct Form I),
// designed by Initialize (see ButterworthDesign.h).
//
// Class tree, T = Float32 or Float64 in both places:
//   CUnaryOperation<T,T> <- CAbstractIirFilter<T,T> (the difference equation)
//   <- CFilterButterworthCommon<T,T> (the parameters) <- C<Family>NV<T,T>
//   (the design) <- C<Family><T,T>.
// Unlike the rest of the library, the plain class derives from its no-value
// twin and only replaces CheckNoValue by one that finds every input valid.
//
// Initialize(paramTypes, order, sampleRate, frequency1[, frequency2]): only
// the number of letters counts; fewer than 3 or more than 4 changes nothing
// and returns false.  Otherwise the parameters are stored, the frequencies
// as magnitudes, the smaller first when the second is positive (a call with
// three keeps the earlier second frequency, 0 at first), the order clamped
// to 8.  Then the family designs; a refused design (ButterworthDesign.h,
// order 0 included) returns false and leaves no coefficients, so Execute
// outputs 0.  Initialize never touches the histories.
//
// Execute: the twin writes the result's marker and returns false, the
// histories untouched, when the input holds its marker; otherwise one step,
// all in double, the output rounded once to T into the result cell, true.
// Reset zeroes the histories and keeps the design.  Nothing is reported
// through the message callback; nothing allocates.
#pragma once

#include <array>

#include "opcore/ArityBases.h"
#include "ops/filters/ButterworthDesign.h"

namespace Tarvano::Operation {

template <class R, class A>
class CAbstractIirFilter : public CUnaryOperation<R, A> {
 public:
  CAbstractIirFilter(R** result, A** input) : CUnaryOperation<R, A>(result, input), m_ppInput(input) {}

  bool Execute() override;
  bool Initialize(const char* paramTypes, va_list args) override = 0;
  void Reset() override;

 protected:
  using History = std::array<double, kMaxIirCoefficients>;

  A** m_ppInput;
  double m_dSampleRate = 0;
  UInt8 m_byOrder = 0;
  double m_dFrequency1 = 0;
  double m_dFrequency2 = 0;
  SInt32 m_nCoefficients = 0;
  History m_adB{};
  History m_adA{};  // m_adA[0] is 1 after a design and never used
  History m_adX{};  // inputs, the newest first
  History m_adY{};  // outputs, the newest first
};

template <class R, class A>
class CFilterButterworthCommon : public CAbstractIirFilter<R, A> {
 public:
  using CAbstractIirFilter<R, A>::CAbstractIirFilter;

  // Stores the parameters; false, storing nothing, for a wrong count.
  bool Initialize(const char* paramTypes, va_list args) override;

 protected:
  // Initialize, then the design of `kind` from the stored parameters.
  bool InitializeAs(ButterworthKind kind, const char* paramTypes, va_list args);
};

extern template class CAbstractIirFilter<Float32, Float32>;
extern template class CAbstractIirFilter<Float64, Float64>;
extern template class CFilterButterworthCommon<Float32, Float32>;
extern template class CFilterButterworthCommon<Float64, Float64>;

}  // namespace Tarvano::Operation
