/*
 * Computes a user operation through an instance that the host's library creates and that is handed
 * back to it on later calls. The instance learns the addresses of the result and operand cells
 * once, at creation; per sample, Calculate refreshes the operand cells and reads the result cell
 * after the call. When Prepare fails midway, what it had built stays until the next Prepare or the
 * destructor runs Teardown.
 */
#include "formula/external/UserObject.h"

#include "TavFormulaWorkspace.h"

namespace Tarvano::Formula {
namespace {

constexpr std::int32_t kCreateVersion = 1;

}  // namespace

CUserObject::CUserObject(const ExternalOperationTexts& texts, const wchar_t* createFunction,
                         const wchar_t* destroyFunction, const wchar_t* resetFunction)
    : CExternalOperation(texts),
      m_wszCreateFunction(OptionalName(createFunction)),
      m_wszDestroyFunction(OptionalName(destroyFunction)),
      m_wszResetFunction(OptionalName(resetFunction)) {}

// Takes over the function names but neither the bound pointers nor the instance, so a clone
// creates its own instance in its own Prepare.
CUserObject::CUserObject(const CUserObject& source)
    : CExternalOperation(source),
      m_wszCreateFunction(source.m_wszCreateFunction),
      m_wszDestroyFunction(source.m_wszDestroyFunction),
      m_wszResetFunction(source.m_wszResetFunction) {}

CUserObject::~CUserObject() { Teardown(); }

long CUserObject::Prepare() {
  Teardown();
  if (!LoadLibrary()) return Result::kLibraryNotLoaded;
  if (m_wszInitFunction && !Bind(m_wszInitFunction, m_pfnInit)) return Result::kInitFunctionNotFound;
  if (!m_wszCreateFunction || !m_wszDestroyFunction || !m_wszCalcFunction) return Result::kFunctionNameMissing;
  if (!Bind(m_wszCreateFunction, m_pfnCreate)) return Result::kCreateFunctionNotFound;
  if (!Bind(m_wszDestroyFunction, m_pfnDestroy)) return Result::kDestroyFunctionNotFound;
  if (!Bind(m_wszCalcFunction, m_pfnCalc)) return Result::kCalculateFunctionNotFound;
  if (m_wszResetFunction && !Bind(m_wszResetFunction, m_pfnReset)) return Result::kResetFunctionNotFound;
  if (m_wszExitFunction && !Bind(m_wszExitFunction, m_pfnExit)) return Result::kExitFunctionNotFound;
  // The cells must exist before the create call, which receives their addresses.
  BuildOperandCells();
  m_pInstance = m_pfnCreate(kCreateVersion, GetKey(), &m_dResult, GetOperandCells());
  if (m_pInstance == nullptr) return Result::kCreateFailed;
  // Set between creation and init: a failed create leads to no exit call, while a failed init is
  // still followed by exit and then destroy.
  m_bInitRan = true;
  // CallInit supplies only the values, so the lambda puts the instance in front of them.
  if (m_pfnInit != nullptr && !CallInit([this](double** values) { return m_pfnInit(m_pInstance, values); })) {
    return Result::kExitFunctionNotFound;  // the library contract's code for a failed object init
  }
  m_bPrepared = true;
  return Result::kOk;
}

double CUserObject::Calculate() {
  if (!m_bPrepared) return CFormulaWorkspace::m_dNoValueValue;
  FillOperandCells();
  // The result cell is not reset per sample; the return value alone decides whether its content
  // counts.
  return m_pfnCalc(m_pInstance) ? m_dResult : CFormulaWorkspace::m_dNoValueValue;
}

long CUserObject::Clear() {
  // Having nothing to reset counts as success.
  if (!m_bPrepared || m_pfnReset == nullptr) return Result::kOk;
  return m_pfnReset(m_pInstance) ? Result::kOk : Result::kResetFunctionNotFound;  // also: reset failed
}

long CUserObject::GetExternalKind() const { return ElementType::kUserObject; }

std::unique_ptr<CExternalOperation> CUserObject::Clone() const {
  return std::unique_ptr<CExternalOperation>(new CUserObject(*this));
}

void CUserObject::Teardown() {
  if (m_pInstance != nullptr) {
    // Exit works on the instance, so it comes before destroy, and both need the library still
    // loaded.
    if (m_bInitRan && m_pfnExit != nullptr) m_pfnExit(m_pInstance);
    m_pfnDestroy(m_pInstance);  // bound before the instance was created
  }
  m_pInstance = nullptr;
  m_pfnCreate = nullptr;
  m_pfnDestroy = nullptr;
  m_pfnInit = nullptr;
  m_pfnCalc = nullptr;
  m_pfnReset = nullptr;
  m_pfnExit = nullptr;
  ReleaseLibrary();
}

}  // namespace Tarvano::Formula
