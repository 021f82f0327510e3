// Build points of families this library does not contain (yet): empty, so
// Create reports their names like unknown ones.
#include "opcore/factory/BuildPoints.h"

namespace Tarvano::Operation {

constexpr BuildPoint kBuildGearDetection{"Gangermittlung"};
constexpr BuildPoint kBuildStatistics{"Statistics"};
constexpr BuildPoint kBuildSystemTime{"SystemTime"};
constexpr BuildPoint kBuildLocalTime{"LocalTime"};
constexpr BuildPoint kBuildTimeout2{"Timeout"};

}  // namespace Tarvano::Operation
