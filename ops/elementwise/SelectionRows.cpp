/*
 * Offers "Min" and "Max" as rows of the same-type binary family and "If", which has three
 * operands, as a build point of its own.
 */
#include "opcore/factory/BuildPoints.h"
#include "opcore/factory/Families.h"
#include "ops/elementwise/Selection.h"

namespace Tarvano::Operation {
namespace {

constexpr Row kSameTypeBinary[] = {
    {"Min", Of<AllTypes, BinaryOfOne<CMin2, CMin2NV>>},
    {"Max", Of<AllTypes, BinaryOfOne<CMax2, CMax2NV>>},
};

// CIfThenElse<T,UInt16,T,T> from holders (T, UInt16, T, T).
struct IfThenElseOf {
  template <class T>
  static COperation* Build(bool twin, void* const* h) {
    // The trailing types follow the holders' order in h, result first, and must match the class
    // arguments.
    return NewPlainOrTwin<CIfThenElse<T, UInt16, T, T>, CIfThenElseNV<T, UInt16, T, T>, T, UInt16, T, T>(
        twin, h);
  }
};

}  // namespace

constexpr FamilyRows kSelectionRows{.sameTypeBinary = kSameTypeBinary};
constexpr BuildPoint kBuildIf{"If", Of<AllTypes, IfThenElseOf>};

}  // namespace Tarvano::Operation
