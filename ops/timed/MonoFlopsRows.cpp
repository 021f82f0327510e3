#include "opcore/factory/BuildPoints.h"
#include "opcore/factory/Families.h"
#include "ops/timed/MonoFlops.h"

namespace Tarvano::Operation {
namespace {

// The UInt16 input and limit of the tick forms come through the same-type
// lists, every other type through the boolean ones.
constexpr Row kSameTypeUnary[] = {
    {"MonoFlop", Of<BooleanType, UnaryOf<CMonoFlop, CMonoFlopNV>>},
};

constexpr Row kBooleanUnary[] = {
    {"MonoFlop", Of<NineTypes, BooleanUnaryOf<CMonoFlop, CMonoFlopNV>>},
};

constexpr Row kSameTypeBinary[] = {
    {"MonoFlop", Of<FloatTypes, BinaryOf<CMonoFlop2, CMonoFlop2NV>>},
    {"Timeout", Of<BooleanType, BinaryOf<CTimeout, CTimeoutNV>>},
};

constexpr Row kBooleanBinary[] = {
    {"Timeout", Of<NineTypes, BooleanBinaryOf<CTimeout, CTimeoutNV>>},
};

// CTimeout2<UInt16,X,T,T> from holders (UInt16, X, T, T): result, input,
// limit, time.
struct Timeout2Of {
  template <class X, class T>
  static COperation* Build(bool twin, void* const* h) {
    return NewPlainOrTwin<CTimeout2<UInt16, X, T, T>, CTimeout2NV<UInt16, X, T, T>, UInt16, X, T, T>(twin, h);
  }
};

}  // namespace

constexpr FamilyRows kMonoFlopRows{.sameTypeUnary = kSameTypeUnary,
                                   .booleanUnary = kBooleanUnary,
                                   .sameTypeBinary = kSameTypeBinary,
                                   .booleanBinary = kBooleanBinary};
constexpr BuildPoint kBuildTimeout2{"Timeout", OfPairs<AllTypes, FloatTypes, Timeout2Of>};

}  // namespace Tarvano::Operation
