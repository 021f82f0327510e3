// CExternalOperation: an operation of the host's own, computed by functions
// of a library the host names (operator type 80, a function of priority 2).
//
// A host registers each operation once per process (CFormulaWorkspace):
// its name as written in formulas with its brackets and separators (for
// example "MYFN(;)"), a key, a description, the library path, the names of
// the library's functions and an ordered list of parameters.  The registered
// prototype has no argument slots; the parser makes each use in a formula a
// clone with one argument slot per parameter.  Operands take their values
// from the first slots, initialisation values from the slots after them, so
// hosts register operands before initialisation parameters.
//
// After linking, CheckParameters refuses a missing required operand
// (kMissingArgument) and, for initialisation parameters at positions 0 to 6
// (operands counted), an argument that is not a constant element or whose
// value the parameter's type does not accept (kInvalidArgument); later
// positions are not examined.  Init answers whether the element is linked
// (no operation of the operation library is created); the description id
// is 0.
//
// Each clone loads its own reference to the library in Prepare (the
// subclasses CUserFunction and CUserObject) and releases it on destruction.
// Until a successful Prepare it calculates the double no-value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formula/external/ExternalParameters.h"
#include "formula/operators/Operator.h"
#include "platform/DynamicLibrary.h"

namespace Tarvano::Formula {

// The texts a host registers a user operation with, as it gives them (each
// may be null).
struct ExternalOperationTexts {
  const wchar_t* name;
  const wchar_t* key;
  const wchar_t* description;
  const wchar_t* dllPath;
  const wchar_t* initFunction;
  const wchar_t* exitFunction;
  const wchar_t* calcFunction;
};

class CExternalOperation : public COperator {
 public:
  CExternalOperation& operator=(const CExternalOperation&) = delete;
  // Frees the library of the latest Prepare.
  ~CExternalOperation() override;

  ElementKind GetElementKind() const override;     // Function
  unsigned long GetPriority() const override;      // Priority::kFunction
  const wchar_t* GetName() const override;         // the registered name, also the tree name
  const wchar_t* GetDescription() const override;  // the registered description, "" for none
  long GetOperatorType() const override;           // kExternalOperation
  long GetUsedOperandCount() const override;       // leading filled slots
  long CheckParameters() override;
  // True: the library's value may change from sample to sample whatever the
  // arguments, so a formula using it is never constant.
  bool IsStateful() const override;

  // A new element copied from this one, with one argument slot per
  // parameter and nothing loaded.
  virtual std::unique_ptr<CExternalOperation> Clone() const = 0;
  virtual long GetParameterCount() const;

  void AddParameter(std::unique_ptr<CExternalParameter> parameter);
  const wchar_t* GetKey() const;
  const wchar_t* GetDllPath() const;
  // Whether the text, of which `available` characters are left, begins with
  // the name up to and including its "(".  A name without "(", or one that
  // begins with it, never matches.
  bool MatchesAt(const wchar_t* text, std::size_t available) const;
  // The characters of the name before its "(": the length of the token the
  // name makes in a formula.
  std::uint16_t GetNameLength() const;

 protected:
  // A prototype: no argument slots.  A null key or path is stored as an
  // empty text, a null or empty init or exit name as none; a null calc name
  // stays none (Prepare then answers kFunctionNameMissing).
  explicit CExternalOperation(const ExternalOperationTexts& texts);
  // A clone: one argument slot per parameter of `source`, nothing loaded.
  CExternalOperation(const CExternalOperation& source);

  // The steps of Prepare shared by both styles.  LoadLibrary takes a
  // reference to the library (false when it does not load); Bind looks up a
  // function by its name, false when the library lacks it or the name has a
  // character beyond ASCII.
  bool LoadLibrary();
  template <class Function>
  bool Bind(const std::optional<std::wstring>& name, Function& function) const {
    function = reinterpret_cast<Function>(FindFunction(name));
    return function != nullptr;
  }
  // One cell per operand parameter, at addresses fixed until the next
  // Prepare or the destruction.
  void BuildOperandCells();
  double** GetOperandCells();
  // Computes every operand argument into its cell; an absent optional
  // operand's cell holds the double no-value.
  void FillOperandCells();
  // Calls `init` with the initialisation values (null when the operation
  // has none): the defaults, overridden in order by the arguments after the
  // operands, each calculated now.  The values live for the call only.
  template <class Init>
  bool CallInit(Init init) {
    std::vector<double> values = InitValues();
    std::vector<double*> cells;
    for (double& value : values) cells.push_back(&value);
    return init(cells.empty() ? nullptr : cells.data());
  }
  // Frees the library and the cells and clears the state of the last Prepare.
  void ReleaseLibrary();

  const std::optional<std::wstring> m_wszInitFunction;
  const std::optional<std::wstring> m_wszExitFunction;
  const std::optional<std::wstring> m_wszCalcFunction;
  // Prepare reached the init step (init called, or none named); Prepare
  // succeeded.  Only a prepared element calculates.
  bool m_bInitRan = false;
  bool m_bPrepared = false;

 private:
  void* FindFunction(const std::optional<std::wstring>& name) const;
  std::vector<double> InitValues();

  const std::wstring m_wszName;
  const std::wstring m_wszKey;
  const std::wstring m_wszDescription;
  const std::wstring m_wszDllPath;
  const std::uint16_t m_wNameLength;  // 0 when the name has no "(" it could match with
  CExternalParameterArray m_Parameters;
  Platform::ModuleHandle m_hModule = nullptr;
  std::vector<double> m_OperandCells;
  std::vector<double*> m_ppOperandCells;
};

// The text of an optional registered name: none for a null or empty text.
std::optional<std::wstring> OptionalName(const wchar_t* text);

}  // namespace Tarvano::Formula
