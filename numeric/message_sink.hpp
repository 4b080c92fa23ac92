// Where the core sends the messages a user must see (a message box in the windows,
// stderr or a JSON list in the batch tool, a recorder in tests).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orlenta {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows one message ("\n" separates lines) and returns when the user has seen it.
  virtual void showMessage(std::string_view text) = 0;
};

// Keeps every message in order; for tests and headless callers.
class RecordingMessageSink final : public MessageSink {
 public:
  void showMessage(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

}  // namespace orlenta
