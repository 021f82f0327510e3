// Captures the messages the operation library sends to its callback while
// the object lives.
#pragma once

#include <string>
#include <vector>

#include "TavOperation.h"

namespace Tarvano::Testing {

struct Message {
  int level;
  std::string text;
};

class MessageCapture {
 public:
  MessageCapture() {
    Messages().clear();
    SetMessageCallback(&Record);
  }
  ~MessageCapture() { SetMessageCallback(nullptr); }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  const std::vector<Message>& All() const { return Messages(); }
  void Clear() { Messages().clear(); }

 private:
  static std::vector<Message>& Messages() {
    static std::vector<Message> messages;
    return messages;
  }
  static void Record(std::int32_t level, const char* text) { Messages().push_back({level, text}); }
};

}  // namespace Tarvano::Testing
