// A workspace as a load leaves it, a chart that records what the dialogs ask of it, and the
// context that joins them with a message recorder.
#pragma once

#include <QString>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <span>
#include <vector>

#include "app/ui/common/dialog_context.hpp"

// Lets failing expectations print Qt strings as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace orlenta::app::ui::testing {

class FakeChart final : public ChartLink {
 public:
  void refreshFromWorkspace() override { ++refreshes; }
  void showLowerBand(std::span<const Slot> slots) override { lowerBand.assign(slots.begin(), slots.end()); }
  int refreshes = 0;
  std::vector<Slot> lowerBand;
};

// values and OBSY as loadWorkspace leaves them; dates when given (two columns).
inline Workspace makeWorkspace(const std::vector<double>& values, const std::vector<double>& dates = {}) {
  Workspace w;
  w.nobs = static_cast<std::int32_t>(values.size());
  w.columnCount = dates.empty() ? 1 : 2;
  w.values = RealVector(w.nobs);
  if (!dates.empty()) w.dates = RealVector(w.nobs);
  for (std::int32_t i = 1; i <= w.nobs; ++i) {
    w.values[i] = values[static_cast<std::size_t>(i) - 1];
    const double x = dates.empty() ? i : dates[static_cast<std::size_t>(i) - 1];
    if (!dates.empty()) w.dates[i] = x;
    w.slots.add(Slot::OBSY, x, w.values[i]);
  }
  return w;
}

inline std::vector<double> randomWalk(std::size_t n, unsigned seed, double start = 100.0) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<double> v(n);
  double x = start;
  for (auto& e : v) {
    x += step(rng);
    e = x;
  }
  return v;
}

// Holds a workspace, a chart, messages and the context the dialogs are given.
struct DialogTest {
  explicit DialogTest(const std::vector<double>& values, const std::vector<double>& dates = {})
      : workspace(makeWorkspace(values, dates)) {}
  Workspace workspace;
  FakeChart chart;
  RecordingMessageSink messages;
  text::LocaleSettings locale;
  DialogContext context{workspace, chart, messages, locale, nullptr};
};

}  // namespace orlenta::app::ui::testing
