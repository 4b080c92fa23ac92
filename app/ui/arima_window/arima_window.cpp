#include "app/ui/arima_window/arima_window.hpp"

#include <QActionGroup>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <array>
#include <exception>

#include "app/pictures/correlogram_picture.hpp"
#include "app/pictures/forecast_input.hpp"
#include "app/pictures/forecast_picture.hpp"
#include "app/pictures/model_texts.hpp"
#include "app/selection_text.hpp"
#include "app/ui/arima_window/method_choice.hpp"
#include "app/ui/arima_window/select_model_dialog.hpp"
#include "arima/reports/estimation_report.hpp"
#include "arima/reports/forecast_report.hpp"
#include "arima/reports/identification_report.hpp"

namespace orlenta::app::ui {

namespace {

constexpr int panelHeight = 81;
constexpr std::size_t rankedModelsShown = 10;

QFont labelFont(const char* family) {
  QFont font(family);
  font.setPixelSize(13);
  font.setBold(true);
  return font;
}

QLabel* label(QWidget* parent, const char* text, int left, int top, const QFont* font = nullptr) {
  auto* l = new QLabel(text, parent);
  if (font) l->setFont(*font);
  l->adjustSize();
  l->move(left, top);
  return l;
}

QLineEdit* edit(QWidget* parent, const char* name, int left, int top, int width, const char* text = "") {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  e->setGeometry(left, top, width, 21);
  return e;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* text, int left, int top, bool on) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(name);
  c->setChecked(on);
  c->adjustSize();
  c->move(left, top);
  return c;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, int left, int top) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setGeometry(left, top, 81, 25);
  return b;
}

QFrame* panel(QWidget* parent, const char* name) {
  auto* p = new QFrame(parent);
  p->setObjectName(name);
  p->setFrameStyle(QFrame::Panel | QFrame::Raised);
  p->setFixedHeight(panelHeight);
  return p;
}

// The labels of the model formula, "AR Y(t) DIF = CST + MA * E(t)", shared by both model panels.
void formulaLabels(QWidget* parent) {
  const QFont sans = labelFont("MS Sans Serif");
  const QFont serif = labelFont("MS Serif");
  label(parent, "AR", 48, 8, &sans);
  label(parent, "DIF", 159, 8, &sans);
  label(parent, "CST", 222, 8, &sans);
  label(parent, "MA", 305, 8, &sans);
  label(parent, "Y(t)", 104, 25, &serif);
  label(parent, "=", 208, 25, &serif);
  label(parent, "+", 256, 25, &serif);
  label(parent, " *  E(t)", 376, 25, &sans);
}

// The model's boxes, at the same places in the estimation and forecast panels, below formulaLabels.
struct ModelBoxes {
  QLineEdit* ar;
  QLineEdit* dif;
  QCheckBox* constant;
  QLineEdit* ma;
  QCheckBox* log;
  QLineEdit* backcast;
};

// names: the AR, DIF, constant, MA, log and back-forecast controls' names.
ModelBoxes modelBoxes(QWidget* parent, const std::array<const char*, 6>& names) {
  formulaLabels(parent);
  ModelBoxes boxes{};
  boxes.ar = edit(parent, names[0], 16, 24, 81);
  boxes.dif = edit(parent, names[1], 136, 24, 65);
  boxes.constant = checkBox(parent, names[2], "", 232, 24, true);
  boxes.constant->resize(17, 17);
  boxes.ma = edit(parent, names[3], 280, 24, 81);
  boxes.log = checkBox(parent, names[4], "Log", 16, 56, false);
  label(parent, "BckFrcst", 72, 57);
  boxes.backcast = edit(parent, names[5], 136, 54, 41, "0");
  return boxes;
}

std::string textOf(const QLineEdit* e) { return e->text().toStdString(); }

// Appends a text of several lines one line at a time.
void appendLines(arima::ReportSink& report, const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      report.appendLine(std::string_view(text).substr(start));
      return;
    }
    report.appendLine(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

QString TARIMAF::helpText() {
  return QStringLiteral(
      "TO BEGIN\n"
      "RIGHT CLICK ANYWHERE IN THE THIS AREA\n"
      "\n"
      "How to specify ARIMA models :\n"
      "\n"
      "!!!! All LAGS must be entered within parenthesis !!!!\n"
      "\n"
      "E.G. :\n"
      "\n"
      "  Model  \n"
      "\n"
      "(1 - PHI * B ) * Y(t) (1-B) = E(t)    \n"
      "\n"
      "  Enter :    AR = (1)      DIF = (1)\n"
      "\n"
      "  Model  \n"
      "\n"
      "(1- PHI * B^2 ) * Y(t) (1-B)(1-B^12)  = (1 - THETA * B^3) * E(t)\n"
      "\n"
      "  Enter :    AR = (2)      DIF = (1)(12)      MA = (3)\n"
      "    ");
}

TARIMAF::TARIMAF(DialogContext& context, QWidget* parent)
    : QDialog(parent),
      RichEdit1(new ReportEdit(this)),
      reportSplitter(new QSplitter(Qt::Vertical, this)),
      chartPane(new ChartPane(context.messages, this)),
      context_(context),
      report_(*RichEdit1) {
  setObjectName("TARIMAF");
  setWindowTitle("Box-Jenkins Analysis (Right Click on the text area)");
  setFont(QFont("MS Sans Serif", 8));
  resize(861, 604);

  buildIdentificationPanel();
  buildForecastPanel();
  buildEstimationPanel();

  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setPlainText(helpText());
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(IDPanel);
  layout->addWidget(FORPanel);
  layout->addWidget(ESTPanel);
  reportSplitter->setObjectName("reportSplitter");
  reportSplitter->setChildrenCollapsible(false);
  reportSplitter->addWidget(RichEdit1);
  reportSplitter->addWidget(chartPane);
  reportSplitter->setStretchFactor(0, 1);
  reportSplitter->setStretchFactor(1, 1);
  chartPane->hide();
  layout->addWidget(reportSplitter, 1);
  layout->addWidget(StatusBar1);

  buildPopupMenu();
}

void TARIMAF::buildIdentificationPanel() {
  IDPanel = panel(this, "IDPanel");
  const QFont bold = labelFont("MS Sans Serif");
  label(IDPanel, "Difference(s) Factors :", 7, 8, &bold);
  Edit3 = edit(IDPanel, "Edit3", 192, 8, 73);
  Edit3->setToolTip("  (1)(12) for (1-B)(1-B^12)");
  DIFIFLOG = checkBox(IDPanel, "DIFIFLOG", "Log", 8, 40, false);
  label(IDPanel, "Lags ", 160, 40);
  Edit6 = edit(IDPanel, "Edit6", 192, 36, 25, "24");
  Button2 = button(IDPanel, "Button2", "Calculate", 336, 8);
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TARIMAF::buildEstimationPanel() {
  ESTPanel = panel(this, "ESTPanel");
  const ModelBoxes boxes = modelBoxes(ESTPanel, {"ARED", "DIFED", "cstok", "MAED", "LOGOK", "NBF"});
  ARED = boxes.ar;
  DIFED = boxes.dif;
  cstok = boxes.constant;
  MAED = boxes.ma;
  LOGOK = boxes.log;
  NBF = boxes.backcast;
  label(ESTPanel, "Residual Lags ", 200, 56);
  Edit1 = edit(ESTPanel, "Edit1", 280, 52, 25, "24");
  Button1 = button(ESTPanel, "Button1", "Estimate", 336, 48);
  ESTMethod = methodChoice(ESTPanel, "ESTMethod", 616, 8);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  BestStart = checkBox(ESTPanel, "BestStart", "Best start", 448, 52, false);
  BestStart->setToolTip("Fit from 0.1, Hannan-Rissanen, the nested models' and the AR and MA parts' estimates; keep the best fit");
}

void TARIMAF::buildForecastPanel() {
  FORPanel = panel(this, "FORPanel");
  const ModelBoxes boxes = modelBoxes(FORPanel, {"Edit7", "Edit8", "CheckBox3", "Edit9", "CheckBox4", "Edit10"});
  Edit7 = boxes.ar;
  Edit8 = boxes.dif;
  CheckBox3 = boxes.constant;
  Edit9 = boxes.ma;
  CheckBox4 = boxes.log;
  Edit10 = boxes.backcast;
  Button3 = button(FORPanel, "Button3", "Forecast", 336, 48);
  CheckBox1 = checkBox(FORPanel, "CheckBox1", "Use last Estimated", 448, 8, false);
  CheckBox1->resize(std::max(105, CheckBox1->width()), 17);
  const QLabel* count = label(FORPanel, "Number of forecasts", 448, 32);
  // The two boxes stand after the longer caption whatever the font's width (552 at the least).
  const int boxLeft = std::max(552, count->geometry().right() + 5);
  Edit2 = edit(FORPanel, "Edit2", boxLeft, 30, 41, "12");
  label(FORPanel, "Start at", 448, 56);
  Edit11 = edit(FORPanel, "Edit11", boxLeft, 52, 41, "NOBS");
  FORMethod = methodChoice(FORPanel, "FORMethod", std::max(616, boxLeft + 64), 8);
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
}

void TARIMAF::buildPopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  auto item = [this](const char* name, const char* caption, auto handler) {
    QAction* action = PopupMenu1->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
  };
  Identification1 = item("Identification1", "Identification", &TARIMAF::Identification1Click);
  Estimation1 = item("Estimation1", "Estimation", &TARIMAF::Estimation1Click);
  Forecast1 = item("Forecast1", "Forecast", &TARIMAF::Forecast1Click);
  ResultstoExcel1 = item("ResultstoExcel1", "Results to Excel", &TARIMAF::ResultstoExcel1Click);
  SelectModel1 = item("SelectModel1", "Select Model...", &TARIMAF::SelectModel1Click);
  ShowChart1 = item("ShowChart1", "Show Chart", &TARIMAF::ShowChart1Click);
  ShowChart1->setCheckable(true);
  ShowChart1->setEnabled(false);
  // One radio group, never shown with a check mark.
  auto* group = new QActionGroup(this);
  for (QAction* a : {Identification1, Estimation1, Forecast1}) group->addAction(a);
  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RichEdit1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->exec(RichEdit1->viewport()->mapToGlobal(at)); });
}

template <class Handler>
void TARIMAF::guarded(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    context_.messages.showMessage(error.what());
  }
}

void TARIMAF::Identification1Click() {
  FORPanel->hide();
  ESTPanel->hide();
  IDPanel->show();
}

void TARIMAF::Estimation1Click() {
  IDPanel->hide();
  FORPanel->hide();
  ESTPanel->show();
}

void TARIMAF::Forecast1Click() {
  Edit11->setText(QString::number(context_.workspace.nobs));
  ESTPanel->hide();
  IDPanel->hide();
  FORPanel->show();
}

void TARIMAF::CheckBox1Click() {
  if (CheckBox1->isChecked()) {
    Edit10->setText(NBF->text());
    Edit7->setText(ARED->text());
    Edit8->setText(DIFED->text());
    Edit9->setText(MAED->text());
    CheckBox4->setChecked(LOGOK->isChecked());
    CheckBox3->setChecked(cstok->isChecked());
    setMethod(*FORMethod, methodOf(*ESTMethod));
  } else {
    Edit10->setText("0");
    Edit7->clear();
    Edit8->clear();
    Edit9->clear();
    CheckBox4->setChecked(false);
    CheckBox3->setChecked(true);
    setMethod(*FORMethod, arima::FitMethod::css);
  }
}

arima::IdentificationPanelValues TARIMAF::identificationValues() const {
  return {textOf(Edit3), DIFIFLOG->isChecked(), textOf(Edit6)};
}

arima::EstimationPanelValues TARIMAF::estimationValues() const {
  arima::EstimationPanelValues values;
  values.model = {textOf(ARED), textOf(DIFED), textOf(MAED), cstok->isChecked(), LOGOK->isChecked(), textOf(NBF)};
  values.residualLagsText = textOf(Edit1);
  values.automaticStart = BestStart->isChecked();
  values.method = methodOf(*ESTMethod);
  return values;
}

arima::ForecastPanelValues TARIMAF::forecastValues() const {
  arima::ForecastPanelValues values;
  values.model = {textOf(Edit7),          textOf(Edit8),          textOf(Edit9),
                  CheckBox3->isChecked(), CheckBox4->isChecked(), textOf(Edit10)};
  values.useLastEstimated = CheckBox1->isChecked();
  values.horizonText = textOf(Edit2);
  values.originText = textOf(Edit11);
  values.method = methodOf(*FORMethod);
  return values;
}

ArimaPanel TARIMAF::shownPanel() const {
  if (!ESTPanel->isHidden()) return ArimaPanel::estimation;
  if (!IDPanel->isHidden()) return ArimaPanel::identification;
  if (!FORPanel->isHidden()) return ArimaPanel::forecasting;
  return ArimaPanel::none;
}

void TARIMAF::Button2Click() {
  guarded([&] {
    const RealVector workSeries = context_.workspace.workSeries();
    const arima::SeriesInput series{workSeries, context_.workspace.nobs, context_.workspace.address};
    clearPicture();
    const arima::IdentificationResult result =
        arima::runIdentification(identificationValues(), series, report_, context_.messages, context_.locale);
    if (result.status != arima::CommandStatus::completed) return;
    showCorrelogram(result.rows, "Correlogram of " + context_.workspace.address +
                                     pictures::modelCaption("", textOf(Edit3), "", DIFIFLOG->isChecked()));
  });
}

void TARIMAF::Button1Click() {
  guarded([&] {
    const RealVector workSeries = context_.workspace.workSeries();
    const arima::SeriesInput series{workSeries, context_.workspace.nobs, context_.workspace.address};
    clearPicture();
    const arima::EstimationResult result =
        arima::runEstimation(estimationValues(), series, report_, context_.messages, context_.locale);
    if (result.status != arima::CommandStatus::completed || !result.residualsHaveSpread) return;
    showCorrelogram(result.residualCorrelogram,
                    "Residual correlogram of " + context_.workspace.address +
                        pictures::modelCaption(textOf(ARED), textOf(DIFED), textOf(MAED), LOGOK->isChecked()));
  });
}

void TARIMAF::Button3Click() {
  guarded([&] {
    const RealVector workSeries = context_.workspace.workSeries();
    const arima::SeriesInput series{workSeries, context_.workspace.nobs, context_.workspace.address};
    clearPicture();
    const arima::ForecastResult result = arima::runForecast(forecastValues(), estimationValues().model, series, report_,
                                                            context_.messages, context_.locale);
    // A run that ended on a text that is not a number says so; the report keeps what was written.
    if (result.status == arima::CommandStatus::abandoned) context_.messages.showMessage(result.message);
    if (result.status == arima::CommandStatus::completed) showForecast(result, workSeries);
  });
}

void TARIMAF::ShowChart1Click() { chartPane->setVisible(ShowChart1->isChecked() && chartPane->hasPicture()); }

void TARIMAF::showPicture(const std::function<void(chart::Chart&)>& build) {
  chartPane->setPicture(build);
  ShowChart1->setEnabled(true);
  ShowChart1->setChecked(true);
  chartPane->show();
  if (!paneSized_ && reportSplitter->isVisible()) {
    // The first time on screen: the report and the chart share the height (before the window is
    // shown, the splitter's stretch factors share it when it is laid out).
    paneSized_ = true;
    const int height = std::max(2, reportSplitter->height());
    reportSplitter->setSizes({height / 2, height - height / 2});
  }
}

void TARIMAF::clearPicture() {
  chartPane->hide();
  chartPane->clearPicture();
  ShowChart1->setChecked(false);
  ShowChart1->setEnabled(false);
}

void TARIMAF::showCorrelogram(const std::vector<arima::CorrelogramRow>& rows, const std::string& subject) {
  if (rows.empty()) return;
  showPicture([&](chart::Chart& chart) {
    pictures::buildCorrelogramPicture(chart, rows, pictures::correlogramTitle(subject));
  });
}

bool TARIMAF::seriesHasDates() const {
  const Workspace& workspace = context_.workspace;
  return workspace.columnCount >= 2 && workspace.nobs >= 1 && workspace.dates.size() >= workspace.nobs;
}

void TARIMAF::showForecast(const arima::ForecastResult& result, const RealVector& workSeries) {
  if (result.rows.empty()) return;
  // The model read: the estimation panel's when "Use last Estimated" is on.
  const arima::ForecastPanelValues panel = forecastValues();
  const arima::ModelPanelTexts model = panel.useLastEstimated ? estimationValues().model : panel.model;
  const pictures::ForecastPictureInput input = pictures::forecastPictureInput(
      context_.workspace, workSeries, result, {model.arText, model.difText, model.maText, model.logarithm});
  showPicture([&](chart::Chart& chart) { pictures::buildForecastPicture(chart, input); });
}

std::string TARIMAF::dateColumnFormat() {
  if (!dateFormat_) {
    try {
      dateFormat_ = context_.host ? firstCellNumberFormat(context_.host->selection()) : std::string();
    } catch (const host::HostError&) {
      dateFormat_ = std::string();
    }
  }
  return *dateFormat_;
}

void TARIMAF::ResultstoExcel1Click() {
  guarded([&] {
    const Workspace& workspace = context_.workspace;
    const RealVector workSeries = workspace.workSeries();
    const arima::SeriesInput series{workSeries, workspace.nobs, workspace.address};
    ArimaPanels panels{shownPanel(), identificationValues(), estimationValues(), forecastValues()};
    arima::SeriesDates dates;
    if (seriesHasDates() && panels.shown == ArimaPanel::forecasting) {
      dates.dates = workspace.dates.span().first(static_cast<std::size_t>(workspace.nobs));
      dates.numberFormat = dateColumnFormat();
    }
    sendArimaResults(context_.host, panels, series, dates, report_, context_.messages, context_.locale);
  });
}

void TARIMAF::SelectModel1Click() {
  guarded([&] {
    const arima::EstimationPanelValues est = estimationValues();
    SelectModelDialog dialog(context_.workspace.workSeries(), context_.workspace.nobs, est.model, context_.messages,
                             this, est.method);
    dialog.setThreads(context_.threads);
    if (dialog.exec() != QDialog::Accepted || !dialog.selection()) return;
    showSelection(*dialog.selection());
  });
}

void TARIMAF::showSelection(const arima::SelectionResult& result) {
  clearPicture();  // the picture of the last command is not the ranking's
  report_.clear();
  report_.applyReportStyle();
  appendLines(report_, selectionHeading(result));
  appendLines(report_, criterionNote());
  appendLines(report_, rankingText(result, rankedModelsShown, context_.locale));
  const std::string excluded = excludedText(result, context_.locale);
  if (!excluded.empty()) {
    report_.appendLine("");
    appendLines(report_, excluded);
  }
  if (result.ranking.empty()) {
    context_.messages.showMessage("Model selection : no model of the grid could be ranked");
    return;
  }
  const arima::CandidateModel& best = result.models[static_cast<std::size_t>(result.ranking.front())];
  if (best.parameterCount == 0) {
    report_.appendLine("");
    report_.appendLine(std::string(noParameterBestLine));
    return;
  }
  ARED->setText(QString::fromStdString(best.arText));
  MAED->setText(QString::fromStdString(best.maText));
  BestStart->setChecked(true);  // the report then shows the fit that was ranked
  report_.appendLine("");
  report_.appendLine("THE BEST MODEL IS ON THE ESTIMATION PANEL : PRESS \"Estimate\" TO FIT IT.");
  Estimation1Click();
}

void runArimaWindow(DialogContext& context) {
  TARIMAF window(context, QApplication::activeWindow());
  window.ESTPanel->hide();
  window.IDPanel->hide();
  window.FORPanel->hide();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    window.move(screen->availableGeometry().center() - window.rect().center());
  }
  window.exec();
}

}  // namespace orlenta::app::ui
