#include "opcore/factory/BuildPoints.h"
#include "ops/gear/GearDetection.h"

namespace Tarvano::Operation {

// Holders: the gear, then the gate, the divisor and the dividend.
constexpr BuildPoint kBuildGearDetection{
    "Gangermittlung",
    {TypeMask(BooleanType{}), &BuildFixed<CGangermittlung, CGangermittlungNV, SInt8, UInt16, UInt16, UInt16>}};

}  // namespace Tarvano::Operation
