/*
 * Sorts the no-value tests into four tables by operand count and by whether the result type equals
 * the operand type. "Valid" and "IsNoValue" therefore each appear in several tables.
 */
#include "opcore/factory/Families.h"
#include "ops/elementwise/NoValueTests.h"

namespace Tarvano::Operation {
namespace {

// The result is UInt16, so only a UInt16 operand counts as same-type; the other nine types are in
// kBooleanUnary.
constexpr Row kSameTypeUnary[] = {
    {"Valid", Of<BooleanType, BooleanUnaryOf<CValid, CValidNV>>},
    {"IsNoValue", Of<BooleanType, BooleanUnaryOf<CIsNoValue, CIsNoValueNV>>},
};

constexpr Row kBooleanUnary[] = {
    {"Valid", Of<NineTypes, BooleanUnaryOf<CValid, CValidNV>>},
    {"IsNoValue", Of<NineTypes, BooleanUnaryOf<CIsNoValue, CIsNoValueNV>>},
};

constexpr Row kSameTypeBinary[] = {
    {"Valid", Of<AllTypes, BinaryOf<CValid2, CValid2NV>>},
};

constexpr Row kBooleanBinary[] = {
    {"IsNoValue", Of<FloatTypes, BooleanBinaryOf<CIsNoValue2, CIsNoValue2NV>>},
};

}  // namespace

constexpr FamilyRows kNoValueTestRows{.sameTypeUnary = kSameTypeUnary,
                                      .booleanUnary = kBooleanUnary,
                                      .sameTypeBinary = kSameTypeBinary,
                                      .booleanBinary = kBooleanBinary};

}  // namespace Tarvano::Operation
