#include "app/ui/arima_window/report_area.hpp"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace orlenta::app::ui {

ReportEdit::ReportEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  setReadOnly(false);
  viewport()->setCursor(Qt::ArrowCursor);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  setPalette(colours);
  setFont(ReportArea::initialFont());
}

void ReportEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

ReportArea::ReportArea(QTextEdit& edit) : edit_(edit) {
  format_.setFont(initialFont());
  format_.setForeground(Qt::black);
}

QFont ReportArea::initialFont() {
  QFont font("Courier");
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(13);
  font.setBold(true);
  return font;
}

QFont ReportArea::reportFont() {
  QFont font("Courier");
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(10);
  font.setBold(true);
  return font;
}

void ReportArea::clear() {
  edit_.clear();
  edit_.setCurrentCharFormat(format_);
}

void ReportArea::appendLine(std::string_view line) {
  QTextCursor cursor(edit_.document());
  cursor.movePosition(QTextCursor::End);
  if (!edit_.document()->isEmpty()) cursor.insertBlock(cursor.blockFormat(), format_);
  cursor.insertText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())), format_);
  edit_.setCurrentCharFormat(format_);
}

void ReportArea::setColour(arima::ReportColour colour) {
  format_.setForeground(colour == arima::ReportColour::red ? QColor(Qt::red) : QColor(Qt::black));
  edit_.setCurrentCharFormat(format_);
}

void ReportArea::applyReportStyle() {
  const QFont font = reportFont();
  edit_.setFont(font);
  format_.setFont(font);
  edit_.setCurrentCharFormat(format_);
}

}  // namespace orlenta::app::ui
