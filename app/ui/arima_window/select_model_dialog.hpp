// "Select Model...": the bounds of a grid of models and the criterion, then the search on a worker
// thread with its progress and Cancel. The dialog accepts itself when a search has ended.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "arima/order_selection.hpp"
#include "arima/reports/panel_texts.hpp"
#include "numeric/arrays.hpp"
#include "numeric/message_sink.hpp"

namespace orlenta::app::ui {

class SelectModelDialog final : public QDialog {
 public:
  // The series and the treatment (differencing, logarithms, constant, back-forecasting: the
  // estimation panel's boxes, read when a search starts); the bounds shown start at the search's
  // defaults. method: how every model of the grid is fitted (the estimation panel's choice).
  SelectModelDialog(RealVector workSeries, std::int32_t nobs, arima::ModelPanelTexts treatment, MessageSink& messages,
                    QWidget* parent = nullptr, arima::FitMethod method = arima::FitMethod::css);
  ~SelectModelDialog() override;
  SelectModelDialog(const SelectModelDialog&) = delete;
  SelectModelDialog& operator=(const SelectModelDialog&) = delete;

  // The worker threads of the search (0, the default: ORLENTA_THREADS or the machine's).
  void setThreads(int threads) { threads_ = threads; }
  // "Search": starts the search of the grid shown; every control but Cancel is disabled until it
  // ends. A refusal is shown through messages and leaves the dialog open.
  void SearchButtonClick();
  // "Cancel": stops a running search (the models fitted so far are ranked), else closes.
  void CancelButtonClick();
  [[nodiscard]] bool searching() const { return worker_.joinable(); }
  // The search's result once the dialog has accepted.
  [[nodiscard]] const std::optional<arima::SelectionResult>& selection() const { return result_; }

  QSpinBox* MaxAR;
  QSpinBox* MaxMA;
  QSpinBox* MaxSAR;
  QSpinBox* MaxSMA;
  QSpinBox* Period;
  QComboBox* Criterion;
  QProgressBar* Progress;
  QLabel* ProgressLabel;
  QPushButton* SearchButton;
  QPushButton* CancelButton;

  void reject() override;

 private:
  void poll();
  void setIdle(bool idle);

  RealVector series_;
  std::int32_t nobs_;
  arima::ModelPanelTexts treatment_;
  arima::FitMethod method_;
  MessageSink& messages_;
  QTimer timer_;
  int threads_ = 0;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  std::atomic<std::int64_t> fitted_{0};
  std::atomic<std::int64_t> total_{0};
  std::optional<arima::SelectionResult> result_;
  std::optional<arima::SelectionResult> pending_;
  std::string error_;
};

}  // namespace orlenta::app::ui
