// The look the add-in's dialogs share: the dialog font, the colour names of their forms, the blue
// heading panel, plain-text labels, edits and the red "GRAPH" button.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>

class QAbstractButton;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace orlenta::app::ui {

namespace formColors {
inline const QColor silver{0xC0, 0xC0, 0xC0};
inline const QColor blue{0x00, 0x00, 0xFF};
inline const QColor yellow{0xFF, 0xFF, 0x00};
inline const QColor red{0xFF, 0x00, 0x00};
inline const QColor purple{0x80, 0x00, 0x80};
inline const QColor teal{0x00, 0x80, 0x80};
inline const QColor light3d{0xE3, 0xE3, 0xE3};  // the light three-dimensional face colour
}  // namespace formColors

// The forms' font: the closest this system has to an 8 point sans serif screen font.
QFont formFont();

// Gives the dialog its caption, the forms' font and, when given, a background colour; makes it
// application-modal.
void setUpForm(QDialog& dialog, const char* objectName, const QString& caption, const QColor& background = QColor());

// Paints the widget's background (and keeps it painted) in a colour.
void setBackground(QWidget& widget, const QColor& color);
// The colour of a label's or button's text.
void setTextColor(QWidget& widget, const QColor& color);
// Makes the widget's font bold (and italic).
void setBold(QWidget& widget, bool italic = false);

// A label showing its text as plain text, never as markup.
QLabel* plainLabel(QWidget* parent, const char* objectName, const QString& text);
// The heading panel of a dialog: yellow bold italic text on blue, raised.
QLabel* headingPanel(QWidget* parent, const QString& text);
QLineEdit* numberEdit(QWidget* parent, const char* objectName, const QString& text);
// "GRAPH": red bold text, the hand cursor.
QPushButton* graphButton(QWidget* parent);
QPushButton* button(QWidget* parent, const char* objectName, const QString& text);
QRadioButton* radioButton(QWidget* parent, const char* objectName, const QString& text);

// The integer in an edit, converted as every box of the dialogs; throws the conversion error.
std::int32_t integerIn(const QLineEdit& edit);

}  // namespace orlenta::app::ui
