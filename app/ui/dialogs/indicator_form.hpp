// What the three indicator dialogs share: the "Optimize" box whose mouse moves enable "GO!", the
// best-profit labels, the search's progress display with its Cancel button, and the rules that keep
// a running search from being re-entered (Escape and closing the window cancel it instead).
#pragma once

#include <QGroupBox>
#include <cstdint>
#include <optional>

#include "app/chart_titles.hpp"
#include "app/indicator_searches.hpp"
#include "app/ui/common/dialog_context.hpp"
#include "app/ui/dialogs/background_run.hpp"
#include "app/ui/dialogs/last_graph.hpp"
#include "app/ui/dialogs/run_guarded_dialog.hpp"
#include "indicators/search_types.hpp"

class QCheckBox;
class QGridLayout;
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

class IndicatorForm : public RunGuardedDialog {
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

 protected:
  BackgroundRun& backgroundRun() override { return search_; }

  // Runs work on a worker thread with only Cancel live, calling tick meanwhile.
  void runSearch(const std::function<void()>& work, const std::function<void()>& tick) { search_.run(work, tick); }
  [[nodiscard]] const std::atomic<bool>* cancelFlag() const { return search_.cancelFlag(); }
  // Runs a core search, search(messages, control), on a worker thread with only Cancel live.
  // onProgress gets the latest progress on this thread at every tick; the messages the search
  // gave are shown after it, also when it fails (after onFailure).
  template <class Combination, class Search, class OnProgress>
  SearchResult<Combination> runCoreSearch(const Search& search, const OnProgress& onProgress,
                                          const std::function<void()>& onFailure = {}) {
    Latest<SearchOutcome<Combination>> latest;
    HeldMessages heldMessages;
    std::optional<SearchResult<Combination>> result;
    SearchControl<Combination> control;
    control.progress = [&latest](const SearchOutcome<Combination>& o) { latest.set(o); };
    control.cancel = cancelFlag();
    control.threads = context_.threads;
    try {
      runSearch([&] { result = search(heldMessages, control); },
                [&] {
                  if (const auto o = latest.get()) onProgress(*o);
                });
    } catch (...) {
      if (onFailure) onFailure();
      heldMessages.replayTo(context_.messages);
      throw;
    }
    heldMessages.replayTo(context_.messages);
    return std::move(*result);
  }
  // runCoreSearch with the progress bar: shown from 0 of total, the best so far passed to
  // showBest(combination, label) at every tick and at the end, the bar left with the final count
  // (hidden when the search fails).
  template <class Combination, class Search, class ShowBest>
  SearchResult<Combination> runSearchWithBar(std::int64_t total, const Search& search, const ShowBest& showBest) {
    showProgress(0, total);
    setSearchBarVisible(true);
    SearchResult<Combination> result = runCoreSearch<Combination>(
        search,
        [&](const SearchOutcome<Combination>& o) {
          showProgress(o.testsRun, total);
          if (o.best) showBest(*o.best, searchProfitLabel(o.bestProfit, context_.locale));
        },
        [this] { setSearchBarVisible(false); });
    if (result.outcome.best) showBest(result.boxes, result.label);
    showProgress(result.outcome.testsRun, total, result.outcome.cancelled);
    return result;
  }
  // The dialog's frame: the heading panel over the parameters box with GRAPH under it, beside
  // the "Optimize" box; then the dialog's size.
  void arrangeForm(QWidget& heading, QGroupBox& parameters, QSize size);
  // One row of a grid: a label and its box.
  static void addEditRow(QGridLayout& grid, int row, QLabel& label, QLineEdit& edit);
  // One row of a search range: the label with its "FROM", the first box, "TO", the last box.
  static void addRangeRow(QGridLayout& grid, int row, QLabel& label, QLineEdit& from, QLabel& toLabel, QLineEdit& to);
  void setSearchBarVisible(bool visible);
  // Shows tests run out of total on the bar ("1234 of 11532 tests").
  void showProgress(std::int64_t testsRun, std::int64_t total, bool cancelled = false);
  static void setInteger(QLineEdit& edit, std::int32_t value);
  // Records what a GRAPH drew, with its back-test report, for the chart window.
  void recordGraph(LastGraph graph);

  DialogContext& context_;

 private:
  std::optional<LastGraph>* lastGraph_;
  BackgroundRun search_;
};

}  // namespace orlenta::app::ui
