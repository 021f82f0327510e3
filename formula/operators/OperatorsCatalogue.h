// The operator catalogue: the type ids of the 79 built-in operator types
// (0 to 78), their rows, the construction of a built-in operator element from
// its id, the catalogue export, and CBuiltInOperator, the base of every
// built-in type that computes through an operation: it answers the element
// queries from its type's catalogue row.
//
// The tokenizer makes its symbols and keywords through NewOperator, the
// parser its inserted brackets and rewritten operators, the catalogue export
// its sample elements.
//
// A row gives the type's class (its constructor), its symbol (GetName), its
// tree name (GetTreeName; null where it reads as the symbol), its slot
// count, kind, priority, the id of its description in the string table, and
// the traits below.  The brackets answer the same values from their own
// class (formula/operators/StructuralElements.h).
#pragma once

#include "formula/operators/Operator.h"

namespace Tarvano::Formula {

enum OperatorType : long {
  kBracketOpen = 0,
  kBracketClose = 1,
  kAdd = 2,
  kSubtract = 3,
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

enum OperatorTrait : unsigned {
  kNoTraits = 0,
  // Its value depends on earlier samples or on time (COperator::IsStateful).
  kStateful = 1,
  // It uses only the leading non-empty argument slots (GetUsedOperandCount).
  kUsesLeadingArguments = 2,
  // It may answer a value for a no-value argument (NoValueReturnsNoValue 0).
  kDecidesOnNoValue = 4,
};

struct OperatorTypeRow {
  long id;
  COperator* (*create)();
  const wchar_t* symbol;
  const wchar_t* treeName;
  long slots;
  ElementKind kind;
  unsigned long priority;
  unsigned short descriptionId;
  unsigned traits;
};

// The row of built-in type `type` (0 to 78).
const OperatorTypeRow& OperatorTypeRowOf(long type);

class CBuiltInOperator : public COperator {
 public:
  explicit CBuiltInOperator(long type);

  unsigned short GetDescriptionId() const override;
  int NoValueReturnsNoValue() const override;
  ElementKind GetElementKind() const override;
  unsigned long GetPriority() const override;
  const wchar_t* GetName() const override;
  const wchar_t* GetTreeName() override;
  long GetOperatorType() const override;
  long GetUsedOperandCount() const override;
  bool IsStateful() const override;

 private:
  bool Has(OperatorTrait trait) const;

  const OperatorTypeRow& m_Type;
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
