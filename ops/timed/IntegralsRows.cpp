/*
 * Lists the integral and differential classes by name for the operation factory, each paired with
 * its no-value twin; the same four names serve both lists, so the operand count separates
 * sample-time from time-operand forms.
 */
#include "opcore/factory/Families.h"
#include "ops/timed/Integrals.h"

namespace Tarvano::Operation {
namespace {

// Sample-time forms; a type list beyond the floats would fail the classes' static_assert.
constexpr Row kSameTypeUnary[] = {
    {"Integral", Of<FloatTypes, UnaryOf<CIntegral, CIntegralNV>>},
    {"IntegralAdd", Of<FloatTypes, UnaryOf<CIntegralAdd, CIntegralAddNV>>},
    {"UpperIntegral", Of<FloatTypes, UnaryOf<CUpperIntegral, CUpperIntegralNV>>},
    {"Differential", Of<FloatTypes, UnaryOf<CDifferential, CDifferentialNV>>},
};

// The time-operand forms: holders result, input, time.
constexpr Row kSameTypeBinary[] = {
    {"Integral", Of<FloatTypes, BinaryOf<CIntegral2, CIntegral2NV>>},
    {"IntegralAdd", Of<FloatTypes, BinaryOf<CIntegral2Add, CIntegral2AddNV>>},
    {"UpperIntegral", Of<FloatTypes, BinaryOf<CUpperIntegral2, CUpperIntegral2NV>>},
    {"Differential", Of<FloatTypes, BinaryOf<CDifferential2, CDifferential2NV>>},
};

}  // namespace

// No boolean lists here, because result, input and time share one float type.
constexpr FamilyRows kIntegralRows{.sameTypeUnary = kSameTypeUnary, .sameTypeBinary = kSameTypeBinary};

}  // namespace Tarvano::Operation
