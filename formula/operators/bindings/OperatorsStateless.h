// The operators that compute from the current sample alone: arithmetic,
// comparisons, logic, shifts and bit operations, the mathematical
// functions, selection, the polar coordinates, the bit and mask tests and
// VALID.  Each is created as the operation's no-value twin and takes no
// parameters; what it computes, and when it yields no value, is the
// operation's rule.
//
// Inputs (the short names of formula/operators/OperatorsBound.h): D the double
// unchanged; WGreaterThanZero, WNotZero a UInt16 truth; L, Q, q truncated to
// UInt32, UInt64, SInt64; Mask as Q, an empty slot giving 2^63 - 1.  The
// twins of "If", "Valid", "LogicalAnd" and "LogicalOr" test only what
// decides their sample, so a no-value operand that does not matter yields a
// value.
//
// The evaluation plan computes the double rows of these tables itself, with
// the operation's own function object under its twin's rule: the infix
// arithmetic, "Power", "Modulo", the comparisons, the "dd" functions, "Min",
// "Max", "Angle", "Radius" and "If" (formula/model/PlanSteps.h lists them).
// Its element is then called only by the tree walk; a change to such a row
// changes what the plan must compute, and the plan's list refuses at compile
// time a row that stops being a parameterless no-value twin over doubles.
#pragma once

#include <cstdint>

#include "formula/operators/OperatorsBound.h"
#include "formula/operators/OperatorsCatalogue.h"

namespace Tarvano::Formula {

// clang-format off
// Infix operators: slot 0 and slot 1; both are filled after any successful link.
//                                            id              operation             signature inputs                                              result
using COperatorAdd           = CInfixOperator<kAdd,           "Plus",               "ddd",    Inputs<in::D, in::D>,                               DoubleResult>;
using COperatorSubtract      = CInfixOperator<kSubtract,      "Minus",              "ddd",    Inputs<in::D, in::D>,                               DoubleResult>;
using COperatorMultiply      = CInfixOperator<kMultiply,      "Multiply",           "ddd",    Inputs<in::D, in::D>,                               DoubleResult>;
using COperatorDivide        = CInfixOperator<kDivide,        "Divide",             "ddd",    Inputs<in::D, in::D>,                               DoubleResult>;
using COperatorRaise         = CInfixOperator<kRaise,         "Power",              "ddd",    Inputs<in::D, in::D>,                               DoubleResult>;
using COperatorModulo        = CInfixOperator<kModulo,        "Modulo",             "ddd",    Inputs<in::D, in::D>,                               DoubleResult>;
using COperatorEqual         = CInfixOperator<kEqual,         "Equal",              "Wdd",    Inputs<in::D, in::D>,                               BooleanResult>;
using COperatorUnequal       = CInfixOperator<kUnequal,       "Unequal",            "Wdd",    Inputs<in::D, in::D>,                               BooleanResult>;
using COperatorLess          = CInfixOperator<kLess,          "LessThan",           "Wdd",    Inputs<in::D, in::D>,                               BooleanResult>;
using COperatorLessOrEqual   = CInfixOperator<kLessOrEqual,   "LessThanOrEqual",    "Wdd",    Inputs<in::D, in::D>,                               BooleanResult>;
using COperatorLarger        = CInfixOperator<kLarger,        "GreaterThan",        "Wdd",    Inputs<in::D, in::D>,                               BooleanResult>;
using COperatorLargerOrEqual = CInfixOperator<kLargerOrEqual, "GreaterThanOrEqual", "Wdd",    Inputs<in::D, in::D>,                               BooleanResult>;
using COperatorAnd           = CInfixOperator<kAnd,           "LogicalAnd",         "WWW",    Inputs<in::WGreaterThanZero, in::WGreaterThanZero>, BooleanResult>;
using COperatorOr            = CInfixOperator<kOr,            "LogicalOr",          "WWW",    Inputs<in::WGreaterThanZero, in::WGreaterThanZero>, BooleanResult>;
using COperatorXor           = CInfixOperator<kXor,           "LogicalXOr",         "WWW",    Inputs<in::WGreaterThanZero, in::WGreaterThanZero>, BooleanResult>;
using COperatorShiftLeft     = CInfixOperator<kShiftLeft,     "BitwiseShiftLeft",   "qqq",    Inputs<in::q, in::q>,                               OwnResult<std::int64_t>>;
using COperatorShiftRight    = CInfixOperator<kShiftRight,    "BitwiseShiftRight",  "qqq",    Inputs<in::q, in::q>,                               OwnResult<std::int64_t>>;
using COperatorAndB          = CInfixOperator<kAndB,          "BitwiseAnd",         "QQQ",    Inputs<in::Q, in::Q>,                               OwnResult<std::uint64_t>>;
using COperatorOrB           = CInfixOperator<kOrB,           "BitwiseOr",          "QQQ",    Inputs<in::Q, in::Q>,                               OwnResult<std::uint64_t>>;
using COperatorXorB          = CInfixOperator<kXorB,          "BitwiseXOr",         "QQQ",    Inputs<in::Q, in::Q>,                               OwnResult<std::uint64_t>>;

// Functions of one argument: slot 1, no check.
//                                          id         operation     signature inputs                result
using COperatorAbs      = CFunctionOperator<kAbs,      "Abs",        "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorSign     = CFunctionOperator<kSign,     "Sign",       "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorNegate   = CFunctionOperator<kNegate,   "Negate",     "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorSine     = CFunctionOperator<kSine,     "Sin",        "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorCosine   = CFunctionOperator<kCosine,   "Cos",        "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorTangens  = CFunctionOperator<kTangens,  "Tan",        "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorSineH    = CFunctionOperator<kSineH,    "Sinh",       "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorCosineH  = CFunctionOperator<kCosineH,  "Cosh",       "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorTangensH = CFunctionOperator<kTangensH, "Tanh",       "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorASine    = CFunctionOperator<kASine,    "ArcSin",     "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorACosine  = CFunctionOperator<kACosine,  "ArcCos",     "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorATangens = CFunctionOperator<kATangens, "ArcTan",     "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorExp      = CFunctionOperator<kExp,      "Exp",        "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorLog      = CFunctionOperator<kLog,      "Log",        "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorLn       = CFunctionOperator<kLn,       "Ln",         "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorSqrt     = CFunctionOperator<kSqrt,     "Sqrt",       "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorFloor    = CFunctionOperator<kFloor,    "Floor",      "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorCeil     = CFunctionOperator<kCeil,     "Ceil",       "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorRound    = CFunctionOperator<kRound,    "Round",      "dd",     Inputs<in::D>,        DoubleResult>;
using COperatorNot      = CFunctionOperator<kNot,      "LogicalNot", "WW",     Inputs<in::WNotZero>, BooleanResult>;
using COperatorNotB     = CFunctionOperator<kNotB,     "BitwiseNot", "LL",     Inputs<in::L>,        OwnResult<std::uint32_t>>;

// Functions of several arguments: slots 1, 2, 3 in order.
//                                           id          operation   signature inputs                                      result                    check
using COperatorMinor     = CFunctionOperator<kMinor,     "Min",      "ddd",    Inputs<in::D, in::D>,                       DoubleResult,             RequireArguments<2>>;
using COperatorMajor     = CFunctionOperator<kMajor,     "Max",      "ddd",    Inputs<in::D, in::D>,                       DoubleResult,             RequireArguments<2>>;
using COperatorAngle     = CFunctionOperator<kAngle,     "Angle",    "ddd",    Inputs<in::D, in::D>,                       DoubleResult,             RequireArguments<2>>;
using COperatorRadius    = CFunctionOperator<kRadius,    "Radius",   "ddd",    Inputs<in::D, in::D>,                       DoubleResult,             RequireArguments<2>>;
using COperatorIf        = CFunctionOperator<kIf,        "If",       "dWdd",   Inputs<in::WGreaterThanZero, in::D, in::D>, DoubleResult,             RequireArguments<3>>;
using COperatorTestbit   = CFunctionOperator<kTestbit,   "TestBit",  "WQQ",    Inputs<in::Q, in::Q>,                       OwnResult<std::uint16_t>, RequireArguments<2>>;
using COperatorTestmask  = CFunctionOperator<kTestmask,  "TestMask", "WQQ",    Inputs<in::Q, in::Mask>,                    OwnResult<std::uint16_t>, CheckTestMask>;
using COperatorTestmasks = CFunctionOperator<kTestmasks, "TestMask", "WQQ",    Inputs<in::Q, in::Q>,                       OwnResult<std::uint16_t>, RequireArguments<2>>;
// clang-format on

// VALID: with exactly two leading arguments "Valid" "ddd" (the first that
// has a value), otherwise "Valid" "Wd" (1 when slot 1 has a value, else 0).
// The form is chosen at Init.
class COperatorValid final : public CBuiltInOperator {
 public:
  COperatorValid();
  int Init() override;
  double Calculate() override;

 private:
  double m_dOperand1;
  double* m_pOperand1;
  double m_dOperand2;
  double* m_pOperand2;
  bool m_bTwoOperands;  // the form chosen at Init
};

}  // namespace Tarvano::Formula
