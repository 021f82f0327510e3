// CUserObject: a user operation computed by an instance that the host's
// library creates (external kind 2).
//
// The library provides, under the registered names and with the C calling
// convention:
//   create     void* (int32 version 1, const wchar_t* key, double* result,
//                     double** operands)
//                              the instance, null for none; result and
//                              operand cells stay at their addresses until
//                              the instance is destroyed
//   init       bool (void* instance, double** values)
//                              optional; the initialisation values, null when
//                              the operation has none
//   calculate  bool (void* instance)
//                              per sample; true when the instance wrote the
//                              sample's value into the result cell
//   reset      bool (void* instance)    optional
//   exit       void (void* instance)    optional
//   destroy    void (void* instance)
//
// Prepare tears down what an earlier Prepare built, then loads the library,
// binds the functions (kLibraryNotLoaded, kInitFunctionNotFound,
// kFunctionNameMissing, kCreateFunctionNotFound, kDestroyFunctionNotFound,
// kCalculateFunctionNotFound, kResetFunctionNotFound, kExitFunctionNotFound),
// builds the operand cells, creates the instance (null: kCreateFailed) and
// calls init (false: kExitFunctionNotFound, the code the library contract
// gives it).  Only after a successful Prepare do Calculate and Clear call the
// library: Calculate answers the result cell, or the double no-value when the
// sample has none; Clear calls reset when there is one (false:
// kResetFunctionNotFound).  Destruction calls exit when Prepare reached its
// init step, destroy when an instance exists, then frees the library.
#pragma once

#include <cstdint>

#include "formula/external/ExternalOperation.h"

namespace Tarvano::Formula {

class CUserObject final : public CExternalOperation {
 public:
  // `texts` with the names of the object's further functions.
  CUserObject(const ExternalOperationTexts& texts, const wchar_t* createFunction, const wchar_t* destroyFunction,
              const wchar_t* resetFunction);
  ~CUserObject() override;

  long Prepare() override;
  double Calculate() override;
  long Clear() override;
  long GetExternalKind() const override;  // ElementType::kUserObject
  std::unique_ptr<CExternalOperation> Clone() const override;

 private:
  using CreateFunction = void* (*)(std::int32_t version, const wchar_t* key, double* result, double** operands);
  using InstanceFunction = void (*)(void* instance);
  using InitFunction = bool (*)(void* instance, double** values);
  using TestFunction = bool (*)(void* instance);

  CUserObject(const CUserObject& source);
  // Ends the instance's use: exit, destroy, then frees the library.
  void Teardown();

  const std::optional<std::wstring> m_wszCreateFunction;
  const std::optional<std::wstring> m_wszDestroyFunction;
  const std::optional<std::wstring> m_wszResetFunction;
  // Bound by Prepare.
  CreateFunction m_pfnCreate = nullptr;
  InstanceFunction m_pfnDestroy = nullptr;
  InitFunction m_pfnInit = nullptr;
  TestFunction m_pfnCalc = nullptr;
  TestFunction m_pfnReset = nullptr;
  InstanceFunction m_pfnExit = nullptr;
  void* m_pInstance = nullptr;
};

}  // namespace Tarvano::Formula
