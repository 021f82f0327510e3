// The exported functions for external operations: registration, and the
// key and library of an external operation in a parsed formula.  The
// registrations give each null text its own meaning (a null name is kFail);
// none catches an exception.
#include "TavFormula.h"
#include "TavFormulaFormula.h"
#include "TavFormulaWorkspace.h"
#include "formula/external/ExternalOperation.h"
#include "formula/model/EngineTables.h"
#include "formula/model/RequirePointers.h"
#include "formula/text/TextCopy.h"

using Tarvano::Formula::CExternalOperation;
using Tarvano::Formula::CFormula;
using Tarvano::Formula::CFormulaWorkspace;
using Tarvano::Formula::CopyText;
using Tarvano::Formula::g_Formulas;
using Tarvano::Formula::RequirePointers;
namespace Result = Tarvano::Formula::Result;

extern "C" {

// Passes empty texts, not nulls, for the library path and the three function names. The last
// argument is unnamed and has no effect.
long AddExternalOperation(const wchar_t* name, const wchar_t* key, const wchar_t* description, unsigned long) {
  return CFormulaWorkspace::AddGlobalUserFunction(name, key, description, L"", L"", L"", L"");
}

long AddUserFunction(const wchar_t* name, const wchar_t* key, const wchar_t* description, const wchar_t* library,
                     const wchar_t* initFunction, const wchar_t* exitFunction, const wchar_t* calculateFunction) {
  return CFormulaWorkspace::AddGlobalUserFunction(name, key, description, library, initFunction, exitFunction,
                                                  calculateFunction);
}

long AddUserObject(const wchar_t* name, const wchar_t* key, const wchar_t* description, const wchar_t* library,
                   const wchar_t* createFunction, const wchar_t* destroyFunction, const wchar_t* initFunction,
                   const wchar_t* exitFunction, const wchar_t* calculateFunction, const wchar_t* resetFunction) {
  return CFormulaWorkspace::AddGlobalUserObject(name, key, description, library, createFunction, destroyFunction,
                                                initFunction, exitFunction, calculateFunction, resetFunction);
}

// Operand parameters have to be added before initialisation parameters, because CExternalOperation
// reads its operands from the first argument slots whatever the order of registration. With an
// initialisation parameter added first, the first operand cell would take the argument written for
// that parameter.
long AddParameterToExternalOperator(long kind, long type, double value) {
  return CFormulaWorkspace::AddParameterToGlobalUserOperation(kind, type, value);
}

long DeleteExternalOperations() { return CFormulaWorkspace::ClearExternalOperations(); }

long GetExternalOperatorOfFormula(long formula, unsigned short element, wchar_t* key, wchar_t* library,
                                  unsigned long length) {
  if (const long refused = RequirePointers(key, library)) return refused;
  CFormula* found = g_Formulas.GetAt(formula);
  if (found == nullptr) return Result::kInvalidHandle;
  // The cast yields null both for an element index beyond the formula and for an element of
  // another kind. Either way the answer is kOk with both buffers untouched, so a caller that must
  // tell the cases apart has to preset the buffers.
  const auto* operation = dynamic_cast<const CExternalOperation*>(found->GetElement(element));
  if (operation == nullptr) return Result::kOk;
  // The one length applies to both buffers, so each must have room for that many characters. The
  // key is copied first; when that copy fails, the library buffer is left unwritten.
  if (!CopyText(operation->GetKey(), key, length)) return Result::kFail;
  return CopyText(operation->GetDllPath(), library, length) ? Result::kOk : Result::kFail;
}

}  // extern "C"
