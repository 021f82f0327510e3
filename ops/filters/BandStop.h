// Butterworth band-stop "FilterButterworthBandStop": order n (1 to 8) of the
// low-pass prototype, so 2n + 1 coefficients.  The stop band keeps the width
// of the edges frequency1 and frequency2 but is centred geometrically on
// their mean, so it lies a little above them; gain 1 at 0 and at half the
// sampling rate.  A design that passes its tests records that centre and
// width.  Parameters, step and twin rules: ButterworthFilter.h.
#pragma once

#include "ops/filters/ButterworthFilter.h"

namespace Tarvano::Operation {

template <class R, class A>
class CFilterButterworthBandStopNV : public CFilterButterworthCommon<R, A> {
 public:
  using CFilterButterworthCommon<R, A>::CFilterButterworthCommon;

  bool Initialize(const char* paramTypes, va_list args) override {
    if (!this->InitializeAs(ButterworthKind::BandStop, paramTypes, args)) return false;
    const BandStopCentre centre = CentreOf(this->m_dFrequency1, this->m_dFrequency2);
    m_dCenterFrequency = centre.frequency;
    m_dBandwidth = centre.bandwidth;
    return true;
  }

 protected:
  double m_dCenterFrequency = 0;
  double m_dBandwidth = 0;
};

TAV_UNTESTED_PLAIN(CFilterButterworthBandStop);

}  // namespace Tarvano::Operation
