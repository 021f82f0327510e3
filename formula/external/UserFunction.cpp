/*
 * Computes a user operation through function pointers looked up in the host's library. Prepare has
 * to succeed before Calculate reaches the library; until then a sample yields the no-value.
 * Prepare and the destructor share Teardown, which clears the pointers before it releases the
 * library.
 */
#include "formula/external/UserFunction.h"

#include "TavFormulaWorkspace.h"

namespace Tarvano::Formula {

CUserFunction::CUserFunction(const ExternalOperationTexts& texts) : CExternalOperation(texts) {}

// A clone binds nothing until its own Prepare.
CUserFunction::CUserFunction(const CUserFunction& source) : CExternalOperation(source) {}

CUserFunction::~CUserFunction() { Teardown(); }

long CUserFunction::Prepare() {
  Teardown();
  if (!LoadLibrary()) return Result::kLibraryNotLoaded;
  // A function without a registered name is skipped and its pointer stays null; a registered name
  // that cannot be bound is an error.
  if (m_wszInitFunction && !Bind(m_wszInitFunction, m_pfnInit)) return Result::kInitFunctionNotFound;
  if (!m_wszCalcFunction) return Result::kFunctionNameMissing;
  if (!Bind(m_wszCalcFunction, m_pfnCalc)) return Result::kCalculateFunctionNotFound;
  if (m_wszExitFunction && !Bind(m_wszExitFunction, m_pfnExit)) return Result::kExitFunctionNotFound;
  BuildOperandCells();
  // Set before init is called, so that Teardown still calls exit when init answers false or is
  // absent.
  m_bInitRan = true;
  if (m_pfnInit != nullptr && !CallInit(m_pfnInit)) return Result::kInitFailed;
  m_bPrepared = true;
  return Result::kOk;
}

double CUserFunction::Calculate() {
  if (!m_bPrepared) return CFormulaWorkspace::m_dNoValueValue;
  FillOperandCells();
  double result = CFormulaWorkspace::m_dNoValueValue;
  return m_pfnCalc(&result, GetOperandCells()) ? result : CFormulaWorkspace::m_dNoValueValue;
}

long CUserFunction::GetExternalKind() const { return ElementType::kUserFunction; }

std::unique_ptr<CExternalOperation> CUserFunction::Clone() const {
  return std::unique_ptr<CExternalOperation>(new CUserFunction(*this));
}

void CUserFunction::Teardown() {
  // The exit function is code inside the library, so it has to run before ReleaseLibrary.
  if (m_bInitRan && m_pfnExit != nullptr) m_pfnExit();
  m_pfnInit = nullptr;
  m_pfnCalc = nullptr;
  m_pfnExit = nullptr;
  ReleaseLibrary();
}

}  // namespace Tarvano::Formula
