// The first step of every exported function that takes pointers: each
// pointer the function needs must be given.  The check runs before the
// handles are looked up and before anything is written, so a refused call
// changes nothing, not even part of its outputs.  Pointers that a function
// documents as optional (written or read "when not null") are not passed.
#pragma once

#include "TavFormula.h"

namespace Tarvano::Formula {

// Result::kNullPointer when one of `pointers` is null, else Result::kOk (0),
// so that `if (const long refused = RequirePointers(a, b)) return refused;`
// opens an export.
template <class... Pointee>
constexpr long RequirePointers(const Pointee*... pointers) {
  return ((pointers != nullptr) && ...) ? Result::kOk : Result::kNullPointer;
}

}  // namespace Tarvano::Formula
