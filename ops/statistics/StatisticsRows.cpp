#include "opcore/factory/BuildPoints.h"
#include "ops/statistics/Statistics.h"

namespace Tarvano::Operation {
namespace {

// CStatistics<T,T> from holders (T, T, T, T): minimum, maximum, mean, input.
struct StatisticsOf {
  template <class T>
  static COperation* Build(bool twin, void* const* h) {
    return NewPlainOrTwin<CStatistics<T, T>, CStatisticsNV<T, T>, T, T, T, T>(twin, h);
  }
};

}  // namespace

constexpr BuildPoint kBuildStatistics{"Statistics", Of<AllTypes, StatisticsOf>};

}  // namespace Tarvano::Operation
