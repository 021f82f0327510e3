/*
 * Registers the copy as a same-type row and the conversion as a build point over pairs of types.
 */
#include <type_traits>

#include "opcore/factory/BuildPoints.h"
#include "opcore/factory/Families.h"
#include "ops/elementwise/Casts.h"

namespace Tarvano::Operation {
namespace {

constexpr Row kSameTypeUnary[] = {
    {"Assignment", Of<AllTypes, UnaryOf<CAssignment, CAssignmentNV>>},
};

// The identity is "Assignment", never a cast.
template <class R, class A>
struct DifferentTypes : std::bool_constant<!std::is_same_v<R, A>> {};

}  // namespace

constexpr FamilyRows kCastRows{.sameTypeUnary = kSameTypeUnary};
// Ten types give 100 ordered pairs; the filter drops the 10 equal ones.
constexpr BuildPoint kBuildCast{"Cast", OfPairs<AllTypes, AllTypes, PairOf<CCast, CCastNV, DifferentTypes>>};

}  // namespace Tarvano::Operation
