// CFormula: one formula text parsed into an element tree against a workspace.
//
// A parse (Parse, DoParse) turns the text into the formula's elements, one
// per token plus the brackets the parser adds, in text order, and links them
// into a tree under a start element; every operator then creates its
// operation.  Operators of equal priority group from the right ("2^3^2" is
// 2^(3^2)); runs of "+"/"-" and of "*"/"/" are rewritten first so that they
// still compute from the left ("10-4-3" is 3, "100/10/5" is 2).  A failed
// parse leaves the elements it made (for GetParsedFormula) but no start
// element.  Without a start element (never parsed, an empty text, a failed
// parse, or its workspace deleted) the formula calculates the double
// no-value.
//
// Limits: a text of at most 65535 characters; at most 65535 elements,
// counting the brackets the parser adds; brackets and argument lists nested
// at most 1000 deep, counting the grouping the parser adds.  Beyond them a
// parse ends with kTooManyElements.
//
// Parse results: 0, or an engine result code with *errorPosition (when
// given; 0xFFFF first) pointing at the first character of a token the
// tokenizer refuses, just after a token that may not follow its neighbour,
// or at the element index of the start element for an argument error found
// while linking.
//
// Calculate runs the evaluation plan built at the end of a successful parse:
// the same value, bit for bit, as the start element's own Calculate, which
// evaluates every linked element once; neither allocates.  While
// the formula holds a parse it is registered with its workspace, which
// un-parses it when it is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "TavFormulaElement.h"

namespace Tarvano::Formula {

class CEvaluationPlan;

class TAV_FORMULA_API CFormula {
 public:
  static constexpr unsigned long kParsedFormulaLength = 1024;  // characters, the terminator included

  CFormula();
  CFormula(const CFormula&) = delete;
  CFormula& operator=(const CFormula&) = delete;
  // Deletes every element (operators dispose of their operations).
  virtual ~CFormula();

  // DoParse without collecting unknown names.
  long Parse(CFormulaWorkspace* workspace, const wchar_t* text, unsigned short* errorPosition);
  // A parse in which quoted names that match no variable do not stop the
  // parse: they become variables without cell.  With such names *count (when
  // given) receives their number and the result is kUnknownVariable, the
  // formula staying parsed; `names` is not written.
  long ParseForVariables(CFormulaWorkspace* workspace, const wchar_t* text, unsigned short* errorPosition,
                         unsigned short* count, wchar_t** names);
  // kInvalidHandle for a null workspace (the formula is left unchanged);
  // a null text counts as empty.  `unknownVariables`, when given, collects
  // the unknown names (the caller deletes them).
  long DoParse(CFormulaWorkspace* workspace, const wchar_t* text, unsigned short* errorPosition,
               CElementArray* unknownVariables);

  // Variable elements of the latest parse, in text order; a variable named
  // twice counts twice.  GetVariableDoubleId answers -1 beyond the count.
  unsigned short GetVariableDoubleCount();
  long GetVariableDoubleId(unsigned short n);
  // Whether the value cannot change between samples: 1 without a start
  // element; 0 with a variable, a clock or a stateful operator in the tree.
  int IsConstant();
  // Whether every element of the tree passes a no-value through.
  int NoValueReturnsNoValue();

  CElement* GetStartElement();
  // Null outside the elements.
  CElement* GetElement(long index);
  // -1 when the element is not one of this formula's.
  long GetElementIndex(const CElement* element);

  // Prepare of every element in order (external operations load their
  // libraries); the first negative result, else 0.  Without a start element
  // nothing is prepared.
  long Prepare();
  // Clear of every element in order; kFail at the first negative result.
  long Reset();
  // The start element's value, or the double no-value without one.
  double Calculate();
  // The tree names of the elements without separators, cut to 1023
  // characters: "(1.000000Add(2.000000Mul3.000000))" for "1+2*3".
  const wchar_t* GetParsedFormula();
  // Copies `source` into `destination` (`length` characters) with every id
  // reference "@id@" replaced by the variable's quoted name ("" for an id no
  // variable has; a reference may run to the end of the text).  kUnknownVariable
  // for an id text that is not a 32-bit number, kDestinationTooSmall when the
  // text does not fit (the destination then holds an empty text when it has
  // room for one), kInvalidHandle for a null workspace, kNullPointer for a
  // null destination.
  static long GetVisibleFormulaFromFormula(CFormulaWorkspace* workspace, const wchar_t* source, wchar_t* destination,
                                           unsigned long length);

  // Drops the parse: deletes the elements, forgets the start element and
  // leaves the workspace.  The formula then calculates the no-value.
  void Unparse();

 protected:
  // The start of every parse: drops the previous one and joins `workspace`.
  void BeginParse(CFormulaWorkspace* workspace);

  CElementArray m_Elements;
  CElement* m_pStartElement;
  CFormulaWorkspace* m_pWorkspace;

 private:
  // The steps of DoParse that the class exports; the parser keeps its other
  // steps to itself.  ParseText is the parse up to the linked and initialised
  // tree, whose evaluation plan DoParse then builds.
  long ParseText(CFormulaWorkspace* workspace, const wchar_t* text, unsigned short* errorPosition,
                 CElementArray* unknownVariables);
  long CheckPlaneCount(unsigned short& planes);
  void InvertOperators(unsigned short planes);
  long LinkTree(unsigned short* errorPosition);
  CElement* GetNextElement(unsigned short& index);
  CElement* GetPreviousElement(unsigned short& index);
  bool FindSeparator(unsigned short& index);
  // Links `element` to its arguments, recursively.
  long GetNextPreviousElement(CElement* element, unsigned short index);

  // Calculate's body, inlined into the exported CalculateFormula as well.
  friend double CalculateParsed(CFormula& formula);

  std::unique_ptr<CEvaluationPlan> m_pPlan;  // while there is a start element
  std::unique_ptr<wchar_t[]> m_pwszParsedFormula;
  // While the tree is linked: the index of each bracket's matching bracket.
  std::vector<unsigned short> m_BracketPartners;
};

}  // namespace Tarvano::Formula
