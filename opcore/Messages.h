// Messages to the host's callback.
//
// ReportMessage formats "TavOperation.dll : " followed by at most 100
// characters of the printf-style message into a 120-byte buffer and passes it
// to the callback stored by SetMessageCallback.  Without a callback nothing
// is formatted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TavOperation.h"

namespace Tarvano::Operation {

enum MessageLevel : std::int32_t {
  MessageLevelParameter = 2,    // wrong number or types of operands or parameters
  MessageLevelUnsupported = 4,  // unknown or unsupported operation or data type
  MessageLevelTernary = 8,      // unsupported three-operand combinations (and one binary case)
};

inline constexpr char kMessagePrefix[] = "TavOperation.dll : ";
inline constexpr std::size_t kMessageBufferSize = 120;
inline constexpr std::size_t kMessageTextLimit = 100;

void SetCallback(MessageCallback callback);
void ReportMessage(std::int32_t level, const char* format, ...);

}  // namespace Tarvano::Operation
