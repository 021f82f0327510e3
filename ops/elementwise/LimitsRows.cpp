#include "opcore/factory/BuildPoints.h"
#include "ops/elementwise/Limits.h"

namespace Tarvano::Operation {
namespace {

// C<T> from holders (UInt16, T, T): result, value, limit.
template <template <class> class Plain, template <class> class Twin>
struct SwitchOf {
  template <class T>
  static COperation* Build(bool twin, void* const* h) {
    return NewPlainOrTwin<Plain<T>, Twin<T>, UInt16, T, T>(twin, h);
  }
};

// C<T> from holders (UInt16, T, T, T): result, value, upper, lower.
template <template <class> class Plain, template <class> class Twin>
struct Switch2Of {
  template <class T>
  static COperation* Build(bool twin, void* const* h) {
    return NewPlainOrTwin<Plain<T>, Twin<T>, UInt16, T, T, T>(twin, h);
  }
};

}  // namespace

constexpr BuildPoint kBuildUpperLimit{"UpperLimit", Of<FloatTypes, SwitchOf<CUpperLimit, CUpperLimitNV>>};
constexpr BuildPoint kBuildUpperLimit2{"UpperLimit", Of<FloatTypes, Switch2Of<CUpperLimit2, CUpperLimit2NV>>};
constexpr BuildPoint kBuildLowerLimit{"LowerLimit", Of<FloatTypes, SwitchOf<CLowerLimit, CLowerLimitNV>>};
constexpr BuildPoint kBuildLowerLimit2{"LowerLimit", Of<FloatTypes, Switch2Of<CLowerLimit2, CLowerLimit2NV>>};

}  // namespace Tarvano::Operation
