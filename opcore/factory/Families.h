// The families whose rows the factory's lists hold (see Rows.h).  Each is
// defined beside its classes in ops/; Rows.cpp lists them all.
#pragma once

#include "opcore/factory/Rows.h"

namespace Tarvano::Operation {

extern const FamilyRows kArithmeticRows;

}  // namespace Tarvano::Operation
