// The operators whose value depends on earlier samples or on time, and the
// calendar fields of a time value.  Their operations keep the state; the
// time-dependent ones read the workspace's time stamp as their last operand,
// whose marker is the double no-value, so a workspace whose time stamp was
// never set yields no value from them.  All are created as no-value twins
// except IS_NOVALUE, which must see its no-value inputs.
//
// Inputs (the short names of formula/operators/OperatorsBound.h): D the double
// unchanged; WAtLeastHalf, WNotZero a UInt16 truth; Time the workspace time
// stamp; CalendarTime (below) the double with the no-value as a NaN.
// Parameters are computed once, at Init, from constant arguments (the checks
// see to that) or defaults.
#pragma once

#include <cstdint>
#include <limits>

#include "formula/operators/OperatorsBound.h"
#include "formula/operators/OperatorsCatalogue.h"

namespace Tarvano::Formula {

namespace stateful {
inline constexpr double kLowest = std::numeric_limits<double>::lowest();
inline constexpr double kLargest = std::numeric_limits<double>::max();
// MIN, MAX: sample limits that pass every finite double, then the window
// (slot 2; 0 for none).
using WindowParameters = Parameters<Fixed<kLowest>, Fixed<kLargest>, TruncatedArgumentOr<2, std::uint32_t>>;
// MEAN: no window, the same limits, hold 1.
using MeanParameters = Parameters<FixedCount<0>, Fixed<kLowest>, Fixed<kLargest>, FixedCount<1>>;
}  // namespace stateful

// INT_ADD, INT_UP: the first sample that the operation computes after
// construction and after every Clear yields the no-value, whatever it
// delivers.  A sample the operation refuses (no time stamp yet, no value)
// leaves the skip pending, so the next computed one is skipped instead of
// showing the time since the start times the input.
template <class Bound>
class CSkippingFirstResult final : public Bound {
 public:
  double Calculate() override {
    if (!this->LoadAndExecute()) return CFormulaWorkspace::m_dNoValueValue;
    if (m_bSkipNextResult != 0) {
      m_bSkipNextResult = 0;
      return CFormulaWorkspace::m_dNoValueValue;
    }
    return this->ReadResult();
  }
  long Clear() override {
    m_bSkipNextResult = 1;
    return Bound::Clear();
  }

 private:
  int m_bSkipNextResult = 1;
};

// INT, DIFF: their operations write nothing on the first step after a
// reset, so Clear also sets the result cell to the current no-value: the
// first sample after a reset never shows the last result from before it.
template <class Bound>
class CClearingResult final : public Bound {
 public:
  long Clear() override {
    this->m_dResult = CFormulaWorkspace::m_dNoValueValue;
    return Bound::Clear();
  }
};

namespace in {
// SECOND, MINUTE, HOUR: the double unchanged, the no-value as a NaN, which
// denotes no calendar time (the operations test no marker; a NaN or an
// infinity makes them refuse the sample).
struct CalendarTime {
  using Cell = double;
  static double Convert(double x) { return IsNoValue(x) ? std::numeric_limits<double>::quiet_NaN() : x; }
};
}  // namespace in

// clang-format off
//                                              id              operation        signature inputs                                                result                    check                parameters                                                      nv mode
using COperatorPrev         = CFunctionOperator<kPrev,          "GetOldValue",   "dd",     Inputs<in::D>,                                        DoubleResult,             CheckSingleArgument, Parameters<NoValueDouble>>;
using COperatorPrevN        = CFunctionOperator<kPrevN,         "GetOldValueN",  "dd",     Inputs<in::D>,                                        DoubleResult,             CheckDelayDepth,     Parameters<TruncatedArgumentOr<2, std::uint32_t>, Argument<3>>>;
using COperatorMin          = CFunctionOperator<kMin,           "Min",           "dd",     Inputs<in::D>,                                        DoubleResult,             CheckWindow,         stateful::WindowParameters>;
using COperatorMax          = CFunctionOperator<kMax,           "Max",           "dd",     Inputs<in::D>,                                        DoubleResult,             CheckWindow,         stateful::WindowParameters>;
using COperatorMean         = CFunctionOperator<kMean,          "Average",       "dd",     Inputs<in::D>,                                        DoubleResult,             CheckSingleArgument, stateful::MeanParameters>;
using CIntegralBinding      = CFunctionOperator<kIntegral,      "Integral",      "ddd",    Inputs<in::D, in::Time>,                              DoubleResult>;
using CAddIntegralBinding   = CFunctionOperator<kAddIntegral,   "IntegralAdd",   "ddd",    Inputs<in::D, in::Time>,                              DoubleResult>;
using CUpperIntegralBinding = CFunctionOperator<kUpperIntegral, "UpperIntegral", "ddd",    Inputs<in::D, in::Time>,                              DoubleResult>;
using CDifferentialBinding  = CFunctionOperator<kDifferential,  "Differential",  "ddd",    Inputs<in::D, in::Time>,                              DoubleResult>;
using COperatorTime         = CFunctionOperator<kTime,          "Time",          "dWd",    Inputs<in::WAtLeastHalf, in::Time>,                   DoubleResult>;
using COperatorCounter      = CFunctionOperator<kCounter,       "Count",         "dWW",    Inputs<in::WAtLeastHalf, in::WAtLeastHalf>,           DoubleResult,             RequireArguments<2>>;
using COperatorTimeDiff     = CFunctionOperator<kTimeDiff,      "TimeDiff",      "dWWd",   Inputs<in::WAtLeastHalf, in::WAtLeastHalf, in::Time>, DoubleResult,             RequireArguments<2>>;
using COperatorPosEdge      = CFunctionOperator<kPosEdge,       "PosEdge",       "Wd",     Inputs<in::D>,                                        BooleanResult,            CheckEdge,           Parameters<ArgumentOr<2, 0.0>, ArgumentOr<3, 0.0>>>;
using COperatorNegEdge      = CFunctionOperator<kNegEdge,       "NegEdge",       "Wd",     Inputs<in::D>,                                        BooleanResult,            CheckEdge,           Parameters<ArgumentOr<2, 1.0>, ArgumentOr<3, 0.0>>>;
using COperatorFlipFlopT    = CFunctionOperator<kFlipFlopT,     "TFF",           "WW",     Inputs<in::WNotZero>,                                 BooleanResult>;
using COperatorFlipFlopD    = CFunctionOperator<kFlipFlopD,     "DFF",           "ddd",    Inputs<in::D, in::D>,                                 DoubleResult,             RequireArguments<2>>;
using COperatorMonoFlop     = CFunctionOperator<kMonoFlop,      "MonoFlop",      "ddd",    Inputs<in::D, in::Time>,                              DoubleResult,             CheckMonoFlop,       Parameters<Argument<2>, TruncatedArgumentOr<3, std::uint16_t>>>;
using COperatorTimer        = CFunctionOperator<kTimer,         "Timeout",       "Wddd",   Inputs<in::D, in::D, in::Time>,                       OwnResult<std::uint16_t>, RequireArguments<2>>;
using COperatorIsNoValue    = CFunctionOperator<kIsNoValue,     "IsNoValue",     "Wdd",    Inputs<in::D, in::Time>,                              TruthResult,              CheckNoValueDelay,   Parameters<ArgumentOr<2, 0.0>>,                                 kPlainOperation>;
using COperatorSecond       = CFunctionOperator<kSecond,        "Second",        "dd",     Inputs<in::CalendarTime>,                             DoubleResult>;
using COperatorMinute       = CFunctionOperator<kMinute,        "Minute",        "dd",     Inputs<in::CalendarTime>,                             DoubleResult>;
using COperatorHour         = CFunctionOperator<kHour,          "Hour",          "dd",     Inputs<in::CalendarTime>,                             DoubleResult>;
// clang-format on

using COperatorIntegral = CClearingResult<CIntegralBinding>;
using COperatorDifferential = CClearingResult<CDifferentialBinding>;
using COperatorAddIntegral = CSkippingFirstResult<CAddIntegralBinding>;
using COperatorUpperIntegral = CSkippingFirstResult<CUpperIntegralBinding>;

}  // namespace Tarvano::Formula
