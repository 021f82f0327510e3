/*
 * Implements what both styles of library operation share: the registered texts and parameters, the
 * check of a parsed use, and the loading of the library with the memory handed to it. Argument
 * values travel from the slots in m_ppArgs into m_OperandCells for a calculation, and through
 * InitValues into a short-lived list for the init function. Parameter i reads slot i + 1.
 * LoadLibrary has to precede lookups by name, and BuildOperandCells has to precede
 * FillOperandCells; ReleaseLibrary undoes both steps and clears the state flags.
 */
#include "formula/external/ExternalOperation.h"

#include <cwchar>

#include "TavFormulaWorkspace.h"
#include "formula/operators/OperatorsCatalogue.h"

namespace Tarvano::Formula {
namespace {

static_assert(sizeof(bool) == 1, "the library contract's booleans are one byte");

// The last parameter position (operands counted) whose initialisation
// argument is checked; later ones take any argument.
constexpr long kLastCheckedPosition = 6;

std::wstring TextOrEmpty(const wchar_t* text) { return text != nullptr ? text : L""; }

std::uint16_t NameLengthOf(const std::wstring& name) {
  // For "MYFN(;)" the bracket is at position 4, so the length is 4. A result of 0 marks a name
  // that can never match, which also covers a bracket too far along for 16 bits.
  const std::size_t bracket = name.find(L'(');
  return bracket != std::wstring::npos && bracket < 0xFFFF ? static_cast<std::uint16_t>(bracket) : 0;
}

// The library's byte name of a function: one byte per character, nothing
// for a character beyond ASCII.
std::optional<std::string> NarrowFunctionName(const std::wstring& name) {
  std::string narrow;
  for (const wchar_t c : name) {
    // A single such character refuses the whole name. Cast to a byte, 0x0141 would become 0x41,
    // the letter A, and the lookup could find a different function. The test below zero matters
    // where wchar_t is signed.
    if (c < 0 || c > 0x7F) return std::nullopt;
    narrow.push_back(static_cast<char>(c));
  }
  return narrow;
}

}  // namespace

std::optional<std::wstring> OptionalName(const wchar_t* text) {
  if (text == nullptr || *text == L'\0') return std::nullopt;
  return std::wstring(text);
}

// Unlike the init and exit names, an empty calc name is kept as a name and only null means none.
// The name length is computed from m_wszName, so that member must stay declared before
// m_wNameLength.
CExternalOperation::CExternalOperation(const ExternalOperationTexts& texts)
    : COperator(0),
      m_wszInitFunction(OptionalName(texts.initFunction)),
      m_wszExitFunction(OptionalName(texts.exitFunction)),
      m_wszCalcFunction(texts.calcFunction != nullptr ? std::optional<std::wstring>(texts.calcFunction)
                                                      : std::nullopt),
      m_wszName(TextOrEmpty(texts.name)),
      m_wszKey(TextOrEmpty(texts.key)),
      m_wszDescription(TextOrEmpty(texts.description)),
      m_wszDllPath(TextOrEmpty(texts.dllPath)),
      m_wNameLength(NameLengthOf(m_wszName)) {}

// The module handle, cells and flags are left at their defaults on purpose: a copied handle would
// be freed by both elements. The slot count comes from the source because m_Parameters is not yet
// built when the base is constructed.
CExternalOperation::CExternalOperation(const CExternalOperation& source)
    : COperator(source.GetParameterCount()),
      m_wszInitFunction(source.m_wszInitFunction),
      m_wszExitFunction(source.m_wszExitFunction),
      m_wszCalcFunction(source.m_wszCalcFunction),
      m_wszName(source.m_wszName),
      m_wszKey(source.m_wszKey),
      m_wszDescription(source.m_wszDescription),
      m_wszDllPath(source.m_wszDllPath),
      m_wNameLength(source.m_wNameLength),
      m_Parameters(source.m_Parameters) {}

// The subclass part is already destroyed at this point, so a subclass that still needs the library
// must use it in its own destructor.
CExternalOperation::~CExternalOperation() { ReleaseLibrary(); }

ElementKind CExternalOperation::GetElementKind() const { return ElementKind::Function; }
unsigned long CExternalOperation::GetPriority() const { return Priority::kFunction; }
const wchar_t* CExternalOperation::GetName() const { return m_wszName.c_str(); }
const wchar_t* CExternalOperation::GetDescription() const { return m_wszDescription.c_str(); }
long CExternalOperation::GetOperatorType() const { return kExternalOperation; }

long CExternalOperation::GetUsedOperandCount() const { return CountLeadingArguments(); }

long CExternalOperation::CheckParameters() {
  for (long i = 0; i < m_Parameters.GetSize(); ++i) {
    const CExternalParameter& parameter = m_Parameters.GetAt(i);
    CElement* argument = m_ppArgs[i + 1];
    if (parameter.IsOperand()) {
      if (argument == nullptr && !parameter.IsOptional()) return Result::kMissingArgument;
      continue;
    }
    const CExternalInitParameterDouble* init = m_Parameters.GetInitParameterAt(i);
    // A missing initialisation argument is accepted because the parameter's default then applies.
    // Positions 0 to 6 are checked, which are slots 1 to 7.
    if (init == nullptr || i > kLastCheckedPosition || argument == nullptr) continue;
    // IsConstant is tested first, so an argument that is not constant is refused without being
    // calculated.
    if (!argument->IsConstant() || !init->Accepts(argument->Calculate())) return Result::kInvalidArgument;
  }
  return Result::kOk;
}

bool CExternalOperation::IsStateful() const { return true; }

long CExternalOperation::GetParameterCount() const { return m_Parameters.GetSize(); }

void CExternalOperation::AddParameter(std::unique_ptr<CExternalParameter> parameter) {
  m_Parameters.Add(std::move(parameter));
}

const wchar_t* CExternalOperation::GetKey() const { return m_wszKey.c_str(); }
const wchar_t* CExternalOperation::GetDllPath() const { return m_wszDllPath.c_str(); }

bool CExternalOperation::MatchesAt(const wchar_t* text, std::size_t available) const {
  if (m_wNameLength == 0) return false;
  // For "MYFN(;)" five characters are compared, so "MYFN2(" does not match. The length test keeps
  // the comparison within the remaining text.
  const std::size_t compared = m_wNameLength + std::size_t{1};  // through the "("
  return available >= compared && std::wmemcmp(text, m_wszName.c_str(), compared) == 0;
}

std::uint16_t CExternalOperation::GetNameLength() const { return m_wNameLength; }

bool CExternalOperation::LoadLibrary() {
  // The old handle is overwritten, so ReleaseLibrary must run before a second load or the earlier
  // reference is lost.
  m_hModule = Platform::LoadLibrary(m_wszDllPath.c_str());
  return m_hModule != nullptr;
}

void* CExternalOperation::FindFunction(const std::optional<std::wstring>& name) const {
  if (!name) return nullptr;
  const std::optional<std::string> narrow = NarrowFunctionName(*name);
  return narrow ? Platform::GetProcAddress(m_hModule, narrow->c_str()) : nullptr;
}

void CExternalOperation::BuildOperandCells() {
  // The cells get their final size before any address is taken, because growing the vector later
  // could move them and leave the pointers dangling.
  m_OperandCells.assign(static_cast<std::size_t>(m_Parameters.CountOperands()), 0.0);
  m_ppOperandCells.clear();
  for (double& cell : m_OperandCells) m_ppOperandCells.push_back(&cell);
}

double** CExternalOperation::GetOperandCells() { return m_ppOperandCells.data(); }

void CExternalOperation::FillOperandCells() {
  for (std::size_t j = 0; j < m_OperandCells.size(); ++j) {
    CElement* argument = m_ppArgs[j + 1];
    m_OperandCells[j] = argument != nullptr ? argument->Calculate() : CFormulaWorkspace::m_dNoValueValue;
  }
}

std::vector<double> CExternalOperation::InitValues() {
  std::vector<double> values;
  for (long i = 0; i < m_Parameters.GetSize(); ++i) {
    if (const CExternalInitParameterDouble* init = m_Parameters.GetInitParameterAt(i)) {
      values.push_back(init->GetDefault());
    }
  }
  const long operands = m_Parameters.CountOperands();
  const long used = GetUsedOperandCount();
  for (long slot = operands + 1; slot <= used; ++slot) {
    // With two operands, three initialisation parameters and four used slots, slots 3 and 4
    // replace values[0] and values[1], while values[2] keeps its default. The slots counted as
    // used are filled, so the pointer is not null.
    values[static_cast<std::size_t>(slot - operands - 1)] = m_ppArgs[slot]->Calculate();
  }
  return values;
}

void CExternalOperation::ReleaseLibrary() {
  Platform::FreeLibrary(m_hModule);
  // The destructor calls this function again after an explicit release, and the cleared handle
  // keeps the same reference from being freed twice.
  m_hModule = nullptr;
  m_OperandCells.clear();
  m_ppOperandCells.clear();
  m_bInitRan = false;
  m_bPrepared = false;
}

}  // namespace Tarvano::Formula
