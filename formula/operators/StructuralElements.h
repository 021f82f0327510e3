// The structural elements "(", ")" and ";": operators without argument
// slots that the parser uses to group and separate, never linked into the
// tree.  They are always ready (Init answers 1 whether linked or not) and,
// like any element without arguments, refuse one with
// Result::kTakesNoArgument.
#pragma once

#include "TavFormulaWorkspace.h"
#include "formula/operators/OperatorsCatalogue.h"

namespace Tarvano::Formula {

template <ElementKind Kind>
class CStructuralElement final : public COperator {
 public:
  CStructuralElement() : COperator(0) {}

  int IsBracketOpen() const override { return Pick(1, 0, 0); }
  int IsBracketClose() const override { return Pick(0, 1, 0); }
  int IsSeparator() const override { return Pick(0, 0, 1); }
  // The brackets' descriptions are those of their catalogue rows; ";" has none.
  unsigned short GetDescriptionId() const override {
    return Pick<unsigned short>(OperatorTypeRowOf(kBracketOpen).descriptionId,
                                OperatorTypeRowOf(kBracketClose).descriptionId, 0);
  }
  ElementKind GetElementKind() const override { return Kind; }
  unsigned long GetPriority() const override {
    return Pick(Priority::kBracket, Priority::kBracket, Priority::kFunction);
  }
  double Calculate() override {
    return Pick(CFormulaWorkspace::m_dNoValueValue, CFormulaWorkspace::m_dNoValueValue, 0.0);
  }
  const wchar_t* GetName() const override { return Pick(L"(", L")", L";"); }
  int Init() override { return 1; }
  long SetNextElement(CElement* argument) override { return CElement::SetNextElement(argument); }
  long GetOperatorType() const override { return Pick<long>(kBracketOpen, kBracketClose, kSeparator); }

 private:
  // The answer of "(", ")" or ";".
  template <class Answer>
  static Answer Pick(Answer open, Answer close, Answer separator) {
    static_assert(Kind == ElementKind::BracketOpen || Kind == ElementKind::BracketClose ||
                  Kind == ElementKind::Separator);
    if constexpr (Kind == ElementKind::BracketOpen) return open;
    if constexpr (Kind == ElementKind::BracketClose) return close;
    return separator;
  }
};

using COperatorBracketOpen = CStructuralElement<ElementKind::BracketOpen>;
using COperatorBracketClose = CStructuralElement<ElementKind::BracketClose>;
using COperatorSeparator = CStructuralElement<ElementKind::Separator>;

}  // namespace Tarvano::Formula
