/*
 * Hour, Minute and Second enter the same-type unary family as rows, while the two clocks, having
 * no operand, each get a build point of their own.
 */
#include "opcore/factory/BuildPoints.h"
#include "opcore/factory/Families.h"
#include "ops/timed/Calendar.h"

namespace Tarvano::Operation {
namespace {

// No twins: nvMode is not looked at.
constexpr Row kSameTypeUnary[] = {
    {"Hour", Of<UInt64AndFloatTypes, UnaryOf<CHour, CHour>>},
    {"Minute", Of<UInt64AndFloatTypes, UnaryOf<CMinute, CMinute>>},
    {"Second", Of<UInt64AndFloatTypes, UnaryOf<CSecond, CSecond>>},
};

// C<R> from the result holder alone.
template <template <class> class Clock>
struct ClockOf {
  // The twin flag is ignored: a clock has no operand that could be without a value.
  template <class R>
  static COperation* Build(bool, void* const* h) {
    return New<Clock<R>, R>(h);
  }
};

}  // namespace

constexpr FamilyRows kCalendarRows{.sameTypeUnary = kSameTypeUnary};
constexpr BuildPoint kBuildSystemTime{"SystemTime", Of<UInt64AndFloatTypes, ClockOf<CSystemTime>>};
constexpr BuildPoint kBuildLocalTime{"LocalTime", Of<UInt64AndFloatTypes, ClockOf<CLocalTime>>};

}  // namespace Tarvano::Operation
