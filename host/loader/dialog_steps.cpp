/*
 * Operates an open Qt dialog from text: fills its boxes, presses its buttons, triggers its popup
 * items and cancels it. dialogOnTop() finds the active modal dialog or gives null, and the steps
 * take a reference, so null must be ruled out first. Filling and pressing gather the visible
 * candidates, let theOne() settle on a single control by object name or caption, and then act on
 * it. Captions are compared through comparable(), applied to both sides. A name that fits nothing
 * or several controls, or a control that is disabled, ends the step with a std::runtime_error
 * before anything is changed.
 */
#include "host/loader/dialog_steps.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <climits>
#include <stdexcept>
#include <vector>

namespace orlenta::sheet::desktop {
namespace {

// A caption as it is compared: no accelerator marks, one space between words, no trailing
// colon or dots, lower case.
QString comparable(QString text) {
  // A doubled ampersand is a literal one, so it is parked as \x01 while the accelerator marks are
  // removed: "Save && &Close..." becomes "save & close".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  text = text.simplified();
  while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.'))) {
    text.chop(1);
    // Trimmed on every round, so that "Name :" loses the space before its colon as well.
    text = text.trimmed();
  }
  return text.toCaseFolded();
}

// A widget without text never matches, not even an empty name.
bool namedAs(const QString& text, const std::string& name) {
  return !text.isEmpty() && comparable(text) == comparable(QString::fromStdString(name));
}

std::string describe(const QWidget& dialog) {
  const QString title = dialog.windowTitle();
  return "the dialog \"" + (title.isEmpty() ? dialog.objectName() : title).toStdString() + "\"";
}

// isVisible() is also false when a parent is hidden, so controls on a tab page not shown are left
// out. Disabled controls stay in, which lets later steps report them as disabled rather than
// missing.
bool usable(const QWidget& widget) { return widget.isVisible(); }

bool isBox(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
         qobject_cast<const QComboBox*>(widget) != nullptr || qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
         qobject_cast<const QTextEdit*>(widget) != nullptr;
}

bool isCheckable(const QWidget* widget) {
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  return button != nullptr && button->isCheckable();
}

// A spin box's line edit and a combo box's belong to their box, not to the dialog's boxes.
bool partOfAnotherBox(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  return parent != nullptr && (qobject_cast<const QAbstractSpinBox*>(parent) != nullptr ||
                               qobject_cast<const QComboBox*>(parent) != nullptr);
}

// The search goes through all nested children, not just the dialog's direct ones.
std::vector<QWidget*> fillable(QWidget& dialog) {
  std::vector<QWidget*> found;
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    if ((isBox(widget) || isCheckable(widget)) && !partOfAnotherBox(widget) && usable(*widget)) found.push_back(widget);
  }
  return found;
}

// Widgets may have different parents; mapping them to the dialog makes their positions comparable.
QRect inDialog(const QWidget& widget, const QWidget& dialog) {
  return QRect(widget.mapTo(&dialog, QPoint(0, 0)), widget.size());
}

// The box a label captions: its buddy, else the nearest box to its right on its row.
QWidget* boxOfLabel(const QLabel& label, QWidget& dialog) {
  // A buddy is returned as it is, without checking that it is visible or a box.
  if (label.buddy() != nullptr) return label.buddy();
  const QRect caption = inDialog(label, dialog);
  QWidget* nearest = nullptr;
  int distance = INT_MAX;
  for (QWidget* widget : fillable(dialog)) {
    if (!isBox(widget)) continue;
    const QRect box = inDialog(*widget, dialog);
    // QRect::right() is left + width - 1: a label at 10 with width 50 ends at 59, so a box
    // starting at 60 has gap 1. The test below tolerates an overlap down to a gap of -2.
    const int gap = box.left() - caption.right();
    // Same row means that the label's vertical middle falls within the box's height, so differing
    // heights do not matter.
    const bool sameRow = box.top() <= caption.center().y() && caption.center().y() <= box.bottom();
    if (sameRow && gap >= -2 && gap < distance) {
      nearest = widget;
      distance = gap;
    }
  }
  return nearest;
}

std::string listOf(const std::vector<QWidget*>& widgets) {
  std::string list;
  for (const QWidget* widget : widgets) {
    if (!list.empty()) list += ", ";
    list += widget->objectName().isEmpty() ? std::string("(unnamed)") : widget->objectName().toStdString();
    QString caption;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) caption = button->text();
    if (!caption.isEmpty()) list += " \"" + caption.remove(QLatin1Char('&')).toStdString() + "\"";
  }
  return list.empty() ? std::string("none") : list;
}

// The one control that name means among candidates, by object name first, then by caption.
template <typename Captioned>
QWidget* theOne(const std::vector<QWidget*>& candidates, const std::string& name, Captioned captionedAs,
                const std::string& what, const QWidget& dialog) {
  // Object names must match exactly, including case, while captions are compared loosely.
  std::vector<QWidget*> byName;
  for (QWidget* widget : candidates) {
    if (widget->objectName() == QString::fromStdString(name)) byName.push_back(widget);
  }
  if (byName.size() == 1) return byName.front();
  std::vector<QWidget*> byCaption;
  // Captions are tried only when no object name matched. Two controls sharing the object name are
  // an error at once, even if a caption would single one out.
  if (byName.empty()) {
    for (QWidget* widget : candidates) {
      if (captionedAs(*widget, name)) byCaption.push_back(widget);
    }
    if (byCaption.size() == 1) return byCaption.front();
  }
  // Holds the matches of whichever stage decided, so the message lists the controls to choose
  // between.
  const std::vector<QWidget*>& several = byName.empty() ? byCaption : byName;
  if (several.empty()) {
    throw std::runtime_error("There is no " + what + " \"" + name + "\" in " + describe(dialog) + "; it has " +
                             listOf(candidates) + ".");
  }
  throw std::runtime_error("Several controls are \"" + name + "\" in " + describe(dialog) +
                           "; name one of them: " + listOf(several) + ".");
}

// Surrounding spaces and case are ignored, so " Yes " checks the box; a word in neither list
// throws instead of counting as off.
bool checkedFrom(const std::string& text, const std::string& name) {
  const QString value = QString::fromStdString(text).trimmed().toCaseFolded();
  for (const char* on : {"on", "1", "true", "yes", "checked"}) {
    if (value == QLatin1String(on)) return true;
  }
  for (const char* off : {"off", "0", "false", "no", "unchecked"}) {
    if (value == QLatin1String(off)) return false;
  }
  throw std::runtime_error("--set " + name + "=" + text + ": a check box takes on or off.");
}

// The control's type decides how the text is read. Values that do not fit are refused before the
// control is touched.
void fill(QWidget& control, const std::string& name, const std::string& text) {
  const QString value = QString::fromStdString(text);
  if (!control.isEnabled()) throw std::runtime_error("The box \"" + name + "\" is disabled.");
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    if (edit->isReadOnly()) throw std::runtime_error("The box \"" + name + "\" is read-only.");
    edit->setText(value);
  } else if (auto* spin = qobject_cast<QSpinBox*>(&control)) {
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    // Checked here because setValue() would silently clamp: for a box from 1 to 10, "12" throws
    // instead of becoming 10.
    if (!ok || number < spin->minimum() || number > spin->maximum()) {
      throw std::runtime_error("--set " + name + "=" + text + ": the box takes a whole number from " +
                               std::to_string(spin->minimum()) + " to " + std::to_string(spin->maximum()) + ".");
    }
    spin->setValue(number);
  } else if (auto* real = qobject_cast<QDoubleSpinBox*>(&control)) {
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok || number < real->minimum() || number > real->maximum()) {
      throw std::runtime_error("--set " + name + "=" + text + ": the box takes a number from " +
                               std::to_string(real->minimum()) + " to " + std::to_string(real->maximum()) + ".");
    }
    // The box rounds to its own number of decimals: with two, 2.456 is set as 2.46.
    real->setValue(number);
  } else if (auto* choice = qobject_cast<QComboBox*>(&control)) {
    int index = -1;
    for (int i = 0; i < choice->count() && index < 0; ++i) {
      // Items are compared like captions, so case and a trailing colon do not matter; the first
      // match wins.
      if (namedAs(choice->itemText(i), text)) index = i;
    }
    if (index >= 0) {
      choice->setCurrentIndex(index);
    } else if (choice->isEditable()) {
      // Text that matches no item is accepted as typed if the box is editable; otherwise the error
      // lists the items on offer.
      choice->setEditText(value);
    } else {
      QStringList items;
      for (int i = 0; i < choice->count(); ++i) items << choice->itemText(i);
      throw std::runtime_error("--set " + name + "=" + text + ": the choice offers " +
                               items.join(QStringLiteral(", ")).toStdString() + ".");
    }
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&control)) {
    plain->setPlainText(value);
  } else if (auto* rich = qobject_cast<QTextEdit*>(&control)) {
    rich->setPlainText(value);
  } else if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
    // Clicked as by hand, so that what the button runs on a change runs.
    if (button->isChecked() != checkedFrom(text, name)) button->click();
  }
}

}  // namespace

QWidget* dialogOnTop() { return QApplication::activeModalWidget(); }

void setInDialog(QWidget& dialog, const std::string& assignment) {
  // Split at the first equals sign, so the text may contain more: "formula==A1+B1" sets "formula"
  // to "=A1+B1". An empty text is allowed, and "title=" clears a line edit.
  const std::size_t equals = assignment.find('=');
  if (equals == std::string::npos) throw std::runtime_error("--set needs NAME=TEXT, not \"" + assignment + "\".");
  const std::string name = assignment.substr(0, equals);
  const std::string text = assignment.substr(equals + 1);
  // A checkable button carries its own caption; other boxes are matched through a visible label
  // that boxOfLabel() assigns to them.
  const auto captioned = [&dialog](QWidget& widget, const std::string& caption) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return namedAs(button->text(), caption);
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (usable(*label) && namedAs(label->text(), caption) && boxOfLabel(*label, dialog) == &widget) return true;
    }
    return false;
  };
  QWidget* control = theOne(fillable(dialog), name, captioned, "box", dialog);
  fill(*control, name, text);
}

void pressInDialog(QWidget& dialog, const std::string& caption) {
  std::vector<QWidget*> buttons;
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    // Check boxes and other checkable buttons are left to setInDialog(), which sets a state
    // instead of toggling it.
    if (usable(*button) && !button->isCheckable()) buttons.push_back(button);
  }
  const auto captioned = [](QWidget& widget, const std::string& name) {
    // The cast holds because the candidates were collected from QAbstractButton children alone.
    return namedAs(static_cast<QAbstractButton&>(widget).text(), name);
  };
  auto* button = static_cast<QAbstractButton*>(theOne(buttons, caption, captioned, "button", dialog));
  if (!button->isEnabled()) throw std::runtime_error("The button \"" + caption + "\" is disabled.");
  // click() runs the connected slots before it returns; if one of them opens another dialog with
  // exec(), this call waits until that dialog ends.
  button->click();
}

// Works on the menus' actions directly, so no menu has to be open or visible.
void pickPopupItem(QWidget& dialog, const std::string& item) {
  std::vector<QAction*> found;
  QStringList offered;
  for (const QMenu* menu : dialog.findChildren<QMenu*>()) {
    for (QAction* action : menu->actions()) {
      // An entry that opens a submenu is not an item itself; the submenu's own items are found
      // when it is among the dialog's descendants.
      if (action->isSeparator() || action->menu() != nullptr) continue;
      // Works on a copy because remove() changes the string in place.
      offered << QString(action->text()).remove(QLatin1Char('&'));
      // Object name and caption count equally here: one item named "copy" and another captioned
      // "Copy" make "copy" ambiguous.
      if (action->objectName() == QString::fromStdString(item) || namedAs(action->text(), item))
        found.push_back(action);
    }
  }
  if (found.empty()) {
    throw std::runtime_error(
        "There is no popup item \"" + item + "\" in " + describe(dialog) + "; it offers " +
        (offered.isEmpty() ? std::string("none") : offered.join(QStringLiteral(", ")).toStdString()) + ".");
  }
  if (found.size() > 1)
    throw std::runtime_error("Several popup items are \"" + item + "\" in " + describe(dialog) + ".");
  if (!found.front()->isEnabled()) throw std::runtime_error("The popup item \"" + item + "\" is disabled.");
  // trigger() activates the action as choosing it from the menu would, including its connected
  // slots.
  found.front()->trigger();
}

// Prefers the dialog's own Cancel button, so that whatever is connected to it runs.
void cancelDialog(QWidget& dialog) {
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    if (usable(*button) && button->isEnabled() && !button->isCheckable() && namedAs(button->text(), "Cancel")) {
      button->click();
      // A click may leave the dialog open; the search then goes on and ends in the fallback below.
      if (!dialog.isVisible()) return;
    }
  }
  // Also reached when no button is captioned "Cancel", for example in a translated dialog.
  // reject() makes exec() return Rejected; a widget that is no QDialog has no such result and is
  // closed.
  if (auto* modal = qobject_cast<QDialog*>(&dialog)) {
    modal->reject();
  } else {
    dialog.close();
  }
}

}  // namespace orlenta::sheet::desktop
