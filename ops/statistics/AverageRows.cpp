/*
 * Lists "Average" for the types of AllTypes, pairing CAverage with its repeating twin CAverageNV.
 */
#include "opcore/factory/Families.h"
#include "ops/statistics/Average.h"

namespace Tarvano::Operation {
namespace {

constexpr Row kSameTypeUnary[] = {
    {"Average", Of<AllTypes, UnaryOfOne<CAverage, CAverageNV>>},
};

}  // namespace

constexpr FamilyRows kAverageRows{.sameTypeUnary = kSameTypeUnary};

}  // namespace Tarvano::Operation
