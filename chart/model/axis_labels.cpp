// Where an axis puts its labels: the smallest step whose labels do not overlap.
#include <algorithm>
#include <array>
#include <cmath>

#include "chart/model/chart.hpp"
#include "toolkit/text/civil_date.hpp"
#include "toolkit/text/number_format.hpp"

namespace orlenta::chart {

namespace {

constexpr std::size_t maxLabels = 2000;

// The least of 1, 2, 5 times a power of ten that is at least v (v > 0).
double niceStepAtLeast(double v) {
  const double p = std::pow(10.0, std::floor(std::log10(v)));
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * p >= v * (1.0 - 1e-12)) return m * p;
  }
  return 10.0 * p;
}

double nextNiceStep(double step) {
  const double p = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  const double m = step / p;
  if (m < 1.5) return 2.0 * p;
  if (m < 3.5) return 5.0 * p;
  return 10.0 * p;
}

struct Candidate {
  double value;
  std::string text;
};

}  // namespace

std::vector<AxisLabel> Chart::axisLabels(AxisId id, const TextMeasure& measure) const {
  const Axis& a = axis(id);
  if (!a.labelsVisible()) return {};
  Range r = axisRange(id);
  if (!(r.max - r.min > 0.0)) r = {r.min - 1.0, r.max + 1.0};
  const Range span = axisSpan(id);
  const double length = span.max - span.min;
  if (!(length > 0.0) || !std::isfinite(r.min) || !std::isfinite(r.max)) return {};
  const Font& font = a.labelFont();
  const double separation = 1.0 + std::max(0.0, a.labelSeparation()) / 100.0;
  const double textHeight = measure.height(font);

  // Positions of the candidates; empty when two of them would overlap.
  auto place = [&](const std::vector<Candidate>& candidates) {
    std::vector<AxisLabel> out;
    double previousPos = 0.0;
    double previousSize = 0.0;
    for (const auto& c : candidates) {
      if (c.text.empty()) continue;
      const double pos = valueToScreen(id, c.value);
      const double extent = a.horizontal() ? measure.width(c.text, font) : textHeight;
      if (a.horizontal() && (pos - extent / 2.0 < 0.0 || pos + extent / 2.0 > size_.width)) continue;
      if (!out.empty() && std::abs(pos - previousPos) < (previousSize + extent) / 2.0 * separation)
        return std::vector<AxisLabel>{};
      out.push_back({c.value, pos, c.text});
      previousPos = pos;
      previousSize = extent;
    }
    return out;
  };

  if (a.labelStyle() == AxisLabelStyle::PointLabels) {
    for (const auto& s : series_) {
      if ((a.horizontal() ? s.horizontalAxis() : s.verticalAxis()) != id || s.count() == 0) continue;
      const auto values = a.horizontal() ? s.xValues() : s.yValues();
      for (std::size_t stride = 1; stride <= values.size(); ++stride) {
        std::vector<Candidate> candidates;
        for (std::size_t i = 0; i < values.size(); i += stride) {
          if (!(values[i] >= r.min && values[i] <= r.max)) continue;
          std::string label = s.label(i);
          candidates.push_back({values[i], label.empty()
                                               ? text::formatPicture(a.valueFormat(), values[i], textSettings_)
                                               : std::move(label)});
        }
        auto placed = place(candidates);
        if (!placed.empty() || candidates.empty()) return placed;
      }
      return {};
    }
    return {};
  }

  if (axisShowsDateTime(id)) {
    // Steps of days, then of months, then of years.
    struct Step {
      int days;
      int months;
    };
    static constexpr std::array<Step, 19> steps{{{1, 0},
                                                 {2, 0},
                                                 {3, 0},
                                                 {7, 0},
                                                 {14, 0},
                                                 {0, 1},
                                                 {0, 2},
                                                 {0, 3},
                                                 {0, 6},
                                                 {0, 12},
                                                 {0, 24},
                                                 {0, 60},
                                                 {0, 120},
                                                 {0, 240},
                                                 {0, 600},
                                                 {0, 1200},
                                                 {0, 2400},
                                                 {0, 6000},
                                                 {0, 12000}}};
    const double lo = std::max(r.min, -1.0);
    const double hi = std::min(r.max, 2958466.0);
    if (!(hi >= lo)) return {};
    for (const auto& step : steps) {
      const double approxDays = step.days > 0 ? step.days : step.months * 30.44;
      if ((hi - lo) / approxDays > static_cast<double>(maxLabels)) continue;
      std::vector<Candidate> candidates;
      if (step.days > 0) {
        double first = a.roundFirstLabel() ? std::ceil(lo / step.days) * step.days : lo;
        for (double v = first; v <= hi && candidates.size() < maxLabels; v += step.days) {
          candidates.push_back({v, labelText(id, v)});
        }
      } else {
        const text::CivilDate d = text::civilDateOfSerial(static_cast<std::int64_t>(std::floor(lo)));
        std::int64_t monthIndex = d.year * 12 + (d.month - 1);
        if (static_cast<double>(text::serialOfCivilDate(d.year, d.month, 1)) < lo) ++monthIndex;
        monthIndex = (monthIndex + step.months - 1) / step.months * step.months;
        for (; candidates.size() < maxLabels; monthIndex += step.months) {
          const double v =
              static_cast<double>(text::serialOfCivilDate(monthIndex / 12, static_cast<int>(monthIndex % 12) + 1, 1));
          if (v > hi) break;
          candidates.push_back({v, labelText(id, v)});
        }
      }
      auto placed = place(candidates);
      if (!placed.empty() || candidates.empty()) return placed;
    }
    return {};
  }

  const double sample =
      a.horizontal() ? std::max(measure.width(labelText(id, r.min), font), measure.width(labelText(id, r.max), font))
                     : textHeight;
  const double fitting = std::max(1.0, length / std::max(1.0, sample * separation));
  double step = niceStepAtLeast((r.max - r.min) / fitting);
  for (int attempt = 0; attempt < 64 && std::isfinite(step) && step > 0.0; ++attempt, step = nextNiceStep(step)) {
    if ((r.max - r.min) / step > static_cast<double>(maxLabels)) continue;
    const double first = a.roundFirstLabel() ? std::ceil(r.min / step - 1e-9) * step : r.min;
    std::vector<Candidate> candidates;
    for (int k = 0; candidates.size() < maxLabels; ++k) {
      double v = first + k * step;
      if (v > r.max + step * 1e-9) break;
      if (std::abs(v) < step * 1e-9) v = 0.0;
      candidates.push_back({v, labelText(id, v)});
    }
    auto placed = place(candidates);
    if (!placed.empty() || candidates.empty()) return placed;
  }
  return {};
}

}  // namespace orlenta::chart
