// LIN ("Linea"): the operator that hands a table of 2 to 16 points x;y, the
// arguments after its input, to its operation once, at Init.  The formula
// language has no keyword for it; elements built directly work all the same.
//
// LIN passes its points in the order written: the operation takes the first
// point whose x exceeds the input, so a table meant for interpolation lists
// x in increasing order.
#pragma once

#include "formula/operators/OperatorsBound.h"
#include "formula/operators/OperatorsCatalogue.h"

namespace Tarvano::Formula {

class COperatorLin final
    : public CFunctionOperator<kLin, "Linea", "dd", Inputs<AsDouble>, DoubleResult, CheckTable> {
 public:
  int Init() override;
};

}  // namespace Tarvano::Formula
