/*
 * Keeps one process-wide list of external operation prototypes and answers lookups from it.
 * Parameters attach to whichever prototype was appended last, so an operation's parameters must be
 * added before the next operation is registered. The parser and the catalogue queries only read
 * the list: a match hands out a clone, and the prototype stays in place for later matches.
 */
#include "formula/external/ExternalOperationRegistry.h"

#include "formula/text/TextCopy.h"

namespace Tarvano::Formula {

CElementArray g_ExternalOperations;

namespace {

enum ParameterKind : long {
  kInitParameter = 0,
  kOperand = 0x10,
  kOptionalOperand = 0x8010,
};

// Every entry of the registry is an external operation.
CExternalOperation* Registered(unsigned short index) {
  // The downcast is unchecked, and GetAt gives null past the end, so callers compare the index
  // with GetSize first.
  return static_cast<CExternalOperation*>(g_ExternalOperations.GetAt(index));
}

std::unique_ptr<CExternalParameter> NewParameter(long kind, long type, double value) {
  switch (kind) {
    case kInitParameter:
      return std::make_unique<CExternalInitParameterDouble>(type, value);
    case kOperand:
    case kOptionalOperand:
      return std::make_unique<CExternalOperandDouble>(kind == kOptionalOperand);
    default:
      return nullptr;
  }
}

}  // namespace

long RegisterExternalOperation(std::unique_ptr<CExternalOperation> operation) {
  const long added = g_ExternalOperations.Add(operation.get());
  // Ownership passes to the registry only when Add succeeded; otherwise the unique_ptr still holds
  // the operation and deletes it on return.
  if (added == Result::kOk) operation.release();
  return added;
}

long AddParameterToLastExternalOperation(long kind, long type, double value) {
  const unsigned short count = g_ExternalOperations.GetSize();
  if (count == 0) return Result::kFail;
  std::unique_ptr<CExternalParameter> parameter = NewParameter(kind, type, value);
  if (parameter == nullptr) return Result::kInvalidArgument;
  Registered(static_cast<unsigned short>(count - 1))->AddParameter(std::move(parameter));
  return Result::kOk;
}

CElement* NewExternalOperationAt(const wchar_t* text, unsigned short available, unsigned short& length) {
  // The scan runs in registration order, so when several names match, the earliest registered
  // wins.
  for (unsigned short i = 0; i < g_ExternalOperations.GetSize(); ++i) {
    const CExternalOperation* operation = Registered(i);
    if (operation->MatchesAt(text, available)) {
      length = operation->GetNameLength();
      return operation->Clone().release();
    }
  }
  return nullptr;
}

long GetExternalOperationTypeInfo(unsigned long number, wchar_t* symbol, unsigned long symbolLength,
                                  wchar_t* description, unsigned long descriptionLength) {
  // The test uses the full number, before the narrowing cast: 65536 would narrow to 0 and answer
  // the first operation.
  if (number >= g_ExternalOperations.GetSize()) return Result::kFail;
  const CExternalOperation* operation = Registered(static_cast<unsigned short>(number));
  if (!CopyText(operation->GetName(), symbol, symbolLength)) return Result::kFail;
  if (!CopyText(operation->GetDescription(), description, descriptionLength)) return Result::kFail;
  return Result::kOk;
}

}  // namespace Tarvano::Formula
