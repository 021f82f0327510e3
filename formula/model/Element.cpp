/*
 * Gives formula elements their default behaviour and decides which kind of element may stand
 * directly after which. The defaults describe an element that is no operator, operand, bracket or
 * separator, takes no argument and has nothing to prepare or clear; derived classes override what
 * differs. CanFollow turns the element's own kind and the kind before it into a table lookup,
 * whose entry is either kOk or the specific error to report.
 */
#include "TavFormulaElement.h"

namespace Tarvano::Formula {
namespace {

constexpr long kOk = Result::kOk;

// Whether an element of the row's kind may follow one of the column's kind
// (None first).  Rows and columns in the order of ElementKind.
constexpr long kCanFollow[6][7] = {
    // "(" after: none, "(", ")", infix, function, operand, ";"
    {kOk, kOk, Result::kBracketOpenAfterBracketClose, kOk, kOk, Result::kBracketOpenAfterOperand, kOk},
    // ")"
    {Result::kBracketCloseAtStart, Result::kBracketCloseAfterBracketOpen, kOk,
     Result::kBracketCloseAfterOperator, Result::kBracketCloseAfterOperator, kOk, Result::kStructure},
    // infix
    {Result::kOperatorWithoutLeftOperand, Result::kOperatorWithoutLeftOperand, kOk,
     Result::kOperatorAfterOperator, Result::kOperatorAfterOperator, kOk, Result::kStructure},
    // function
    {kOk, kOk, Result::kOperatorWithoutLeftOperand, kOk, Result::kNoBracketAfterFunction,
     Result::kOperatorAfterOperator, kOk},
    // operand
    {kOk, kOk, Result::kOperandAfterBracketClose, kOk, Result::kNoBracketAfterFunction,
     Result::kOperandAfterOperand, kOk},
    // ";"
    {Result::kStructure, Result::kStructure, kOk, Result::kStructure, Result::kStructure, kOk,
     Result::kStructure},
};

// Bounds both table indexes, so a kind added after Separator needs a new row, a new column and a
// new value here.
constexpr unsigned long kLastKind = static_cast<unsigned long>(ElementKind::Separator);

}  // namespace

CElement::CElement() : m_pWorkspace(nullptr), m_bUsed(0) {}
// Copies neither the workspace nor the used flag: a copied element starts unattached and unused.
CElement::CElement(const CElement&) : CElement() {}
CElement::~CElement() = default;

unsigned short CElement::GetDescriptionId() const { return 0; }
int CElement::IsOperator() const { return 0; }
int CElement::NoValueReturnsNoValue() const { return 1; }
int CElement::IsOperand() const { return 0; }
int CElement::IsConstant() const { return 0; }
int CElement::IsDouble() const { return 1; }
int CElement::IsBracketOpen() const { return 0; }
int CElement::IsBracketClose() const { return 0; }
int CElement::IsSeparator() const { return 0; }
int CElement::HasPreviousElement() const { return 0; }
long CElement::GetOperandCount() const { return 0; }
int CElement::IsVariableDouble() const { return 0; }
long CElement::SetNextElement(CElement*) { return Result::kTakesNoArgument; }
void CElement::SetPreviousElement(CElement*) {}
long CElement::Prepare() { return kOk; }
long CElement::Clear() { return kOk; }
const wchar_t* CElement::GetDescription() const { return L""; }
// GetName is dispatched virtually, so a derived class that only names itself shows that name in
// the tree too.
const wchar_t* CElement::GetTreeName() { return GetName(); }
int CElement::Init() { return m_bUsed; }

void CElement::SetWorkspace(CFormulaWorkspace* workspace) { m_pWorkspace = workspace; }
CFormulaWorkspace* CElement::GetWorkspace() const { return m_pWorkspace; }
void CElement::SetUsed() { m_bUsed = 1; }
int CElement::IsBracket() const { return IsBracketOpen() || IsBracketClose() ? 1 : 0; }

long CElement::CanFollow(ElementKind previousKind) const {
  // Converting to unsigned makes a negative kind very large, so the single upper bound test below
  // catches it as well.
  const auto own = static_cast<unsigned long>(GetElementKind());
  const auto previous = static_cast<unsigned long>(previousKind);
  // None has no row of its own, and own - 1 would wrap around for it, so it is answered before the
  // lookup.
  if (own == 0) return Result::kStructure;
  if (own > kLastKind || previous > kLastKind) return Result::kKindOutOfRange;
  // Rows leave out None while columns include it, hence the - 1 on one index only. An operand (5)
  // after an operand (5) reads row 4, column 5: kOperandAfterOperand.
  return kCanFollow[own - 1][previous];
}

}  // namespace Tarvano::Formula
