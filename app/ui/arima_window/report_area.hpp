// The Box-Jenkins window's report area as the engine writes to it: plain text lines in the colour
// chosen last, in the report style once a command has applied it.
#pragma once

#include <QColor>
#include <QFont>
#include <QTextCharFormat>
#include <QTextEdit>

#include "arima/report_sink.hpp"

namespace orlenta::app::ui {

// The text area of the window: plain text only, no word wrap, Return keys ignored.
class ReportEdit final : public QTextEdit {
 public:
  explicit ReportEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A ReportSink over a ReportEdit. Text goes in through QTextCursor::insertText, never as markup.
class ReportArea final : public arima::ReportSink {
 public:
  explicit ReportArea(QTextEdit& edit);

  void clear() override;
  void appendLine(std::string_view line) override;
  void setColour(arima::ReportColour colour) override;
  void applyReportStyle() override;

  // The font of a fresh window (bold Courier, 13 pixels) and of the reports (10 points).
  static QFont initialFont();
  static QFont reportFont();

 private:
  QTextEdit& edit_;
  QTextCharFormat format_;
};

}  // namespace orlenta::app::ui
