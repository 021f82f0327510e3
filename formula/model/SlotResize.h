// The resize rule of the engine's pointer arrays (element arrays and handle
// tables): they grow by exactly the slots asked for.
#pragma once

#include <algorithm>
#include <cstddef>

namespace Tarvano::Formula {

// n = 0 frees the buffer; n above `allocated` moves the slots below `size`
// into a new buffer of exactly n slots, the others null; otherwise the slots
// from `size` up to a larger n become null, and a smaller n only lowers the
// size (nothing is deleted).
template <class Pointer, class Count>
void ResizeSlots(Pointer*& slots, Count& size, Count& allocated, Count n) {
  if (n == 0) {
    delete[] slots;
    slots = nullptr;
    size = allocated = 0;
  } else if (n > allocated) {
    auto* grown = new Pointer[static_cast<std::size_t>(n)];
    std::fill(std::copy(slots, slots + size, grown), grown + n, nullptr);
    delete[] slots;
    slots = grown;
    size = allocated = n;
  } else {
    if (n > size) std::fill(slots + size, slots + n, nullptr);
    size = n;
  }
}

}  // namespace Tarvano::Formula
