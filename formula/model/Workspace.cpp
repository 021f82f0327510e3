/*
 * Keeps a workspace's variables in an array of slots, looks them up by id, name or alias, and
 * holds the settings that formulas calculate with. Deleting a variable leaves a hole, so the other
 * variables keep their slot numbers; m_wHoleCount tells the add paths whether a search for a hole
 * is worthwhile. Parsed formulas attach themselves here so that the destructor can unparse them
 * before the variables go. The no-value markers, the separators and the external operations are
 * shared by all workspaces, while the system rate, the time stamp and the variables belong to one.
 */
#include <clocale>
#include <cstdint>
#include <cwchar>
#include <vector>

#include "TavFormulaFormula.h"
#include "TavFormulaWorkspace.h"
#include "formula/external/ExternalOperationRegistry.h"
#include "formula/external/UserFunction.h"
#include "formula/external/UserObject.h"
#include "formula/model/RequirePointers.h"
#include "formula/operands/VariableOperand.h"
#include "formula/text/LocaleSeparator.h"
#include "formula/text/TextCopy.h"
#include "platform/PerformanceCounter.h"

namespace Tarvano::Formula {

// The engine-wide settings, from the library's load on.
double CFormulaWorkspace::m_dNoValueValue = kDefaultNoValue;
// Each integer marker is the largest value of its type, so a genuine 65535 in a 16-bit cell reads
// as no value. Unlike the double marker, these are fixed.
const std::uint16_t CFormulaWorkspace::m_wNoValueValue = 0xFFFF;
const std::uint32_t CFormulaWorkspace::m_dwNoValueValue = 0xFFFFFFFF;
const std::int64_t CFormulaWorkspace::m_sqwNoValueValue = 0x7FFFFFFFFFFFFFFF;
const std::uint64_t CFormulaWorkspace::m_ddwNoValueValue = 0xFFFFFFFFFFFFFFFF;

// Both separators are read during static initialisation, from the C locale in force at that
// moment; a later setlocale does not alter them by itself.
wchar_t CFormulaWorkspace::m_wszDecimalSeparator = SeparatorFromLocaleText(std::localeconv()->decimal_point);
wchar_t CFormulaWorkspace::m_wszThousandsSeparator = SeparatorFromLocaleText(std::localeconv()->thousands_sep);

namespace {

// Every occupied slot of a workspace holds one of its own variable elements.
const COperandVariableDouble* VariableIn(const CElementArray& slots, unsigned short slot) {
  return AsVariable(slots.GetAt(slot));
}

// The first slot whose variable (null for a hole) satisfies `matches`; -1 when none.
template <class Predicate>
long FirstSlot(const CElementArray& slots, Predicate matches) {
  for (unsigned short slot = 0; slot < slots.GetSize(); ++slot) {
    if (matches(VariableIn(slots, slot))) return slot;
  }
  return -1;
}

// Ids need not be unique, since AddVariableDouble stores without looking for the id; the lowest
// slot wins.
long SlotOfId(const CElementArray& slots, long id) {
  return FirstSlot(slots, [id](const COperandVariableDouble* v) { return v != nullptr && v->GetId() == id; });
}

// Name and alias are tested slot by slot in one pass, so an alias in an earlier slot beats a name
// in a later one: with alias "p" in slot 0 and name "p" in slot 1, the result is 0. The comparison
// is case-sensitive.
long SlotOfName(const CElementArray& slots, const wchar_t* name) {
  return FirstSlot(slots, [name](const COperandVariableDouble* v) {
    if (v == nullptr) return false;
    if (std::wcscmp(v->GetName(), name) == 0) return true;
    const wchar_t* alias = v->GetAlias();
    return alias[0] != L'\0' && std::wcscmp(alias, name) == 0;  // an empty alias matches nothing
  });
}

long FirstHole(const CElementArray& slots) {
  return FirstSlot(slots, [](const COperandVariableDouble* v) { return v == nullptr; });
}

// SetVariableDouble fills holes from the end, AddVariableDouble from the start: with holes at 2
// and 5, the former takes 5 and the latter 2.
long LastHole(const CElementArray& slots) {
  for (long slot = slots.GetSize() - 1; slot >= 0; --slot) {
    if (slots.GetAt(static_cast<unsigned short>(slot)) == nullptr) return slot;
  }
  return -1;
}

// Turns the -1 of a failed search into null, so the lookups can pass a search result straight in.
CElement* ElementAt(const CElementArray& slots, long slot) {
  return slot >= 0 ? slots.GetAt(static_cast<unsigned short>(slot)) : nullptr;
}

}  // namespace

// The time stamp starts as a copy of the current no-value marker; a later ChangeNoValueValue does
// not update it.
CFormulaWorkspace::CFormulaWorkspace()
    : m_dSystemRate(static_cast<double>(Platform::GetPerformanceCounterFrequency())),
      m_dTimeStamp(m_dNoValueValue),
      m_bAddUnknownVariables(false),
      m_wHoleCount(0) {}

CFormulaWorkspace::~CFormulaWorkspace() {
  while (!m_ParsedFormulas.empty()) m_ParsedFormulas.back()->Unparse();  // each one detaches itself
  m_Variables.DeleteContent();
}

double CFormulaWorkspace::GetNoValueValue() { return m_dNoValueValue; }
void CFormulaWorkspace::ChangeNoValueValue(double noValue) { m_dNoValueValue = noValue; }
void CFormulaWorkspace::ChangeSystemRate(double rate) { m_dSystemRate = rate; }
double CFormulaWorkspace::GetSystemRate() { return m_dSystemRate; }
void CFormulaWorkspace::SetTimeStamp(double timeStamp) { m_dTimeStamp = timeStamp; }
double CFormulaWorkspace::GetTimeStamp() { return m_dTimeStamp; }
void CFormulaWorkspace::SetAddUnknownVariables(bool add) { m_bAddUnknownVariables = add; }
bool CFormulaWorkspace::GetAddUnknownVariables() const { return m_bAddUnknownVariables; }

// Counts slots, holes included. After the middle one of three variables is deleted the count is
// still 3 and GetVariableDoubleInfo fails for index 1, so a caller listing variables must go on
// past that failure.
unsigned long CFormulaWorkspace::GetVariableDoubleCount() { return m_Variables.GetSize(); }

long CFormulaWorkspace::GetVariableDoubleInfo(unsigned long index, wchar_t* name, unsigned long nameLength,
                                              wchar_t* alias, unsigned long aliasLength, wchar_t* description,
                                              unsigned long descriptionLength) {
  if (const long refused = RequirePointers(name, description)) return refused;
  // The index is tested at full width before it is narrowed; otherwise 65536 would wrap to slot 0.
  if (index >= m_Variables.GetSize()) return Result::kFail;
  const COperandVariableDouble* variable = VariableIn(m_Variables, static_cast<unsigned short>(index));
  if (variable == nullptr) return Result::kFail;
  // The texts are copied one after the other, so a failure at the description leaves the name, and
  // a requested alias, already written.
  if (!CopyText(variable->GetName(), name, nameLength)) return Result::kFail;
  if (alias != nullptr && !CopyText(variable->GetAlias(), alias, aliasLength)) return Result::kFail;
  if (!CopyText(variable->GetDescription(), description, descriptionLength)) return Result::kFail;
  return Result::kOk;
}

long CFormulaWorkspace::AddVariableDouble(long id, const wchar_t* name, const wchar_t* description, double* value,
                                          double rate, const wchar_t* alias) {
  if (name == nullptr) return Result::kFail;
  auto* variable = new COperandVariableDouble(id, name, description, value, rate, alias);
  return StoreVariable(variable, m_wHoleCount > 0 ? FirstHole(m_Variables) : -1);
}

long CFormulaWorkspace::SetVariableDouble(long id, const wchar_t* name, const wchar_t* description, double* value,
                                          double rate, const wchar_t* alias) {
  if (name == nullptr) return Result::kFail;
  auto* variable = new COperandVariableDouble(id, name, description, value, rate, alias);
  const long same = SlotOfId(m_Variables, id);
  // A replacement stays in its slot and fills no hole, so m_wHoleCount is left alone.
  if (same >= 0) return m_Variables.ReplaceAt(static_cast<unsigned short>(same), variable);
  return StoreVariable(variable, m_wHoleCount > 0 ? LastHole(m_Variables) : -1);
}

// Removes only the first variable with this id; a duplicate in a later slot becomes the one that
// lookups find.
long CFormulaWorkspace::DeleteVariableDouble(long id) {
  const long slot = SlotOfId(m_Variables, id);
  if (slot < 0) return Result::kFail;
  m_Variables.ReplaceAt(static_cast<unsigned short>(slot), nullptr);
  ++m_wHoleCount;
  return Result::kOk;
}

long CFormulaWorkspace::ClearVariables() {
  m_Variables.DeleteContent();
  m_wHoleCount = 0;
  return Result::kOk;
}

// With m_bAddUnknownVariables set, a lookup can change the workspace: an unknown name is added
// with id -1, rate 1.0 and no value pointer. Several such variables share id -1, so only their
// names tell them apart.
CElement* CFormulaWorkspace::FindVariableDoubleByName(const wchar_t* name) {
  if (name == nullptr) return nullptr;
  if (CElement* found = ElementAt(m_Variables, SlotOfName(m_Variables, name))) return found;
  if (!m_bAddUnknownVariables || AddVariableDouble(-1, name, L"DUMMY", nullptr, 1.0, nullptr) != Result::kOk) {
    return nullptr;
  }
  // AddVariableDouble reports a result code and no slot, so the new element has to be searched
  // for.
  return ElementAt(m_Variables, SlotOfName(m_Variables, name));
}

CElement* CFormulaWorkspace::FindVariableDoubleById(long id) {
  return ElementAt(m_Variables, SlotOfId(m_Variables, id));
}

// Takes over the variable, also on failure, so callers must not use it afterwards. A hole of 0 or
// more must be an empty slot, because the count drops by one for it; -1 appends.
long CFormulaWorkspace::StoreVariable(CElement* variable, long hole) {
  if (hole >= 0) {
    m_Variables.SetAt(static_cast<unsigned short>(hole), variable);
    --m_wHoleCount;
    return Result::kOk;
  }
  const long appended = m_Variables.Add(variable);
  if (appended != Result::kOk) delete variable;  // a full workspace stays unchanged
  return appended;
}

void CFormulaWorkspace::AttachFormula(CFormula* formula) { m_ParsedFormulas.push_back(formula); }

// Erases every entry equal to the pointer, and does nothing for a formula that is not attached.
// The destructor's loop ends only because Unparse leads here.
void CFormulaWorkspace::DetachFormula(CFormula* formula) { std::erase(m_ParsedFormulas, formula); }

// The registry of external operations is shared by every workspace.
long CFormulaWorkspace::AddGlobalUserFunction(const wchar_t* name, const wchar_t* key, const wchar_t* description,
                                              const wchar_t* dllPath, const wchar_t* initFunction,
                                              const wchar_t* exitFunction, const wchar_t* calcFunction) {
  if (name == nullptr) return Result::kFail;
  return RegisterExternalOperation(std::make_unique<CUserFunction>(
      ExternalOperationTexts{name, key, description, dllPath, initFunction, exitFunction, calcFunction}));
}

long CFormulaWorkspace::AddGlobalUserObject(const wchar_t* name, const wchar_t* key, const wchar_t* description,
                                            const wchar_t* dllPath, const wchar_t* createFunction,
                                            const wchar_t* destroyFunction, const wchar_t* initFunction,
                                            const wchar_t* exitFunction, const wchar_t* calcFunction,
                                            const wchar_t* resetFunction) {
  if (name == nullptr) return Result::kFail;
  return RegisterExternalOperation(std::make_unique<CUserObject>(
      ExternalOperationTexts{name, key, description, dllPath, initFunction, exitFunction, calcFunction},
      createFunction, destroyFunction, resetFunction));
}

// No operation is named in the call, so parameters must be added right after the operation they
// belong to, before another is registered.
long CFormulaWorkspace::AddParameterToGlobalUserOperation(long kind, long type, double value) {
  return AddParameterToLastExternalOperation(kind, type, value);
}

unsigned long CFormulaWorkspace::GetExternalOperatorCount() { return g_ExternalOperations.GetSize(); }

long CFormulaWorkspace::ClearExternalOperations() {
  g_ExternalOperations.DeleteContent();
  return Result::kOk;
}

}  // namespace Tarvano::Formula
