#include "formula/operators/bindings/OperatorsLinearisation.h"

#include <array>
#include <cstddef>
#include <utility>

namespace Tarvano::Formula {
namespace {

constexpr long kMinPoints = 2;
constexpr long kMaxPoints = 16;

// Initialize with the N doubles of `values`, under N letters "d".
template <std::size_t... I>
bool InitializeWithDoubles(OperationHandle operation, const double* values, std::index_sequence<I...>) {
  static constexpr char kLetters[] = {((void)I, 'd')..., '\0'};
  return Initialize(operation, kLetters, values[I]...);
}

using PointsInitializer = bool (*)(OperationHandle, const double*);

template <std::size_t Points>
bool InitializeWithPoints(OperationHandle operation, const double* values) {
  return InitializeWithDoubles(operation, values, std::make_index_sequence<2 * Points>{});
}

// One call shape per table size, indexed by the number of points less
// kMinPoints: 4 to 32 doubles.
template <std::size_t... P>
constexpr std::array<PointsInitializer, sizeof...(P)> MakePointsInitializers(std::index_sequence<P...>) {
  return {&InitializeWithPoints<P + kMinPoints>...};
}
constexpr auto kPointsInitializers = MakePointsInitializers(std::make_index_sequence<kMaxPoints - kMinPoints + 1>{});

}  // namespace

int COperatorLin::Init() {
  if (CBoundOperator::Init() == 0) return 0;
  const long points = (CountLeadingArguments() - 1) / 2;
  if (points < kMinPoints || points > kMaxPoints) return 0;
  std::array<double, 2 * kMaxPoints> values{};
  // The table's constants are computed from the last to the first.
  for (long slot = 2 * points + 1; slot >= 2; --slot) values[slot - 2] = GetArgument(slot)->Calculate();
  return kPointsInitializers[points - kMinPoints](m_hOperation, values.data()) ? 1 : 0;
}

}  // namespace Tarvano::Formula
