#include "toolkit/ui/event_guard.hpp"

#include <QApplication>
#include <iostream>

#include "toolkit/ui/message_service.hpp"

namespace orlenta::ui {

std::string currentErrorMessage() noexcept {
  try {
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "An unknown error occurred.";
  }
}

void reportError(const std::string& message) noexcept {
  try {
    std::string title = "Error";
    if (QCoreApplication::instance() != nullptr) title = QGuiApplication::applicationDisplayName().toStdString();
    messageService().show({MessageKind::error, title, message});
  } catch (...) {
    // The report itself failed (no memory, no display): the message still reaches stderr.
    std::cerr << "error: " << message << '\n';
  }
}

}  // namespace orlenta::ui
