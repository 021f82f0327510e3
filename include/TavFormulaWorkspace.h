// CFormulaWorkspace: the world a formula is parsed against; the handle tables
// CFormulaWorkspaceArray and CFormulaArray.
//
// A workspace holds the host's variables (named double cells that the host
// owns; the workspace owns only the variable elements), a system rate (the
// value of SYSTEMRATE), the time stamp of the current sample and the switch
// that adds unknown quoted names as variables while parsing.  Variable slots
// never move: a deleted variable leaves a hole.  A workspace holds at most
// 65535 slots.  Name lookup is exact and case-sensitive, by name then alias,
// slot by slot; an empty alias matches nothing.
//
// The engine-wide settings are static members: the no-value of each data type
// the engine hands to the operation library (the double one changeable, the
// integer ones constant) and the separators of the formula language.
//
// Destroying a workspace un-parses every formula parsed against it: those
// formulas then calculate the no-value instead of reading freed memory.
//
// A handle table owns the objects in its slots; a handle is a slot index.
// Add takes the lowest empty slot, else appends one; DeleteAt empties a slot
// and moves nothing, so other handles stay valid.
#pragma once

#include <cstdint>
#include <vector>

#include "TavFormulaElement.h"

namespace Tarvano::Formula {

class CFormula;

class TAV_FORMULA_API CFormulaWorkspace {
 public:
  CFormulaWorkspace();
  CFormulaWorkspace(const CFormulaWorkspace&) = delete;
  CFormulaWorkspace& operator=(const CFormulaWorkspace&) = delete;
  // Un-parses the formulas parsed against it, then deletes the variables.
  virtual ~CFormulaWorkspace();

  double GetNoValueValue();
  // Sets the static m_dNoValueValue for every workspace and later parse.
  void ChangeNoValueValue(double noValue);
  void ChangeSystemRate(double rate);
  double GetSystemRate();
  void SetTimeStamp(double timeStamp);
  double GetTimeStamp();
  void SetAddUnknownVariables(bool add);
  bool GetAddUnknownVariables() const;

  // Slots, empty ones included.
  unsigned long GetVariableDoubleCount();
  // Copies name, alias (skipped for a null alias buffer) and description of
  // the variable in slot `index`; kFail for a missing or empty slot or a text
  // that does not fit (that buffer is left empty, the later ones untouched),
  // kNullPointer for a null name or description buffer.
  long GetVariableDoubleInfo(unsigned long index, wchar_t* name, unsigned long nameLength, wchar_t* alias,
                             unsigned long aliasLength, wchar_t* description, unsigned long descriptionLength);
  // Adds a variable in the first empty slot, else appends; the id is not
  // checked.  kFail for a null name or a full workspace.
  long AddVariableDouble(long id, const wchar_t* name, const wchar_t* description, double* value, double rate,
                         const wchar_t* alias);
  // Replaces the variable with this id in its slot, else fills the last
  // empty slot, else appends.  kFail for a null name or a full workspace
  // (nothing changes then).
  long SetVariableDouble(long id, const wchar_t* name, const wchar_t* description, double* value, double rate,
                         const wchar_t* alias);
  // Empties the first slot holding this id; kFail when there is none.
  long DeleteVariableDouble(long id);
  // Deletes every variable; the slot count becomes 0.
  long ClearVariables();
  // The first variable whose name or (non-empty) alias equals `name`; with
  // adding of unknown names on, an unknown name is added (id -1, description
  // "DUMMY", no cell, rate 1.0) and found.  Null when none.
  CElement* FindVariableDoubleByName(const wchar_t* name);
  CElement* FindVariableDoubleById(long id);

  // The registry of external operations, shared by every workspace.  Each
  // registration appends one operation; the parser tries them in that
  // order.  A null name gives kFail, as does a full registry (65535
  // operations); a refused registration leaves nothing behind.
  static long AddGlobalUserFunction(const wchar_t* name, const wchar_t* key, const wchar_t* description,
                                    const wchar_t* dllPath, const wchar_t* initFunction,
                                    const wchar_t* exitFunction, const wchar_t* calcFunction);
  static long AddGlobalUserObject(const wchar_t* name, const wchar_t* key, const wchar_t* description,
                                  const wchar_t* dllPath, const wchar_t* createFunction,
                                  const wchar_t* destroyFunction, const wchar_t* initFunction,
                                  const wchar_t* exitFunction, const wchar_t* calcFunction,
                                  const wchar_t* resetFunction);
  // Appends a parameter to the operation registered last: kind 0 an
  // initialisation parameter of `type` with the default `value`, 0x10 an
  // operand, 0x8010 an optional operand.  kFail with no operation
  // registered, kInvalidArgument for another kind.
  static long AddParameterToGlobalUserOperation(long kind, long type, double value);
  static unsigned long GetExternalOperatorCount();
  // Deletes every registered operation; formulas keep their own copies.
  static long ClearExternalOperations();

  static double m_dNoValueValue;  // a quiet NaN (0x7FFFFFFFFFFFFFFF) from load on
  static const std::uint16_t m_wNoValueValue;    // 0xFFFF
  static const std::uint32_t m_dwNoValueValue;   // 0xFFFFFFFF
  static const std::int64_t m_sqwNoValueValue;   // 0x7FFFFFFFFFFFFFFF
  static const std::uint64_t m_ddwNoValueValue;  // 0xFFFFFFFFFFFFFFFF
  static wchar_t m_wszDecimalSeparator;          // from the C runtime's locale at load
  static wchar_t m_wszThousandsSeparator;        // likewise; 0 for none

 private:
  friend class CFormula;
  // A formula registers while it holds a parse against this workspace.
  void AttachFormula(CFormula* formula);
  void DetachFormula(CFormula* formula);
  // Stores a new variable in the slot `hole`, or appends it for -1; a
  // variable that cannot be stored is deleted.
  long StoreVariable(CElement* variable, long hole);

  CElementArray m_Variables;
  double m_dSystemRate;
  double m_dTimeStamp;
  bool m_bAddUnknownVariables;
  std::uint16_t m_wHoleCount;  // empty variable slots: a full workspace needs no search for one
  std::vector<CFormula*> m_ParsedFormulas;
};

// The behaviour shared by both handle tables.
template <class T>
class TAV_FORMULA_API CHandleTable {
 public:
  CHandleTable();
  CHandleTable(const CHandleTable&) = delete;
  CHandleTable& operator=(const CHandleTable&) = delete;
  // DeleteContent, then frees the buffer.
  virtual ~CHandleTable();

  // Stores in the lowest empty slot, else appends one; *index receives the
  // slot.  A null `index` gives kNullPointer and stores nothing.
  long Add(T* object, long* index);
  // kFail for an index outside the table; 0 for an empty slot; else deletes
  // the object and empties its slot, 0.
  long DeleteAt(long index);
  // The object, or null for an empty slot or an index outside the table.
  T* GetAt(long index) { return index >= 0 && index < m_lSize ? m_ppData[index] : nullptr; }
  // Deletes every object; size 0, the buffer stays.
  void DeleteContent();

 private:
  long SetSize(long n);

  T** m_ppData;
  long m_lSize;
  long m_lAllocated;
};

class TAV_FORMULA_API CFormulaWorkspaceArray final : public CHandleTable<CFormulaWorkspace> {
 public:
  CFormulaWorkspaceArray();
  ~CFormulaWorkspaceArray() override;
};

class TAV_FORMULA_API CFormulaArray final : public CHandleTable<CFormula> {
 public:
  CFormulaArray();
  ~CFormulaArray() override;
};

extern template class CHandleTable<CFormulaWorkspace>;
extern template class CHandleTable<CFormula>;

}  // namespace Tarvano::Formula
