#include "opcore/Messages.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Tarvano::Operation {
namespace {

MessageCallback g_pfnMessageCallback = nullptr;

}  // namespace

void SetCallback(MessageCallback callback) { g_pfnMessageCallback = callback; }

void ReportMessage(std::int32_t level, const char* format, ...) {
  // Read once: the callback that is set now is the one that gets the text.
  const MessageCallback callback = g_pfnMessageCallback;
  if (callback == nullptr) return;

  std::array<char, kMessageBufferSize> buffer{};
  constexpr std::size_t prefixLength = sizeof(kMessagePrefix) - 1;
  std::memcpy(buffer.data(), kMessagePrefix, prefixLength);

  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer.data() + prefixLength, kMessageTextLimit + 1, format, args);
  va_end(args);

  callback(level, buffer.data());
}

}  // namespace Tarvano::Operation
