#include "app/ui/dialogs/backtest_report_window.hpp"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/backtest_text.hpp"
#include "app/ui/dialogs/form_look.hpp"
#include "chart/widget/chart_widget.hpp"

namespace orlenta::app::ui {

namespace {

QString headingOf(const LastGraph& g) {
  const std::string parameters = std::visit([](const auto& p) { return combinationText(p); }, g.parameters);
  const std::string_view name = ruleName(g.rule);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) + QStringLiteral(" ") +
         QString::fromStdString(parameters) + QStringLiteral("\n") + QString::fromStdString(g.title);
}

QTableWidgetItem* cell(const std::string& text) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

void fitTable(QTableWidget& table) {
  table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 6);
  table.resizeColumnsToContents();
  table.horizontalHeader()->setStretchLastSection(true);
  const int frame = 2 * table.frameWidth();
  table.setMinimumWidth(table.horizontalHeader()->length() + table.verticalScrollBar()->sizeHint().width() + frame);
  const int rows = std::min(table.rowCount(), 14);
  table.setMinimumHeight(table.horizontalHeader()->sizeHint().height() +
                         rows * table.verticalHeader()->defaultSectionSize() + frame);
}

void printWidget(QWidget& widget, QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return;
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QSize size = widget.size();
  if (size.isEmpty()) return;
  const double scale = std::min(page.width() / size.width(), page.height() / size.height());
  painter.scale(scale, scale);
  widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  painter.end();
}

void printWidgetWithDialog(QWidget& widget) {
  QPrinter printer;
  QPrintDialog dialog(&printer, &widget);
  if (dialog.exec() == QDialog::Accepted) printWidget(widget, printer);
}

BacktestReportWindow::BacktestReportWindow(const LastGraph& graph, const text::LocaleSettings& locale)
    : QDialog(nullptr),
      Heading(plainLabel(this, "Heading", headingOf(graph))),
      ReportTable(new QTableWidget(this)),
      EquityChart(new chart::ChartWidget(this)),
      CopyButton(button(this, "CopyButton", QStringLiteral("Copy"))),
      PrintButton(button(this, "PrintButton", QStringLiteral("Print..."))),
      CloseButton(button(this, "CloseButton", QStringLiteral("Close"))) {
  setUpForm(*this, "BacktestReport", QStringLiteral("Back-test Report"));
  setBold(*Heading);
  Heading->setWordWrap(true);
  text_ = headingOf(graph) + QStringLiteral("\n") + QString::fromStdString(backtestReportText(graph.report, locale));

  const auto rows = backtestReportRows(graph.report, locale);
  ReportTable->setObjectName(QStringLiteral("ReportTable"));
  ReportTable->setColumnCount(2);
  ReportTable->setRowCount(static_cast<int>(rows.size()));
  ReportTable->setHorizontalHeaderLabels({QStringLiteral("Figure"), QStringLiteral("Value")});
  ReportTable->verticalHeader()->hide();
  ReportTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ReportTable->setItem(static_cast<int>(i), 0, cell(rows[i].label));
    ReportTable->setItem(static_cast<int>(i), 1, cell(rows[i].value));
  }
  fitTable(*ReportTable);

  EquityChart->setObjectName(QStringLiteral("EquityChart"));
  chart::Chart& c = EquityChart->chart();
  c.setTextSettings(locale);
  c.title().lines = {"Equity of the closed trades and the open position"};
  c.left().setValueFormat("#,##0.00");
  if (graph.xDates) c.bottom().setDateTimeFormat(locale.shortDateFormat);
  chart::Series& equity = c.addSeries("Equity", chart::SeriesKind::FastLine, chart::colors::blue);
  equity.setXDateTime(graph.xDates);
  const std::size_t n = std::min(graph.x.size(), graph.report.equity.size());
  for (std::size_t i = 0; i < n; ++i) equity.add(graph.x[i], graph.report.equity[i], {}, chart::colors::blue);
  EquityChart->setMinimumSize(360, 240);
  EquityChart->refresh();

  auto* body = new QHBoxLayout;
  body->addWidget(ReportTable, 0);
  body->addWidget(EquityChart, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CopyButton);
  buttons->addWidget(PrintButton);
  buttons->addWidget(CloseButton);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Heading);
  all->addLayout(body, 1);
  all->addLayout(buttons);
  resize(900, 480);

  ReportTable->installEventFilter(this);
  auto* copy = new QShortcut(QKeySequence::Copy, this);
  connect(copy, &QShortcut::activated, this, [this] { copyReport(); });
  connect(CopyButton, &QPushButton::clicked, this, [this] { copyReport(); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { printWidgetWithDialog(*this); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { accept(); });
}

bool BacktestReportWindow::eventFilter(QObject* watched, QEvent* event) {
  // The table would copy its current cell only: Ctrl+C copies the whole report.
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
      if (event->type() == QEvent::KeyPress) copyReport();
      event->accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void BacktestReportWindow::copyReport() { QApplication::clipboard()->setText(text_); }

void BacktestReportWindow::printTo(QPrinter& printer) { printWidget(*this, printer); }

}  // namespace orlenta::app::ui
