// Classes that Create's steps build directly, outside the row lists, each
// keyed as its comment says.  A build point pairs the operation name Create
// answers to with the builder of its class; every build point is defined
// beside its family's classes.
#pragma once

#include "opcore/factory/Builder.h"

namespace Tarvano::Operation {

struct BuildPoint {
  const char* name;
  Builder builder;
};

// Special operations, settled by name whatever the operand count.
extern const BuildPoint kBuildGearDetection;   // fixed "bWWW"
extern const BuildPoint kBuildUpperLimit;      // T: value type, holders W T T
extern const BuildPoint kBuildUpperLimit2;     // T, holders W T T T
extern const BuildPoint kBuildLowerLimit;      // T, holders W T T
extern const BuildPoint kBuildLowerLimit2;     // T, holders W T T T
extern const BuildPoint kBuildLinea;           // T, holders T T
extern const BuildPoint kBuildVLinea;          // T, holders T T
extern const BuildPoint kBuildExtract8Bits;    // fixed, eight W then B
extern const BuildPoint kBuildExtract16Bits;   // fixed, seventeen W
extern const BuildPoint kBuildStatistics;      // T, holders T T T T

// No operand.
extern const BuildPoint kBuildSystemTime;  // R
extern const BuildPoint kBuildLocalTime;   // R

// One operand.
extern const BuildPoint kBuildPhysToFloat;    // (R, A)
extern const BuildPoint kBuildCast;           // (R, A), A != R
extern const BuildPoint kBuildMaskAndShift;   // (R, A), integers of one signedness, A != R
extern const BuildPoint kBuildCondTime;       // R, holders R W

// Two operands.
extern const BuildPoint kBuildCondTime2;  // R, holders R W R
extern const BuildPoint kBuildTimeDiff;   // R, holders R W W
extern const BuildPoint kBuildCount;      // R, holders R W W
extern const BuildPoint kBuildDFF;        // (R, C): holders R C R

// Three operands.
extern const BuildPoint kBuildIf;        // R, holders R W R R
extern const BuildPoint kBuildTimeDiff2; // R, holders R W W R
extern const BuildPoint kBuildTimeout2;  // (A, T), holders W A T T

}  // namespace Tarvano::Operation
