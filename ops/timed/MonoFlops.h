// Mono-flops and timeouts, each on the millisecond tick counter or on a time
// operand in seconds (the last operand).
//
//   "MonoFlop" (x)          CMonoFlop<UInt16,A>:  tick counter, A any type
//   "MonoFlop" (x, t)       CMonoFlop2<T,T,T>:    time operand, T a float
//   "Timeout" (x, limit)    CTimeout<UInt16,T,T>: tick counter, T any type
//   "Timeout" (x, limit, t) CTimeout2<UInt16,X,T,T>: time operand, T a float
//
// Mono-flop: an event of x (EventLatch) starts a pulse, writing 1; the first
// sample more than the duration after the start ends it, writing 0, before x
// is looked at, so one sample may end a pulse and start the next.  Without
// retrigger an event during a pulse is ignored (it still sets the latch);
// with it the pulse restarts.  The cell is written only at a start or an
// end.  Initialize: the duration in seconds (a double), and with exactly two
// parameters the retrigger flag (a 32-bit integer: CMonoFlop looks at its low
// 16 bits, CMonoFlop2 at all 32).  No parameter, or a duration that is NaN,
// infinite, negative or beyond the class's range (2^32 ms, or the float's
// largest value), returns false and changes nothing.  Reset ends a running
// pulse without writing: the cell keeps its 1 until the next pulse ends.
//
// Timeout: 1 while x has kept its value (floats compare ordered, so a NaN is
// a change at every sample) for at least the limit, else 0, written at every
// sample; the first sample after construction or Reset writes 0 and starts
// counting.  On the tick counter the elapsed time counts whole seconds, so a
// limit of 0.5 acts as 1, and it is compared with the limit without
// narrowing it to the limit's type.  On the time operand the difference is
// formed and compared in T.  Once timed out, only a change of x or Reset
// clears the result.
//
// Twins: the timeouts' are standard.  The mono-flops' write the result's
// marker for a sample without value and keep their state, so a pulse ends at
// the next sample with values; a sample that writes nothing then writes the
// last output again (0 if it never wrote: HoldingTwin), so the marker never
// outlives the gap.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "opcore/ArityBases.h"
#include "opcore/Conversions.h"
#include "opcore/NoValueTwins.h"
#include "opcore/Parameters.h"
#include "ops/timed/EventLatch.h"
#include "platform/TickCounter.h"

namespace Tarvano::Operation {

// The pulse of a mono-flop, whatever its time base.
template <class R, class Input>
struct MonoFlopPulse {
  EventLatch<Input> latch;
  bool active = false;
  bool retrigger = false;

  // One sample: a running pulse whose runOut() holds ends, then an event
  // that is not ignored starts a pulse and calls start().
  template <class RunOut, class Start>
  void Step(HeldResult<R>& output, R** result, Input x, RunOut runOut, Start start) {
    if (active && runOut()) {
      output.Write(result, 0);
      active = false;
    }
    if (latch.Step(x) && (!active || retrigger)) {
      output.Write(result, 1);
      active = true;
      start();
    }
  }
  void Reset() {
    latch.Clear();
    active = false;
  }
};

// The two time bases of the mono-flops: the type of their readings and
// durations, the duration a parameter in seconds gives (none for one that
// is NaN, infinite, negative or out of range), and the retrigger flag.
struct TickMonoFlopClock {
  using Time = UInt32;  // milliseconds
  static std::optional<Time> Duration(double seconds) {
    const double milliseconds = seconds * 1000.0;
    if (!(milliseconds >= 0.0 && milliseconds < 4294967296.0)) return std::nullopt;
    return CastValue<UInt32>(milliseconds);
  }
  static bool Retrigger(std::uint32_t flag) { return (flag & 0xFFFFu) != 0; }
};

template <class T>
struct OperandMonoFlopClock {
  using Time = T;  // seconds
  static std::optional<Time> Duration(double seconds) {
    if (!(seconds >= 0.0 && seconds <= static_cast<double>(std::numeric_limits<T>::max()))) return std::nullopt;
    return static_cast<T>(seconds);
  }
  static bool Retrigger(std::uint32_t flag) { return flag != 0; }
};

// What the mono-flops share over the arity base Base: the pulse, its start
// and duration on Clock's time base, Initialize and Reset.
template <class Base, class R, class Input, class Clock>
class CMonoFlopOf : public Base {
 public:
  using Base::Base;

  // Read in one go, so that a refused call keeps everything.
  bool Initialize(const char* paramTypes, va_list args) override {
    ParameterReader parameters(paramTypes, args);
    if (parameters.Count() == 0) return false;
    const std::optional<Time> duration = Clock::Duration(parameters.Double());
    if (!duration) return false;
    if (parameters.Count() == 2) m_Pulse.retrigger = Clock::Retrigger(parameters.UInt32());
    m_Duration = *duration;
    return true;
  }

  void Reset() override {
    m_Pulse.Reset();
    m_Start = 0;
  }

 protected:
  using Time = typename Clock::Time;

  MonoFlopPulse<R, Input> m_Pulse;
  HeldResult<R> m_Output{0};  // idle until the first pulse
  Time m_Start = 0;
  Time m_Duration = 0;
};

template <class R, class A>
class CMonoFlop : public CMonoFlopOf<CUnaryOperation<R, A>, R, A, TickMonoFlopClock> {
 public:
  using CMonoFlopOf<CUnaryOperation<R, A>, R, A, TickMonoFlopClock>::CMonoFlopOf;

  bool Execute() override {
    this->m_Pulse.Step(
        this->m_Output, this->m_ppResult, **this->m_ppOperand,
        [this] { return Platform::TicksSince(this->m_Start) > this->m_Duration; },
        [this] { this->m_Start = Platform::GetTickCount(); });
    return true;
  }
};

// Operand 1 the input, operand 2 the time; the pulse ends when t - start,
// formed in double, exceeds the duration (a NaN difference never does).
template <class R, class A, class B>
class CMonoFlop2 : public CMonoFlopOf<CBinaryOperation<R, A, B>, R, A, OperandMonoFlopClock<B>> {
  static_assert(std::is_same_v<R, A> && std::is_same_v<A, B> && std::is_floating_point_v<R>);

 public:
  using CMonoFlopOf<CBinaryOperation<R, A, B>, R, A, OperandMonoFlopClock<B>>::CMonoFlopOf;

  bool Execute() override {
    const B t = **this->m_ppOperand2;
    this->m_Pulse.Step(
        this->m_Output, this->m_ppResult, **this->m_ppOperand1,
        [&] {
          return static_cast<double>(t) - static_cast<double>(this->m_Start) >
                 static_cast<double>(this->m_Duration);
        },
        [&] { this->m_Start = t; });
    return true;
  }
};

TAV_NAMED_TWIN(CMonoFlop, HoldingTwin);
TAV_NAMED_TWIN(CMonoFlop2, HoldingTwin);

// Whole elapsed seconds against a limit of any type, compared by value
// (integers exactly, whatever their widths; floats ordered, NaN never).
template <class T>
bool ReachesLimit(UInt32 elapsedSeconds, T limit) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(elapsedSeconds) >= static_cast<double>(limit);
  } else {
    return std::cmp_greater_equal(elapsedSeconds, limit);
  }
}

// The timeouts' watch over x: its last value, and the time base's reading
// at its last change.
template <class X, class Time>
struct UnchangedInput {
  X last{};
  Time start{};
  bool first = true;
  bool timedOut = false;

  // One sample: 1 once reached(start) has held since x last changed, else 0;
  // now() gives the reading a change restarts from.
  template <class Now, class Reached>
  UInt16 Step(X x, Now now, Reached reached) {
    if (first || !(x == last)) {
      last = x;
      start = now();
      first = false;
      timedOut = false;
    } else if (!timedOut) {
      timedOut = reached(start);
    }
    return static_cast<UInt16>(timedOut);
  }
};

// Operand 1 the input, operand 2 the limit in seconds.
template <class R, class A, class B>
class CTimeout : public CBinaryOperation<R, A, B> {
 public:
  using CBinaryOperation<R, A, B>::CBinaryOperation;

  bool Execute() override {
    **this->m_ppResult = m_Watch.Step(
        **this->m_ppOperand1, [] { return Platform::GetTickCount(); },
        [this](UInt32 start) { return ReachesLimit(Platform::TicksSince(start) / 1000u, **this->m_ppOperand2); });
    return true;
  }
  void Reset() override { m_Watch.first = true; }

 private:
  UnchangedInput<A, UInt32> m_Watch;
};

// Operand 1 the input, operand 2 the limit, operand 3 the time, both T.
template <class R, class A, class B, class C>
class CTimeout2 : public CTernaryOperation<R, A, B, C> {
  static_assert(std::is_same_v<B, C> && std::is_floating_point_v<B>);

 public:
  using CTernaryOperation<R, A, B, C>::CTernaryOperation;

  bool Execute() override {
    const C t = **this->m_ppOperand3;
    **this->m_ppResult = m_Watch.Step(
        **this->m_ppOperand1, [t] { return t; },
        [&](C start) {
          const C elapsed = t - start;
          return elapsed >= **this->m_ppOperand2;
        });
    return true;
  }
  void Reset() override { m_Watch.first = true; }

 private:
  UnchangedInput<A, C> m_Watch;
};

template <class R, class A, class B>
using CTimeoutNV = NoValueTwin<CTimeout<R, A, B>>;
template <class R, class A, class B, class C>
using CTimeout2NV = NoValueTwin<CTimeout2<R, A, B, C>>;

}  // namespace Tarvano::Operation
