// Build points of families this library does not contain (yet): empty, so
// Create reports their names like unknown ones.
#include "opcore/factory/BuildPoints.h"

namespace Tarvano::Operation {

constexpr Builder kBuildGangermittlung{};
constexpr Builder kBuildStatistics{};
constexpr Builder kBuildSystemTime{};
constexpr Builder kBuildLocalTime{};
constexpr Builder kBuildCondTime{};
constexpr Builder kBuildCondTime2{};
constexpr Builder kBuildTimeDiff{};
constexpr Builder kBuildCount{};
constexpr Builder kBuildDFF{};
constexpr Builder kBuildTimeDiff2{};
constexpr Builder kBuildTimeout2{};

}  // namespace Tarvano::Operation
