#include "opcore/factory/Families.h"
#include "ops/elementwise/Comparison.h"

namespace Tarvano::Operation {
namespace {

// The UInt16 comparisons have three equal letters ("WWW") and so stand in
// the same-type list; every other type in the boolean-result list.
template <class OperandTypes>
constexpr Row kComparisons[] = {
    {"Equal", Of<OperandTypes, BooleanBinaryOf<CEqual, CEqualNV>>},
    {"Unequal", Of<OperandTypes, BooleanBinaryOf<CUnequal, CUnequalNV>>},
    {"GreaterThan", Of<OperandTypes, BooleanBinaryOf<CGreaterThan, CGreaterThanNV>>},
    {"LessThan", Of<OperandTypes, BooleanBinaryOf<CLessThan, CLessThanNV>>},
    {"GreaterThanOrEqual", Of<OperandTypes, BooleanBinaryOf<CGreaterThanOrEqual, CGreaterThanOrEqualNV>>},
    {"LessThanOrEqual", Of<OperandTypes, BooleanBinaryOf<CLessThanOrEqual, CLessThanOrEqualNV>>},
};

}  // namespace

constexpr FamilyRows kComparisonRows{.sameTypeBinary = kComparisons<BooleanType>,
                                     .booleanBinary = kComparisons<NineTypes>};

}  // namespace Tarvano::Operation
