#include "app/ui/dialogs/backtest_report_window.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <type_traits>
#include <variant>

#include "app/backtest_text.hpp"
#include "app/refusal_guard.hpp"
#include "app/risk_text.hpp"
#include "app/ui/dialogs/form_look.hpp"
#include "app/ui/dialogs/handler_guard.hpp"
#include "chart/widget/chart_widget.hpp"
#include "toolkit/text/conversion.hpp"
#include "toolkit/text/number_format.hpp"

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

BacktestReportWindow::BacktestReportWindow(const LastGraph& graph, const text::LocaleSettings& locale,
                                           DialogContext* context)
    : QDialog(nullptr),
      Heading(plainLabel(this, "Heading", headingOf(graph))),
      ReportTable(new QTableWidget(this)),
      DetailsTable(new QTableWidget(this)),
      EquityChart(new chart::ChartWidget(this)),
      CostsGroup(new QGroupBox(QStringLiteral("Costs"), this)),
      EditCommission(numberEdit(CostsGroup, "EditCommission", {})),
      CheckPercent(new QCheckBox(QStringLiteral("% of the price"), CostsGroup)),
      EditSlippage(numberEdit(CostsGroup, "EditSlippage", {})),
      EditPeriods(numberEdit(CostsGroup, "EditPeriods", {})),
      ApplyCosts(button(CostsGroup, "ApplyCosts", QStringLiteral("Apply"))),
      CopyButton(button(this, "CopyButton", QStringLiteral("Copy"))),
      PrintButton(button(this, "PrintButton", QStringLiteral("Print..."))),
      CloseButton(button(this, "CloseButton", QStringLiteral("Close"))),
      graph_(graph),
      locale_(locale),
      context_(context) {
  setUpForm(*this, "BacktestReport", QStringLiteral("Back-test Report"));
  setBold(*Heading);
  Heading->setWordWrap(true);

  const TradingCosts& costs = graph.report.costs;
  EditCommission->setText(QString::fromStdString(text::formatGeneral(costs.commission, locale)));
  CheckPercent->setObjectName(QStringLiteral("CheckPercent"));
  CheckPercent->setChecked(costs.commissionInPercent);
  EditSlippage->setText(QString::fromStdString(text::formatGeneral(costs.slippage, locale)));
  EditPeriods->setPlaceholderText(QStringLiteral("from the dates"));
  CostsGroup->setObjectName(QStringLiteral("CostsGroup"));
  CostsGroup->setEnabled(context != nullptr);
  auto* costsGrid = new QGridLayout(CostsGroup);
  costsGrid->addWidget(plainLabel(CostsGroup, "LabelCommission", QStringLiteral("Commission per side")), 0, 0);
  costsGrid->addWidget(EditCommission, 0, 1);
  costsGrid->addWidget(CheckPercent, 0, 2);
  costsGrid->addWidget(plainLabel(CostsGroup, "LabelSlippage", QStringLiteral("Slippage per side (points)")), 1, 0);
  costsGrid->addWidget(EditSlippage, 1, 1);
  costsGrid->addWidget(plainLabel(CostsGroup, "LabelPeriods", QStringLiteral("Periods per year")), 2, 0);
  costsGrid->addWidget(EditPeriods, 2, 1);
  costsGrid->addWidget(ApplyCosts, 2, 2);

  ReportTable->setObjectName(QStringLiteral("ReportTable"));
  DetailsTable->setObjectName(QStringLiteral("DetailsTable"));
  for (QTableWidget* table : {ReportTable, DetailsTable}) {
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({QStringLiteral("Figure"), QStringLiteral("Value")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }

  EquityChart->setObjectName(QStringLiteral("EquityChart"));
  chart::Chart& c = EquityChart->chart();
  c.setTextSettings(locale);
  c.title().lines = {"Equity of the closed trades and the open position (blue), buy and hold (grey)"};
  c.left().setValueFormat("#,##0.00");
  if (graph.xDates) c.bottom().setDateTimeFormat(locale.shortDateFormat);
  c.addSeries("Equity", chart::SeriesKind::FastLine, chart::colors::blue).setXDateTime(graph.xDates);
  c.addSeries("Buy and Hold", chart::SeriesKind::FastLine, chart::Color::fromRgb(150, 150, 150))
      .setXDateTime(graph.xDates);
  EquityChart->setMinimumSize(360, 240);

  auto* tables = new QVBoxLayout;
  tables->addWidget(ReportTable, 1);
  tables->addWidget(DetailsTable, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(EquityChart, 1);
  right->addWidget(CostsGroup, 0);
  auto* body = new QHBoxLayout;
  body->addLayout(tables, 0);
  body->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CopyButton);
  buttons->addWidget(PrintButton);
  buttons->addWidget(CloseButton);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Heading);
  all->addLayout(body, 1);
  all->addLayout(buttons);
  resize(960, 640);
  showReport();

  ReportTable->installEventFilter(this);
  DetailsTable->installEventFilter(this);
  auto* copy = new QShortcut(QKeySequence::Copy, this);
  connect(copy, &QShortcut::activated, this, [this] { copyReport(); });
  connect(CopyButton, &QPushButton::clicked, this, [this] { copyReport(); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { printWidgetWithDialog(*this); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { accept(); });
  connect(ApplyCosts, &QPushButton::clicked, this, [this] { ApplyCostsClick(); });
}

void BacktestReportWindow::showReport() {
  const BacktestReport& report = graph_.report;
  const auto fill = [](QTableWidget& table, const std::vector<LabelledValue>& rows) {
    table.clearContents();
    table.setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      table.setItem(static_cast<int>(i), 0, cell(rows[i].label));
      table.setItem(static_cast<int>(i), 1, cell(rows[i].value));
    }
    fitTable(table);
  };
  fill(*ReportTable, backtestReportRows(report, locale_));

  std::optional<PeriodsPerYear> periods;
  RiskFigures risk;
  if (context_ != nullptr) {
    periods = periodsPerYear(context_->workspace, periodsSetting_);
    risk = workspaceRiskFigures(context_->workspace, report, periods);
  } else {
    risk = riskFigures(report);
  }
  std::vector<LabelledValue> details;
  const auto section = [&](const std::string& heading, const std::vector<LabelledValue>& rows) {
    details.push_back({heading, {}});
    details.insert(details.end(), rows.begin(), rows.end());
  };
  section("COSTS", costRows(report, locale_));
  section("BENCHMARK", benchmarkRows(report, locale_));
  section("RISK FIGURES", riskRows(risk, periods, locale_));
  const auto years = yearRows(risk, locale_);
  if (!years.empty()) {
    std::vector<LabelledValue> rows;
    for (std::size_t i = 1; i < years.size(); ++i) {
      const auto& y = years[i];
      rows.push_back({y[0] + " (positions " + y[1] + ")",
                      "profit " + y[3] + ", trades " + y[2] + ", buy and hold " + y[4] + ", max drawdown " + y[5]});
    }
    section("YEARS", rows);
  }
  fill(*DetailsTable, details);
  for (int row = 0; row < DetailsTable->rowCount(); ++row) {
    if (DetailsTable->item(row, 1)->text().isEmpty()) {
      QFont bold = DetailsTable->item(row, 0)->font();
      bold.setBold(true);
      DetailsTable->item(row, 0)->setFont(bold);
    }
  }

  chart::Chart& c = EquityChart->chart();
  chart::Series& equity = c.series(0);
  chart::Series& benchmark = c.series(1);
  equity.clear();
  benchmark.clear();
  const std::size_t n = std::min(graph_.x.size(), report.equity.size());
  for (std::size_t i = 0; i < n; ++i) equity.add(graph_.x[i], report.equity[i], {}, chart::colors::blue);
  for (std::size_t i = 0; i < std::min(n, report.benchmarkEquity.size()); ++i)
    benchmark.add(graph_.x[i], report.benchmarkEquity[i], {}, benchmark.color());
  EquityChart->refresh();

  text_ =
      headingOf(graph_) + QStringLiteral("\n") +
      QString::fromStdString(backtestReportText(report, locale_) + backtestDetailsText(report, risk, periods, locale_));
}

void BacktestReportWindow::ApplyCostsClick() {
  if (context_ == nullptr) return;
  runGuarded(context_->messages, [&] {
    TradingCosts costs;
    costs.commission = text::strToFloat(EditCommission->text().toStdString(), locale_);
    costs.commissionInPercent = CheckPercent->isChecked();
    costs.slippage = text::strToFloat(EditSlippage->text().toStdString(), locale_);
    const std::string periods = EditPeriods->text().trimmed().toStdString();
    std::optional<double> setting;
    if (!periods.empty()) setting = text::strToFloat(periods, locale_);
    showingRefusals(context_->messages, [&] { checkPeriodsPerYear(setting); });
    // The lines on the series the GRAPH computed them on (a transformation since leaves the report
    // as it was drawn), the prices as read.
    const Workspace& w = context_->workspace;
    RealVector series(static_cast<std::int64_t>(graph_.series.size()));
    std::copy(graph_.series.begin(), graph_.series.end(), series.data());
    const auto nobs = static_cast<std::int32_t>(std::min<std::int64_t>(series.size(), w.nobs));
    BacktestReport report;
    showingRefusals(context_->messages, [&] {
      report = std::visit(
          [&](const auto& p) {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, MovingAverageLengths>) {
              return movingAverageReport(series, w.values, nobs, p, costs);
            } else if constexpr (std::is_same_v<P, RsiParameters>) {
              return rsiReport(series, w.values, nobs, p, costs);
            } else {
              return macdReport(series, w.values, nobs, p, costs);
            }
          },
          graph_.parameters);
    });
    graph_.report = std::move(report);
    periodsSetting_ = setting;
    showReport();
  });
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
