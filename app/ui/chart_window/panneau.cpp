#include "app/ui/chart_window/panneau.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <iostream>

#include "app/pictures/chart_window_style.hpp"
#include "app/ui/arima_window/arima_window.hpp"
#include "app/ui/chart_window/about_box.hpp"
#include "app/ui/chart_window/addin_session.hpp"
#include "app/ui/chart_window/readouts.hpp"
#include "app/ui/chart_window/tool_pictures.hpp"
#include "app/ui/dialogs/dialogs.hpp"
#include "chart/widget/qt_conversions.hpp"
#include "numeric/refusal.hpp"
#include "toolkit/ui/event_guard.hpp"
#include "toolkit/ui/message_service.hpp"
#include "toolkit/ui/plain_text.hpp"

namespace orlenta::app::ui {
namespace {

constexpr int toolPanelWidth = 30;
constexpr int toolButtonSide = 25;
constexpr int statusBarHeight = 25;

// The chart's series index of a slot (the slots are the chart's series in slot order).
std::size_t seriesIndex(Slot slot) { return static_cast<std::size_t>(slot); }

}  // namespace

StandardDialogs interactiveDialogs() {
  StandardDialogs d;
  d.print = [](QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
  };
  d.printerSetup = [](QPrinter& printer) {
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    dialog.exec();
  };
  d.chooseColor = [](QColor initial) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };
  d.showModal = [](QDialog& dialog) { dialog.exec(); };
  d.preview = [](chart::ChartWidget& chart, const QString& title) { chart.printPreview(title); };
  return d;
}

StandardDialogs unattendedDialogs() {
  StandardDialogs d;
  d.print = [](QPrinter&) {
    std::cerr << "Orlenta: Print [Cancel]\n";
    return false;
  };
  d.printerSetup = [](QPrinter&) { std::cerr << "Orlenta: Printer Setup [Cancel]\n"; };
  d.chooseColor = [](QColor) -> std::optional<QColor> {
    std::cerr << "Orlenta: Change Graph Colors [Cancel]\n";
    return std::nullopt;
  };
  d.showModal = [](QDialog& dialog) {
    std::cerr << "Orlenta: " << dialog.windowTitle().toStdString();
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) std::cerr << " | " << label->text().toStdString();
    }
    std::cerr << " [OK]\n";
  };
  d.preview = [](chart::ChartWidget&, const QString& title) {
    std::cerr << "Orlenta: " << title.toStdString() << " [Close]\n";
  };
  return d;
}

TPanneau::TPanneau(AddinSession& session) : session_(session), dialogs_(interactiveDialogs()) {
  setObjectName("Panneau");
  setWindowTitle(chartWindowCaption);
  setWindowIcon(toolPicture(ToolPicture::windowIcon));
  setCursor(Qt::CrossCursor);
  setMouseTracking(true);

  auto* central = new QWidget(this);
  central->setObjectName("PanneauClient");
  central->setMouseTracking(true);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  Panel1 = new QWidget(central);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedWidth(toolPanelWidth);
  Panel1->setMouseTracking(true);
  row->addWidget(Panel1);
  Chart1 = new chart::ChartWidget(central);
  Chart1->setObjectName("Chart1");
  Chart1->setCursor(Qt::CrossCursor);
  row->addWidget(Chart1, 1);
  setCentralWidget(central);

  StatusBar1 = new QLabel(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setTextFormat(Qt::PlainText);
  StatusBar1->setMouseTracking(true);
  statusBar()->setSizeGripEnabled(false);
  statusBar()->setFixedHeight(statusBarHeight);
  statusBar()->addWidget(StatusBar1, 1);
  statusBar()->setMouseTracking(true);

  buildMenu();
  wireAnalyses();
  buildToolPanel();
  setUpChart();
  for (QWidget* surface : {static_cast<QWidget*>(central), Panel1, static_cast<QWidget*>(statusBar()),
                           static_cast<QWidget*>(StatusBar1)}) {
    surface->installEventFilter(this);
  }

  resize(825, 570);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - QPoint(825 / 2, 570 / 2));
  }
}

TPanneau::~TPanneau() = default;

void TPanneau::buildMenu() {
  QMenuBar* bar = menuBar();
  auto item = [this](QMenu* menu, const char* name, const char* caption, void (TPanneau::*handler)()) {
    QAction* action = menu != nullptr ? menu->addAction(caption) : menuBar()->addAction(caption);
    action->setObjectName(name);
    if (handler != nullptr) {
      connect(action, &QAction::triggered, this,
              [this, handler] { session_.guard([this, handler] { (this->*handler)(); }); });
    } else {
      action->setEnabled(false);
    }
    return action;
  };
  Exit1 = item(nullptr, "Exit1", "Exit", &TPanneau::Exit1Click);
  QMenu* print = bar->addMenu("Print");
  print->setObjectName("Print1");
  PrinterSetup1 = item(print, "PrinterSetup1", "Printer Setup...", &TPanneau::PrinterSetup1Click);
  Print2 = item(print, "Print2", "Print...", &TPanneau::Print2Click);
  PrintPreview1 = item(print, "PrintPreview1", "Print Preview", &TPanneau::PrintPreview1Click);
  PlotSelection1 = item(nullptr, "PlotSelection1", "Plot Selection", &TPanneau::PlotSelection1Click);
  QMenu* indicators = bar->addMenu("Indicators");
  indicators->setObjectName("Indicators1");
  // The analysis dialogs: disabled until wired with wireDialog.
  MovAvg2 = item(indicators, "MovAvg2", "MovAvg", nullptr);
  RSI2 = item(indicators, "RSI2", "RSI", nullptr);
  MACD2 = item(indicators, "MACD2", "MACD", nullptr);
  Cycle1 = item(indicators, "Cycle1", "Cycle", nullptr);
  ARIMA1 = item(indicators, "ARIMA1", "ARIMA", nullptr);
  indicators->addSeparator();
  BacktestReport1 = item(indicators, "BacktestReport1", "Back-test Report", nullptr);
  WalkForward1 = item(indicators, "WalkForward1", "Walk-Forward...", nullptr);
  Tools1 = item(nullptr, "Tools1", "Transform", nullptr);
  QMenu* action = bar->addMenu("Action");
  action->setObjectName("Action1");
  OnSheet1 = item(action, "OnSheet1", "On Sheet", &TPanneau::OnSheet1Click);
  SaveConfig1 = item(action, "SaveConfig1", "Save Config", nullptr);
  Abox = item(nullptr, "Abox", "About", &TPanneau::AboxClick);
}

QToolButton* TPanneau::toolButton(const char* name, const char* hint, int picture, void (TPanneau::*handler)()) {
  auto* button = new QToolButton(Panel1);
  button->setObjectName(name);
  button->setFixedSize(toolButtonSide, toolButtonSide);
  button->setIconSize(QSize(19, 19));
  button->setIcon(toolPicture(static_cast<ToolPicture>(picture)));
  button->setAutoRaise(true);
  orlenta::ui::setPlainToolTip(*button, QString::fromUtf8(hint));
  button->setProperty("hint", QString::fromUtf8(hint));
  connect(button, &QToolButton::clicked, this,
          [this, handler] { session_.guard([this, handler] { (this->*handler)(); }); });
  return button;
}

void TPanneau::buildToolPanel() {
  auto* column = new QVBoxLayout(Panel1);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);
  SpeedButton1 = toolButton("SpeedButton1", "Send To Excel", static_cast<int>(ToolPicture::sendToSheet),
                            &TPanneau::SpeedButton1Click);
  SpeedButton4 = toolButton("SpeedButton4", "Reset Graph", static_cast<int>(ToolPicture::resetGraph),
                            &TPanneau::SpeedButton4Click);
  SpeedButton5 =
      toolButton("SpeedButton5", "Zoom", static_cast<int>(ToolPicture::zoomIn), &TPanneau::SpeedButton5Click);
  SpeedButton6 =
      toolButton("SpeedButton6", "UnZoom", static_cast<int>(ToolPicture::zoomOut), &TPanneau::SpeedButton6Click);
  SpeedButton11 = toolButton("SpeedButton11", "Change Graph Colors", static_cast<int>(ToolPicture::graphColors),
                             &TPanneau::SpeedButton11Click);
  SpeedButton7 = toolButton("SpeedButton7", "Exit from KALMO", static_cast<int>(ToolPicture::exitWindow),
                            &TPanneau::SpeedButton7Click);
  for (QToolButton* b : {SpeedButton1, SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton11, SpeedButton7}) {
    column->addWidget(b);
  }
  column->addStretch(1);
}

void TPanneau::setUpChart() {
  chart::Chart& chart = Chart1->chart();
  pictures::applyChartWindowStyle(chart);
  chart.zoomSettings().mouseEnabled = true;
  chart.zoomSettings().animated = true;
  chart.zoomSettings().steps = 12;
  for (const Slot slot : allSlots) {
    chart::Series& series =
        chart.addSeries(std::string(slotName(slot)), chart::SeriesKind::FastLine, pictures::slotColor(slot));
    series.setXDateTime(pictures::slotHasDateTimes(slot, true));
    series.setMarksVisible(false);
  }
  indicatorAxis = chart.addVerticalAxis();
  chart.axis(indicatorAxis).setValueFormat("#,##0.###");
  chart.axis(indicatorAxis).setVisible(false);
  slotSeries(Slot::OBSY).setAfterDraw([this] { OBSYAfterDrawValues(); });
  connect(Chart1, &chart::ChartWidget::mouseMoved, this, [this](QPoint p, Qt::MouseButtons, Qt::KeyboardModifiers) {
    session_.guard([this, p] { Chart1MouseMove(p.x(), p.y()); });
  });
}

chart::Series& TPanneau::slotSeries(Slot slot) { return Chart1->chart().series(seriesIndex(slot)); }

std::string TPanneau::statusText() const { return StatusBar1->text().toStdString(); }

void TPanneau::setStatusText(const std::string& text) { StatusBar1->setText(orlenta::ui::plain(text)); }

void TPanneau::refreshFromWorkspace() {
  const Workspace& workspace = session_.workspace();
  chart::Chart& chart = Chart1->chart();
  for (const Slot slot : allSlots) {
    chart::Series& series = slotSeries(slot);
    series.clear();
    if (slot == Slot::OBSY) series.setXDateTime(workspace.columnCount >= 2);
    for (const SlotPoint& p : workspace.slots.points(slot)) series.add(p.x, p.y);
  }
  chart.title().lines = {workspace.title};
  Chart1->refresh();
}

void TPanneau::showLowerBand(std::span<const Slot> slots) {
  chart::Chart& chart = Chart1->chart();
  chart::Axis& band = chart.axis(indicatorAxis);
  band.setVisible(true);
  band.setPositions(pictures::lowerBandStart, 100.0);
  chart.left().setPositions(0.0, pictures::upperBandEnd);
  for (const Slot slot : slots) slotSeries(slot).setVerticalAxis(indicatorAxis);
  Chart1->refresh();
}

void TPanneau::clearIndicatorSlots() {
  session_.workspace().slots.clearIndicatorSlots();
  for (const Slot slot : allSlots) {
    if (slot != Slot::OBSY) slotSeries(slot).clear();
  }
}

void TPanneau::restoreSingleBand() {
  chart::Chart& chart = Chart1->chart();
  chart.axis(indicatorAxis).setVisible(false);
  chart.left().setPositions(0.0, 100.0);
}

void TPanneau::openDialog(const DialogRunner& run) {
  (void)session_.syncWorkSeriesFromChart();
  const AddinSession::BusyScope busy(session_);
  DialogContext context{session_.workspace(), *this, session_.messages(), session_.locale(), session_.hostOrNull()};
  context.threads = session_.searchThreads();
  struct Cleanup {
    TPanneau& window;
    ~Cleanup() {
      // Dialogs released with deleteLater go now; the chart shows the workspace again.
      orlenta::ui::guarded([this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.refreshFromWorkspace();
      });
    }
  } cleanup{*this};
  run(context);
}

void TPanneau::wireAnalyses() {
  wireDialog(*MovAvg2, [this](DialogContext& c) { runMovingAverageDialog(c, lastGraph_); });
  wireDialog(*RSI2, [this](DialogContext& c) { runRsiDialog(c, lastGraph_); });
  wireDialog(*MACD2, [this](DialogContext& c) { runMacdDialog(c, lastGraph_); });
  wireDialog(*ARIMA1, [](DialogContext& c) { runArimaWindow(c); });
  wireDialog(*BacktestReport1, [this](DialogContext& c) { runBacktestReport(c, lastGraph_); });
  wireDialog(*WalkForward1, [this](DialogContext& c) { runWalkForwardDialog(c, lastGraph_); });
  wireDialog(*Tools1, [](DialogContext& c) { runTransformDialog(c); });
}

void TPanneau::wireDialog(QAction& item, DialogRunner run) {
  item.setEnabled(true);
  disconnect(&item, &QAction::triggered, this, nullptr);  // one dialog per item
  connect(&item, &QAction::triggered, this,
          [this, run = std::move(run)] { session_.guard([this, &run] { openDialog(run); }); });
}

QPrinter& TPanneau::printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void TPanneau::Exit1Click() { close(); }

void TPanneau::SpeedButton7Click() { Exit1Click(); }

void TPanneau::PrinterSetup1Click() {
  const AddinSession::BusyScope busy(session_);
  dialogs_.printerSetup(printer());
}

void TPanneau::Print2Click() {
  const AddinSession::BusyScope busy(session_);
  QPrinter& page = printer();
  if (!dialogs_.print(page)) return;
  printWindow(page);
}

void TPanneau::printWindow(QPrinter& printer) {
  // The client area: everything below the menu bar.
  const int top = menuBar()->isVisible() ? menuBar()->height() : 0;
  const QPixmap client = grab(QRect(0, top, width(), height() - top));
  QPainter painter;
  if (!painter.begin(&printer)) throw Refusal("The printer could not be started.");
  const QRectF pageRect = printer.pageLayout().paintRectPixels(printer.resolution());
  const QSizeF size = client.deviceIndependentSize();
  const double scale = std::min(pageRect.width() / size.width(), pageRect.height() / size.height());
  painter.drawPixmap(QRectF(0, 0, size.width() * scale, size.height() * scale), client, client.rect());
  painter.end();
}

void TPanneau::PrintPreview1Click() {
  const AddinSession::BusyScope busy(session_);
  dialogs_.preview(*Chart1, previewTitle);
}

void TPanneau::PlotSelection1Click() { session_.host().run("Start"); }

void TPanneau::OnSheet1Click() { session_.onSheet(); }

void TPanneau::SpeedButton1Click() { OnSheet1Click(); }

void TPanneau::AboxClick() {
  const std::uint64_t memory = session_.totalMemory();
  const AddinSession::BusyScope busy(session_);
  struct Repaint {
    chart::ChartWidget& chart;
    ~Repaint() {
      orlenta::ui::guarded([this] { chart.refresh(); });
    }
  } repaint{*Chart1};
  TAboutBox box(this);
  const host::HostApplication& app = session_.host();
  orlenta::ui::setPlainText(*box.LabInfo, orlenta::ui::plain(labInfoText(app.version(), app.operatingSystem())));
  orlenta::ui::setPlainText(*box.PhysMem, orlenta::ui::plain(physMemText(memory, session_.locale())));
  dialogs_.showModal(box);
}

void TPanneau::SpeedButton11Click() {
  try {
    const AddinSession::BusyScope busy(session_);
    const std::optional<QColor> chosen = dialogs_.chooseColor(Chart1->backOrButtonFace());
    if (!chosen) return;
    Chart1->chart().setBackColor(chart::fromQColor(*chosen));
    Chart1->refresh();
    raise();
    activateWindow();
  } catch (...) {
    session_.messages().showMessage(colorFailureMessage);
  }
}

void TPanneau::SpeedButton5Click() { Chart1->zoomPercent(115.0); }

void TPanneau::SpeedButton6Click() { Chart1->zoomPercent(100.0 / 1.15); }

void TPanneau::SpeedButton4Click() {
  Chart1->undoZoom();
  Chart1->refresh();
}

void TPanneau::drawCrosshair(int x, int y) { Chart1->drawCrosshair(x, y, crossColor, crossStyle); }

void TPanneau::Chart1MouseMove(int x, int y) {
  if (crossX != -1) {
    drawCrosshair(crossX, crossY);
    crossX = -1;
  }
  const chart::RectF plot = Chart1->chart().plotRect();
  if (!plot.contains(x, y)) return;
  drawCrosshair(x, y);
  crossX = x;
  crossY = y;
  setStatusText(chartReadout(Chart1->chart(), slotSeries(Slot::OBSY), slotSeries(Slot::XRSI), indicatorAxis, x, y));
}

void TPanneau::FormMouseMove(int x, int y) {
  setStatusText(
      windowReadout(Chart1->chart(), slotSeries(Slot::XMA1), session_.workspace().nobs, x, y, session_.locale()));
}

void TPanneau::FormDeactivate() {
  if (QWidget* grabber = QWidget::mouseGrabber(); grabber != nullptr && isAncestorOf(grabber)) {
    grabber->releaseMouse();
  }
}

bool TPanneau::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const QPoint at = widget->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint());
    session_.guard([this, at] { FormMouseMove(at.x(), at.y()); });
  }
  return QMainWindow::eventFilter(watched, event);
}

void TPanneau::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) FormDeactivate();
  QMainWindow::changeEvent(event);
}

void TPanneau::closeEvent(QCloseEvent* event) {
  // FormCloseQuery: a plain question; during unload the answer does not keep the window.
  orlenta::ui::Message question{orlenta::ui::MessageKind::question, "Orlenta", closeQuestion, {"OK", "Cancel"}, 0, 1};
  const bool ok = orlenta::ui::messageService().show(question) == 0;
  if (!ok && !closingForUnload_) {
    event->ignore();
    return;
  }
  event->accept();
  FormClose();
}

void TPanneau::FormClose() {
  // Released once control is back in the event loop (the session deletes it at unload at the latest).
  session_.chartWindowClosed();
}

}  // namespace orlenta::app::ui
