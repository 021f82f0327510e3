/*
 * Ties the names "Linea" and "VLinea" to their plain and twin classes for Float32 and Float64.
 */
#include "opcore/factory/BuildPoints.h"
#include "opcore/factory/Rows.h"
#include "ops/elementwise/Linea.h"

namespace Tarvano::Operation {

constexpr BuildPoint kBuildLinea{"Linea", Of<FloatTypes, UnaryOfOne<CLinea, CLineaNV>>};
constexpr BuildPoint kBuildVLinea{"VLinea", Of<FloatTypes, UnaryOfOne<CVLinea, CVLineaNV>>};

}  // namespace Tarvano::Operation
