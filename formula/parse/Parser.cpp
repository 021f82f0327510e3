// The parse of CFormula: tokens, neighbour checks, the outer brackets, the
// rewriting of "-" and "/" runs, the bracketing by priority, the linking of
// the tree and the initialisation of its elements.
//
// A plane is a bracket depth: the elements directly inside the outer brackets
// lie on plane 1; "(" and ")" themselves count on the plane outside them.
#include "formula/parse/Parser.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <vector>

#include "TavFormulaFormula.h"
#include "TavFormulaWorkspace.h"
#include "formula/external/ExternalOperationRegistry.h"
#include "formula/operators/OperatorsCatalogue.h"
#include "formula/parse/BracketGroups.h"
#include "formula/parse/Tokenizer.h"

namespace Tarvano::Formula {
namespace {

constexpr unsigned short kNoPosition = 0xFFFF;
// The elements the tokens may make: the parser adds the outer pair of brackets.
constexpr unsigned short kMaxTokenElements = CElementArray::kMaxSize - 2;
// The outer brackets add a plane to the text's own nesting.
constexpr unsigned short kDeepestPlane = kMaxNestingDepth + 1;

bool IsExternalOperation(const CElement* element) {
  const COperator* op = AsOperator(element);
  return op != nullptr && op->GetOperatorType() == kExternalOperation;
}

// The searches for an operand step over a group whose elements lie deeper
// than the result already found, below the depth where a ";" would end them.
bool CannotHoldResult(bool found, int resultDepth, int depth) { return found && depth >= 1 && resultDepth <= depth; }

void SetPosition(unsigned short* errorPosition, unsigned short position) {
  if (errorPosition != nullptr) *errorPosition = position;
}

// Reads the text's tokens into `tokens`, checking each against the one
// before it; a token the tokenizer does not know may name an external
// operation.
long ReadTokens(CFormulaWorkspace* workspace, CElementArray* unknownVariables, const wchar_t* text,
                unsigned short textLength, unsigned short* errorPosition,
                std::vector<std::unique_ptr<CElement>>& tokens) {
  ElementKind previous = ElementKind::None;
  for (unsigned short position = 0; position < textLength;) {
    const auto available = static_cast<unsigned short>(textLength - position);
    const CElement* last = tokens.empty() ? nullptr : tokens.back().get();
    const bool negativeNumberMayStart = last == nullptr || (last->IsOperator() && !last->IsBracketClose());
    CElement* made = nullptr;
    unsigned short length = 0;
    long result =
        ReadToken({workspace, unknownVariables, negativeNumberMayStart}, text + position, available, &made, length);
    if (result == Result::kUnknownToken) {
      made = NewExternalOperationAt(text + position, available, length);
      if (made != nullptr) result = Result::kOk;
    }
    if (result < 0) {
      SetPosition(errorPosition, position);
      return result;
    }
    position = static_cast<unsigned short>(position + length);
    if (made == nullptr) continue;  // white space or a comment

    std::unique_ptr<CElement> element(made);
    result = element->CanFollow(previous);
    if (result < 0) {
      SetPosition(errorPosition, position);
      return result;
    }
    if (tokens.size() >= kMaxTokenElements) return Result::kTooManyElements;
    previous = element->GetElementKind();
    element->SetWorkspace(workspace);
    tokens.push_back(std::move(element));
  }
  return Result::kOk;
}

// A new operator of `type` that the parser adds, or puts in place of another.
CElement* NewParserElement(long type, CFormulaWorkspace* workspace) {
  CElement* element = NewOperator(type);
  element->SetWorkspace(workspace);
  return element;
}

// The deepest plane of the elements: 1 for a text without brackets.
unsigned short GetDeepestPlane(const CElementArray& elements) {
  int depth = 0;
  int deepest = 0;
  for (unsigned short i = 0; i < elements.GetSize(); ++i) {
    const CElement* element = elements.GetAt(i);
    if (element->IsBracketOpen()) deepest = std::max(deepest, ++depth);
    if (element->IsBracketClose()) --depth;
  }
  return static_cast<unsigned short>(deepest);
}

// Brackets every plane until each bracket group holds at most one operator;
// `planes` follows the deepest plane.  The elements take the brackets added
// even when a limit ends the bracketing.
long InsertAllBrackets(CElementArray& elements, CFormulaWorkspace* workspace, unsigned short& planes) {
  BracketGroups groups(elements);
  long result = Result::kOk;
  for (unsigned short plane = 1; plane <= planes && result == Result::kOk;) {
    const long added = groups.AddBrackets(plane);
    if (added < 0) {
      result = added;
    } else if (added == 0) {
      ++plane;
    } else {
      planes = groups.GetDeepestPlane();
      if (planes > kDeepestPlane) result = Result::kTooManyElements;
    }
  }
  groups.MoveTo(elements, [workspace](long type) { return NewParserElement(type, workspace); });
  return result;
}

// The index of each bracket's matching bracket, for the linking.
std::vector<unsigned short> MatchBrackets(const CElementArray& elements) {
  std::vector<unsigned short> partners(elements.GetSize(), 0);
  std::vector<unsigned short> open;
  for (unsigned short i = 0; i < elements.GetSize(); ++i) {
    const CElement* element = elements.GetAt(i);
    if (element->IsBracketOpen()) open.push_back(i);
    if (!element->IsBracketClose()) continue;
    partners[i] = open.back();
    partners[open.back()] = i;
    open.pop_back();
  }
  return partners;
}

long InitElements(const CElementArray& elements) {
  for (unsigned short i = 0; i < elements.GetSize(); ++i) {
    if (elements.GetAt(i)->Init() == 0) return Result::kStructure;
  }
  return Result::kOk;
}

}  // namespace

long CFormula::ParseText(CFormulaWorkspace* workspace, const wchar_t* text, unsigned short* errorPosition,
                         CElementArray* unknownVariables) {
  SetPosition(errorPosition, kNoPosition);
  if (workspace == nullptr) return Result::kInvalidHandle;
  BeginParse(workspace);
  const std::size_t textLength = text != nullptr ? std::wcslen(text) : 0;
  if (textLength > kMaxFormulaTextLength) return Result::kTooManyElements;
  std::vector<std::unique_ptr<CElement>> tokens;
  long result =
      ReadTokens(workspace, unknownVariables, text, static_cast<unsigned short>(textLength), errorPosition, tokens);

  // The elements go into the array at once, framed by the outer brackets
  // when the parse goes on.
  const bool framed = result == Result::kOk && !tokens.empty();
  unsigned short slot = 0;
  m_Elements.SetSize(static_cast<unsigned short>(tokens.size() + (framed ? 2 : 0)));
  if (framed) m_Elements.SetAt(slot++, NewParserElement(kBracketOpen, workspace));
  for (std::unique_ptr<CElement>& token : tokens) m_Elements.SetAt(slot++, token.release());
  if (!framed) return result;
  m_Elements.SetAt(slot, NewParserElement(kBracketClose, workspace));

  unsigned short planes = 0;
  result = CheckPlaneCount(planes);
  if (result != Result::kOk) return result;
  InvertOperators(planes);
  result = InsertAllBrackets(m_Elements, m_pWorkspace, planes);
  if (result != Result::kOk) return result;
  return LinkTree(errorPosition);
}

// Checks that the brackets balance and nest; `planes` receives the deepest
// plane.  A ")" that closes the outer bracket before the end has no "(" of
// its own, whatever the counts say.
long CFormula::CheckPlaneCount(unsigned short& planes) {
  unsigned long opened = 0;
  unsigned long closed = 0;
  bool nested = true;
  const unsigned short last = static_cast<unsigned short>(m_Elements.GetSize() - 1);
  for (unsigned short i = 0; i <= last; ++i) {
    const CElement* element = m_Elements.GetAt(i);
    if (element->IsBracketOpen()) ++opened;
    if (element->IsBracketClose()) ++closed;
    if (closed >= opened && i != last) nested = false;
  }
  if (opened > closed) return Result::kMissingBracketClose;
  if (closed > opened || !nested) return Result::kSurplusBracketClose;
  planes = GetDeepestPlane(m_Elements);
  return planes > kDeepestPlane ? Result::kTooManyElements : Result::kOk;
}

// Bracketing groups equal priorities from the right, so each run of "+"/"-"
// and of "*"/"/" on a plane is rewritten to mean what it means from the left:
// a-b+c becomes a-b-c, grouped a-(b-c); a/b*c becomes a/b/c, grouped a/(b/c).
// The value is the same in exact arithmetic only: the roundings and an
// overflow are those of the regrouped steps (0.1+0.2-0.3 is 0.1+(0.2-0.3)).
// The minus flag lasts until an operator that binds less tightly than "+"
// or ";"; the divide flag until one that binds less tightly than "/" or ";".
// The closing bracket of the plane's group ends both.  Every plane keeps its
// own flags, so one pass serves all of them.
void CFormula::InvertOperators(unsigned short planes) {
  struct Runs {
    bool minus = false;
    bool divide = false;
  };
  std::vector<Runs> runs(planes + 1u);
  unsigned short depth = 0;
  for (unsigned short i = 0; i < m_Elements.GetSize(); ++i) {
    CElement* element = m_Elements.GetAt(i);
    if (element->IsBracketOpen()) {
      ++depth;
      continue;
    }
    if (element->IsBracketClose()) {
      runs[depth--] = Runs{};
      continue;
    }
    if (!element->IsOperator()) continue;

    Runs& run = runs[depth];
    const long type = AsOperator(element)->GetOperatorType();
    const bool separator = element->IsSeparator() != 0;
    long becomes = type;
    if (run.minus) {
      if (type == kAdd) {
        becomes = kSubtract;
        run.minus = false;
      } else if (type == kSubtract) {
        becomes = kAdd;
      } else if (separator || element->GetPriority() > Priority::kSum) {
        run.minus = false;
      }
    } else {
      run.minus = type == kSubtract;
    }
    if (run.divide) {
      if (becomes == kMultiply) {
        becomes = kDivide;
        run.divide = false;
      } else if (becomes == kDivide) {
        becomes = kMultiply;
      } else if (separator || element->GetPriority() > Priority::kProduct) {
        run.divide = false;
      }
    } else {
      run.divide = becomes == kDivide;
    }
    if (becomes != type) m_Elements.ReplaceAt(i, NewParserElement(becomes, m_pWorkspace));
  }
}

// The start element, the links of the tree and the initialisation of every
// element; the start element is kept only when all of them succeed.
long CFormula::LinkTree(unsigned short* errorPosition) {
  m_BracketPartners = MatchBrackets(m_Elements);
  unsigned short index = 1;
  CElement* start = GetNextElement(index);
  const long linked = start != nullptr ? GetNextPreviousElement(start, index) : Result::kStructure;
  std::vector<unsigned short>().swap(m_BracketPartners);  // only the linking needs them
  if (start == nullptr) return linked;
  if (linked < 0) {
    SetPosition(errorPosition, index);
    return linked;
  }
  start->SetUsed();
  const long initialised = InitElements(m_Elements);
  if (initialised != Result::kOk) return initialised;
  m_pStartElement = start;
  return linked;
}

// The argument that begins at `index`: the element of the shallowest depth
// with the smallest priority (the rightmost among equals), up to the ")" of
// the group or a ";" of its argument list.
CElement* CFormula::GetNextElement(unsigned short& index) {
  CElement* result = nullptr;
  int resultDepth = 0;
  int depth = 0;
  for (unsigned short i = index; i < m_Elements.GetSize(); ++i) {
    CElement* element = m_Elements.GetAt(i);
    if (element->IsSeparator()) {
      if (depth <= 1) break;
      continue;
    }
    if (element->IsBracketOpen()) {
      if (CannotHoldResult(result != nullptr, resultDepth, depth)) {
        i = m_BracketPartners[i];
        continue;
      }
      ++depth;
      continue;
    }
    if (element->IsBracketClose()) {
      if (depth-- == 0) break;
      continue;
    }
    if (result == nullptr || depth < resultDepth ||
        (depth == resultDepth && element->GetPriority() <= result->GetPriority())) {
      result = element;
      resultDepth = depth;
      index = i;
    }
  }
  return result;
}

// The left operand that ends at `index`: the mirror image of GetNextElement,
// never looking at the outer "(" (index 0).
CElement* CFormula::GetPreviousElement(unsigned short& index) {
  if (index == 0 || index >= m_Elements.GetSize()) return nullptr;
  CElement* result = nullptr;
  int resultDepth = 0;
  int depth = 0;
  for (unsigned short i = index; i > 0; --i) {
    CElement* element = m_Elements.GetAt(i);
    if (element->IsSeparator() && depth <= 1) break;
    if (element->IsBracketClose()) {
      if (CannotHoldResult(result != nullptr, resultDepth, depth)) {
        i = m_BracketPartners[i];
        continue;
      }
      ++depth;
      continue;
    }
    if (element->IsBracketOpen()) {
      if (depth-- == 0) break;
      continue;
    }
    if (result == nullptr || depth < resultDepth ||
        (depth == resultDepth && element->GetPriority() < result->GetPriority())) {
      result = element;
      resultDepth = depth;
      index = i;
    }
  }
  return result;
}

// The next ";" of the argument list that `index` lies in: true with its
// index.  No ";" inside a group belongs to the list.
bool CFormula::FindSeparator(unsigned short& index) {
  for (; index < m_Elements.GetSize(); ++index) {
    const CElement* element = m_Elements.GetAt(index);
    if (element->IsBracketOpen()) {
      index = m_BracketPartners[index];
    } else if (element->IsBracketClose()) {
      return false;
    } else if (element->IsSeparator()) {
      return true;
    }
  }
  return false;
}

// Links `element` (at `index`) to its arguments, recursively.  An error in
// an argument's own links reaches the caller as kFail.
long CFormula::GetNextPreviousElement(CElement* element, unsigned short index) {
  const long slots = element->GetOperandCount();
  if (slots < 1) return Result::kOk;

  unsigned short argumentIndex = static_cast<unsigned short>(index + 1);
  CElement* argument = GetNextElement(argumentIndex);
  if (argument == nullptr) return Result::kMissingArgument;
  if (GetNextPreviousElement(argument, argumentIndex) < 0) return Result::kFail;
  long result = element->SetNextElement(argument);
  if (result < 0) return result;

  if (slots == 1) {
    // Of the one-slot elements only the external operations check their argument.
    if (element->HasPreviousElement() == 0) {
      return IsExternalOperation(element) ? AsOperator(element)->CheckParameters() : Result::kOk;
    }
    unsigned short leftIndex = static_cast<unsigned short>(index - 1);
    CElement* left = GetPreviousElement(leftIndex);
    if (left == nullptr) return Result::kMissingArgument;
    if (GetNextPreviousElement(left, leftIndex) < 0) return Result::kFail;
    element->SetPreviousElement(left);
    return Result::kOk;
  }

  unsigned short separator = static_cast<unsigned short>(index + 2);
  while (FindSeparator(separator)) {
    argumentIndex = ++separator;
    argument = GetNextElement(argumentIndex);
    if (argument == nullptr) continue;  // an empty argument position
    result = element->SetNextElement(argument);
    if (result < 0) return result;
    if (GetNextPreviousElement(argument, argumentIndex) < 0) return Result::kFail;
  }
  COperator* op = AsOperator(element);
  return op != nullptr ? op->CheckParameters() : Result::kOk;
}

}  // namespace Tarvano::Formula
