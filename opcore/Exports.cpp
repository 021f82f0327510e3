// The nine exported functions: each forwards to one virtual function of the
// operation.  None catches an exception.  (va_end is skipped when Create or
// Initialize throws; it releases nothing on this platform.)
#include <cstdarg>

#include "TavOperation.h"
#include "opcore/Messages.h"
#include "opcore/factory/Factory.h"

using Tarvano::Operation::COperation;

namespace {

// The build passes the project version as 0x00MMmmpp (major, minor, patch).
constexpr std::uint32_t kVersion = TAV_VERSION_NUMBER;
constexpr char kBuildText[] = "Beta Build 25107";

}  // namespace

extern "C" {

OperationHandle Create(std::uint8_t nvMode, const char* opName, const char* typeSig, ...) {
  va_list holders;
  va_start(holders, typeSig);
  COperation* operation = Tarvano::Operation::CreateOperation(nvMode, opName, typeSig, holders);
  va_end(holders);
  return operation;
}

bool Initialize(OperationHandle h, const char* paramTypes, ...) {
  if (h == nullptr) return false;
  va_list parameters;
  va_start(parameters, paramTypes);
  const bool accepted = h->Initialize(paramTypes, parameters);
  va_end(parameters);
  return accepted;
}

bool Execute(OperationHandle h) { return h != nullptr && h->Execute(); }

bool Reset(OperationHandle h) {
  if (h != nullptr) h->Reset();
  return true;
}

bool Terminate(OperationHandle h) { return h != nullptr && h->Terminate(); }

bool Dispose(OperationHandle h) {
  delete h;
  return true;
}

void SetMessageCallback(MessageCallback callback) { Tarvano::Operation::SetCallback(callback); }

std::uint32_t GetDLLVersion() { return kVersion; }

const char* GetDLLBuildNumber() { return kBuildText; }

}  // extern "C"
