// TPanneau, the chart window: the chart of the loaded series with its fifteen slots, the tool
// panel, the status bar for readouts and the main menu from which every analysis starts. It
// shows what the add-in's workspace holds (ChartLink) and opens the dialogs over it.
//
//   TPanneau& w = session.chartWindow();      // made by createChartWindow, hidden
//   w.refreshFromWorkspace();                  // slots and title of the workspace onto Chart1
//   w.wireDialog(*w.MovAvg2, runMovingAverageDialog);   // enables the item; opens the dialog
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "app/series_slots.hpp"
#include "app/ui/chart_window/window_session.hpp"
#include "app/ui/common/dialog_context.hpp"
#include "app/ui/dialogs/last_graph.hpp"
#include "chart/model/color.hpp"
#include "chart/widget/chart_widget.hpp"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QToolButton;

namespace orlenta::app::ui {

// The window's standard dialogs, replaceable (tests, unattended runs).
struct StandardDialogs {
  std::function<bool(QPrinter&)> print;                              // PrintDialog1: true to print
  std::function<void(QPrinter&)> printerSetup;                       // PrinterSetupDialog1
  std::function<std::optional<QColor>(QColor)> chooseColor;          // ColorDialog1: the colour, or none
  std::function<void(QDialog&)> showModal;                           // the About box
  std::function<void(chart::ChartWidget&, const QString&)> preview;  // ChartPreviewer1 with its title
};
[[nodiscard]] StandardDialogs interactiveDialogs();
// Answers every standard dialog with Cancel and writes what it skipped to stderr.
[[nodiscard]] StandardDialogs unattendedDialogs();

// A dialog of the chart window: shows itself modally over the context and returns when closed.
using DialogRunner = std::function<void(DialogContext&)>;

inline constexpr const char* chartWindowCaption =
    "KALMO Technical Analysis for Excel (BETA version , Please report bugs)  ";
inline constexpr const char* closeQuestion = "Close the Trevalo Window?";
inline constexpr const char* previewTitle = "KALMO Technical Trevalo : PRINT PREVIEW";
inline constexpr const char* colorFailureMessage = "Color selection dialog failed to load.";

class TPanneau final : public QMainWindow, public ChartLink {
  Q_OBJECT

 public:
  explicit TPanneau(WindowSession& session);
  ~TPanneau() override;

  // ChartLink: the workspace's slots and title onto Chart1, then a repaint.
  void refreshFromWorkspace() override;
  void showLowerBand(std::span<const Slot> slots) override;

  // Opening a dialog: the checked copy of OBSY into the work series (nothing opens when it
  // fails), then the dialog shown modally over the workspace; however it ends, the add-in is
  // no longer busy and the chart shows the workspace again.
  void openDialog(const DialogRunner& run);
  // Enables a menu item and makes it open the dialog (in place of any it opened before).
  void wireDialog(QAction& item, DialogRunner run);
  // Start loaded a new series: the last GRAPH's report no longer belongs to it.
  void forgetLastGraph() { lastGraph_.reset(); }

  // The series of a slot on Chart1.
  [[nodiscard]] chart::Series& slotSeries(Slot slot);
  // The status bar's one panel.
  [[nodiscard]] std::string statusText() const;
  void setStatusText(const std::string& text);
  // Empties every slot whose name begins with X (all but OBSY) in the workspace and on the chart.
  void clearIndicatorSlots();
  // Lets the left axis span the whole height and hides the lower band's axis (Start).
  void restoreSingleBand();

  void setStandardDialogs(StandardDialogs dialogs) { dialogs_ = std::move(dialogs); }

  // Handlers, named after their component and event.
  void Exit1Click();
  void PrinterSetup1Click();
  void Print2Click();
  void PrintPreview1Click();
  void PlotSelection1Click();
  void OnSheet1Click();
  void AboxClick();
  void SpeedButton1Click();   // "Send To Excel"
  void SpeedButton4Click();   // "Reset Graph"
  void SpeedButton5Click();   // "Zoom"
  void SpeedButton6Click();   // "UnZoom"
  void SpeedButton11Click();  // "Change Graph Colors"
  void SpeedButton7Click();   // "Exit from KALMO"
  void Chart1MouseMove(int x, int y);
  void FormMouseMove(int x, int y);
  void FormDeactivate();
  void OBSYAfterDrawValues() { crossX = -1; }
  void drawCrosshair(int x, int y);

  // Prints the window's client area (chart, tool panel, status bar) on one page, scaled to fit
  // with its proportions kept, at the page's top-left corner.
  void printWindow(QPrinter& printer);

  // Closing: asks closeQuestion; Cancel keeps the window unless the add-in is being unloaded.
  void setClosingForUnload() { closingForUnload_ = true; }

  // Components.
  chart::ChartWidget* Chart1 = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* StatusBar1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton4 = nullptr;
  QToolButton* SpeedButton5 = nullptr;
  QToolButton* SpeedButton6 = nullptr;
  QToolButton* SpeedButton11 = nullptr;
  QToolButton* SpeedButton7 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* PrinterSetup1 = nullptr;
  QAction* Print2 = nullptr;
  QAction* PrintPreview1 = nullptr;
  QAction* PlotSelection1 = nullptr;
  QAction* MovAvg2 = nullptr;
  QAction* RSI2 = nullptr;
  QAction* MACD2 = nullptr;
  QAction* Cycle1 = nullptr;
  QAction* ARIMA1 = nullptr;
  QAction* BacktestReport1 = nullptr;
  QAction* WalkForward1 = nullptr;
  QAction* Tools1 = nullptr;
  QAction* OnSheet1 = nullptr;
  QAction* SaveConfig1 = nullptr;
  QAction* Abox = nullptr;

  // Fields.
  chart::AxisId indicatorAxis{};
  std::int32_t crossX = -1;
  std::int32_t crossY = 0;
  chart::Color crossColor = chart::colors::yellow;
  Qt::PenStyle crossStyle = Qt::SolidLine;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenu();
  void wireAnalyses();
  void buildToolPanel();
  void setUpChart();
  QToolButton* toolButton(const char* name, const char* hint, int picture, void (TPanneau::*handler)());
  void FormClose();
  [[nodiscard]] QPrinter& printer();

  WindowSession& session_;
  StandardDialogs dialogs_;
  std::unique_ptr<QPrinter> printer_;
  bool closingForUnload_ = false;
  std::optional<LastGraph> lastGraph_;  // what the last GRAPH of an indicator dialog drew
};

}  // namespace orlenta::app::ui
