/*
 * Lists the five arithmetic operations as rows of the same-type binary family, each pairing an
 * operation class with its no-value twin over the types of AllTypes.
 */
#include "opcore/factory/Families.h"
#include "ops/elementwise/Arithmetic.h"

namespace Tarvano::Operation {
namespace {

constexpr Row kSameTypeBinary[] = {
    {"Plus", Of<AllTypes, BinaryOf<CPlus, CPlusNV>>},
    {"Minus", Of<AllTypes, BinaryOf<CMinus, CMinusNV>>},
    {"Multiply", Of<AllTypes, BinaryOf<CMultiply, CMultiplyNV>>},
    {"Divide", Of<AllTypes, BinaryOf<CDivide, CDivideNV>>},
    {"Modulo", Of<AllTypes, BinaryOf<CModulo, CModuloNV>>},
};

}  // namespace

constexpr FamilyRows kArithmeticRows{.sameTypeBinary = kSameTypeBinary};

}  // namespace Tarvano::Operation
