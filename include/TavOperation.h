// TavOperationV01.32: the operation library's host interface.
//
// An operation is a typed computation built by Create() from an operation
// name, a type signature and the addresses of the caller's pointer holders;
// the host then drives it with Initialize(), Execute() (once per sample),
// Reset(), Terminate() and finally Dispose().
//
// Type signatures name one data type per holder, the result first:
//   B UInt8   W UInt16   L UInt32   Q UInt64
//   b SInt8   w SInt16   l SInt32   q SInt64
//   F/f Float32   D/d Float64
// UInt16 is also the boolean type (results 0 or 1).
//
// Pointer holders: for the result and each operand the host owns a value cell
// and a pointer to it (the holder); Create() takes the holders' addresses, in
// signature order.  The operation follows the holders at every call, so the
// host may re-point them between samples.  The values the cells hold when
// Create() runs become the operation's no-value markers: with a nonzero
// nvMode an operand equal to its marker makes Execute() return false after
// writing the result's marker.
//
// Parameters of Initialize() follow paramTypes, one letter each, and must be
// passed with exactly these C types (the default argument promotions):
//   Float32, Float64 parameters  -> double
//   UInt8, UInt16, SInt8, SInt16 -> int
//   UInt32, SInt32               -> std::uint32_t / std::int32_t
//   UInt64, SInt64               -> std::uint64_t / std::int64_t
// A 64-bit parameter passed as int arrives with undefined high bits.
//
// Errors are results: Create() returns nullptr (after at most one message
// through the message callback), the other functions return false.  A null
// name, type signature or holder address, or a result holder that points at
// no cell, makes Create() return nullptr (an operand holder may point
// nowhere: that operand has no no-value marker); a null handle gives false,
// except for Reset() and Dispose() (true); a null paramTypes passes no
// parameter.  No function catches exceptions: a failed allocation raises
// std::bad_alloc.
// The library starts no thread and takes no lock: call it from one thread at
// a time per operation.
#pragma once

#include <cstdint>

// Calling-convention words of the original platform; nothing on this one.
#define TAV_CDECL
#define TAV_STDCALL

#if defined(TAV_BUILDING_OPERATION_LIBRARY)
#define TAV_OPERATION_API __attribute__((visibility("default")))
#else
#define TAV_OPERATION_API
#endif

namespace Tarvano::Operation {
class COperation;
}

// Points at the operation object; nullptr means no operation.
using OperationHandle = Tarvano::Operation::COperation*;

// Receives the library's messages: a level (2 wrong operand/parameter count
// or types, 4 unknown or unsupported operation or data type, 8 unsupported
// three-operand combinations) and a text of at most 119 characters that
// lives only for the duration of the call.
using MessageCallback = void(TAV_CDECL*)(std::int32_t level, const char* text);

extern "C" {

// Builds an operation; the variable list holds one pointer-holder address per
// letter of typeSig (result first).  nvMode != 0 selects the no-value twin.
TAV_OPERATION_API OperationHandle TAV_CDECL Create(std::uint8_t nvMode, const char* opName,
                                                  const char* typeSig, ...);
// Passes parameters (see above); false when they are refused or h is null.
TAV_OPERATION_API bool TAV_CDECL Initialize(OperationHandle h, const char* paramTypes, ...);
// Computes one sample; false when the sample yields no value or h is null.
TAV_OPERATION_API bool TAV_CDECL Execute(OperationHandle h);
// Clears the run-time state; always true.
TAV_OPERATION_API bool TAV_CDECL Reset(OperationHandle h);
// Ends the use of the parameters; false when h is null.
TAV_OPERATION_API bool TAV_CDECL Terminate(OperationHandle h);
// Destroys the operation; always true.  h must not be used afterwards.
TAV_OPERATION_API bool TAV_CDECL Dispose(OperationHandle h);
// Replaces the process-wide message callback; nullptr switches messages off.
TAV_OPERATION_API void TAV_CDECL SetMessageCallback(MessageCallback callback);
// 0x00010800.
TAV_OPERATION_API std::uint32_t TAV_CDECL GetDLLVersion();
// "Beta Build 25107", at the same address on every call.
TAV_OPERATION_API const char* TAV_CDECL GetDLLBuildNumber();

}  // extern "C"
