// Butterworth band-pass "FilterButterworthBandPass": order n (1 to 8) of the
// low-pass prototype, so 2n + 1 coefficients, between the edges frequency1
// and frequency2; gain 1 at the band's centre, 1/sqrt(2) at the edges.
// Parameters, step and twin rules: ButterworthFilter.h.
#pragma once

#include "ops/filters/ButterworthFilter.h"

namespace Tarvano::Operation {

template <class R, class A>
class CFilterButterworthBandPassNV : public CFilterButterworthCommon<R, A> {
 public:
  using CFilterButterworthCommon<R, A>::CFilterButterworthCommon;

  bool Initialize(const char* paramTypes, va_list args) override {
    return this->InitializeAs(ButterworthKind::BandPass, paramTypes, args);
  }
};

TAV_UNTESTED_PLAIN(CFilterButterworthBandPass);

}  // namespace Tarvano::Operation
