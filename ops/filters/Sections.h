// The sections of one filter, analogue or digital, in the order the signal
// runs through them: at most eight, as many as a band filter of order 8
// has, held in place so that a design allocates nothing.  Add() only below
// kMaxSections.
#pragma once

#include <array>
#include <cstddef>

namespace Tarvano::Operation {

template <class Section>
struct Sections {
  static constexpr std::size_t kMaxSections = 8;

  std::size_t count = 0;
  std::array<Section, kMaxSections> items{};

  void Add(const Section& s) { items[count++] = s; }
};

}  // namespace Tarvano::Operation
