#include "toolkit/ui/plain_text.hpp"

#include <QLabel>
#include <QWidget>

namespace orlenta::ui {

QString plain(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

void setPlainText(QLabel& label, const QString& text) {
  label.setTextFormat(Qt::PlainText);
  label.setText(text);
}

QString asRichText(const QString& text) {
  QString escaped = text.toHtmlEscaped();
  escaped.replace('\n', "<br>");
  return "<span style=\"white-space:pre\">" + escaped + "</span>";
}

void setPlainToolTip(QWidget& widget, const QString& text) {
  widget.setToolTip(text.isEmpty() ? text : asRichText(text));
}

}  // namespace orlenta::ui
