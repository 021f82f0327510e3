// The families whose rows the factory's lists hold (see Rows.h).  Each is
// defined beside its classes in ops/; Rows.cpp lists them all.
#pragma once

#include "opcore/factory/Rows.h"

namespace Tarvano::Operation {

extern const FamilyRows kArithmeticRows;
extern const FamilyRows kSelectionRows;
extern const FamilyRows kMathRows;
extern const FamilyRows kLogicRows;
extern const FamilyRows kComparisonRows;
extern const FamilyRows kBitsRows;
extern const FamilyRows kNoValueTestRows;
extern const FamilyRows kCastRows;
extern const FamilyRows kBitFieldRows;
extern const FamilyRows kTriggerRows;
extern const FamilyRows kMonoFlopRows;
extern const FamilyRows kCalendarRows;
extern const FamilyRows kWindowedExtremeRows;
extern const FamilyRows kAverageRows;
extern const FamilyRows kButterworthRows;
extern const FamilyRows kPreviousValueRows;
extern const FamilyRows kIntegralRows;
extern const FamilyRows kEdgeRows;
extern const FamilyRows kCounterRows;

}  // namespace Tarvano::Operation
