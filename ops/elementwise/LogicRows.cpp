/*
 * Lists the logical operations by name, each with its plain and twin class, in tables split by
 * operand count.
 */
#include "opcore/factory/Families.h"
#include "ops/elementwise/Logic.h"

namespace Tarvano::Operation {
namespace {

constexpr Row kSameTypeUnary[] = {
    {"LogicalNot", Of<BooleanType, UnaryOf<CLogicalNot, CLogicalNotNV>>},
};

constexpr Row kSameTypeBinary[] = {
    {"LogicalAnd", Of<IntegerTypes, BinaryOf<CLogicalAnd, CLogicalAndNV>>},
    {"LogicalOr", Of<IntegerTypes, BinaryOf<CLogicalOr, CLogicalOrNV>>},
    {"LogicalXOr", Of<IntegerTypes, BinaryOf<CLogicalXOr, CLogicalXOrNV>>},
};

}  // namespace

// The boolean members stay at their defaults, because each result has its operands' type.
constexpr FamilyRows kLogicRows{.sameTypeUnary = kSameTypeUnary, .sameTypeBinary = kSameTypeBinary};

}  // namespace Tarvano::Operation
