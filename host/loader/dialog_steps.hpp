// The scripted steps that act on the dialog on top: fill a box, press a button, pick a popup
// menu item. Controls are found by their object name (Edit1) or by their caption: a button's or
// check box's own text, or the label before a box on its row. Captions match without their
// accelerator marks, trailing colons and dots, and case.
#pragma once

#include <string>

class QWidget;

namespace orlenta::sheet::desktop {

// The modal dialog on top, or null.
[[nodiscard]] QWidget* dialogOnTop();

// Each throws std::runtime_error with a message naming the dialog and what it offers when the
// control is missing, hidden, disabled or named ambiguously. assignment is NAME=TEXT.
void setInDialog(QWidget& dialog, const std::string& assignment);
void pressInDialog(QWidget& dialog, const std::string& caption);
void pickPopupItem(QWidget& dialog, const std::string& item);

// Closes a dialog left open by the steps: its Cancel button when it has one, else it is rejected.
void cancelDialog(QWidget& dialog);

}  // namespace orlenta::sheet::desktop
