// Message boxes as Qt dialogs.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "toolkit/ui/message_service.hpp"
#include "toolkit/ui/plain_text.hpp"

namespace orlenta::ui {

std::size_t DialogMessageService::show(const Message& message) {
  QMessageBox box(QApplication::activeWindow());
  switch (message.kind) {
    case MessageKind::information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageKind::warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageKind::error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageKind::question:
      box.setIcon(QMessageBox::Question);
      break;
  }
  box.setWindowTitle(message.title.empty() ? QApplication::applicationDisplayName() : plain(message.title));
  box.setTextFormat(Qt::PlainText);
  box.setText(plain(message.text));
  std::vector<QPushButton*> buttons;
  const std::vector<std::string> captions = message.buttons.empty() ? std::vector<std::string>{"OK"} : message.buttons;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    const auto role = i == message.escapeButton ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    buttons.push_back(box.addButton(plain(captions[i]), captions.size() == 1 ? QMessageBox::AcceptRole : role));
  }
  box.setDefaultButton(buttons[std::min(message.defaultButton, buttons.size() - 1)]);
  box.setEscapeButton(buttons[std::min(message.escapeButton, buttons.size() - 1)]);
  box.exec();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (box.clickedButton() == buttons[i]) return i;
  }
  return std::min(message.escapeButton, buttons.size() - 1);
}

}  // namespace orlenta::ui
