// The operator catalogue's type ids and the construction of a built-in
// operator element from its id: the tokenizer makes its symbols and keywords
// through NewOperator, the parser its inserted brackets and rewritten
// operators, the catalogue export its sample elements.
#pragma once

#include "formula/operators/Operator.h"

namespace Tarvano::Formula {

enum OperatorType : long {
  kBracketOpen = 0,
  kBracketClose = 1,
  kAdd = 2,
  kSubstract = 3,
  kMultiply = 4,
  kRaise = 5,
  kDivide = 6,
  kModulo = 7,
  kAbs = 8,
  kSign = 9,
  kNegate = 10,
  kPrev = 11,
  kPrevN = 12,
  kNot = 13,
  kEqual = 14,
  kUnequal = 15,
  kLess = 16,
  kLessOrEqual = 17,
  kLarger = 18,
  kLargerOrEqual = 19,
  kAnd = 20,
  kOr = 21,
  kXor = 22,
  kShiftLeft = 23,
  kShiftRight = 24,
  kSine = 25,
  kCosine = 26,
  kTangens = 27,
  kSineH = 28,
  kCosineH = 29,
  kTangensH = 30,
  kASine = 31,
  kACosine = 32,
  kATangens = 33,
  kExp = 34,
  kLog = 35,
  kLn = 36,
  kSqrt = 37,
  kIf = 38,
  kAndB = 39,
  kOrB = 40,
  kXorB = 41,
  kNotB = 42,
  kTestbit = 43,
  kTestmask = 44,
  kTestmasks = 45,
  kTimer = 46,
  kMin = 47,
  kMax = 48,
  kMean = 49,
  kMinor = 50,
  kMajor = 51,
  kValid = 52,
  kFloor = 53,
  kCeil = 54,
  kRound = 55,
  kIntegral = 56,
  kAddIntegral = 57,
  kUpperIntegral = 58,
  kDifferential = 59,
  kTime = 60,
  kLin = 61,
  kPosEdge = 62,
  kNegEdge = 63,
  kFlipFlopT = 64,
  kFlipFlopD = 65,
  kMonoFlop = 66,
  kCounter = 67,
  kTimeDiff = 68,
  kSecond = 69,
  kMinute = 70,
  kHour = 71,
  kFilterButterworthHighPass = 72,
  kFilterButterworthLowPass = 73,
  kFilterButterworthBandPass = 74,
  kFilterButterworthBandStop = 75,
  kAngle = 76,
  kRadius = 77,
  kIsNoValue = 78,
  kBuiltInOperatorTypeCount = 79,
  kExternalOperation = 80,
  kSeparator = 81,
};

// A new element of built-in type `type` (0 to 78, or kSeparator) with its
// catalogue slot count, not linked and without operation; nullptr for any
// other type.
COperator* NewOperator(long type);

// The built-in half of the operator catalogue export: copies the symbol of
// type `index` (0 to 78) with its terminator into `symbol` and its
// description text, cut to fit, into `description`.  Result::kFail for an
// index above 78 or a symbol that does not fit (the symbol buffer then holds
// an empty text if it has room for one, the description is untouched).  A
// size of 0 writes nothing.
long GetBuiltInOperatorTypeInfo(unsigned long index, wchar_t* symbol, unsigned long symbolSize,
                                wchar_t* description, unsigned long descriptionSize);

// The catalogue entry of a sample element, by the same rule: its symbol,
// then the text of its description id when it has one.
long CopyCatalogueEntry(const CElement& element, wchar_t* symbol, unsigned long symbolSize,
                        wchar_t* description, unsigned long descriptionSize);

}  // namespace Tarvano::Formula
