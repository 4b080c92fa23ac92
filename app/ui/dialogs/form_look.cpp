#include "app/ui/dialogs/form_look.hpp"

#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "toolkit/text/conversion.hpp"

namespace orlenta::app::ui {

QFont formFont() {
  // Metric-compatible with the sans serif fonts the forms were drawn with; DejaVu Sans otherwise.
  static const char* const families[] = {"Liberation Sans", "Arimo", "DejaVu Sans"};
  const QStringList known = QFontDatabase::families();
  QFont font;
  for (const char* family : families) {
    if (known.contains(QString::fromLatin1(family))) {
      font.setFamily(QString::fromLatin1(family));
      break;
    }
  }
  font.setPointSize(8);
  return font;
}

void setUpForm(QDialog& dialog, const char* objectName, const QString& caption, const QColor& background) {
  dialog.setObjectName(QString::fromLatin1(objectName));
  dialog.setWindowTitle(caption);
  dialog.setFont(formFont());
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setModal(true);
  if (background.isValid()) setBackground(dialog, background);
}

void setBackground(QWidget& widget, const QColor& color) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, color);
  // Greyed-out captions stay readable on a grey form.
  const QColor grey(0x80, 0x80, 0x80);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, grey);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

void setTextColor(QWidget& widget, const QColor& color) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::ButtonText, color);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, color.lighter(160));
  widget.setPalette(palette);
}

void setBold(QWidget& widget, bool italic) {
  QFont font = widget.font();
  font.setBold(true);
  font.setItalic(italic);
  widget.setFont(font);
}

QLabel* plainLabel(QWidget* parent, const char* objectName, const QString& text) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
}

QLabel* headingPanel(QWidget* parent, const QString& text) {
  QLabel* panel = plainLabel(parent, "Panel1", text);
  panel->setAlignment(Qt::AlignCenter);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  setBackground(*panel, formColors::blue);
  setTextColor(*panel, formColors::yellow);
  QFont font = panel->font();
  font.setPointSize(12);
  font.setBold(true);
  font.setItalic(true);
  panel->setFont(font);
  panel->setFixedHeight(panel->fontMetrics().height() * 2 + 8);
  return panel;
}

QLineEdit* numberEdit(QWidget* parent, const char* objectName, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QString::fromLatin1(objectName));
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  return edit;
}

QPushButton* button(QWidget* parent, const char* objectName, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(objectName));
  b->setAutoDefault(false);
  return b;
}

QRadioButton* radioButton(QWidget* parent, const char* objectName, const QString& text) {
  auto* r = new QRadioButton(text, parent);
  r->setObjectName(QString::fromLatin1(objectName));
  return r;
}

std::int32_t integerIn(const QLineEdit& edit) { return text::strToInt(edit.text().toStdString()); }

QPushButton* graphButton(QWidget* parent) {
  QPushButton* b = button(parent, "BitBtn1", QStringLiteral("GRAPH"));
  setTextColor(*b, formColors::red);
  setBold(*b);
  b->setCursor(Qt::PointingHandCursor);
  b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("GRAPH")) * 2);
  return b;
}

}  // namespace orlenta::app::ui
