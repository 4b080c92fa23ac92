// "GO!" of the MACD dialog on 100,000 points and of the RSI dialog on 1,000,000 points, with the
// default ranges, from the click to the search's end: wall time, and the longest gap between two
// repaints of the progress display (ICOUNT, the progress bar) while the worker threads search.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <random>

#include "app/ui/dialogs/macd_form.hpp"
#include "app/ui/dialogs/rsi_form.hpp"

namespace {

using namespace orlenta;
using namespace orlenta::app;
using namespace orlenta::app::ui;

class NoChart final : public ChartLink {
 public:
  void refreshFromWorkspace() override {}
  void showLowerBand(std::span<const Slot>) override {}
};

Workspace walk(std::int32_t n) {
  Workspace w;
  w.nobs = n;
  w.columnCount = 1;
  w.values = RealVector(n);
  std::mt19937_64 rng(7);
  std::normal_distribution<double> step(0.0, 1.0);
  double x = 1000.0;
  for (std::int32_t i = 1; i <= n; ++i) {
    x += step(rng);
    w.values[i] = x;
    w.slots.add(Slot::OBSY, i, x);
  }
  return w;
}

// Times the paint events of one widget.
class PaintClock : public QObject {
 public:
  explicit PaintClock(QWidget& w) { w.installEventFilter(this); }
  void start() {
    clock_.start();
    last_ = 0;
    longest_ = 0;
    paints_ = 0;
  }
  void stop() { note(); }
  [[nodiscard]] double longestMs() const { return static_cast<double>(longest_) / 1e6; }
  [[nodiscard]] int paints() const { return paints_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      note();
      ++paints_;
    }
    return QObject::eventFilter(o, e);
  }

 private:
  void note() {
    const qint64 now = clock_.nsecsElapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
  int paints_ = 0;
};

template <class Form, class Display>
void runSearch(benchmark::State& state, std::int32_t n, Display* Form::*display) {
  Workspace w = walk(n);
  NoChart chart;
  RecordingMessageSink messages;
  text::LocaleSettings locale;
  DialogContext context{w, chart, messages, locale, nullptr};
  Form form(context);
  form.show();
  QApplication::processEvents();
  PaintClock clock(*(form.*display));
  double longest = 0.0;
  int paints = 0;
  for (auto _ : state) {
    clock.start();
    form.BitBtn2Click();
    clock.stop();
    longest = std::max(longest, clock.longestMs());
    paints += clock.paints();
  }
  state.counters["longest_gap_ms"] = longest;
  state.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
  if (!messages.messages.empty()) state.SkipWithError(messages.messages.front().c_str());
}

void BM_MacdDialogSearch100k(benchmark::State& state) { runSearch<TForm4, QLabel>(state, 100000, &TForm4::ICOUNT); }
void BM_RsiDialogSearch1M(benchmark::State& state) {
  runSearch<TForm2, QProgressBar>(state, 1000000, &TForm2::SearchProgress);
}

BENCHMARK(BM_MacdDialogSearch100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RsiDialogSearch1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
