// The exported functions for formulas: creation, parsing, calculation,
// inspection and the catalogues.  Each checks the pointers it needs first
// (kNullPointer), then its formula handle (kInvalidHandle), then its
// workspace handle; none catches an exception.
#include <memory>

#include "TavFormula.h"
#include "formula/exports/HandleLookup.h"
#include "formula/external/ExternalOperationRegistry.h"
#include "formula/model/FormulaCalculation.h"
#include "formula/model/RequirePointers.h"
#include "formula/operands/ConstantTypes.h"
#include "formula/operands/Operands.h"
#include "formula/operands/VariableOperand.h"
#include "formula/operators/OperatorsCatalogue.h"
#include "formula/text/TextCopy.h"

using Tarvano::Formula::AsOperator;
using Tarvano::Formula::AsVariable;
using Tarvano::Formula::CElement;
using Tarvano::Formula::CFormula;
using Tarvano::Formula::CFormulaWorkspace;
using Tarvano::Formula::COperandInternDouble;
using Tarvano::Formula::COperandVariableDouble;
using Tarvano::Formula::COperator;
using Tarvano::Formula::g_Formulas;
using Tarvano::Formula::RequirePointers;
using Tarvano::Formula::WithFormula;
using Tarvano::Formula::WithWorkspace;
namespace ElementType = Tarvano::Formula::ElementType;
namespace Result = Tarvano::Formula::Result;

namespace {

// Runs `answer` on element `element` of a valid formula (null beyond its
// elements) and returns 0, or the copy failure `answer` reports.
template <class Answer>
long AnswerForElement(long formula, unsigned short element, Answer answer) {
  // The answer also runs when GetElement returns null, so each function passed in has to cope with
  // a null element.
  return WithFormula(formula, [&](CFormula& f) { return answer(f.GetElement(element)); });
}

// A parse into a temporary formula that collects unknown quoted names: a
// failed parse returns its code at once; otherwise the variables are
// reported into count and ids, and kUnknownVariable tells of unknown names.
long ParseCollecting(long workspace, const wchar_t* text, unsigned short* errorPosition, unsigned short* count,
                     long* ids, long* isConstant) {
  return WithWorkspace(workspace, [&](CFormulaWorkspace& w) {
    // This formula lives on the stack and never enters g_Formulas. It is gone when the lambda
    // returns, so the caller keeps only the codes, ids and flag copied out below.
    CFormula formula;
    unsigned short unknown = 0;
    const long parsed = formula.ParseForVariables(&w, text, errorPosition, &unknown, nullptr);
    // A failing code is returned here only when no unknown name was collected. With two unknown
    // names, for example, the parse's own code is dropped, the variables are still reported and
    // the result is kUnknownVariable.
    if (unknown == 0 && parsed != Result::kOk) return parsed;
    // On entry count holds the capacity of ids, on return the number of variables. With three
    // variables, a capacity of 5 becomes 3 and fills ids[0] to ids[2], while a capacity of 2
    // returns kIdBufferTooSmall with count and ids unchanged. A null or zero count skips the
    // report altogether, and null ids with a nonzero count gives just the number.
    if (count != nullptr && *count != 0) {
      const unsigned short variables = formula.GetVariableDoubleCount();
      if (*count < variables) return Result::kIdBufferTooSmall;
      *count = variables;
      for (unsigned short k = 0; ids != nullptr && k < variables; ++k) ids[k] = formula.GetVariableDoubleId(k);
    }
    // This comes after the capacity check, so isConstant keeps its old value when the parse failed
    // or the id buffer was too small.
    if (isConstant != nullptr) *isConstant = formula.IsConstant();
    return unknown > 0 ? Result::kUnknownVariable : Result::kOk;
  });
}

}  // namespace

extern "C" {

long AddFormula(long* formula) {
  if (const long refused = RequirePointers(formula)) return refused;
  // The unique_ptr owns the formula until the table has accepted it. Releasing it only after kOk
  // means that a refused formula is destroyed here, while a stored one belongs to the table and
  // ends with DeleteFormula.
  auto created = std::make_unique<CFormula>();
  const long stored = g_Formulas.Add(created.get(), formula);
  if (stored == Result::kOk) created.release();
  return stored;
}

long DeleteFormula(long formula) { return g_Formulas.DeleteAt(formula); }

long ParseFormula(long formula, long workspace, const wchar_t* text, unsigned short* errorPosition) {
  if (const long refused = RequirePointers(text)) return refused;
  // The formula handle is looked up first and the workspace handle inside it. Both failures give
  // the same kInvalidHandle, so the code does not tell the caller which handle was wrong.
  return WithFormula(formula, [&](CFormula& f) {
    return WithWorkspace(workspace, [&](CFormulaWorkspace& w) { return f.Parse(&w, text, errorPosition); });
  });
}

// An external operation calculates the no-value until its own Prepare has succeeded, so this step
// belongs between ParseFormula and CalculateFormula.
long PrepareFormula(long formula) {
  return WithFormula(formula, [](CFormula& f) { return f.Prepare(); });
}

long ResetFormula(long formula) {
  return WithFormula(formula, [](CFormula& f) { return f.Reset(); });
}

long CalculateFormula(long formula, double* result) {
  if (const long refused = RequirePointers(result)) return refused;
  // The return code speaks for the handle alone: once the formula is found the answer is kOk,
  // whatever value was calculated. With an invalid handle, result is not written.
  return WithFormula(formula, [=](CFormula& f) {
    *result = Tarvano::Formula::CalculateParsed(f);
    return Result::kOk;
  });
}

long ParseFormulaOfWorkspace(long workspace, const wchar_t* text, unsigned short* errorPosition) {
  if (const long refused = RequirePointers(text)) return refused;
  // The formula is a temporary that is destroyed at the end of this statement, so the call checks
  // the text and keeps nothing but the return code and error position.
  return WithWorkspace(workspace, [&](CFormulaWorkspace& w) { return CFormula().Parse(&w, text, errorPosition); });
}

long ParseFormulaOfWorkspaceEx(long workspace, const wchar_t* text, unsigned short* errorPosition,
                               unsigned short* count, long* ids) {
  if (const long refused = RequirePointers(text)) return refused;
  // The null last argument makes ParseCollecting skip the question of constancy.
  return ParseCollecting(workspace, text, errorPosition, count, ids, nullptr);
}

long ParseFormulaOfWorkspaceCheckConstant(long workspace, const wchar_t* text, unsigned short* errorPosition,
                                          unsigned short* count, long* ids, long* isConstant) {
  // ParseCollecting would accept a null isConstant and leave the answer out, so the pointer has to
  // be required here.
  if (const long refused = RequirePointers(text, isConstant)) return refused;
  return ParseCollecting(workspace, text, errorPosition, count, ids, isConstant);
}

long ParseAndCalculateFormulaOfWorkspace(long workspace, const wchar_t* text, unsigned short* errorPosition,
                                         double* result, wchar_t* parsedFormula) {
  // There is no length argument for parsedFormula: the caller must provide room for
  // CFormula::kParsedFormulaLength characters.
  if (const long refused = RequirePointers(text, result, parsedFormula)) return refused;
  return WithWorkspace(workspace, [&](CFormulaWorkspace& w) {
    CFormula formula;
    const long parsed = formula.Parse(&w, text, errorPosition);
    // The parsed text is copied before the outcome is looked at, so the caller receives it for a
    // failed parse too. The result is then 0.0, and only the return code separates that from a
    // formula whose value is zero.
    Tarvano::Formula::CopyText(formula.GetParsedFormula(), parsedFormula, CFormula::kParsedFormulaLength);
    *result = parsed == Result::kOk ? formula.Calculate() : 0.0;
    return parsed;
  });
}

long GetVisibleFormulaFromFormulaOfWorkspace(long workspace, const wchar_t* source, wchar_t* destination,
                                             unsigned long length) {
  if (const long refused = RequirePointers(source, destination)) return refused;
  // The source is plain text rather than a parsed formula, so a workspace handle is enough and no
  // formula handle is involved.
  return WithWorkspace(workspace, [&](CFormulaWorkspace& w) {
    return CFormula::GetVisibleFormulaFromFormula(&w, source, destination, length);
  });
}

long GetStartElementOfFormula(long formula, long* index) {
  if (const long refused = RequirePointers(index)) return refused;
  return WithFormula(formula, [=](CFormula& f) {
    // A formula without a start element is not an error: the index becomes -1 and the call still
    // returns kOk.
    const CElement* start = f.GetStartElement();
    *index = start != nullptr ? f.GetElementIndex(start) : -1;
    return Result::kOk;
  });
}

long GetElementCountOfFormulaElement(long formula, unsigned short element, unsigned long* count) {
  if (const long refused = RequirePointers(count)) return refused;
  // HasPreviousElement adds the left operand, which the count of leading arguments does not
  // include. An infix operator with one argument after it gives 1 + 1 = 2, and a function with
  // three leading arguments gives 3 + 0 = 3. Operands and a null element give 0.
  return AnswerForElement(formula, element, [=](const CElement* e) {
    const COperator* op = AsOperator(e);
    *count = op != nullptr ? static_cast<unsigned long>(op->CountLeadingArguments() + op->HasPreviousElement()) : 0;
    return Result::kOk;
  });
}

long GetElementIndexOfFormulaElement(long formula, unsigned short element, unsigned long argument, long* index) {
  if (const long refused = RequirePointers(index)) return refused;
  // WithFormula is used directly because the answer needs the formula a second time, to turn the
  // operand back into an index.
  return WithFormula(formula, [=](CFormula& f) {
    const COperator* op = AsOperator(f.GetElement(element));
    const CElement* operand = nullptr;
    // The caller counts arguments from 0 for both kinds of operator. For a function, argument 0
    // reads slot 1 and argument 1 reads slot 2; for an infix operator, argument 0 reads slot 0 and
    // argument 1 reads slot 1. An element that is no operator, or an empty slot, leaves operand
    // null and yields -1.
    if (op != nullptr && argument <= static_cast<unsigned long>(op->GetOperandCount())) {
      // Slot 0 holds the left operand of an infix operator; a function's
      // arguments begin in slot 1.
      operand = op->GetArgument(static_cast<long>(op->HasPreviousElement() != 0 ? argument : argument + 1));
    }
    *index = operand != nullptr ? f.GetElementIndex(operand) : -1;
    return Result::kOk;
  });
}

long GetElementTypeOfFormula(long formula, unsigned short element, long* type) {
  if (const long refused = RequirePointers(type)) return refused;
  // The order of the tests matters. Variables are picked out before the test for doubles, since
  // the branches after it know only constants and internal values and would report a variable
  // under the wrong type.
  return AnswerForElement(formula, element, [=](const CElement* e) {
    if (e == nullptr) {
      *type = ElementType::kNone;
    } else if (const COperator* op = AsOperator(e)) {
      *type = op->GetExternalKind();
    } else if (e->IsVariableDouble() != 0) {
      *type = ElementType::kVariableDouble;
    } else if (e->IsDouble() == 0) {
      *type = ElementType::kNone;
    } else {
      *type = e->IsConstant() != 0 ? ElementType::kConstantDouble : ElementType::kInternalDouble;
    }
    return Result::kOk;
  });
}

long GetConstantDoubleOfFormula(long formula, unsigned short element, double* value) {
  if (const long refused = RequirePointers(value)) return refused;
  // Calculate runs only for a constant double; other elements answer 0.0 with kOk. A constant of
  // value zero looks the same, so callers should ask GetElementTypeOfFormula first.
  return AnswerForElement(formula, element, [=](CElement* e) {
    *value = e != nullptr && e->IsDouble() != 0 && e->IsConstant() != 0 ? e->Calculate() : 0.0;
    return Result::kOk;
  });
}

long GetInternalDoubleOfFormula(long formula, unsigned short element, long* type) {
  if (const long refused = RequirePointers(type)) return refused;
  return AnswerForElement(formula, element, [=](const CElement* e) {
    // A dynamic_cast of null is null, so an index beyond the elements and an element of another
    // class both end as -1.
    const auto* internal = dynamic_cast<const COperandInternDouble*>(e);
    *type = internal != nullptr ? static_cast<long>(internal->GetConstantType()) : -1;
    return Result::kOk;
  });
}

long GetVariableDoubleOfFormula(long formula, unsigned short element, long* id, double* rate) {
  // The null name makes the longer function stop before its text copy, so the length of 0 is never
  // used.
  return GetVariableDoubleOfFormulaWithName(formula, element, id, rate, nullptr, 0);
}

long GetVariableDoubleOfFormulaWithName(long formula, unsigned short element, long* id, double* rate, wchar_t* name,
                                        unsigned long nameLength) {
  // Only id is required. A null rate or name means that the caller does not want that value.
  if (const long refused = RequirePointers(id)) return refused;
  return AnswerForElement(formula, element, [=](const CElement* e) {
    const COperandVariableDouble* variable = AsVariable(e);
    *id = variable != nullptr ? variable->GetId() : -1;
    // The id and rate are written before the name is copied, so they are valid even when the copy
    // fails with kFail. For an element that is no variable they are -1 and 0.0, and the name
    // buffer stays as it was.
    if (rate != nullptr) *rate = variable != nullptr ? variable->GetRate() : 0.0;
    if (variable == nullptr || name == nullptr) return Result::kOk;
    return Tarvano::Formula::CopyText(variable->GetName(), name, nameLength) ? Result::kOk : Result::kFail;
  });
}

long GetOperatorOfFormula(long formula, unsigned short element, long* type) {
  if (const long refused = RequirePointers(type)) return refused;
  return AnswerForElement(formula, element, [=](const CElement* e) {
    const COperator* op = AsOperator(e);
    *type = op != nullptr ? op->GetOperatorType() : -1;
    return Result::kOk;
  });
}

long GetOperatorTypeCount(unsigned long* count) {
  // The total includes the external operations registered at this moment, so a count fetched
  // earlier is out of date once the registrations change.
  if (const long refused = RequirePointers(count)) return refused;
  *count = Tarvano::Formula::kBuiltInOperatorTypeCount + CFormulaWorkspace::GetExternalOperatorCount();
  return Result::kOk;
}

long GetOperatorTypeInfo(unsigned long index, wchar_t* symbol, unsigned long symbolLength, wchar_t* description,
                         unsigned long descriptionLength) {
  if (const long refused = RequirePointers(symbol, description)) return refused;
  // Built-in types take the indices below kBuiltInOperatorTypeCount and external operations
  // follow, so the first external one is asked for with exactly that count and becomes index 0.
  // The comparison comes first so that the unsigned subtraction cannot wrap.
  if (index >= Tarvano::Formula::kBuiltInOperatorTypeCount) {
    return Tarvano::Formula::GetExternalOperationTypeInfo(index - Tarvano::Formula::kBuiltInOperatorTypeCount, symbol,
                                                          symbolLength, description, descriptionLength);
  }
  return Tarvano::Formula::GetBuiltInOperatorTypeInfo(index, symbol, symbolLength, description, descriptionLength);
}

long GetConstantTypeCount(unsigned long* count) {
  if (const long refused = RequirePointers(count)) return refused;
  *count = Tarvano::Formula::kConstantTypeCount;
  return Result::kOk;
}

long GetConstantTypeInfo(unsigned long index, wchar_t* symbol, unsigned long symbolLength, wchar_t* description,
                         long descriptionLength) {
  if (const long refused = RequirePointers(symbol, description)) return refused;
  // The element exists only to supply its catalogue texts and is freed on return. An index for
  // which none is created gives kFail.
  const std::unique_ptr<CElement> sample = Tarvano::Formula::CreateConstantTypeElement(index);
  if (sample == nullptr) return Result::kFail;
  // This length is signed, unlike the one for the symbol. Negative values become 0 here, because a
  // plain cast would turn -1 into the largest unsigned long and claim a huge buffer.
  return Tarvano::Formula::CopyCatalogueEntry(*sample, symbol, symbolLength, description,
                            descriptionLength > 0 ? static_cast<unsigned long>(descriptionLength) : 0);
}

}  // extern "C"
