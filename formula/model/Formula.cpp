/*
 * Parses formula text into a linked tree of elements, flattens the tree into a plan, evaluates it
 * and answers questions about the elements. Both parse entries go through DoParse: ParseText links
 * the tree, then the plan is built from its start element for Calculate to run. The start element
 * and the plan only point at elements that m_Elements deletes, so Unparse drops them together.
 * Questions about constancy and no-values walk the tree, while preparing, resetting, counting and
 * indexing go through the flat array.
 */
#include <algorithm>
#include <cwchar>
#include <string>

#include "TavFormulaFormula.h"
#include "TavFormulaWorkspace.h"
#include "formula/model/EvaluationPlan.h"
#include "formula/model/FormulaCalculation.h"
#include "formula/model/RequirePointers.h"
#include "formula/operands/VariableOperand.h"
#include "formula/operators/Operator.h"
#include "formula/parse/Tokenizer.h"
#include "formula/text/TextCopy.h"

namespace Tarvano::Formula {
namespace {

// Whether `test` holds for every operand of an operator: its left operand
// and its leading filled argument slots.
template <class Test>
bool EveryOperand(const COperator& op, Test test) {
  // Slot 0 is the left operand, visited only when there is one; the arguments start at slot 1.
  // Empty slots are passed over, and an operator with nothing to visit passes the test.
  for (long slot = op.HasPreviousElement() != 0 ? 0 : 1; slot <= op.CountLeadingArguments(); ++slot) {
    CElement* argument = op.GetArgument(slot);
    if (argument != nullptr && !test(argument)) return false;
  }
  return true;
}

// Whether the element's value cannot change between samples.
int IsConstantElement(CElement* element) {
  const COperator* op = AsOperator(element);
  if (op == nullptr) return element->IsConstant();
  // A stateful operator's result depends on earlier samples, so constant operands do not make it
  // constant.
  if (op->IsStateful()) return 0;
  return EveryOperand(*op, [](CElement* operand) { return IsConstantElement(operand) != 0; }) ? 1 : 0;
}

// Whether the element and every operand below it pass a no-value through.
int NoValueReturnsNoValueElement(CElement* element) {
  const COperator* op = AsOperator(element);
  if (op == nullptr) return element->NoValueReturnsNoValue();
  const bool operandsPass =
      EveryOperand(*op, [](CElement* operand) { return NoValueReturnsNoValueElement(operand) != 0; });
  // The operator's own answer counts only when all its operands pass; one that does not settles
  // the subtree as 0.
  return operandsPass ? element->NoValueReturnsNoValue() : 0;
}

}  // namespace

CFormula::CFormula() : m_pStartElement(nullptr), m_pWorkspace(nullptr) {}

CFormula::~CFormula() { Unparse(); }

long CFormula::Parse(CFormulaWorkspace* workspace, const wchar_t* text, unsigned short* errorPosition) {
  return DoParse(workspace, text, errorPosition, nullptr);
}

// A parse that links a tree leaves it as the start element; one refused for
// a null workspace leaves the formula as it was, plan included.
long CFormula::DoParse(CFormulaWorkspace* workspace, const wchar_t* text, unsigned short* errorPosition,
                       CElementArray* unknownVariables) {
  const long result = ParseText(workspace, text, errorPosition, unknownVariables);
  // Without the workspace check, a refused parse would rebuild the old tree's plan and capture the
  // no-value marker as it is now, not as it was when that tree was parsed.
  if (workspace != nullptr && m_pStartElement != nullptr) m_pPlan = CEvaluationPlan::Build(*m_pStartElement);
  return result;
}

long CFormula::ParseForVariables(CFormulaWorkspace* workspace, const wchar_t* text, unsigned short* errorPosition,
                                 unsigned short* count, wchar_t** /*names*/) {
  CElementArray collected;
  const long result = DoParse(workspace, text, errorPosition, &collected);
  // Taken before the collected elements are deleted. A negative parse result takes precedence over
  // unknown variables, and then *count is left untouched.
  const unsigned short unknown = collected.GetSize();
  collected.DeleteContent();
  if (result < 0 || unknown == 0) return result;
  if (count != nullptr) *count = unknown;
  return Result::kUnknownVariable;
}

unsigned short CFormula::GetVariableDoubleCount() {
  unsigned short count = 0;
  for (unsigned short i = 0; i < m_Elements.GetSize(); ++i) count += m_Elements.GetAt(i)->IsVariableDouble() != 0;
  return count;
}

long CFormula::GetVariableDoubleId(unsigned short n) {
  for (unsigned short i = 0; i < m_Elements.GetSize(); ++i) {
    const CElement* element = m_Elements.GetAt(i);
    // The && lets n fall only at variables. With variables at indices 0 and 3, n = 1 drops to 0 at
    // the first and matches at index 3.
    if (element->IsVariableDouble() != 0 && n-- == 0) return AsVariable(element)->GetId();
  }
  return -1;
}

int CFormula::IsConstant() { return m_pStartElement == nullptr ? 1 : IsConstantElement(m_pStartElement); }

int CFormula::NoValueReturnsNoValue() {
  return m_pStartElement == nullptr ? 1 : NoValueReturnsNoValueElement(m_pStartElement);
}

CElement* CFormula::GetStartElement() { return m_pStartElement; }

CElement* CFormula::GetElement(long index) {
  // The range is checked before narrowing: index 65536 would otherwise wrap to 0 and return the
  // first element.
  return index >= 0 && index < m_Elements.GetSize() ? m_Elements.GetAt(static_cast<unsigned short>(index)) : nullptr;
}

long CFormula::GetElementIndex(const CElement* element) {
  for (unsigned short i = 0; i < m_Elements.GetSize(); ++i) {
    if (m_Elements.GetAt(i) == element) return i;
  }
  return -1;
}

long CFormula::Prepare() {
  if (m_pStartElement == nullptr) return Result::kOk;  // a failed parse loads nothing
  for (unsigned short i = 0; i < m_Elements.GetSize(); ++i) {
    const long prepared = m_Elements.GetAt(i)->Prepare();
    // The first failure ends the loop with that element's own code, whereas Reset reports kFail
    // for any failure. Elements already prepared are not undone.
    if (prepared < 0) return prepared;
  }
  return Result::kOk;
}

long CFormula::Reset() {
  for (unsigned short i = 0; i < m_Elements.GetSize(); ++i) {
    if (m_Elements.GetAt(i)->Clear() < 0) return Result::kFail;
  }
  return Result::kOk;
}

double CFormula::Calculate() { return CalculateParsed(*this); }

const wchar_t* CFormula::GetParsedFormula() {
  // The buffer is allocated once and reused, so a later call overwrites the text behind a pointer
  // returned earlier.
  if (!m_pwszParsedFormula) m_pwszParsedFormula = std::make_unique<wchar_t[]>(kParsedFormulaLength);
  wchar_t* text = m_pwszParsedFormula.get();
  std::size_t used = 0;
  for (unsigned short i = 0; i < m_Elements.GetSize(); ++i) {
    const wchar_t* name = m_Elements.GetAt(i)->GetTreeName();
    // Names that do not fit are cut, with one place kept for the terminator. With 5 places left,
    // an 8-character name gives 5 characters and later names give none.
    const std::size_t copied = std::min(std::wcslen(name), kParsedFormulaLength - 1 - used);
    std::wmemcpy(text + used, name, copied);
    used += copied;
  }
  text[used] = L'\0';
  return text;
}

long CFormula::GetVisibleFormulaFromFormula(CFormulaWorkspace* workspace, const wchar_t* source, wchar_t* destination,
                                            unsigned long length) {
  if (const long refused = RequirePointers(destination)) return refused;
  if (workspace == nullptr) return Result::kInvalidHandle;
  const std::wstring_view text(source != nullptr ? source : L"");
  std::wstring visible;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != L'@') {
      visible += text[i++];
      continue;
    }
    // If id 3 belongs to x, @3@+1 becomes "x"+1: close is 2, the id text is 3, and reading resumes
    // at index 3. Without a closing @, the rest of the text is taken as the id and the loop ends.
    const std::size_t close = std::min(text.find(L'@', i + 1), text.size());
    long id = 0;
    if (!ReadVariableId(text.substr(i + 1, close - i - 1), id)) return Result::kUnknownVariable;
    const CElement* variable = workspace->FindVariableDoubleById(id);
    visible += L'"';
    // An id that reads well but is not in the workspace leaves an empty pair of quotes; only an
    // unreadable id stops the conversion.
    if (variable != nullptr) visible += variable->GetName();
    visible += L'"';
    i = close + 1;
  }
  return CopyText(visible.c_str(), destination, length) ? Result::kOk : Result::kDestinationTooSmall;
}

void CFormula::Unparse() {
  // Detaching needs the workspace pointer, so it comes before the pointer is cleared. The plan and
  // start element go before the elements they point at. A second call finds no workspace to detach
  // from.
  if (m_pWorkspace != nullptr) m_pWorkspace->DetachFormula(this);
  m_pWorkspace = nullptr;
  m_pStartElement = nullptr;
  m_pPlan.reset();
  m_Elements.DeleteContent();
}

void CFormula::BeginParse(CFormulaWorkspace* workspace) {
  // Must precede the assignment, or Unparse would detach from the new workspace instead of the old
  // one and then clear the pointer. The workspace must not be null.
  Unparse();
  m_pWorkspace = workspace;
  workspace->AttachFormula(this);
}

}  // namespace Tarvano::Formula
