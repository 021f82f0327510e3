// TavFormula: the formula engine's host interface (functions and result codes).
//
// A host creates a workspace (AddWorkspace), hands it variables: named double
// cells that the host owns and the engine reads by pointer
// (SetVariableDoubleInWorkspace and its variants), sets the workspace's system
// rate, time stamp and the switch for adding unknown names on the fly, and
// parses and calculates formulas against it.
//
// Handles: workspaces and formulas are `long` indexes into a process-wide
// table each.  A handle is valid while it is not negative, below the table
// size and names an occupied slot; deleting an object leaves a hole that the
// next addition reuses (the lowest hole first).
//
// Results: every function returns a result code, 0 for success; each failure
// code is the engine's 32-bit pattern sign-extended, so every failure is
// negative (see Tarvano::Formula::Result).  A null pointer that a function
// needs (an out-pointer, an output buffer, the text to parse) gives
// kNullPointer before anything else is done, and nothing changes.  The
// exceptions: a null name of the variable set functions and of the
// external-operation add functions gives kFail; their other texts and a
// variable's cell may be null, and so may the error position of every
// parse, the count and ids of the collecting parses and the rate and name
// of GetVariableDoubleOfFormula(WithName).  Next, an invalid workspace
// handle gives kInvalidHandle, unless a function says otherwise.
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
inline constexpr long kNullPointer = Code(0x80070057);      // a null pointer that a function needs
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

namespace Tarvano::Formula {

// The double no-value from the library's load on, until a host changes it
// (ChangeNoValueValueOfWorkspace): a quiet NaN, bit pattern 0x7FFFFFFFFFFFFFFF.
// A host writes this value, not just any NaN, into a variable cell that has
// no value for a sample: the engine compares all eight bytes, so an operator
// that converts its argument to an integer (AND, the condition of IF, the bit
// operators, COUNT, ...) takes another NaN for an ordinary value.  (The
// compilers' bit cast, which std::bit_cast is made of, keeps this header
// usable from C++17.)
inline constexpr double kDefaultNoValue = __builtin_bit_cast(double, std::uint64_t{0x7FFFFFFFFFFFFFFF});

}  // namespace Tarvano::Formula

// What GetElementTypeOfFormula answers.
namespace Tarvano::Formula::ElementType {

inline constexpr long kNone = -1;
inline constexpr long kBuiltInOperator = 0;  // also a bracket or ";"
inline constexpr long kUserFunction = 1;
inline constexpr long kUserObject = 2;
inline constexpr long kConstantDouble = 16;  // a number, PI, SYSTEMRATE
inline constexpr long kInternalDouble = 17;  // SYSTEMTIME, LOCALTIME
inline constexpr long kVariableDouble = 18;

}  // namespace Tarvano::Formula::ElementType

extern "C" {

// Workspaces.  AddWorkspace writes the new handle: no variables, the system
// rate of the performance counter, the time stamp at the current double
// no-value, no adding of unknown names.  DeleteWorkspace answers kFail for a
// handle outside the table and 0 for an empty slot; a formula parsed against
// the deleted workspace loses its parse and calculates the no-value.
TAV_FORMULA_API long TAV_STDCALL AddWorkspace(long* workspace);
TAV_FORMULA_API long TAV_STDCALL DeleteWorkspace(long workspace);

// Settings.  The separators of the formula language and the double no-value
// (kDefaultNoValue until changed) are process-wide and reach every later
// parse; ChangeNoValueValueOfWorkspace needs a valid handle but changes the
// value for every workspace.
TAV_FORMULA_API long TAV_STDCALL ChangeDecimalSeparator(wchar_t separator);
TAV_FORMULA_API long TAV_STDCALL ChangeThousandsSeparator(wchar_t separator);
TAV_FORMULA_API long TAV_STDCALL ChangeNoValueValueOfWorkspace(long workspace, double noValue);
TAV_FORMULA_API long TAV_STDCALL ChangeSystemRateOfWorkspace(long workspace, double rate);
TAV_FORMULA_API long TAV_STDCALL SetTimeStampOfWorkspace(long workspace, double timeStamp);
// The switch of this workspace alone.  While it is on, every parse against
// the workspace (the syntax check and a parse that fails later included)
// adds a quoted name that names no variable as a variable with id -1, the
// description "DUMMY" and no cell.  To give such names values: delete them
// (DeleteVariableDoubleFromWorkspace with id -1 until kFail), set each anew
// under an id of the host's own with its cell, and parse again.  Setting a
// cell under id -1 instead replaces the first added variable only.
TAV_FORMULA_API long TAV_STDCALL SetAddUnknownVariablesToWorkspace(long workspace, bool add);
TAV_FORMULA_API long TAV_STDCALL GetAddUnknownVariablesToWorkspace(long workspace, bool* add);

// Variables.  The set functions replace the variable with this id in its
// slot, else fill the last empty slot, else append one (at most 65535 slots:
// kFail).  `name` is required (null: kFail); `description` and `alias` may be
// null.  `value` is the host's cell, read at every calculation of a formula
// naming the variable; it must outlive such formulas.  A null `value` gives
// a variable without cell, which calculates the double no-value.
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

// Formulas.  Formula handles follow the rule of workspace handles in their
// own table; an invalid one gives kInvalidHandle, checked before the
// workspace handle.  AddFormula writes the handle of a new formula that
// calculates the double no-value until it is parsed.  DeleteFormula answers
// kFail for a handle outside the table and 0 for an empty slot.
TAV_FORMULA_API long TAV_STDCALL AddFormula(long* formula);
TAV_FORMULA_API long TAV_STDCALL DeleteFormula(long formula);
// Parses `text` against the workspace, replacing the formula's previous
// parse; a failed parse leaves a formula that calculates the no-value.
// `errorPosition` (optional) receives 0xFFFF, or for a refused token its
// first character, for a token that may not follow its neighbour the
// character after it, for an argument error the element index of the start
// element; a refused handle or null text leaves it unwritten.  Limits
// (kTooManyElements): 65535 characters, 65535 elements counting the
// brackets the parser adds, 1001 levels of brackets counting the pair
// around the whole formula and those the parser adds (the text's own
// brackets nest 1000 deep at most, a chain of one rank has 1002 terms at
// most).
TAV_FORMULA_API long TAV_STDCALL ParseFormula(long formula, long workspace, const wchar_t* text,
                                             unsigned short* errorPosition);
// Loads the libraries of the formula's external operations; call it before
// the first calculation.  The first failure of an element, else 0.
TAV_FORMULA_API long TAV_STDCALL PrepareFormula(long formula);
// Restarts the stateful operators (integrals, edges, counters, ...); kFail
// when one cannot be reset.
TAV_FORMULA_API long TAV_STDCALL ResetFormula(long formula);
// Writes the formula's value for the current sample (the variable cells and
// the workspace time stamp as the host set them): the double no-value when
// the formula holds no parse.  Allocates nothing.
TAV_FORMULA_API long TAV_STDCALL CalculateFormula(long formula, double* result);

// Parses into a temporary formula, deleted before the call returns.
// ParseFormulaOfWorkspace: a syntax check; the result of the parse (which,
// like every parse, adds unknown names where the workspace's switch is on).
TAV_FORMULA_API long TAV_STDCALL ParseFormulaOfWorkspace(long workspace, const wchar_t* text,
                                                        unsigned short* errorPosition);
// A parse in which quoted names that match no variable do not stop the
// parse.  A failed parse returns its code and writes nothing else.  With
// *count not 0 (the capacity of `ids`; a null count counts as 0): below the
// number of variable elements (every occurrence) it is kIdBufferTooSmall;
// otherwise *count receives that number and `ids`, unless null, their ids in
// text order (-1 for an unknown name).  CheckConstant also writes
// *isConstant (1 without start element).  kUnknownVariable when unknown
// names were met, else 0.
TAV_FORMULA_API long TAV_STDCALL ParseFormulaOfWorkspaceEx(long workspace, const wchar_t* text,
                                                          unsigned short* errorPosition, unsigned short* count,
                                                          long* ids);
TAV_FORMULA_API long TAV_STDCALL ParseFormulaOfWorkspaceCheckConstant(long workspace, const wchar_t* text,
                                                                     unsigned short* errorPosition,
                                                                     unsigned short* count, long* ids,
                                                                     long* isConstant);
// Parses, copies the parsed text (tree names, 1024 characters with the
// terminator; after a failure the elements made so far) into
// `parsedFormula`, and writes one calculation into *result (0.0 after a
// failed parse).  The formula is neither prepared nor reset.
TAV_FORMULA_API long TAV_STDCALL ParseAndCalculateFormulaOfWorkspace(long workspace, const wchar_t* text,
                                                                    unsigned short* errorPosition, double* result,
                                                                    wchar_t* parsedFormula);
// Copies `source` with every id reference "@id@" replaced by the quoted
// name of the variable ("" when none has the id): kUnknownVariable for an id
// that is not a 32-bit number, kDestinationTooSmall when the text and its
// terminator do not fit `length` characters.
TAV_FORMULA_API long TAV_STDCALL GetVisibleFormulaFromFormulaOfWorkspace(long workspace, const wchar_t* source,
                                                                        wchar_t* destination,
                                                                        unsigned long length);

// Inspecting a parsed formula.  `element` indexes the formula's elements in
// text order, the brackets the parser adds included; an index beyond them
// is answered like an element of no kind.  Each function returns 0 after the
// formula handle check unless a copy fails.
// The index of the start element, -1 without one ("1+2": 2).
TAV_FORMULA_API long TAV_STDCALL GetStartElementOfFormula(long formula, long* index);
// For an operator: its filled leading argument slots, plus 1 for the left
// operand of an infix operator; else 0.
TAV_FORMULA_API long TAV_STDCALL GetElementCountOfFormulaElement(long formula, unsigned short element,
                                                                unsigned long* count);
// For an operator: the element index of its operand number `argument`, in
// text order (for an infix operator 0 is the left operand); -1 for an empty
// or missing one and for any other element.
TAV_FORMULA_API long TAV_STDCALL GetElementIndexOfFormulaElement(long formula, unsigned short element,
                                                                unsigned long argument, long* index);
// One of Tarvano::Formula::ElementType.
TAV_FORMULA_API long TAV_STDCALL GetElementTypeOfFormula(long formula, unsigned short element, long* type);
// The value of a constant double operand (a number, PI, SYSTEMRATE); else 0.0.
TAV_FORMULA_API long TAV_STDCALL GetConstantDoubleOfFormula(long formula, unsigned short element, double* value);
// For a built-in double operand its constant type (PI 0, SYSTEMRATE 1,
// SYSTEMTIME 2, LOCALTIME 3, a number 6); else -1.
TAV_FORMULA_API long TAV_STDCALL GetInternalDoubleOfFormula(long formula, unsigned short element, long* type);
// For a variable its id and (when `rate` is not null) its rate; else -1 and
// 0.0.  WithName also copies a variable's name when `name` is not null
// (kFail when it does not fit); other elements leave `name` untouched.
TAV_FORMULA_API long TAV_STDCALL GetVariableDoubleOfFormula(long formula, unsigned short element, long* id,
                                                           double* rate);
TAV_FORMULA_API long TAV_STDCALL GetVariableDoubleOfFormulaWithName(long formula, unsigned short element, long* id,
                                                                   double* rate, wchar_t* name,
                                                                   unsigned long nameLength);
// For an operator its type id (0 "(", 1 ")", 81 ";", 80 an external
// operation, else the catalogue's); else -1.
TAV_FORMULA_API long TAV_STDCALL GetOperatorOfFormula(long formula, unsigned short element, long* type);

// Catalogues: the operator types (ids 0 to 78, then the registered external
// operations) and the operand types (PI, SYSTEMRATE, SYSTEMTIME, LOCALTIME,
// SAMPLERATE(), SAMPLETIME()).  An info call copies the type's symbol
// (kFail when it does not fit) and its description, cut to the buffer; kFail
// for an index beyond the catalogue.  A length of 0 writes nothing.
TAV_FORMULA_API long TAV_STDCALL GetOperatorTypeCount(unsigned long* count);
TAV_FORMULA_API long TAV_STDCALL GetOperatorTypeInfo(unsigned long index, wchar_t* symbol,
                                                    unsigned long symbolLength, wchar_t* description,
                                                    unsigned long descriptionLength);
TAV_FORMULA_API long TAV_STDCALL GetConstantTypeCount(unsigned long* count);
TAV_FORMULA_API long TAV_STDCALL GetConstantTypeInfo(unsigned long index, wchar_t* symbol,
                                                    unsigned long symbolLength, wchar_t* description,
                                                    long descriptionLength);

// External operations: operations of the host's own, computed by a library
// it names, registered once per process and written in formulas by their
// name (the name up to and including its "(" must follow a token the
// formula language does not know: a name beginning with a keyword, a digit
// or a symbol can never match; a name without "(" never does).  Register
// operands before initialisation parameters.  A formula using them must be
// prepared (PrepareFormula) before it calculates anything but the no-value;
// each use loads its own reference to the library.  Delete every such
// formula, and then the registered operations (DeleteExternalOperations),
// before the process exits: at exit the library's own data may be gone
// before the formulas' destruction calls its exit and destroy functions.
//
// AddExternalOperation registers a function-style operation without library
// (its preparation fails with kLibraryNotLoaded); `reserved` is not used.
// The add functions give kFail for a null name or a full registry (65535
// operations).  A null key, description or path counts as empty, a null or
// empty init, exit, create, destroy or reset name as none.
TAV_FORMULA_API long TAV_STDCALL AddExternalOperation(const wchar_t* name, const wchar_t* key,
                                                     const wchar_t* description, unsigned long reserved);
TAV_FORMULA_API long TAV_STDCALL AddUserFunction(const wchar_t* name, const wchar_t* key, const wchar_t* description,
                                                const wchar_t* library, const wchar_t* initFunction,
                                                const wchar_t* exitFunction, const wchar_t* calculateFunction);
TAV_FORMULA_API long TAV_STDCALL AddUserObject(const wchar_t* name, const wchar_t* key, const wchar_t* description,
                                              const wchar_t* library, const wchar_t* createFunction,
                                              const wchar_t* destroyFunction, const wchar_t* initFunction,
                                              const wchar_t* exitFunction, const wchar_t* calculateFunction,
                                              const wchar_t* resetFunction);
// Appends a parameter to the operation registered last: `kind` 0 an
// initialisation parameter (`type` limits the constants it accepts, `value`
// is its default), 0x10 an operand, 0x8010 an optional operand.  kFail with
// no operation registered; kInvalidArgument for another kind.
TAV_FORMULA_API long TAV_STDCALL AddParameterToExternalOperator(long kind, long type, double value);
// Deletes every registered operation; parsed formulas keep their copies.
TAV_FORMULA_API long TAV_STDCALL DeleteExternalOperations();
// For an external operation at `element` of a formula: its key into `key`,
// then its library path into `library`, both of `length` characters (kFail
// when a text does not fit); for any other element nothing is written.
TAV_FORMULA_API long TAV_STDCALL GetExternalOperatorOfFormula(long formula, unsigned short element, wchar_t* key,
                                                             wchar_t* library, unsigned long length);

}  // extern "C"
