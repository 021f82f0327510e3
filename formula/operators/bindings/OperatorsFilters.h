// The Butterworth filters: FILT_BW_HP, FILT_BW_LP (input; corner frequency;
// order; rate) and FILT_BW_BP, FILT_BW_BS (input; corner frequency 1;
// corner frequency 2; order; rate), each handing its design to its
// operation once, at Init.  The formula language has no keyword for them;
// elements built directly work all the same.
//
// A filter's order defaults to 8 (only the low 8 bits of its value count);
// a missing rate, or one not greater than 0, is taken from the input when
// the input is a host variable.  Init refuses a design without a rate above
// 0, with a NaN rate or corner frequency, or with the (first) corner
// frequency above half the rate; the operation refuses further designs.
#pragma once

#include <cstdint>

#include "formula/operators/OperatorsBound.h"
#include "formula/operators/OperatorsCatalogue.h"

namespace Tarvano::Formula {

class COperatorFilterButterworth : public CBuiltInOperator {
 public:
  long CheckParameters() override;
  int Init() override;
  double Calculate() override;

 protected:
  // `argumentCount` 4 for high-pass and low-pass, 5 for the band types.
  COperatorFilterButterworth(long type, std::uint8_t argumentCount);

 private:
  virtual const char* GetOperationName() const = 0;
  bool IsBand() const;
  // Steps of Init before the operation exists: corner frequencies, order
  // and rate; false for a design the engine refuses itself.
  bool PrepareParameters();

  double* m_pOperand1;
  double m_dInput;
  double m_dCornerFrequency1;
  double m_dCornerFrequency2;
  std::uint8_t m_byOrder;
  double m_dRate;
  std::uint8_t m_byArgumentCount;
};

template <long Id, FixedText kOperation>
class CButterworthOperator final : public COperatorFilterButterworth {
 public:
  CButterworthOperator() : COperatorFilterButterworth(Id, Id <= kFilterButterworthLowPass ? 4 : 5) {}

 private:
  const char* GetOperationName() const override { return kOperation.m_szText; }
};

using COperatorFilterButterworthHighPass = CButterworthOperator<kFilterButterworthHighPass, "FilterButterworthHighPass">;
using COperatorFilterButterworthLowPass = CButterworthOperator<kFilterButterworthLowPass, "FilterButterworthLowPass">;
using COperatorFilterButterworthBandPass = CButterworthOperator<kFilterButterworthBandPass, "FilterButterworthBandPass">;
using COperatorFilterButterworthBandStop = CButterworthOperator<kFilterButterworthBandStop, "FilterButterworthBandStop">;

}  // namespace Tarvano::Formula
