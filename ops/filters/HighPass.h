// Butterworth high-pass "FilterButterworthHighPass": order n (1 to 8) above the
// cut-off frequency1, n + 1 coefficients; gain 1 at half the sampling rate.
// Parameters, step and twin rules: ButterworthFilter.h.
#pragma once

#include "ops/filters/ButterworthFilter.h"

namespace Tarvano::Operation {

template <class R, class A>
class CFilterButterworthHighPassNV : public CFilterButterworthCommon<R, A> {
 public:
  using CFilterButterworthCommon<R, A>::CFilterButterworthCommon;

  bool Initialize(const char* paramTypes, va_list args) override {
    return this->InitializeAs(ButterworthKind::HighPass, paramTypes, args);
  }
};

TAV_UNTESTED_PLAIN(CFilterButterworthHighPass);

}  // namespace Tarvano::Operation
