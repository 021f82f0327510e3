/*
 * Binds the names of the four Butterworth filters to their class templates for the floating-point
 * types, gathered as one family of rows.
 */
#include "opcore/factory/Families.h"
#include "ops/filters/ButterworthFamilies.h"

namespace Tarvano::Operation {
namespace {

// In each row the plain class precedes its NV twin.
constexpr Row kSameTypeUnary[] = {
    {"FilterButterworthHighPass", Of<FloatTypes, UnaryOf<CFilterButterworthHighPass, CFilterButterworthHighPassNV>>},
    {"FilterButterworthLowPass", Of<FloatTypes, UnaryOf<CFilterButterworthLowPass, CFilterButterworthLowPassNV>>},
    {"FilterButterworthBandPass", Of<FloatTypes, UnaryOf<CFilterButterworthBandPass, CFilterButterworthBandPassNV>>},
    {"FilterButterworthBandStop", Of<FloatTypes, UnaryOf<CFilterButterworthBandStop, CFilterButterworthBandStopNV>>},
};

}  // namespace

// Any other row kinds of the family keep their defaults.
constexpr FamilyRows kButterworthRows{.sameTypeUnary = kSameTypeUnary};

}  // namespace Tarvano::Operation
