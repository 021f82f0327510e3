// CElement: one element of a parsed formula; CElementArray: an owning array
// of element pointers.
//
// A parsed formula is a sequence of elements (one per token plus the brackets
// the parser adds) linked into a tree.  An element is a number, a variable, a
// built-in operand, an operator, a function, a bracket or the argument
// separator ";".  Its virtual functions let the parser classify it (kind,
// binding priority, bracket), link it to its arguments, and let the formula
// initialise, prepare, reset and calculate it.  Every concrete element
// answers GetElementKind, GetPriority, Calculate and GetName; the other
// virtual functions have the defaults noted below.
//
// CElementArray holds at most 65535 slots; a slot may be null.  DeleteAt,
// ReplaceAt and DeleteContent delete elements through their virtual
// destructor, but the array's destructor frees only its buffer: every owner
// calls DeleteContent first.
#pragma once

#include <cstdint>

#include "TavFormula.h"

namespace Tarvano::Formula {

class CFormulaWorkspace;

// What an element is, for the syntax check of neighbours.  None stands for
// the absence of a previous element; no element answers it.
enum class ElementKind : unsigned long {
  None = 0,
  BracketOpen = 1,
  BracketClose = 2,
  Infix = 3,     // written between its operands: + - * / ^ MOD, comparisons, logic, shifts
  Function = 4,  // written with an argument list: SIN(), IF(;;), SAMPLERATE(), external operations
  Operand = 5,   // numbers, variables, PI, SYSTEMRATE, SYSTEMTIME, LOCALTIME
  Separator = 6,
};

// Binding priorities: a smaller value binds tighter.  They compare unsigned,
// so operands bind loosest of all.
namespace Priority {
inline constexpr unsigned long kBracket = 0;
inline constexpr unsigned long kFunction = 2;  // also ";"
inline constexpr unsigned long kShift = 3;
inline constexpr unsigned long kRaise = 4;
inline constexpr unsigned long kProduct = 5;  // * / MOD
inline constexpr unsigned long kSum = 6;
inline constexpr unsigned long kComparison = 7;
inline constexpr unsigned long kAnd = 8;  // AND ANDB
inline constexpr unsigned long kOr = 9;   // OR XOR ORB XORB
inline constexpr unsigned long kOperand = 0xFFFFFFFF;
}  // namespace Priority

class TAV_FORMULA_API CElement {
 public:
  CElement();
  CElement& operator=(const CElement&) = delete;
  virtual ~CElement();

  // Id of the description in the engine's string table; 0 for none.
  virtual unsigned short GetDescriptionId() const;
  virtual int IsOperator() const;              // 0
  virtual int NoValueReturnsNoValue() const;   // 1: a no-value argument gives a no-value result
  virtual int IsOperand() const;               // 0
  virtual int IsConstant() const;              // 0
  virtual int IsDouble() const;                // 1
  virtual int IsBracketOpen() const;           // 0
  virtual int IsBracketClose() const;          // 0
  virtual int IsSeparator() const;             // 0
  virtual int HasPreviousElement() const;      // 0; 1 for infix operators
  virtual long GetOperandCount() const;        // 0 argument slots
  virtual int IsVariableDouble() const;        // 0
  // Attaches the next argument; by default the element takes none:
  // Result::kTakesNoArgument.
  virtual long SetNextElement(CElement* argument);
  // Attaches the left operand of an infix operator; by default nothing.
  virtual void SetPreviousElement(CElement* leftOperand);
  virtual ElementKind GetElementKind() const = 0;
  virtual unsigned long GetPriority() const = 0;
  virtual long Prepare();  // 0
  virtual long Clear();    // 0
  // The element's value for the current sample.
  virtual double Calculate() = 0;
  // The element's symbol ("+", "SIN()", a variable's name, "CONST").
  virtual const wchar_t* GetName() const = 0;
  virtual const wchar_t* GetDescription() const;  // an empty text
  // The element's text in the parsed formula; GetName() by default.
  virtual const wchar_t* GetTreeName();
  // Whether the element is ready after a parse; by default whether it was
  // linked into the tree.
  virtual int Init();

  void SetWorkspace(CFormulaWorkspace* workspace);
  CFormulaWorkspace* GetWorkspace() const;
  void SetUsed();
  int IsBracket() const;
  // 0 when this element may stand directly after an element of kind
  // previousKind (None for the first element), else the parser's code.
  long CanFollow(ElementKind previousKind) const;

 protected:
  // A copy is a new element: not linked, no workspace yet.
  CElement(const CElement&);

  CFormulaWorkspace* m_pWorkspace;  // set when the element joins a formula
  int m_bUsed;                      // 1 once linked into the tree
};

class TAV_FORMULA_API CElementArray {
 public:
  static constexpr unsigned short kMaxSize = 0xFFFF;

  CElementArray();
  CElementArray(const CElementArray&) = delete;
  CElementArray& operator=(const CElementArray&) = delete;
  // Frees the buffer only; the elements are not deleted.
  virtual ~CElementArray();

  // n = 0 frees the buffer; a larger n allocates exactly n slots (new ones
  // null); a smaller n lowers the size and deletes nothing.  0.
  long SetSize(unsigned short n);
  // Appends; Result::kFail when the array holds 65535 slots.
  long Add(CElement* element);
  unsigned short GetSize() const;
  // The element in slot i; null for an empty slot or an index not below the size.
  CElement* GetAt(unsigned short i) const;
  // Stores without deleting the previous element; kFail when i is not below
  // the allocated count.
  long SetAt(unsigned short i, CElement* element);
  // Deletes the previous element and stores; kFail as SetAt.
  long ReplaceAt(unsigned short i, CElement* element);
  // Moves slots i.. up by one and stores in slot i; kFail when i is above
  // the size or the array holds 65535 slots.
  long InsertAt(unsigned short i, CElement* element);
  // Deletes slot i's element and moves the later ones down; kFail when i is
  // not below the size.
  long DeleteAt(unsigned short i);
  // Deletes every element below the size; size 0, the buffer stays.
  void DeleteContent();

 private:
  CElement** m_ppElements;
  std::uint16_t m_wSize;
  std::uint16_t m_wAllocated;
};

}  // namespace Tarvano::Formula
