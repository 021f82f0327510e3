// The four Butterworth filter families, one template with four names:
//
//   family                       kind       coefficients  gain 1 at
//   ---------------------------  ---------  ------------  ------------------------
//   "FilterButterworthHighPass"  HighPass   n + 1         half the sampling rate
//   "FilterButterworthLowPass"   LowPass    n + 1         0
//   "FilterButterworthBandPass"  BandPass   2n + 1        the band's centre
//   "FilterButterworthBandStop"  BandStop   2n + 1        0 and half the rate
//
// for an order n of 1 to 8 (of the low-pass prototype, for the band filters);
// the cut-off is frequency1, the band's edges frequency1 and frequency2, at
// which the gain is 1/sqrt(2).  The band-stop keeps the width of its edges
// but centres its band geometrically on their mean, so it lies a little above
// them; a design that passes its tests records that centre and width.
// Parameters, step and twin rules: ButterworthFilter.h; the kinds:
// ButterworthKinds.h.
#pragma once

#include "ops/filters/ButterworthFilter.h"

namespace Tarvano::Operation {

// What a family keeps of its design besides the common members.
template <ButterworthKind Kind>
struct KindRecord {
  void Record(double, double) {}
};

template <>
struct KindRecord<ButterworthKind::BandStop> {
  double m_dCenterFrequency = 0;
  double m_dBandwidth = 0;

  void Record(double lower, double upper) {
    const BandStopCentre centre = CentreOf(lower, upper);
    m_dCenterFrequency = centre.frequency;
    m_dBandwidth = centre.bandwidth;
  }
};

template <ButterworthKind Kind, class R, class A>
class CFilterButterworthNV : public CFilterButterworthCommon<R, A>, public KindRecord<Kind> {
 public:
  using CFilterButterworthCommon<R, A>::CFilterButterworthCommon;

  bool Initialize(const char* paramTypes, va_list args) override {
    if (!this->InitializeAs(Kind, paramTypes, args)) return false;
    this->Record(this->m_dFrequency1, this->m_dFrequency2);
    return true;
  }
};

// Name##NV<T,T>, the twin of `kind`, and its plain class Name<T,T>.
#define TAV_BUTTERWORTH_FAMILY(Name, kind)                                         \
  template <class R, class A>                                                      \
  class Name##NV : public CFilterButterworthNV<ButterworthKind::kind, R, A> {      \
   public:                                                                         \
    using CFilterButterworthNV<ButterworthKind::kind, R, A>::CFilterButterworthNV; \
  };                                                                               \
  TAV_UNTESTED_PLAIN(Name)

TAV_BUTTERWORTH_FAMILY(CFilterButterworthHighPass, HighPass);
TAV_BUTTERWORTH_FAMILY(CFilterButterworthLowPass, LowPass);
TAV_BUTTERWORTH_FAMILY(CFilterButterworthBandPass, BandPass);
TAV_BUTTERWORTH_FAMILY(CFilterButterworthBandStop, BandStop);

#undef TAV_BUTTERWORTH_FAMILY

}  // namespace Tarvano::Operation
