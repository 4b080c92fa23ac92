// TARIMAF, the Box-Jenkins window: the identification, forecast and estimation panels (at most
// one shown), the report area with its popup menu, the commands that write into it, and below it
// the chart pane with the picture of their results.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/arima_results.hpp"
#include "app/ui/arima_window/chart_pane.hpp"
#include "app/ui/arima_window/report_area.hpp"
#include "app/ui/common/dialog_context.hpp"
#include "arima/autocorrelation.hpp"
#include "arima/order_selection.hpp"
#include "arima/reports/forecast_report.hpp"
#include "arima/reports/panel_texts.hpp"

namespace orlenta::app::ui {

class TARIMAF final : public QDialog {
 public:
  explicit TARIMAF(DialogContext& context, QWidget* parent = nullptr);

  // The handlers; each shows an error that escapes it in a message box, as every handler does.
  // Popup menu items.
  void Identification1Click();
  void Estimation1Click();
  void Forecast1Click();
  void ResultstoExcel1Click();
  void SelectModel1Click();
  // "Show Chart" ticked or unticked: shows or hides the chart pane.
  void ShowChart1Click();
  // "Use last Estimated" changed.
  void CheckBox1Click();
  // "Estimate", "Calculate", "Forecast".
  void Button1Click();
  void Button2Click();
  void Button3Click();

  // The ranking of a finished search into the report area, the best model's AR and MA texts into
  // the estimation panel (shown); what "Select Model..." does when its dialog accepts.
  void showSelection(const arima::SelectionResult& result);

  // The panels as they stand.
  [[nodiscard]] arima::IdentificationPanelValues identificationValues() const;
  [[nodiscard]] arima::EstimationPanelValues estimationValues() const;
  [[nodiscard]] arima::ForecastPanelValues forecastValues() const;
  [[nodiscard]] ArimaPanel shownPanel() const;

  [[nodiscard]] ReportArea& report() { return report_; }

  // Identification panel.
  QFrame* IDPanel;
  QLineEdit* Edit3;
  QCheckBox* DIFIFLOG;
  QLineEdit* Edit6;
  QPushButton* Button2;
  // Forecast panel.
  QFrame* FORPanel;
  QLineEdit* Edit7;
  QLineEdit* Edit8;
  QCheckBox* CheckBox3;
  QLineEdit* Edit9;
  QCheckBox* CheckBox4;
  QLineEdit* Edit10;
  QPushButton* Button3;
  QCheckBox* CheckBox1;
  QLineEdit* Edit2;
  QLineEdit* Edit11;
  QComboBox* FORMethod;
  // Estimation panel.
  QFrame* ESTPanel;
  QLineEdit* ARED;
  QLineEdit* DIFED;
  QCheckBox* cstok;
  QLineEdit* MAED;
  QCheckBox* LOGOK;
  QLineEdit* NBF;
  QLineEdit* Edit1;
  QComboBox* ESTMethod;
  QPushButton* Button1;
  QCheckBox* BestStart;  // fit from the order selection's starts instead of 0.1
  // Report area, status bar and popup menu.
  ReportEdit* RichEdit1;
  QStatusBar* StatusBar1;
  QMenu* PopupMenu1;
  QAction* Identification1;
  QAction* Estimation1;
  QAction* Forecast1;
  QAction* ResultstoExcel1;
  QAction* SelectModel1;
  QAction* ShowChart1;  // enabled while the pane holds a picture
  // The report area over the chart pane, which shows the picture of the last command's results.
  QSplitter* reportSplitter;
  ChartPane* chartPane;

  // The 21 lines a fresh window shows.
  static QString helpText();

 private:
  template <class Handler>
  void guarded(Handler&& handler);
  void buildIdentificationPanel();
  void buildEstimationPanel();
  void buildForecastPanel();
  void buildPopupMenu();
  std::string dateColumnFormat();
  // The pane with a new picture, shown; or with none, hidden.
  void showPicture(const std::function<void(chart::Chart&)>& build);
  void clearPicture();
  void showCorrelogram(const std::vector<arima::CorrelogramRow>& rows, const std::string& subject);
  // The fan of a forecast of the work series the command read.
  void showForecast(const arima::ForecastResult& result, const RealVector& workSeries);
  // Whether the workspace has a date for each observation.
  [[nodiscard]] bool seriesHasDates() const;

  DialogContext& context_;
  ReportArea report_;
  std::optional<std::string> dateFormat_;  // read from the host at the first forecast export
  bool paneSized_ = false;                 // the splitter was given its first proportions
};

// The chart window's ARIMA command: creates the window from its defaults, hides its three
// panels, shows it modally and destroys it when it closes.
void runArimaWindow(DialogContext& context);

}  // namespace orlenta::app::ui
