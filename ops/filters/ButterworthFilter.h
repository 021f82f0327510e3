// What the four Butterworth filter families share: a Float32 or Float64
// stream filtered by the design Initialize makes (see ButterworthDesign.h),
// run as a cascade of sections (SectionCascade.h), each a trapezoidal
// state-variable filter whose states change by small increments.  Sections
// rather than the one difference equation of up to 17 coefficients that they
// multiply out to: rounded to double, the coefficients of that equation hold
// its poles only to a few digits, since the poles of a filter with a low
// corner crowd around z = 1 and the roots of a high-degree polynomial move
// far when its coefficients change slightly (a low-pass of order 8 at 1/1000
// of the rate, run as one equation, diverges).  A section holds only its own
// pair of poles, and holds their distance from z = 1 to full precision.  The
// equation stays in m_adB and m_adA as the record of the design; Execute
// does not use it.
//
// Class tree, T = Float32 or Float64 in both places:
//   CUnaryOperation<T,T> <- CAbstractIirFilter<T,T> (the filter step)
//   <- CFilterButterworthCommon<T,T> (the parameters)
//   <- CFilterButterworthNV<Kind,T,T> (the design of its kind)
//   <- C<Family>NV<T,T> (its name) <- UntestedPlain <- C<Family><T,T>
// (ButterworthFamilies.h).
// Unlike the rest of the library, the plain class derives from its no-value
// twin and only replaces CheckNoValue by one that finds every input valid
// (UntestedPlain, NoValueTwins.h).
//
// Initialize(paramTypes, order, sampleRate, frequency1[, frequency2]): only
// the number of letters counts; fewer than 3 or more than 4 changes nothing
// and returns false.  Otherwise the parameters are stored, the frequencies
// as magnitudes, the smaller first when the second is positive (a call with
// three keeps the earlier second frequency, 0 at first), the order clamped
// to 8.  Then the family designs; a refused design (ButterworthDesign.h,
// order 0 included) returns false and leaves no coefficients, so Execute
// outputs 0.  A new design with as many sections as the one before runs on
// from the sections' states; any other starts from rest.
//
// Execute: the twin writes the result's marker and returns false, the
// states untouched, when the input holds its marker; otherwise one step,
// all in double, the output rounded once to T into the result cell, true.
// A step that overflows from a finite input restarts the sections from rest
// (SectionCascade.h).  Reset zeroes the states and keeps the design.
// Nothing is reported through the message callback; nothing allocates.
#pragma once

#include <array>

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"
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
  using Coefficients = std::array<double, kMaxIirCoefficients>;

  A** m_ppInput;
  double m_dSampleRate = 0;
  UInt8 m_byOrder = 0;
  double m_dFrequency1 = 0;
  double m_dFrequency2 = 0;
  SInt32 m_nCoefficients = 0;
  Coefficients m_adB{};
  Coefficients m_adA{};  // m_adA[0] is 1 after a design
  SectionCascade m_Sections;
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
