#include "toolkit/ui/message_service.hpp"

#include <algorithm>
#include <iostream>

namespace orlenta::ui {
namespace {

// The one service of the process: the seam through which tests and scripted runs replace the
// dialogs. Used from the UI thread only.
std::shared_ptr<MessageService>& currentService() {
  static std::shared_ptr<MessageService> service = std::make_shared<DialogMessageService>();
  return service;
}

std::size_t clamp(const Message& message, std::size_t index) {
  return message.buttons.empty() ? 0 : std::min(index, message.buttons.size() - 1);
}

const char* kindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::warning:
      return "warning";
    case MessageKind::error:
      return "error";
    case MessageKind::question:
      return "question";
    default:
      return "information";
  }
}

}  // namespace

MessageService& messageService() { return *currentService(); }

std::shared_ptr<MessageService> installMessageService(std::shared_ptr<MessageService> service) {
  if (!service) service = std::make_shared<DialogMessageService>();
  std::swap(currentService(), service);
  return service;
}

std::size_t StderrMessageService::show(const Message& message) {
  const std::size_t answer = clamp(message, message.defaultButton);
  std::cerr << program_ << ": " << kindName(message.kind) << ": ";
  if (!message.title.empty()) std::cerr << message.title << ": ";
  std::cerr << message.text;
  if (message.buttons.size() > 1) std::cerr << " [" << message.buttons[answer] << "]";
  std::cerr << '\n' << std::flush;
  return answer;
}

std::size_t RecordingMessageService::show(const Message& message) {
  messages_.push_back(message);
  if (onShow) onShow(message);
  if (!captions_.empty()) {
    const std::string caption = captions_.front();
    captions_.erase(captions_.begin());
    const auto it = std::find(message.buttons.begin(), message.buttons.end(), caption);
    return it == message.buttons.end() ? clamp(message, message.defaultButton)
                                       : static_cast<std::size_t>(it - message.buttons.begin());
  }
  if (!answers_.empty()) {
    const std::size_t answer = answers_.front();
    answers_.erase(answers_.begin());
    return clamp(message, answer);
  }
  return clamp(message, message.defaultButton);
}

std::vector<std::string> RecordingMessageService::texts() const {
  std::vector<std::string> out;
  for (const Message& message : messages_) out.push_back(message.text);
  return out;
}

void showInformation(const std::string& title, const std::string& text) {
  messageService().show({MessageKind::information, title, text});
}

void showWarning(const std::string& title, const std::string& text) {
  messageService().show({MessageKind::warning, title, text});
}

void showError(const std::string& title, const std::string& text) {
  messageService().show({MessageKind::error, title, text});
}

bool confirm(const std::string& title, const std::string& text, bool okIsDefault) {
  const std::size_t answer =
      messageService().show({MessageKind::question, title, text, {"OK", "Cancel"}, okIsDefault ? 0u : 1u, 1});
  return answer == 0;
}

}  // namespace orlenta::ui
