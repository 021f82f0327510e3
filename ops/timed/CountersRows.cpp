/*
 * IsTic and NoValueAlarm become rows of two unary families, split by operand type; the other
 * operations are build points keyed by the floating-point result type, from which ResultKeyedOf
 * derives the operand types.
 */
#include <type_traits>

#include "opcore/factory/BuildPoints.h"
#include "opcore/factory/Families.h"
#include "ops/timed/Counters.h"

namespace Tarvano::Operation {
namespace {

// A UInt16 operand has the result's own type, so that case stands here, apart from the other
// operand types below.
constexpr Row kSameTypeUnary[] = {
    {"IsTic", Of<BooleanType, BooleanUnaryOf<CIsTic, CIsTicNV>>},
    {"NoValueAlarm", Of<BooleanType, BooleanUnaryOf<CNoValueAlarm, CNoValueAlarmNV>>},
};

// IsTic gets no floating-point operand, because CIsTic asserts an integral one.
constexpr Row kBooleanUnary[] = {
    {"IsTic", Of<SevenIntegerTypes, BooleanUnaryOf<CIsTic, CIsTicNV>>},
    {"NoValueAlarm", Of<NineTypes, BooleanUnaryOf<CNoValueAlarm, CNoValueAlarmNV>>},
};

// Stands for the result's type among a build point's operands.
struct ResultType {};

template <class R, class Operand>
using Resolved = std::conditional_t<std::is_same_v<Operand, ResultType>, R, Operand>;

// Plain<R, Operands...> from holders (R, Operands...), keyed by R.
template <template <class...> class Plain, template <class...> class Twin, class... Operands>
struct ResultKeyedOf {
  template <class R>
  static COperation* Build(bool twin, void* const* h) {
    // For CCondTime2 with R = Float32, the operands UInt16, ResultType resolve to UInt16, Float32,
    // so h must hold Float32, UInt16, Float32: result, condition, time.
    return NewPlainOrTwin<Plain<R, Resolved<R, Operands>...>, Twin<R, Resolved<R, Operands>...>, R,
                          Resolved<R, Operands>...>(twin, h);
  }
};

}  // namespace

constexpr FamilyRows kCounterRows{.sameTypeUnary = kSameTypeUnary, .booleanUnary = kBooleanUnary};

constexpr BuildPoint kBuildCondTime{"Time", Of<FloatTypes, ResultKeyedOf<CCondTime, CCondTimeNV, UInt16>>};
constexpr BuildPoint kBuildCondTime2{
    "Time", Of<FloatTypes, ResultKeyedOf<CCondTime2, CCondTime2NV, UInt16, ResultType>>};
constexpr BuildPoint kBuildTimeDiff{"TimeDiff", Of<FloatTypes, ResultKeyedOf<CTimeDiff, CTimeDiffNV, UInt16, UInt16>>};
constexpr BuildPoint kBuildCount{"Count", Of<FloatTypes, ResultKeyedOf<CCount, CCountNV, UInt16, UInt16>>};
constexpr BuildPoint kBuildTimeDiff2{
    "TimeDiff", Of<FloatTypes, ResultKeyedOf<CTimeDiff2, CTimeDiff2NV, UInt16, UInt16, ResultType>>};

}  // namespace Tarvano::Operation
