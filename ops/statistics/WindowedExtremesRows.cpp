/*
 * Offers Min and Max for all ten data types, each row pairing the plain class with its repeating
 * twin.
 */
#include "opcore/factory/Families.h"
#include "ops/statistics/WindowedExtremes.h"

namespace Tarvano::Operation {
namespace {

constexpr Row kSameTypeUnary[] = {
    {"Min", Of<AllTypes, UnaryOf<CMin, CMinNV>>},
    {"Max", Of<AllTypes, UnaryOf<CMax, CMaxNV>>},
};

}  // namespace

constexpr FamilyRows kWindowedExtremeRows{.sameTypeUnary = kSameTypeUnary};

}  // namespace Tarvano::Operation
