#include "addin/menu_lookup.hpp"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QToolButton>

namespace orlenta::app::ui {
namespace {

bool sameCaption(const QString& caption, const QString& wanted) {
  QString bare = caption;
  bare.remove('&');
  return bare.trimmed().compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
}

QAction* findIn(const QList<QAction*>& actions, const QStringList& parts, qsizetype at) {
  for (QAction* action : actions) {
    if (action->isSeparator() || !sameCaption(action->text(), parts[at])) continue;
    if (at + 1 == parts.size()) return action;
    if (QMenu* menu = action->menu()) {
      if (QAction* found = findIn(menu->actions(), parts, at + 1)) return found;
    }
  }
  return nullptr;
}

}  // namespace

bool MenuItemLookup::enabled() const {
  if (action != nullptr) return action->isEnabled() && action->menu() == nullptr;
  return button != nullptr && button->isEnabled();
}

void MenuItemLookup::trigger() const {
  if (action != nullptr) {
    action->trigger();
  } else if (button != nullptr) {
    button->click();
  }
}

MenuItemLookup findMenuItem(QMainWindow& window, const std::string& path) {
  const QString text = QString::fromStdString(path);
  const QStringList parts = text.split('/');
  if (QAction* action = findIn(window.menuBar()->actions(), parts, 0)) return {action, nullptr};
  for (QToolButton* button : window.findChildren<QToolButton*>()) {
    if (sameCaption(button->property("hint").toString(), text)) return {nullptr, button};
  }
  return {};
}

}  // namespace orlenta::app::ui
