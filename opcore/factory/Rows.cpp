/*
 * Finds the builder for an operation name and type key by scanning the families in a fixed order.
 */
#include <cstring>

#include "opcore/factory/Families.h"

namespace Tarvano::Operation {
namespace {

// A family missing from this array is never searched, and its position decides which row wins when
// two accept the same name and type.
const FamilyRows* const kFamilies[] = {
    &kArithmeticRows,
    &kSelectionRows,
    &kMathRows,
    &kLogicRows,
    &kComparisonRows,
    &kBitsRows,
    &kNoValueTestRows,
    &kCastRows,
    &kBitFieldRows,
    &kTriggerRows,
    &kMonoFlopRows,
    &kCalendarRows,
    &kWindowedExtremeRows,
    &kAverageRows,
    &kButterworthRows,
    &kPreviousValueRows,
    &kIntegralRows,
    &kEdgeRows,
    &kCounterRows,
};

std::span<const Row> RowsOf(const FamilyRows& family, RowList list) {
  switch (list) {
    case RowList::SameTypeUnary: return family.sameTypeUnary;
    case RowList::BooleanUnary: return family.booleanUnary;
    case RowList::SameTypeBinary: return family.sameTypeBinary;
    case RowList::BooleanBinary: return family.booleanBinary;
  }
  return {};
}

}  // namespace

// A row with the right name that refuses the key does not end the search, so several rows may
// share a name and split the types among them.
const Builder* LookUp(RowList list, const char* name, DataType key) {
  for (const FamilyRows* family : kFamilies) {
    for (const Row& row : RowsOf(*family, list)) {
      if (std::strcmp(row.name, name) == 0 && row.builder.Accepts(key)) return &row.builder;
    }
  }
  return nullptr;
}

}  // namespace Tarvano::Operation
