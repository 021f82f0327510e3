/*
 * Decides whether an operator's linked arguments fit its type, reading the slots through
 * GetArgument and answering the first failure found. The checks establish that required slots are
 * filled before they look at the later ones, which go to two shared helpers: one for optional
 * constants, one for whole-number constants within a range. That order matters, because the range
 * helper reads its argument without testing for an empty slot.
 */
#include "formula/operators/OperatorsChecks.h"

#include <cstdint>
#include <limits>

#include "formula/operators/OperatorConversions.h"

namespace Tarvano::Formula {
namespace {

bool IsConstantArgument(const CElement* argument) { return argument->IsConstant() != 0; }

// An optional argument: empty, or a constant element.
long CheckOptionalConstant(const COperator& op, long slot) {
  const CElement* argument = op.GetArgument(slot);
  return argument == nullptr || IsConstantArgument(argument) ? Result::kOk : Result::kInvalidArgument;
}

// A present argument that must be a constant of type T from `least` to
// `most`: its value survives the truncation to T unchanged.
template <class T>
long CheckIntegerConstant(const COperator& op, long slot, T least, T most = std::numeric_limits<T>::max()) {
  CElement* argument = op.GetArgument(slot);
  if (!IsConstantArgument(argument)) return Result::kInvalidArgument;
  const double value = argument->Calculate();
  const T truncated = TruncateTowardZero<T>(value);
  // Converting back exposes a lost fraction: 2.5 truncates to 2, and 2.0 differs from 2.5, so it
  // is refused. A NaN compares unequal to everything and is refused here too.
  if (static_cast<double>(truncated) != value || truncated < least || truncated > most) {
    return Result::kInvalidArgument;
  }
  return Result::kOk;
}

}  // namespace

long NoArgumentCheck(const COperator&) { return Result::kOk; }

long CheckTestMask(const COperator& op) {
  if (op.GetArgument(1) == nullptr) return Result::kMissingArgument;
  if (op.GetArgument(2) == nullptr) return Result::kOk;
  return CheckIntegerConstant<std::uint64_t>(op, 2, 0);
}

long CheckSingleArgument(const COperator& op) {
  if (op.GetArgument(1) == nullptr) return Result::kMissingArgument;
  return op.GetArgument(2) != nullptr ? Result::kSurplusArgument : Result::kOk;
}

long CheckDelayDepth(const COperator& op) {
  if (const long missing = RequireArguments<2>(op); missing != Result::kOk) return missing;
  // Slot 2 is known to be filled here, which the helper needs; a depth of 0 lies below the least
  // value and is refused.
  if (const long depth = CheckIntegerConstant<std::uint32_t>(op, 2, 1); depth != Result::kOk) return depth;
  return CheckOptionalConstant(op, 3);
}

long CheckWindow(const COperator& op) {
  if (op.GetArgument(1) == nullptr) return Result::kMissingArgument;
  if (op.GetArgument(2) == nullptr) return Result::kOk;
  return CheckIntegerConstant<std::uint32_t>(op, 2, 0);
}

long CheckEdge(const COperator& op) {
  if (op.GetArgument(1) == nullptr) return Result::kMissingArgument;
  // An empty threshold passes without ending the list, so an initial value in slot 3 is still
  // tested.
  if (const long threshold = CheckOptionalConstant(op, 2); threshold != Result::kOk) return threshold;
  return CheckOptionalConstant(op, 3);
}

long CheckMonoFlop(const COperator& op) {
  if (const long missing = RequireArguments<2>(op); missing != Result::kOk) return missing;
  if (!IsConstantArgument(op.GetArgument(2))) return Result::kInvalidArgument;
  if (op.GetArgument(3) == nullptr) return Result::kOk;
  // The upper limit is given because the default would admit values up to 255.
  return CheckIntegerConstant<std::uint8_t>(op, 3, 0, 1);
}

long CheckNoValueDelay(const COperator& op) {
  if (op.GetArgument(1) == nullptr) return Result::kMissingArgument;
  return CheckOptionalConstant(op, 2);
}

long CheckTable(const COperator& op) {
  if (op.GetArgument(1) == nullptr) return Result::kMissingArgument;
  for (long point = 1; point <= 16; ++point) {
    // Point 1 takes slots 2 and 3, point 16 takes slots 32 and 33.
    const CElement* x = op.GetArgument(2 * point);
    const CElement* y = op.GetArgument(2 * point + 1);
    // The first empty x ends the table: with one point given the loop stops at point 2 and
    // refuses, with three it stops at point 4 and accepts.
    if (x == nullptr) return point <= 2 ? Result::kSurplusArgument : Result::kOk;
    if (!IsConstantArgument(x)) return Result::kInvalidArgument;
    if (y == nullptr) return Result::kSurplusArgument;
    if (!IsConstantArgument(y)) return Result::kInvalidArgument;
  }
  return Result::kOk;
}

}  // namespace Tarvano::Formula
