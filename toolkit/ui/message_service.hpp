// The UI layer's message service: every message box and confirmation of the host program and
// the add-in goes through the one service of the process, so
//  - windows show them as dialogs (DialogMessageService, the default),
//  - scripted runs write them to stderr and answer with the default button (StderrMessageService),
//  - tests capture and answer them (RecordingMessageService) instead of blocking.
// The service lives in this shared library: the host program and the add-in, both linking it,
// share it. Texts are always shown as plain text.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orlenta::ui {

enum class MessageKind { information, warning, error, question };

struct Message {
  MessageKind kind = MessageKind::information;
  std::string title;
  std::string text;
  std::vector<std::string> buttons{"OK"};  // captions, left to right
  std::size_t defaultButton = 0;           // Enter, and the answer of unattended runs
  std::size_t escapeButton = 0;            // Escape and closing the box
};

class MessageService {
 public:
  virtual ~MessageService() = default;
  // Shows the message and returns the index of the button chosen.
  virtual std::size_t show(const Message& message) = 0;
};

// The process's service (a DialogMessageService until another is installed).
[[nodiscard]] MessageService& messageService();
// Installs a service for the process; null restores the dialog service. Returns the previous one.
std::shared_ptr<MessageService> installMessageService(std::shared_ptr<MessageService> service);

// Installs a service for a scope and puts the previous one back.
class ScopedMessageService {
 public:
  explicit ScopedMessageService(std::shared_ptr<MessageService> service)
      : previous_(installMessageService(std::move(service))) {}
  ~ScopedMessageService() { installMessageService(std::move(previous_)); }
  ScopedMessageService(const ScopedMessageService&) = delete;
  ScopedMessageService& operator=(const ScopedMessageService&) = delete;

 private:
  std::shared_ptr<MessageService> previous_;
};

// Message boxes as QMessageBox dialogs, modal, plain text.
class DialogMessageService final : public MessageService {
 public:
  std::size_t show(const Message& message) override;
};

// Scripted runs: writes "program: kind: title: text [Button]" to stderr and answers with the
// default button.
class StderrMessageService final : public MessageService {
 public:
  explicit StderrMessageService(std::string program = "orlenta-sheet") : program_(std::move(program)) {}
  std::size_t show(const Message& message) override;

 private:
  std::string program_;
};

// Tests: records every message and answers with the queued answers, then the default button.
class RecordingMessageService final : public MessageService {
 public:
  std::size_t show(const Message& message) override;
  void answerNext(std::size_t button) { answers_.push_back(button); }
  // Also answers by button caption; the default button when the caption is not offered.
  void answerNext(const std::string& caption) { captions_.push_back(caption); }
  // Called while a message is shown (after recording it), e.g. to check what is on screen.
  std::function<void(const Message&)> onShow;
  [[nodiscard]] const std::vector<Message>& messages() const { return messages_; }
  [[nodiscard]] std::vector<std::string> texts() const;
  void clear() { messages_.clear(); }

 private:
  std::vector<Message> messages_;
  std::vector<std::size_t> answers_;
  std::vector<std::string> captions_;
};

// Shortcuts through the process's service.
void showInformation(const std::string& title, const std::string& text);
void showWarning(const std::string& title, const std::string& text);
void showError(const std::string& title, const std::string& text);
// OK / Cancel; true for OK.
[[nodiscard]] bool confirm(const std::string& title, const std::string& text, bool okIsDefault = true);

}  // namespace orlenta::ui
