// Finding a chart-window command for scripted runs: a menu item by its captions from the menu
// bar down ("Action/On Sheet", "About"), or a tool button by its hint ("Zoom").
#pragma once

#include <string>

class QAction;
class QMainWindow;
class QToolButton;

namespace orlenta::app::ui {

struct MenuItemLookup {
  QAction* action = nullptr;
  QToolButton* button = nullptr;
  [[nodiscard]] bool enabled() const;
  void trigger() const;
};

// Captions compare without their '&' accelerators and without regard to case.
[[nodiscard]] MenuItemLookup findMenuItem(QMainWindow& window, const std::string& path);

}  // namespace orlenta::app::ui
