/*
 * Ties "PhysToFloat" to its classes for 2 result types times 10 operand types, 20 pairs.
 */
#include "opcore/factory/BuildPoints.h"
#include "opcore/factory/Rows.h"
#include "ops/elementwise/Scaling.h"

namespace Tarvano::Operation {

constexpr BuildPoint kBuildPhysToFloat{"PhysToFloat", OfPairs<FloatTypes, AllTypes, PairOf<CPhysToFloat, CPhysToFloatNV>>};

}  // namespace Tarvano::Operation
