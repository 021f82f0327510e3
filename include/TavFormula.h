// TavFormula: the formula engine's host interface (functions and result codes).
//
// A host creates a workspace (AddWorkspace), hands it variables: named double
// cells that the host owns and the engine reads by pointer
// (SetVariableDoubleInWorkspace and its variants), sets the workspace's system
// rate, time stamp and the switch for adding unknown names on the fly, and
// parses and calculates formulas against it.
//
// Handles: workspaces are `long` indexes into one process-wide table.  A
// handle is valid while it is not negative, below the table size and names an
// occupied slot; deleting a workspace leaves a hole that the next
// AddWorkspace reuses (the lowest hole first).
//
// Results: every function returns a result code, 0 for success; each failure
// code is the engine's 32-bit pattern sign-extended, so every failure is
// negative (see Tarvano::Formula::Result).  An invalid workspace handle gives
// kInvalidHandle before anything else is done, unless a function says
// otherwise.  Out-pointers are not checked unless a function says so.
//
// Texts are zero-terminated wide strings; a buffer length counts characters,
// the terminating zero included.  Nothing is caught: a failed allocation
// raises std::bad_alloc.  All tables and settings are process-wide; call the
// engine from one thread at a time.
#pragma once

#include <cstdint>

#include "TavOperation.h"  // TAV_STDCALL

#if defined(TAV_BUILDING_FORMULA_LIBRARY)
#define TAV_FORMULA_API __attribute__((visibility("default")))
#else
#define TAV_FORMULA_API
#endif

namespace Tarvano::Formula::Result {

// The engine's code for a 32-bit pattern: sign-extended, so failures are negative.
constexpr long Code(std::uint32_t pattern) { return static_cast<std::int32_t>(pattern); }

inline constexpr long kOk = 0;
inline constexpr long kFail = Code(0x80004005);             // cannot store, names nothing, does not fit
inline constexpr long kNullPointer = Code(0x80070057);      // a null out-pointer
inline constexpr long kInvalidHandle = Code(0xE1000000);    // a workspace or formula handle
inline constexpr long kUnknownToken = Code(0xE1000001);
inline constexpr long kUnknownVariable = Code(0xE1000002);  // also: a formula names unknown variables
inline constexpr long kStructure = Code(0xE1000003);        // ";" misplaced, no start element, failed Init
inline constexpr long kTooManyElements = Code(0xE1000004);
inline constexpr long kMissingBracketClose = Code(0xE1000005);
inline constexpr long kSurplusBracketClose = Code(0xE1000006);
inline constexpr long kBracketOpenAfterBracketClose = Code(0xE1000009);
inline constexpr long kBracketOpenAfterOperand = Code(0xE100000A);
inline constexpr long kBracketCloseAtStart = Code(0xE100000B);
inline constexpr long kBracketCloseAfterBracketOpen = Code(0xE100000C);
inline constexpr long kBracketCloseAfterOperator = Code(0xE100000D);
inline constexpr long kOperatorWithoutLeftOperand = Code(0xE100000E);  // also: a function after ")"
inline constexpr long kOperatorAfterOperator = Code(0xE100000F);       // also: a function after an operand
inline constexpr long kOperandAfterBracketClose = Code(0xE1000010);
inline constexpr long kOperandAfterOperand = Code(0xE1000011);
inline constexpr long kMissingArgument = Code(0xE1000012);
inline constexpr long kNoBracketAfterFunction = Code(0xE1000013);
inline constexpr long kKindOutOfRange = Code(0xE1000014);
inline constexpr long kMalformedNumber = Code(0xE1000015);
inline constexpr long kThousandsSeparatorInNumber = Code(0xE1000016);
inline constexpr long kInvalidArgument = Code(0xE1000018);  // not constant, out of range, unknown kind
inline constexpr long kTakesNoArgument = Code(0xE1000019);
inline constexpr long kTooManyArguments = Code(0xE100001A);
inline constexpr long kSurplusArgument = Code(0xE100001B);
inline constexpr long kUnclosedComment = Code(0xE100001C);
inline constexpr long kIdBufferTooSmall = Code(0xE100001D);
inline constexpr long kDestinationTooSmall = Code(0xE1000020);
inline constexpr long kLibraryNotLoaded = Code(0xE2000001);
inline constexpr long kFunctionNameMissing = Code(0xE2000002);
inline constexpr long kInitFunctionNotFound = Code(0xE2000003);
inline constexpr long kCalculateFunctionNotFound = Code(0xE2000004);
inline constexpr long kExitFunctionNotFound = Code(0xE2000005);  // also: an object's init failed
inline constexpr long kCreateFunctionNotFound = Code(0xE2000006);
inline constexpr long kDestroyFunctionNotFound = Code(0xE2000007);
inline constexpr long kResetFunctionNotFound = Code(0xE2000008);  // also: reset failed
inline constexpr long kCreateFailed = Code(0xE2000009);
inline constexpr long kInitFailed = Code(0xE200000A);

}  // namespace Tarvano::Formula::Result

extern "C" {

// Workspaces.  AddWorkspace writes the new handle: no variables, the system
// rate of the performance counter, the time stamp at the current double
// no-value, no adding of unknown names.  DeleteWorkspace answers kFail for a
// handle outside the table and 0 for an empty slot; a formula parsed against
// the deleted workspace loses its parse and calculates the no-value.
TAV_FORMULA_API long TAV_STDCALL AddWorkspace(long* workspace);
TAV_FORMULA_API long TAV_STDCALL DeleteWorkspace(long workspace);

// Settings.  The separators of the formula language and the double no-value
// are process-wide and reach every later parse; ChangeNoValueValueOfWorkspace
// needs a valid handle but changes the value for every workspace.
TAV_FORMULA_API long TAV_STDCALL ChangeDecimalSeparator(wchar_t separator);
TAV_FORMULA_API long TAV_STDCALL ChangeThousandsSeparator(wchar_t separator);
TAV_FORMULA_API long TAV_STDCALL ChangeNoValueValueOfWorkspace(long workspace, double noValue);
TAV_FORMULA_API long TAV_STDCALL ChangeSystemRateOfWorkspace(long workspace, double rate);
TAV_FORMULA_API long TAV_STDCALL SetTimeStampOfWorkspace(long workspace, double timeStamp);
TAV_FORMULA_API long TAV_STDCALL SetAddUnknownVariablesToWorkspace(long workspace, bool add);
// kNullPointer for a null `add`, checked before the handle.
TAV_FORMULA_API long TAV_STDCALL GetAddUnknownVariablesToWorkspace(long workspace, bool* add);

// Variables.  The set functions replace the variable with this id in its
// slot, else fill the last empty slot, else append one (at most 65535 slots:
// kFail).  `name` is required (null: kFail); `description` and `alias` may be
// null.  `value` is the host's cell, read at every calculation of a formula
// naming the variable; it must outlive such formulas.
TAV_FORMULA_API long TAV_STDCALL SetVariableDoubleInWorkspace(long workspace, long id, const wchar_t* name,
                                                             const wchar_t* description, double* value);
TAV_FORMULA_API long TAV_STDCALL SetVariableDoubleInWorkspaceEx(long workspace, long id, const wchar_t* name,
                                                               const wchar_t* description, double rate,
                                                               double* value);
TAV_FORMULA_API long TAV_STDCALL SetVariableDoubleInWorkspaceExEx(long workspace, long id, const wchar_t* name,
                                                                 const wchar_t* alias, const wchar_t* description,
                                                                 double rate, double* value);
// Empties the first slot holding this id (kFail when there is none); the slot count stays.
TAV_FORMULA_API long TAV_STDCALL DeleteVariableDoubleFromWorkspace(long workspace, long id);
// Deletes every variable; the slot count becomes 0.
TAV_FORMULA_API long TAV_STDCALL ClearVariablesOfWorkspace(long workspace);
// The number of variable slots, empty ones included.
TAV_FORMULA_API long TAV_STDCALL GetVariableCountOfWorkspace(long workspace, unsigned long* count);
// Copy the texts of the variable in slot `index`: kFail for a slot that is
// missing or empty, or for a text that does not fit its buffer with its
// terminating zero (that buffer is left empty, the later ones untouched).  A
// variable without description copies an empty text.
TAV_FORMULA_API long TAV_STDCALL GetVariableInfoOfWorkspace(long workspace, long index, wchar_t* name,
                                                           unsigned long nameLength, wchar_t* description,
                                                           unsigned long descriptionLength);
TAV_FORMULA_API long TAV_STDCALL GetVariableInfoOfWorkspaceEx(long workspace, long index, wchar_t* name,
                                                             unsigned long nameLength, wchar_t* alias,
                                                             unsigned long aliasLength, wchar_t* description,
                                                             unsigned long descriptionLength);

}  // extern "C"
