#include "app/ui/dialogs/walk_forward_form.hpp"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/backtest_text.hpp"
#include "app/costed_backtests.hpp"
#include "app/dialog_defaults.hpp"
#include "app/indicators.hpp"
#include "app/risk_text.hpp"
#include "app/ui/dialogs/backtest_report_window.hpp"
#include "app/ui/dialogs/form_look.hpp"
#include "app/ui/dialogs/handler_guard.hpp"
#include "chart/widget/chart_widget.hpp"
#include "toolkit/text/conversion.hpp"
#include "toolkit/text/number_format.hpp"

namespace orlenta::app::ui {

namespace {

QTableWidgetItem* cell(const std::string& text, bool right) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

WalkForwardForm::WalkForwardForm(DialogContext& context, const std::optional<LastGraph>& lastGraph)
    : RunGuardedDialog(nullptr),
      RuleMovingAverages(radioButton(this, "RuleMovingAverages", QStringLiteral("Moving Averages"))),
      RuleRsi(radioButton(this, "RuleRsi", QStringLiteral("RSI"))),
      RuleMacd(radioButton(this, "RuleMacd", QStringLiteral("MACD"))),
      EditWindows(numberEdit(this, "EditWindows", QString::number(WalkForwardOptions{}.windows))),
      EditInSample(numberEdit(this, "EditInSample", QString())),
      CheckAnchored(new QCheckBox(QStringLiteral("Anchored windows"), this)),
      RangeLabels{plainLabel(this, "RangeLabel1", {}), plainLabel(this, "RangeLabel2", {}),
                  plainLabel(this, "RangeLabel3", {})},
      RangeFrom{numberEdit(this, "RangeFrom1", {}), numberEdit(this, "RangeFrom2", {}),
                numberEdit(this, "RangeFrom3", {})},
      RangeTo{numberEdit(this, "RangeTo1", {}), numberEdit(this, "RangeTo2", {}), numberEdit(this, "RangeTo3", {})},
      EditCommission(numberEdit(this, "EditCommission", QStringLiteral("0"))),
      CheckPercent(new QCheckBox(QStringLiteral("% of the price"), this)),
      EditSlippage(numberEdit(this, "EditSlippage", QStringLiteral("0"))),
      ObjectiveBox(new QComboBox(this)),
      EditMinTrades(numberEdit(this, "EditMinTrades", QStringLiteral("0"))),
      RunButton(button(this, "RunButton", QStringLiteral("Run"))),
      RunProgress(new QProgressBar(this)),
      CancelRun(button(this, "CancelRun", QStringLiteral("Cancel"))),
      Status(plainLabel(this, "Status", {})),
      WindowsTable(new QTableWidget(this)),
      JoinedEquity(new chart::ChartWidget(this)),
      CopyButton(button(this, "CopyButton", QStringLiteral("Copy"))),
      PrintButton(button(this, "PrintButton", QStringLiteral("Print..."))),
      CloseButton(button(this, "CloseButton", QStringLiteral("Close"))),
      context_(context),
      run_(*this, *CancelRun) {
  setUpForm(*this, "WalkForward", QStringLiteral("Walk-Forward"));
  EditInSample->setText(
      QString::fromStdString(text::formatGeneral(WalkForwardOptions{}.inSamplePercent, context.locale)));
  CheckAnchored->setObjectName(QStringLiteral("CheckAnchored"));
  RunProgress->setObjectName(QStringLiteral("RunProgress"));
  RunProgress->setRange(0, 1000);
  RunProgress->hide();
  CancelRun->hide();
  RunButton->setDefault(true);
  WindowsTable->setObjectName(QStringLiteral("WindowsTable"));
  WindowsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  WindowsTable->verticalHeader()->hide();
  JoinedEquity->setObjectName(QStringLiteral("JoinedEquity"));
  JoinedEquity->setMinimumSize(320, 200);
  JoinedEquity->chart().setTextSettings(context.locale);
  JoinedEquity->chart().title().lines = {"Joined out-of-sample equity"};
  JoinedEquity->chart().left().setValueFormat("#,##0.00");

  auto* rules = new QGroupBox(QStringLiteral("Rule"), this);
  auto* ruleBox = new QVBoxLayout(rules);
  auto* group = new QButtonGroup(this);
  for (QRadioButton* r : {RuleMovingAverages, RuleRsi, RuleMacd}) {
    r->setParent(rules);
    ruleBox->addWidget(r);
    group->addButton(r);
  }

  auto* settings = new QGroupBox(QStringLiteral("Windows"), this);
  auto* grid = new QGridLayout(settings);
  grid->addWidget(plainLabel(settings, "LabelWindows", QStringLiteral("Number of windows")), 0, 0);
  grid->addWidget(EditWindows, 0, 1);
  grid->addWidget(plainLabel(settings, "LabelInSample", QStringLiteral("In-sample share (%)")), 1, 0);
  grid->addWidget(EditInSample, 1, 1);
  grid->addWidget(CheckAnchored, 2, 0, 1, 2);
  for (std::size_t i = 0; i < 3; ++i) {
    const int row = 3 + static_cast<int>(i);
    grid->addWidget(RangeLabels[i], row, 0);
    grid->addWidget(RangeFrom[i], row, 1);
    grid->addWidget(plainLabel(settings, "", QStringLiteral("TO")), row, 2);
    grid->addWidget(RangeTo[i], row, 3);
  }

  CheckPercent->setObjectName(QStringLiteral("CheckPercent"));
  ObjectiveBox->setObjectName(QStringLiteral("ObjectiveBox"));
  for (const ObjectiveKind kind :
       {ObjectiveKind::profit, ObjectiveKind::net, ObjectiveKind::sharpe, ObjectiveKind::factor})
    ObjectiveBox->addItem(
        QString::fromUtf8(objectiveTitle(kind).data(), static_cast<qsizetype>(objectiveTitle(kind).size())));
  auto* costs = new QGroupBox(QStringLiteral("Costs and Objective"), this);
  costs->setObjectName(QStringLiteral("CostsGroup"));
  auto* costsGrid = new QGridLayout(costs);
  for (QWidget* w :
       std::initializer_list<QWidget*>{EditCommission, CheckPercent, EditSlippage, ObjectiveBox, EditMinTrades})
    w->setParent(costs);
  costsGrid->addWidget(plainLabel(costs, "LabelCommission", QStringLiteral("Commission per side")), 0, 0);
  costsGrid->addWidget(EditCommission, 0, 1);
  costsGrid->addWidget(CheckPercent, 0, 2);
  costsGrid->addWidget(plainLabel(costs, "LabelSlippage", QStringLiteral("Slippage per side (points)")), 1, 0);
  costsGrid->addWidget(EditSlippage, 1, 1);
  costsGrid->addWidget(plainLabel(costs, "LabelObjective", QStringLiteral("In-sample objective")), 2, 0);
  costsGrid->addWidget(ObjectiveBox, 2, 1, 1, 2);
  costsGrid->addWidget(plainLabel(costs, "LabelMinTrades", QStringLiteral("Minimum closed trades")), 3, 0);
  costsGrid->addWidget(EditMinTrades, 3, 1);

  auto* left = new QVBoxLayout;
  left->addWidget(rules);
  left->addWidget(settings);
  left->addWidget(costs);
  left->addWidget(RunButton);
  left->addWidget(RunProgress);
  left->addWidget(CancelRun);
  left->addWidget(Status);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(WindowsTable, 1);
  right->addWidget(JoinedEquity, 1);
  auto* body = new QHBoxLayout;
  body->addLayout(left, 0);
  body->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CopyButton);
  buttons->addWidget(PrintButton);
  buttons->addWidget(CloseButton);
  auto* all = new QVBoxLayout(this);
  all->addLayout(body, 1);
  all->addLayout(buttons);
  resize(960, 680);

  selectRule(lastGraph ? lastGraph->rule : IndicatorRule::movingAverages);
  connect(RuleMovingAverages, &QRadioButton::toggled, this, [this](bool on) {
    if (on) selectRule(IndicatorRule::movingAverages);
  });
  connect(RuleRsi, &QRadioButton::toggled, this, [this](bool on) {
    if (on) selectRule(IndicatorRule::rsi);
  });
  connect(RuleMacd, &QRadioButton::toggled, this, [this](bool on) {
    if (on) selectRule(IndicatorRule::macd);
  });
  connect(RunButton, &QPushButton::clicked, this, [this] { RunClick(); });
  connect(CancelRun, &QPushButton::clicked, this, [this] { cancelRun(); });
  connect(CopyButton, &QPushButton::clicked, this, [this] { copyResult(); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { printWidgetWithDialog(*this); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { accept(); });
  auto* copy = new QShortcut(QKeySequence::Copy, this);
  connect(copy, &QShortcut::activated, this, [this] { copyResult(); });
}

void WalkForwardForm::selectRule(IndicatorRule rule) {
  const QSignalBlocker a(RuleMovingAverages), b(RuleRsi), c(RuleMacd);
  RuleMovingAverages->setChecked(rule == IndicatorRule::movingAverages);
  RuleRsi->setChecked(rule == IndicatorRule::rsi);
  RuleMacd->setChecked(rule == IndicatorRule::macd);
  std::array<QString, 3> labels;
  std::array<IntRange, 3> ranges{};
  withIndicator(rule, [&](const auto& indicator) {
    for (std::size_t i = 0; i < indicator.parameterCount && i < labels.size(); ++i) {
      const std::string_view label = indicator.parameters[i].rangeLabel;
      labels[i] = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
      ranges[i] = indicator.searchDefaults[i];
    }
  });
  for (std::size_t i = 0; i < 3; ++i) {
    RangeLabels[i]->setText(labels[i]);
    RangeFrom[i]->setText(QString::number(ranges[i].from));
    RangeTo[i]->setText(QString::number(ranges[i].to));
    const bool used = !labels[i].isEmpty();
    RangeFrom[i]->setEnabled(used);
    RangeTo[i]->setEnabled(used);
  }
}

IndicatorRule WalkForwardForm::rule() const {
  if (RuleRsi->isChecked()) return IndicatorRule::rsi;
  if (RuleMacd->isChecked()) return IndicatorRule::macd;
  return IndicatorRule::movingAverages;
}

void WalkForwardForm::RunClick() {
  runGuarded(context_.messages, [&] {
    WalkForwardOptions options;
    options.windows = integerIn(*EditWindows);
    options.inSamplePercent = text::strToFloat(EditInSample->text().toStdString(), context_.locale);
    options.anchored = CheckAnchored->isChecked();
    const SearchObjective goal = objective();
    const Workspace& w = context_.workspace;
    withIndicator(rule(), [&](const auto& indicator) {
      typename std::decay_t<decltype(indicator)>::Ranges r{};
      for (std::size_t i = 0; i < r.size(); ++i) r[i] = {integerIn(*RangeFrom[i]), integerIn(*RangeTo[i])};
      using Combination = typename std::decay_t<decltype(indicator)>::Combination;
      runWith<Combination>(options, goal, [&](MessageSink& m, const WalkForwardControl& c) {
        return indicator.objectiveWalkForward(w, r, options, goal, m, c);
      });
    });
  });
}

SearchObjective WalkForwardForm::objective() const {
  SearchObjective o;
  o.costs.commission = text::strToFloat(EditCommission->text().toStdString(), context_.locale);
  o.costs.commissionInPercent = CheckPercent->isChecked();
  o.costs.slippage = text::strToFloat(EditSlippage->text().toStdString(), context_.locale);
  o.kind = static_cast<ObjectiveKind>(std::max(0, ObjectiveBox->currentIndex()));
  o.minTrades = integerIn(*EditMinTrades);
  return o;
}

template <class Combination, class Walk>
void WalkForwardForm::runWith(const WalkForwardOptions& options, const SearchObjective& objective, Walk&& walk) {
  Latest<WalkForwardProgress> latest;
  HeldMessages held;
  std::optional<WalkForwardOutcome<Combination>> outcome;
  WalkForwardControl control;
  control.progress = [&](const WalkForwardProgress& p) { latest.set(p); };
  control.cancel = run_.cancelFlag();
  control.threads = context_.threads;
  const auto show = [&] {
    const auto p = latest.get();
    if (!p) return;
    const double share =
        p->announcedTotal > 0 ? std::clamp(static_cast<double>(p->testsRun) / p->announcedTotal, 0.0, 1.0) : 0.0;
    RunProgress->setValue(static_cast<int>(share * 1000.0));
    RunProgress->setFormat(QString::number(p->windowsDone) + QStringLiteral(" of ") + QString::number(p->windows) +
                           QStringLiteral(" windows, ") + QString::number(p->testsRun) + QStringLiteral(" of ") +
                           QString::number(p->announcedTotal) + QStringLiteral(" tests"));
  };
  Status->clear();
  RunProgress->setValue(0);
  RunProgress->setFormat(QStringLiteral("Starting..."));
  RunProgress->show();
  try {
    run_.run([&] { outcome = walk(held, control); }, show);
  } catch (...) {
    RunProgress->hide();
    held.replayTo(context_.messages);
    throw;
  }
  RunProgress->hide();
  held.replayTo(context_.messages);
  showOutcome(*outcome, options, objective);
}

template <class Combination>
void WalkForwardForm::showOutcome(const WalkForwardOutcome<Combination>& o, const WalkForwardOptions& options,
                                  const SearchObjective& objective) {
  const auto rows = walkForwardRows(o, context_.locale);
  const QStringList headings{QStringLiteral("Window"),           QStringLiteral("In-Sample"),
                             QStringLiteral("Out-of-Sample"),    QStringLiteral("Parameters"),
                             QStringLiteral("In-Sample Profit"), QStringLiteral("Out-of-Sample Profit"),
                             QStringLiteral("Trades"),           QStringLiteral("Ratio")};
  WindowsTable->clear();
  WindowsTable->setColumnCount(static_cast<int>(headings.size()));
  WindowsTable->setHorizontalHeaderLabels(headings);
  WindowsTable->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    const std::array<const std::string*, 8> cells{&r.window,     &r.inSample,       &r.outOfSample,
                                                  &r.parameters, &r.inSampleProfit, &r.outOfSampleProfit,
                                                  &r.trades,     &r.ratio};
    for (std::size_t j = 0; j < cells.size(); ++j)
      WindowsTable->setItem(static_cast<int>(i), static_cast<int>(j), cell(*cells[j], j >= 4));
  }
  fitTable(*WindowsTable);

  chart::Chart& c = JoinedEquity->chart();
  chart::Series& equity =
      c.seriesCount() > 0 ? c.series(0) : c.addSeries("Equity", chart::SeriesKind::FastLine, chart::colors::blue);
  equity.clear();
  const Workspace& w = context_.workspace;
  const bool dates = w.columnCount > 1;
  equity.setXDateTime(dates);
  if (dates) c.bottom().setDateTimeFormat(context_.locale.shortDateFormat);
  const std::vector<double> xs =
      plottedX(w, o.equityFirstPosition, o.equityFirstPosition + static_cast<std::int32_t>(o.equity.size()) - 1);
  for (std::size_t i = 0; i < std::min(xs.size(), o.equity.size()); ++i)
    equity.add(xs[i], o.equity[i], {}, chart::colors::blue);
  JoinedEquity->refresh();

  text_ = QString::fromStdString(walkForwardText(o, options, context_.locale) +
                                 walkForwardObjectiveText(objective, context_.locale));
  Status->setText(o.cancelled ? QStringLiteral("Cancelled after ") + QString::number(o.windows.size()) +
                                    QStringLiteral(" windows")
                              : QStringLiteral("Done..."));
}

void WalkForwardForm::copyResult() {
  if (!text_.isEmpty()) QApplication::clipboard()->setText(text_);
}

void WalkForwardForm::printTo(QPrinter& printer) { printWidget(*this, printer); }

}  // namespace orlenta::app::ui
