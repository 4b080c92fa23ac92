// The "Back-test Report" window: how the last GRAPH's "PAST PROFIT" was made, as a table of the
// report's figures and the run's equity curve; Ctrl+C copies the report as text, "Print..." prints
// the window.
#pragma once

#include <QDialog>
#include <QString>

#include "app/ui/dialogs/last_graph.hpp"
#include "toolkit/text/locale_settings.hpp"

class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace orlenta::chart {
class ChartWidget;
}

namespace orlenta::app::ui {

class BacktestReportWindow : public QDialog {
  Q_OBJECT
 public:
  BacktestReportWindow(const LastGraph& graph, const text::LocaleSettings& locale);

  // The report as text: the rule, its title, then one line per figure.
  [[nodiscard]] QString reportText() const { return text_; }
  // Puts reportText() on the clipboard.
  void copyReport();
  // The window scaled to fit the printer's page.
  void printTo(QPrinter& printer);

  QLabel* Heading;
  QTableWidget* ReportTable;
  chart::ChartWidget* EquityChart;
  QPushButton* CopyButton;
  QPushButton* PrintButton;
  QPushButton* CloseButton;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString text_;
};

// Row heights from the font, columns to their contents, and a minimum size that shows them.
void fitTable(QTableWidget& table);

// Paints a widget on the printer's page, scaled to fit with its proportions kept.
void printWidget(QWidget& widget, QPrinter& printer);
// Asks for a printer with the standard dialog and prints the widget on it.
void printWidgetWithDialog(QWidget& widget);

}  // namespace orlenta::app::ui
