// Build points of families this library does not contain (yet): empty, so
// Create reports their names like unknown ones.
#include "opcore/factory/BuildPoints.h"

namespace Tarvano::Operation {

constexpr Builder kBuildGangermittlung{};
constexpr Builder kBuildUpperLimit{};
constexpr Builder kBuildUpperLimit2{};
constexpr Builder kBuildLowerLimit{};
constexpr Builder kBuildLowerLimit2{};
constexpr Builder kBuildLinea{};
constexpr Builder kBuildVLinea{};
constexpr Builder kBuildExtract8Bits{};
constexpr Builder kBuildExtract16Bits{};
constexpr Builder kBuildStatistics{};
constexpr Builder kBuildSystemTime{};
constexpr Builder kBuildLocalTime{};
constexpr Builder kBuildPhysToFloat{};
constexpr Builder kBuildCast{};
constexpr Builder kBuildMaskAndShift{};
constexpr Builder kBuildCondTime{};
constexpr Builder kBuildCondTime2{};
constexpr Builder kBuildTimeDiff{};
constexpr Builder kBuildCount{};
constexpr Builder kBuildDFF{};
constexpr Builder kBuildIf{};
constexpr Builder kBuildTimeDiff2{};
constexpr Builder kBuildTimeout2{};

}  // namespace Tarvano::Operation
