// A program built against an installed Tarvano, the way a host builds: it
// parses and calculates a formula through the engine and drives one
// operation of the operation library through Create and Execute.  Exit
// status 0 when both give the expected values.
#include <cstdio>

#include "TavFormula.h"
#include "TavOperation.h"

namespace {

namespace Result = Tarvano::Formula::Result;

bool FormulaCalculates() {
  long workspace = -1;
  long formula = -1;
  double speed = 0.0;
  bool ok = AddWorkspace(&workspace) == Result::kOk &&
            SetVariableDoubleInWorkspace(workspace, 1, L"speed", nullptr, &speed) == Result::kOk &&
            AddFormula(&formula) == Result::kOk;
  unsigned short position = 0;
  ok = ok && ParseFormula(formula, workspace, L"\"speed\"*2+1", &position) == Result::kOk;
  double result = 0.0;
  speed = 10.0;
  ok = ok && CalculateFormula(formula, &result) == Result::kOk && result == 21.0;
  // A formula goes before the workspace it was parsed against.
  DeleteFormula(formula);
  DeleteWorkspace(workspace);
  std::printf("formula: %g\n", result);
  return ok;
}

bool OperationExecutes() {
  double sum = 0.0, a = 0.0, b = 0.0;
  double *pSum = &sum, *pA = &a, *pB = &b;
  OperationHandle plus = Create(0, "Plus", "ddd", &pSum, &pA, &pB);
  if (plus == nullptr) return false;
  a = 1.5;
  b = 2.25;
  const bool ok = Execute(plus) && sum == 3.75;
  Dispose(plus);
  std::printf("operation: %g\n", sum);
  return ok;
}

}  // namespace

int main() {
  const bool formulaOk = FormulaCalculates();
  const bool operationOk = OperationExecutes();
  return formulaOk && operationOk ? 0 : 1;
}
