#include "opcore/factory/BuildPoints.h"
#include "opcore/factory/Rows.h"
#include "ops/elementwise/Linea.h"

namespace Tarvano::Operation {

constexpr Builder kBuildLinea = Of<FloatTypes, UnaryOfOne<CLinea, CLineaNV>>;
constexpr Builder kBuildVLinea = Of<FloatTypes, UnaryOfOne<CVLinea, CVLineaNV>>;

}  // namespace Tarvano::Operation
