// Integrals and differentials of a floating input over time, for Float32 and
// Float64 (R = A, and the time operand's type B = R).
//
// On a sample time given to Initialize, one step per Execute:
//   "Integral"       CIntegral<T,T>       trapezoid area of the last step
//   "IntegralAdd"    CIntegralAdd<T,T>    running sum of those areas
//   "UpperIntegral"  CUpperIntegral<T,T>  input times sample time
//   "Differential"   CDifferential<T,T>   difference quotient
// On a time operand in seconds (the second operand), the time between this
// Execute and the one before: CIntegral2, CIntegral2Add, CUpperIntegral2,
// CDifferential2 <T,T,T>.
//
// The first step after construction or Reset only records the input (and
// time) and writes nothing, unless Initialize gave an initial previous
// input; it returns true.  CUpperIntegral2 has no first step: it measures
// from its initial time (0 unless given).  A differential yields nothing and
// returns false while the sample time, or the step of the time operand, is
// not positive (NaN included); the time-operand form still records the step.
// After the result is written the operands are read again as the previous
// input and time, so a result cell that is also an operand feeds back.
//
// Every value is computed in double and rounded to T when stored: a Float32
// running sum rounds the step area first and the new sum again; parameters
// arrive as doubles and round too.  Initialize sets parameters only; a
// two-parameter call also re-arms the first step.  Reset restores the initial
// previous values (the sums start from 0).  The twins of the trapezoid and
// difference forms restart after a sample without value (RestartingTwin:
// they write the marker, Reset and return false); the rectangle forms' twins
// are the standard ones and keep their state.
#pragma once

#include <cstddef>
#include <type_traits>

#include "opcore/ArityBases.h"
#include "opcore/Conversions.h"
#include "opcore/NoValueTwins.h"
#include "opcore/Parameters.h"
#include "ops/timed/SampleTime.h"

namespace Tarvano::Operation {

namespace integrals {

template <class T>
double Trapezoid(T x, T previous, double width) {
  return ((static_cast<double>(x) + static_cast<double>(previous)) * 0.5) * width;
}

template <class T>
T AddRounded(T area, T sum) {
  return CastValue<T>(static_cast<double>(area) + static_cast<double>(sum));
}

}  // namespace integrals

// ---- On a sample time ----

// Sample time and previous input of the trapezoid and difference forms.
template <class R, class A>
class CSampleTimeStep : public CUnaryOperation<R, A> {
  static_assert(std::is_same_v<R, A> && std::is_floating_point_v<R>);

 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  // The sample time; exactly two parameters add the initial previous input.
  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    if (parameters.Count() == 0) return false;
    m_SampleTime = ReadSampleTime<R>(parameters);
    if (parameters.Count() == 2) {
      m_InitPrev = m_Prev = CastValue<R>(parameters.Double());
      m_bStarted = m_bInitGiven = true;
    }
    return true;
  }

  void Reset() override {
    m_Prev = m_InitPrev;
    m_bStarted = m_bInitGiven;
  }

 protected:
  // False at the first step, which only records x.
  bool HasPrevious(R x) {
    if (m_bStarted) return true;
    m_bStarted = true;
    m_Prev = x;
    return false;
  }
  // After writing: the operand, read again, is the previous input.
  void Advance() { m_Prev = **this->m_ppOperand; }

  R m_Prev{};
  R m_SampleTime{};

 private:
  R m_InitPrev{};
  bool m_bStarted = false;
  bool m_bInitGiven = false;
};

template <class R, class A>
class CIntegral : public CSampleTimeStep<R, A> {
 public:
  using CSampleTimeStep<R, A>::CSampleTimeStep;

  bool Execute() override {
    const R x = **this->m_ppOperand;
    if (!this->HasPrevious(x)) return true;
    **this->m_ppResult = Area(x);
    this->Advance();
    return true;
  }

 protected:
  R Area(R x) const {
    return CastValue<R>(integrals::Trapezoid(x, this->m_Prev, static_cast<double>(this->m_SampleTime)));
  }
};

template <class R, class A>
class CIntegralAdd : public CIntegral<R, A> {
 public:
  using CIntegral<R, A>::CIntegral;

  bool Execute() override {
    const R x = **this->m_ppOperand;
    if (!this->HasPrevious(x)) return true;
    m_Sum = integrals::AddRounded(this->Area(x), m_Sum);
    **this->m_ppResult = m_Sum;
    this->Advance();
    return true;
  }

  void Reset() override {
    CIntegral<R, A>::Reset();
    m_Sum = R{};
  }

 private:
  R m_Sum{};
};

template <class R, class A>
class CDifferential : public CSampleTimeStep<R, A> {
 public:
  using CSampleTimeStep<R, A>::CSampleTimeStep;

  bool Execute() override {
    if (!(this->m_SampleTime > R{0})) return false;
    const R x = **this->m_ppOperand;
    if (!this->HasPrevious(x)) return true;
    const double rise = static_cast<double>(x) - static_cast<double>(this->m_Prev);
    **this->m_ppResult = CastValue<R>(rise / static_cast<double>(this->m_SampleTime));
    this->Advance();
    return true;
  }
};

template <class R, class A>
class CUpperIntegral : public CUnaryOperation<R, A> {
  static_assert(std::is_same_v<R, A> && std::is_floating_point_v<R>);

 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  // Exactly one parameter, the sample time.
  bool Initialize(const char* paramTypes, va_list args) override {
    return InitializeSampleTime(paramTypes, args, m_SampleTime);
  }

  bool Execute() override {
    const double x = static_cast<double>(**this->m_ppOperand);
    **this->m_ppResult = CastValue<R>(x * static_cast<double>(m_SampleTime));
    return true;
  }

 private:
  R m_SampleTime{};
};

TAV_NAMED_TWIN(CIntegral, RestartingTwin);
TAV_NAMED_TWIN(CIntegralAdd, RestartingTwin);
TAV_NAMED_TWIN(CDifferential, RestartingTwin);
template <class R, class A>
using CUpperIntegralNV = NoValueTwin<CUpperIntegral<R, A>>;

// ---- On a time operand ----

// Previous input and time of the trapezoid and difference forms.
template <class R, class A, class B>
class CTimeOperandStep : public CBinaryOperation<R, A, B> {
  static_assert(std::is_same_v<R, A> && std::is_same_v<R, B> && std::is_floating_point_v<R>);

 public:
  using CBinaryOperation<R, A, B>::CBinaryOperation;

  // Exactly two parameters: the initial previous input and time.
  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    if (parameters.Count() != 2) return true;
    m_InitValue = m_PrevValue = CastValue<R>(parameters.Double());
    m_InitTime = m_PrevTime = CastValue<R>(parameters.Double());
    m_bStarted = m_bInitGiven = true;
    return true;
  }

  void Reset() override {
    m_PrevValue = m_InitValue;
    m_PrevTime = m_InitTime;
    m_bStarted = m_bInitGiven;
  }

 protected:
  // False at the first step.
  bool HasPrevious() {
    const bool started = m_bStarted;
    m_bStarted = true;
    return started;
  }
  double TimeStep(R t) const { return static_cast<double>(t) - static_cast<double>(m_PrevTime); }
  // After writing: the operands, read again, are the previous input and time.
  void Advance() {
    m_PrevValue = **this->m_ppOperand1;
    m_PrevTime = **this->m_ppOperand2;
  }

  R m_PrevValue{};

 private:
  R m_PrevTime{};
  R m_InitValue{};
  R m_InitTime{};
  bool m_bStarted = false;
  bool m_bInitGiven = false;
};

template <class R, class A, class B>
class CIntegral2 : public CTimeOperandStep<R, A, B> {
 public:
  using CTimeOperandStep<R, A, B>::CTimeOperandStep;

  bool Execute() override {
    const R x = **this->m_ppOperand1;
    const R t = **this->m_ppOperand2;
    if (this->HasPrevious()) **this->m_ppResult = Area(x, t);
    this->Advance();
    return true;
  }

 protected:
  R Area(R x, R t) const { return CastValue<R>(integrals::Trapezoid(x, this->m_PrevValue, this->TimeStep(t))); }
};

template <class R, class A, class B>
class CIntegral2Add : public CIntegral2<R, A, B> {
 public:
  using CIntegral2<R, A, B>::CIntegral2;

  bool Execute() override {
    const R x = **this->m_ppOperand1;
    const R t = **this->m_ppOperand2;
    if (this->HasPrevious()) {
      m_Sum = integrals::AddRounded(this->Area(x, t), m_Sum);
      **this->m_ppResult = m_Sum;
    }
    this->Advance();
    return true;
  }

  void Reset() override {
    CIntegral2<R, A, B>::Reset();
    m_Sum = R{};
  }

 private:
  R m_Sum{};
};

template <class R, class A, class B>
class CDifferential2 : public CTimeOperandStep<R, A, B> {
 public:
  using CTimeOperandStep<R, A, B>::CTimeOperandStep;

  bool Execute() override {
    const R x = **this->m_ppOperand1;
    const R t = **this->m_ppOperand2;
    bool written = true;
    if (this->HasPrevious()) {
      const double step = this->TimeStep(t);
      written = step > 0.0;
      const double rise = static_cast<double>(x) - static_cast<double>(this->m_PrevValue);
      if (written) **this->m_ppResult = CastValue<R>(rise / step);
    }
    this->Advance();
    return written;
  }
};

template <class R, class A, class B>
class CUpperIntegral2 : public CBinaryOperation<R, A, B> {
  static_assert(std::is_same_v<R, A> && std::is_same_v<R, B> && std::is_floating_point_v<R>);

 public:
  using CBinaryOperation<R, A, B>::CBinaryOperation;

  // Exactly one parameter, the initial time; any other count sets it to 0.
  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    m_InitTime = m_PrevTime = parameters.Count() == 1 ? CastValue<R>(parameters.Double()) : R{};
    return true;
  }

  bool Execute() override {
    const double x = static_cast<double>(**this->m_ppOperand1);
    const double t = static_cast<double>(**this->m_ppOperand2);
    **this->m_ppResult = CastValue<R>((t - static_cast<double>(m_PrevTime)) * x);
    m_PrevTime = **this->m_ppOperand2;
    return true;
  }

  void Reset() override { m_PrevTime = m_InitTime; }

 private:
  R m_PrevTime{};
  R m_InitTime{};
};

TAV_NAMED_TWIN(CIntegral2, RestartingTwin);
TAV_NAMED_TWIN(CIntegral2Add, RestartingTwin);
TAV_NAMED_TWIN(CDifferential2, RestartingTwin);
template <class R, class A, class B>
using CUpperIntegral2NV = NoValueTwin<CUpperIntegral2<R, A, B>>;

}  // namespace Tarvano::Operation
