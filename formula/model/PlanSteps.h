// The steps an evaluation plan is made of, for its builder: which element
// types the engine computes itself, the handler of each step shape, and the
// outcome of an operation over constants.
//
// The engine computes the built-in stateless double operations itself with
// the function objects of the operation library's classes, under their
// no-value twin's rule and with the marker captured when the plan is built.
// A step obtains each operand of its operation from a slot, or computes it
// from two slots by an inner arithmetic operation or power (an IF: by a
// comparison) as that operation's own step would.
#pragma once

#include <cstdint>
#include <optional>

#include "formula/model/EvaluationPlan.h"

namespace Tarvano::Formula {

// The code of a step that calls its element.
constexpr std::int16_t kCallElement = -1;
// The inner type of an operand a step reads from its slot.
constexpr long kReadOperand = -1;

// The shape of an engine type: the slot of its first input, their number.
struct EngineShape {
  long type;
  long firstSlot;
  int inputs;
  bool isIf;
};

// The shape of a type the engine computes, or none for another type.
std::optional<EngineShape> FindEngineOperation(long type);

// The handler of an engine step of type `type` whose operands are read
// (kReadOperand) or computed by the inner types `inner`; previousSlot is
// the slot the step run just before feeds (-1: none, and always -1 for a
// step that computes both operands).  Null where those inner types do not
// fuse into the type.
StepHandler FindHandler(long type, const long (&inner)[2], double marker, int previousSlot);

// The handler of a step that calls its element.
StepHandler CallElementHandler();

// The outcome of an engine type over constant operand values under
// `marker`: false for a refusal.
bool ComputeConstant(long type, const double* x, double marker, double& result);

}  // namespace Tarvano::Formula
