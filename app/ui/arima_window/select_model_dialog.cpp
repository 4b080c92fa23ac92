#include "app/ui/arima_window/select_model_dialog.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "arima/lag_parser.hpp"
#include "arima/model.hpp"
#include "arima/reports/panel_reading.hpp"
#include "arima/series_preparation.hpp"

namespace orlenta::app::ui {

namespace {

// Whether the differencing text names the lag (a text the parser refuses names none; the search
// refuses it itself).
bool namesLag(const std::string& difText, std::int32_t lag) {
  try {
    arima::LagList list = arima::makeDifferencingLagList();
    const std::int32_t groups = arima::parseLagList(difText, list, arima::LagTextKind::differencing, "DIF");
    for (std::int32_t k = 1; k <= groups; ++k) {
      for (std::int32_t i = 1; i <= list[k].lagCount; ++i) {
        if (list[k].lags[i] == lag) return true;
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return false;
}

QSpinBox* orderBox(QWidget* parent, const char* name, int maximum, int value) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(0, maximum);
  box->setValue(value);
  return box;
}

}  // namespace

SelectModelDialog::SelectModelDialog(RealVector workSeries, std::int32_t nobs, arima::ModelPanelTexts treatment,
                                     MessageSink& messages, QWidget* parent, arima::FitMethod method)
    : QDialog(parent),
      series_(std::move(workSeries)),
      nobs_(nobs),
      treatment_(std::move(treatment)),
      method_(method),
      messages_(messages) {
  setObjectName("SelectModelDialog");
  setWindowTitle("Select Model");
  const bool seasonal = namesLag(treatment_.difText, arima::defaultSeasonalPeriod);
  const int seasonalOrder = seasonal ? arima::defaultMaxSeasonalOrder : 0;
  MaxAR = orderBox(this, "MaxAR", arima::armaLagCapacity, arima::defaultMaxOrder);
  MaxMA = orderBox(this, "MaxMA", arima::armaLagCapacity, arima::defaultMaxOrder);
  MaxSAR = orderBox(this, "MaxSAR", arima::armaLagCapacity, seasonalOrder);
  MaxSMA = orderBox(this, "MaxSMA", arima::armaLagCapacity, seasonalOrder);
  Period = orderBox(this, "Period", 1000, seasonal ? arima::defaultSeasonalPeriod : 0);
  Period->setSpecialValueText("none");
  Criterion = new QComboBox(this);
  Criterion->setObjectName("Criterion");
  Criterion->addItems({"AIC", "BIC"});
  Progress = new QProgressBar(this);
  Progress->setObjectName("Progress");
  Progress->setRange(0, 1);
  Progress->setValue(0);
  ProgressLabel = new QLabel(this);
  ProgressLabel->setObjectName("ProgressLabel");
  SearchButton = new QPushButton("Search", this);
  SearchButton->setObjectName("SearchButton");
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  SearchButton->setAutoDefault(false);
  CancelButton->setAutoDefault(false);

  auto* form = new QFormLayout;
  form->addRow("Largest AR order", MaxAR);
  form->addRow("Largest MA order", MaxMA);
  form->addRow("Largest seasonal AR order", MaxSAR);
  form->addRow("Largest seasonal MA order", MaxSMA);
  form->addRow("Seasonal period", Period);
  form->addRow("Criterion", Criterion);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SearchButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Progress);
  layout->addWidget(ProgressLabel);
  layout->addLayout(buttons);

  connect(SearchButton, &QPushButton::clicked, this, [this] { SearchButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
  timer_.setInterval(30);
  connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
}

SelectModelDialog::~SelectModelDialog() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

void SelectModelDialog::setIdle(bool idle) {
  for (QWidget* w : std::initializer_list<QWidget*>{MaxAR, MaxMA, MaxSAR, MaxSMA, Period, Criterion, SearchButton}) {
    w->setEnabled(idle);
  }
}

void SelectModelDialog::SearchButtonClick() {
  if (searching()) return;
  arima::SelectionRequest request;
  request.logarithm = treatment_.logarithm;
  request.constant = treatment_.constant;
  request.method = method_;
  request.grid.maxAr = MaxAR->value();
  request.grid.maxMa = MaxMA->value();
  request.grid.period = Period->value();
  request.grid.maxSeasonalAr = MaxSAR->value();
  request.grid.maxSeasonalMa = MaxSMA->value();
  request.criterion = Criterion->currentIndex() == 1 ? arima::SelectionCriterion::bic : arima::SelectionCriterion::aic;

  cancel_ = false;
  done_ = false;
  fitted_ = 0;
  total_ = 0;
  error_.clear();
  pending_.reset();
  setIdle(false);
  ProgressLabel->setText("Fitting the models...");
  worker_ = std::thread([this, request, treatment = treatment_, threads = threads_]() mutable {
    arima::SelectionControl control;
    control.threads = threads;
    control.progress = [this](const arima::SelectionProgress& p) {
      total_ = p.modelCount;
      fitted_ = p.modelsFitted;
    };
    control.cancel = &cancel_;
    try {
      // The boxes' texts are refused here, like the search's own refusals.
      request.backcastLength = arima::readBackcastLength(treatment.backcastText);
      request.dif = arima::parseLagGroups(treatment.difText, arima::LagTextKind::differencing, arima::difBoxName);
      const arima::SeriesInput input{series_, nobs_, {}};
      pending_ = arima::selectModels(input, request, control);
    } catch (const std::exception& e) {
      error_ = e.what();
    }
    done_ = true;
  });
  timer_.start();
}

void SelectModelDialog::poll() {
  const std::int64_t total = total_;
  if (total > 0) {
    Progress->setRange(0, static_cast<int>(total));
    Progress->setValue(static_cast<int>(fitted_.load()));
    ProgressLabel->setText(QString("%1 of %2 models fitted").arg(fitted_.load()).arg(total));
  }
  if (!done_) return;
  timer_.stop();
  worker_.join();
  setIdle(true);
  if (!error_.empty()) {
    ProgressLabel->clear();
    messages_.showMessage(error_);
    return;
  }
  result_ = std::move(pending_);
  accept();
}

void SelectModelDialog::CancelButtonClick() {
  if (searching()) {
    cancel_ = true;
    ProgressLabel->setText("Cancelling...");
    return;
  }
  QDialog::reject();
}

// Escape and the window's close button cancel a running search instead of leaving it.
void SelectModelDialog::reject() { CancelButtonClick(); }

}  // namespace orlenta::app::ui
