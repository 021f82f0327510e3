// The exported functions for workspaces, variables and settings.  Each checks
// the pointers it needs first (kNullPointer), then its workspace handle
// (kInvalidHandle) unless its contract says otherwise; none catches an
// exception.
#include "TavFormula.h"
#include "formula/exports/HandleLookup.h"
#include "formula/model/RequirePointers.h"

using Tarvano::Formula::CFormulaWorkspace;
using Tarvano::Formula::g_Workspaces;
using Tarvano::Formula::RequirePointers;
using Tarvano::Formula::WithWorkspace;
namespace Result = Tarvano::Formula::Result;

namespace {

// WithWorkspace for the actions that cannot fail.
template <class Action>
long Update(long workspace, Action action) {
  return WithWorkspace(workspace, [&](CFormulaWorkspace& w) {
    // Whatever the action returns is discarded, so operations that report a code of their own go
    // through WithWorkspace instead.
    action(w);
    return Result::kOk;
  });
}

// The texts of the variable in slot `index`; a null alias buffer skips the alias.
long CopyVariableInfo(long workspace, long index, wchar_t* name, unsigned long nameLength, wchar_t* alias,
                      unsigned long aliasLength, wchar_t* description, unsigned long descriptionLength) {
  return WithWorkspace(workspace, [=](CFormulaWorkspace& w) {
    // The sign is tested before the cast, which would turn -1 into a huge slot number. As the
    // handle is looked up first, an invalid handle with a negative index gives kInvalidHandle, not
    // kFail.
    if (index < 0) return Result::kFail;
    return w.GetVariableDoubleInfo(static_cast<unsigned long>(index), name, nameLength, alias, aliasLength,
                                   description, descriptionLength);
  });
}

}  // namespace

extern "C" {

long AddWorkspace(long* workspace) {
  if (const long refused = RequirePointers(workspace)) return refused;
  auto* created = new CFormulaWorkspace();
  // The new workspace belongs to the table only once Add returns kOk. A refused one is still owned
  // here and has to be deleted, or it would leak.
  const long stored = g_Workspaces.Add(created, workspace);
  if (stored != Result::kOk) delete created;
  return stored;
}

long DeleteWorkspace(long workspace) { return g_Workspaces.DeleteAt(workspace); }

long ChangeDecimalSeparator(wchar_t separator) {
  // The separator is a static member, which is why no handle is taken: a change applies to all
  // workspaces of the process at once.
  CFormulaWorkspace::m_wszDecimalSeparator = separator;
  return Result::kOk;
}

long ChangeThousandsSeparator(wchar_t separator) {
  // Shared by the whole process in the same way as the decimal separator.
  CFormulaWorkspace::m_wszThousandsSeparator = separator;
  return Result::kOk;
}

long ChangeNoValueValueOfWorkspace(long workspace, double noValue) {
  return Update(workspace, [=](CFormulaWorkspace& w) { w.ChangeNoValueValue(noValue); });
}

long ChangeSystemRateOfWorkspace(long workspace, double rate) {
  return Update(workspace, [=](CFormulaWorkspace& w) { w.ChangeSystemRate(rate); });
}

long SetTimeStampOfWorkspace(long workspace, double timeStamp) {
  return Update(workspace, [=](CFormulaWorkspace& w) { w.SetTimeStamp(timeStamp); });
}

long SetAddUnknownVariablesToWorkspace(long workspace, bool add) {
  return Update(workspace, [=](CFormulaWorkspace& w) { w.SetAddUnknownVariables(add); });
}

long GetAddUnknownVariablesToWorkspace(long workspace, bool* add) {
  if (const long refused = RequirePointers(add)) return refused;
  // The lambda copies the pointer, not the flag, so the write reaches the caller's variable. With
  // an invalid handle the variable keeps its old value.
  return Update(workspace, [=](CFormulaWorkspace& w) { *add = w.GetAddUnknownVariables(); });
}

long SetVariableDoubleInWorkspace(long workspace, long id, const wchar_t* name, const wchar_t* description,
                                  double* value) {
  // This short form stands for a variable without an alias and with a rate of 1.0.
  return SetVariableDoubleInWorkspaceExEx(workspace, id, name, nullptr, description, 1.0, value);
}

long SetVariableDoubleInWorkspaceEx(long workspace, long id, const wchar_t* name, const wchar_t* description,
                                    double rate, double* value) {
  return SetVariableDoubleInWorkspaceExEx(workspace, id, name, nullptr, description, rate, value);
}

long SetVariableDoubleInWorkspaceExEx(long workspace, long id, const wchar_t* name, const wchar_t* alias,
                                      const wchar_t* description, double rate, double* value) {
  return WithWorkspace(workspace, [=](CFormulaWorkspace& w) {
    // The argument order differs from the exported one: description moves ahead, value comes
    // before rate and alias goes last. Name, alias and description share one type, so the compiler
    // would not notice if two of them were swapped.
    return w.SetVariableDouble(id, name, description, value, rate, alias);
  });
}

long DeleteVariableDoubleFromWorkspace(long workspace, long id) {
  // Called without Update so that the workspace's own code, not a fixed kOk, reaches the caller.
  return WithWorkspace(workspace, [=](CFormulaWorkspace& w) { return w.DeleteVariableDouble(id); });
}

long ClearVariablesOfWorkspace(long workspace) {
  return WithWorkspace(workspace, [](CFormulaWorkspace& w) { return w.ClearVariables(); });
}

long GetVariableCountOfWorkspace(long workspace, unsigned long* count) {
  if (const long refused = RequirePointers(count)) return refused;
  // The count is written only for a valid handle, so callers must look at the return code before
  // using it.
  return Update(workspace, [=](CFormulaWorkspace& w) { *count = w.GetVariableDoubleCount(); });
}

long GetVariableInfoOfWorkspace(long workspace, long index, wchar_t* name, unsigned long nameLength,
                                wchar_t* description, unsigned long descriptionLength) {
  if (const long refused = RequirePointers(name, description)) return refused;
  // The null alias buffer tells the workspace to leave the alias out, and its length of 0 goes
  // with that.
  return CopyVariableInfo(workspace, index, name, nameLength, nullptr, 0, description, descriptionLength);
}

long GetVariableInfoOfWorkspaceEx(long workspace, long index, wchar_t* name, unsigned long nameLength,
                                  wchar_t* alias, unsigned long aliasLength, wchar_t* description,
                                  unsigned long descriptionLength) {
  // The alias buffer is required in this form, since a null one passed on would be taken as a
  // request to skip the alias.
  if (const long refused = RequirePointers(name, alias, description)) return refused;
  return CopyVariableInfo(workspace, index, name, nameLength, alias, aliasLength, description, descriptionLength);
}

}  // extern "C"
