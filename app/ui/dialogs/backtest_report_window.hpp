// The "Back-test Report" window: how the last GRAPH's "PAST PROFIT" was made, as a table of the
// report's figures, a table of its costs, buy-and-hold benchmark, risk figures and calendar years,
// and the run's equity curve beside the benchmark's; Ctrl+C copies the report as text, "Print..."
// prints the window. Given the dialogs' context, its "Costs" group re-runs the report with a
// commission and a slippage per side and the periods per year of the annualised figures.
#pragma once

#include <QDialog>
#include <QString>

#include "app/backtest_settings.hpp"
#include "app/ui/common/dialog_context.hpp"
#include "app/ui/dialogs/last_graph.hpp"
#include "toolkit/text/locale_settings.hpp"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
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
  // Without a context the costs group is disabled and the report is the graph's as it stands.
  BacktestReportWindow(const LastGraph& graph, const text::LocaleSettings& locale, DialogContext* context = nullptr);

  // "Apply": converts the costs boxes and re-runs the report of the graph's rule and parameters.
  void ApplyCostsClick();
  [[nodiscard]] const BacktestReport& report() const { return graph_.report; }

  // The report as text: the rule, its title, then one line per figure.
  [[nodiscard]] QString reportText() const { return text_; }
  // Puts reportText() on the clipboard.
  void copyReport();
  // The window scaled to fit the printer's page.
  void printTo(QPrinter& printer);

  QLabel* Heading;
  QTableWidget* ReportTable;
  QTableWidget* DetailsTable;
  chart::ChartWidget* EquityChart;
  QGroupBox* CostsGroup;
  QLineEdit* EditCommission;
  QCheckBox* CheckPercent;
  QLineEdit* EditSlippage;
  QLineEdit* EditPeriods;
  QPushButton* ApplyCosts;
  QPushButton* CopyButton;
  QPushButton* PrintButton;
  QPushButton* CloseButton;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Fills the tables, the chart and the text from graph_.
  void showReport();

  LastGraph graph_;
  const text::LocaleSettings& locale_;
  DialogContext* context_;
  std::optional<double> periodsSetting_;
  QString text_;
};

// Row heights from the font, columns to their contents, and a minimum size that shows them.
void fitTable(QTableWidget& table);

// Paints a widget on the printer's page, scaled to fit with its proportions kept.
void printWidget(QWidget& widget, QPrinter& printer);
// Asks for a printer with the standard dialog and prints the widget on it.
void printWidgetWithDialog(QWidget& widget);

}  // namespace orlenta::app::ui
