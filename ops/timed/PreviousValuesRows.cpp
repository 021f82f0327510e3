/*
 * Binds two operation names, over the types of AllTypes, to a standard class and its NV twin, as
 * same-type unary rows.
 */
#include "opcore/factory/Families.h"
#include "ops/timed/PreviousValues.h"

namespace Tarvano::Operation {
namespace {

constexpr Row kSameTypeUnary[] = {
    {"GetOldValue", Of<AllTypes, UnaryOf<CGetOldValue, CGetOldValueNV>>},
    {"GetOldValueN", Of<AllTypes, UnaryOf<CGetOldValueN, CGetOldValueNNV>>},
};

}  // namespace

constexpr FamilyRows kPreviousValueRows{.sameTypeUnary = kSameTypeUnary};

}  // namespace Tarvano::Operation
