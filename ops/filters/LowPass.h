// Butterworth low-pass "FilterButterworthLowPass": order n (1 to 8) below the
// cut-off frequency1, n + 1 coefficients; gain 1 at 0.
// Parameters, step and twin rules: ButterworthFilter.h.
#pragma once

#include "ops/filters/ButterworthFilter.h"

namespace Tarvano::Operation {

template <class R, class A>
class CFilterButterworthLowPassNV : public CFilterButterworthCommon<R, A> {
 public:
  using CFilterButterworthCommon<R, A>::CFilterButterworthCommon;

  bool Initialize(const char* paramTypes, va_list args) override {
    return this->InitializeAs(ButterworthKind::LowPass, paramTypes, args);
  }
};

TAV_UNTESTED_PLAIN(CFilterButterworthLowPass);

}  // namespace Tarvano::Operation
