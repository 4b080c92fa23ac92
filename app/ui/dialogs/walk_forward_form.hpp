// The "Walk-Forward..." dialog: asks for the rule, the number of windows, the in-sample share, the
// search ranges, and the costs and objective (a commission and a slippage per side, what the
// in-sample searches maximise and the closed trades a combination needs), runs the walk-forward with
// progress and Cancel, and shows the windows' table and the joined out-of-sample equity. Copy and
// print as the back-test report does.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "app/ui/common/dialog_context.hpp"
#include "app/ui/dialogs/background_run.hpp"
#include "app/ui/dialogs/last_graph.hpp"
#include "app/ui/dialogs/run_guarded_dialog.hpp"
#include "indicators/walk_forward.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace orlenta::chart {
class ChartWidget;
}

namespace orlenta::app::ui {

class WalkForwardForm : public RunGuardedDialog {
  Q_OBJECT
 public:
  // Starts on the rule of the last GRAPH when there is one, else on the moving averages.
  WalkForwardForm(DialogContext& context, const std::optional<LastGraph>& lastGraph);

  // "Run": converts the boxes, runs the walk-forward on a worker thread and shows its outcome.
  void RunClick();
  // Puts the rule's search ranges (the dialog's defaults) in the range boxes.
  void selectRule(IndicatorRule rule);
  [[nodiscard]] IndicatorRule rule() const;
  void cancelRun() { run_.requestCancel(); }
  [[nodiscard]] bool running() const { return run_.running(); }

  // The last outcome as text ("" before a run), its copy to the clipboard, and printing.
  [[nodiscard]] QString resultText() const { return text_; }
  void copyResult();
  void printTo(QPrinter& printer);

  QRadioButton* RuleMovingAverages;
  QRadioButton* RuleRsi;
  QRadioButton* RuleMacd;
  QLineEdit* EditWindows;
  QLineEdit* EditInSample;
  QCheckBox* CheckAnchored;
  std::array<QLabel*, 3> RangeLabels;
  std::array<QLineEdit*, 3> RangeFrom;
  std::array<QLineEdit*, 3> RangeTo;
  QLineEdit* EditCommission;
  QCheckBox* CheckPercent;
  QLineEdit* EditSlippage;
  QComboBox* ObjectiveBox;  // in the order of ObjectiveKind
  QLineEdit* EditMinTrades;
  QPushButton* RunButton;
  QProgressBar* RunProgress;
  QPushButton* CancelRun;
  QLabel* Status;
  QTableWidget* WindowsTable;
  chart::ChartWidget* JoinedEquity;
  QPushButton* CopyButton;
  QPushButton* PrintButton;
  QPushButton* CloseButton;

 protected:
  BackgroundRun& backgroundRun() override { return run_; }

 private:
  template <class Combination, class Walk>
  void runWith(const WalkForwardOptions& options, const SearchObjective& objective, Walk&& walk);
  template <class Combination>
  void showOutcome(const WalkForwardOutcome<Combination>& outcome, const WalkForwardOptions& options,
                   const SearchObjective& objective);
  // The costs and objective boxes, converted.
  [[nodiscard]] SearchObjective objective() const;

  DialogContext& context_;
  BackgroundRun run_;
  QString text_;
};

}  // namespace orlenta::app::ui
