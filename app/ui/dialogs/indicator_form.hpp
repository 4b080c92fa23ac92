// What the three indicator dialogs share: the "Optimize" box whose mouse moves enable "GO!", the
// best-profit labels, the search's progress display with its Cancel button, and the rules that keep
// a running search from being re-entered (Escape and closing the window cancel it instead).
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <cstdint>
#include <optional>

#include "app/ui/common/dialog_context.hpp"
#include "app/ui/dialogs/background_run.hpp"
#include "app/ui/dialogs/last_graph.hpp"
#include "indicators/search_types.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace orlenta::app::ui {

// A group box that reports every mouse move over it.
class MouseMoveGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  MouseMoveGroupBox(const QString& title, QWidget* parent);
 Q_SIGNALS:
  void mouseMoved();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
};

class IndicatorForm : public QDialog {
  Q_OBJECT
 public:
  IndicatorForm(DialogContext& context, std::optional<LastGraph>* lastGraph);

  // "GO!" follows "Optimize" on every mouse move over the "Optimize" box.
  void GroupBox2MouseMove();
  // Stops a running search; it keeps the best found so far.
  void cancelSearch() { search_.requestCancel(); }
  [[nodiscard]] bool searching() const { return search_.running(); }

  MouseMoveGroupBox* GroupBox2;
  QCheckBox* CheckBox1;
  QPushButton* BitBtn2;  // "GO!"
  QPushButton* BitBtn1;  // "GRAPH"
  QLabel* Label8;
  QLabel* Label9;
  // The search's progress: a bar with the count of tests, and Cancel; shown while a search runs.
  QProgressBar* SearchProgress;
  QPushButton* CancelSearch;

 public Q_SLOTS:
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  // Runs work on a worker thread with only Cancel live, calling tick meanwhile.
  void runSearch(const std::function<void()>& work, const std::function<void()>& tick) { search_.run(work, tick); }
  [[nodiscard]] const std::atomic<bool>* cancelFlag() const { return search_.cancelFlag(); }
  // Shows tests run out of total on the bar ("1234 of 11532 tests").
  void showProgress(std::int64_t testsRun, std::int64_t total, bool cancelled = false);
  // The integer in an edit; throws the conversion error.
  static std::int32_t integerIn(const QLineEdit& edit);
  static void setInteger(QLineEdit& edit, std::int32_t value);
  // Records what a GRAPH drew, with its back-test report, for the chart window.
  void recordGraph(LastGraph graph);

  DialogContext& context_;

 private:
  std::optional<LastGraph>* lastGraph_;
  BackgroundRun search_;
};

}  // namespace orlenta::app::ui
