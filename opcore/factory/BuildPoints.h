// Classes that Create's steps build directly, outside the row lists, each
// keyed as its comment says.  Every build point is defined beside its
// family's classes; a family this library does not contain leaves its build
// point empty (AbsentFamilies.cpp), and Create then treats the operation's
// name like any name it does not know.
#pragma once

#include "opcore/factory/Builder.h"

namespace Tarvano::Operation {

// Special operations, settled by name whatever the operand count.
extern const Builder kBuildGangermittlung;  // fixed "bWWW"
extern const Builder kBuildUpperLimit;      // T: value type, holders W T T
extern const Builder kBuildUpperLimit2;     // T, holders W T T T
extern const Builder kBuildLowerLimit;      // T, holders W T T
extern const Builder kBuildLowerLimit2;     // T, holders W T T T
extern const Builder kBuildLinea;           // T, holders T T
extern const Builder kBuildVLinea;          // T, holders T T
extern const Builder kBuildExtract8Bits;    // fixed, eight W then B
extern const Builder kBuildExtract16Bits;   // fixed, seventeen W
extern const Builder kBuildStatistics;      // T, holders T T T T

// No operand.
extern const Builder kBuildSystemTime;  // R
extern const Builder kBuildLocalTime;   // R

// One operand.
extern const Builder kBuildPhysToFloat;    // (R, A)
extern const Builder kBuildCast;           // (R, A), A != R
extern const Builder kBuildMaskAndShift;   // (R, A), integers of one signedness, A != R
extern const Builder kBuildCondTime;       // R, holders R W

// Two operands.
extern const Builder kBuildCondTime2;  // R, holders R W R
extern const Builder kBuildTimeDiff;   // R, holders R W W
extern const Builder kBuildCount;      // R, holders R W W
extern const Builder kBuildDFF;        // (R, C): holders R C R

// Three operands.
extern const Builder kBuildIf;        // R, holders R W R R
extern const Builder kBuildTimeDiff2; // R, holders R W W R
extern const Builder kBuildTimeout2;  // (A, T), holders W A T T

}  // namespace Tarvano::Operation
