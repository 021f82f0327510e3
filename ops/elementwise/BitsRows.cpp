/*
 * Registers the bitwise operations and bit tests in four lists, split by operand count and by
 * whether the UInt16 result shares the operands' type. One set of builder aliases serves both the
 * UInt16 rows and those of the other integer types, so each test name recurs across lists.
 */
#include "opcore/factory/Families.h"
#include "ops/elementwise/Bits.h"

namespace Tarvano::Operation {
namespace {

// The tests of a UInt16 operand stand in the same-type lists ("WW", "WWW"),
// those of the seven other integer types in the boolean-result lists.
using MaskParameterTestOf = BooleanUnaryOf<CTestMask2, CTestMask2NV>;
using BitTestOf = BooleanBinaryOf<CTestBit, CTestBitNV>;
using MaskTestOf = BooleanBinaryOf<CTestMask, CTestMaskNV>;

// "TestMask" names two classes: the unary lists build CTestMask2, whose mask comes from
// Initialize, and the binary lists build CTestMask, whose mask is operand 2.
constexpr Row kSameTypeUnary[] = {
    {"BitwiseNot", Of<IntegerTypes, UnaryOf<CBitwiseNot, CBitwiseNotNV>>},
    {"TestMask", Of<BooleanType, MaskParameterTestOf>},
};

constexpr Row kBooleanUnary[] = {
    {"TestMask", Of<SevenIntegerTypes, MaskParameterTestOf>},
};

constexpr Row kSameTypeBinary[] = {
    {"BitwiseAnd", Of<IntegerTypes, BinaryOf<CBitwiseAnd, CBitwiseAndNV>>},
    {"BitwiseOr", Of<IntegerTypes, BinaryOf<CBitwiseOr, CBitwiseOrNV>>},
    {"BitwiseXOr", Of<IntegerTypes, BinaryOf<CBitwiseXOr, CBitwiseXOrNV>>},
    {"BitwiseShiftLeft", Of<IntegerTypes, BinaryOf<CBitwiseShiftLeft, CBitwiseShiftLeftNV>>},
    {"BitwiseShiftRight", Of<IntegerTypes, BinaryOf<CBitwiseShiftRight, CBitwiseShiftRightNV>>},
    {"TestBit", Of<BooleanType, BitTestOf>},
    {"TestMask", Of<BooleanType, MaskTestOf>},
};

constexpr Row kBooleanBinary[] = {
    {"TestBit", Of<SevenIntegerTypes, BitTestOf>},
    {"TestMask", Of<SevenIntegerTypes, MaskTestOf>},
};

}  // namespace

constexpr FamilyRows kBitsRows{.sameTypeUnary = kSameTypeUnary,
                               .booleanUnary = kBooleanUnary,
                               .sameTypeBinary = kSameTypeBinary,
                               .booleanBinary = kBooleanBinary};

}  // namespace Tarvano::Operation
