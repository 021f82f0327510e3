// CUserFunction: a user operation computed by plain functions of the host's
// library (external kind 1).
//
// The library provides, under the registered names and with the C calling
// convention:
//   init       bool (double** values)   optional; the initialisation values,
//                                       null when the operation has none
//   calculate  bool (double* result, double** operands)
//                                       per sample; true when *result holds
//                                       the sample's value
//   exit       void ()                  optional
//
// Prepare tears down what an earlier Prepare built, then loads the library,
// binds the functions (kLibraryNotLoaded, kInitFunctionNotFound,
// kFunctionNameMissing, kCalculateFunctionNotFound, kExitFunctionNotFound),
// builds the operand cells and calls init (false: kInitFailed).  Only after
// a successful Prepare does Calculate call the library: it fills the operand
// cells and calls calculate with a result that starts as the double
// no-value; without value it answers the no-value.  Clear tells the library
// nothing.  Destruction calls exit when Prepare reached its init step, then
// frees the library.
#pragma once

#include "formula/external/ExternalOperation.h"

namespace Tarvano::Formula {

class CUserFunction final : public CExternalOperation {
 public:
  explicit CUserFunction(const ExternalOperationTexts& texts);
  ~CUserFunction() override;

  long Prepare() override;
  double Calculate() override;
  long GetExternalKind() const override;  // ElementType::kUserFunction
  std::unique_ptr<CExternalOperation> Clone() const override;

 private:
  using InitFunction = bool (*)(double** values);
  using CalcFunction = bool (*)(double* result, double** operands);
  using ExitFunction = void (*)();

  CUserFunction(const CUserFunction& source);
  // Ends the library's use: exit, then frees the library.
  void Teardown();

  // Bound by Prepare.
  InitFunction m_pfnInit = nullptr;
  CalcFunction m_pfnCalc = nullptr;
  ExitFunction m_pfnExit = nullptr;
};

}  // namespace Tarvano::Formula
