// The rule that turns a stream of input values into events, an event meaning
// that the input has just become active.  Edges' flip-flops, the counters and
// time differences and the mono-flops all watch their boolean-like inputs
// through it.
//
// For each watched input the user keeps the previous input and a latch
// (both start as 0 and false, and return there on Reset where the user's
// Reset says so).  At each step:
//   - an input equal to the previous one is no event and changes nothing;
//   - a changed input that is active while the latch is clear is an event:
//     the latch is set;
//   - any other change clears the latch;
//   and a changed input becomes the previous one.
// Integers compare exactly; floats compare ordered, so a NaN is always a
// change and never active.  Active means nonzero for unsigned types and
// greater than zero for signed and floating types (+0.0 and -0.0 are not).
// With inputs of 0 and 1 an event is a rising edge; the stream 1, 2, 3, 4
// gives events at 1 and at 3 (a change between two active values clears the
// latch).
#pragma once

#include <type_traits>

namespace Tarvano::Operation {

// Active in the rule's sense: nonzero unsigned, positive signed or float.
template <class T>
constexpr bool IsActive(T x) {
  if constexpr (std::is_unsigned_v<T>) {
    return x != 0;
  } else {
    return x > T{0};
  }
}

template <class T>
struct EventLatch {
  T previous{};
  bool latched = false;

  // One step of the rule on input x; true when x is an event.
  constexpr bool Step(T x) { return StepIf(x, true); }

  // A step in which an event counts only while `armed`: unarmed, the change
  // that would have been an event leaves the latch clear, so the input's
  // next change to another active value is an event again.
  constexpr bool StepIf(T x, bool armed) {
    if (x == previous) return false;
    const bool event = IsActive(x) && !latched && armed;
    latched = event;
    previous = x;
    return event;
  }
  constexpr void Clear() { *this = EventLatch{}; }
};

}  // namespace Tarvano::Operation
