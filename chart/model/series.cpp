#include "chart/model/series.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orlenta::chart {

void Extent::include(double v) {
  if (!std::isfinite(v)) return;
  min = std::min(min, v);
  max = std::max(max, v);
}

void Extent::include(const Extent& other) {
  if (other.empty()) return;
  min = std::min(min, other.min);
  max = std::max(max, other.max);
}

Series::Series(std::string name, SeriesKind kind, Color color) : name_(std::move(name)), kind_(kind), color_(color) {}

void Series::clear() {
  xs_.clear();
  ys_.clear();
  y2s_.clear();
  colors_.clear();
  labels_.clear();
  xExtent_ = {};
  yExtent_ = {};
}

std::size_t Series::add(double x, double y, const std::string& label, Color color) {
  return insert(x, y, y, label, color);
}

std::size_t Series::addRange(double x, double low, double high, const std::string& label, Color color) {
  return insert(x, low, high, label, color);
}

std::size_t Series::insert(double x, double y, double y2, const std::string& label, Color color) {
  // Non-finite x sorts after every finite one, so binary searches over x stay valid.
  auto key = [](double v) { return std::isnan(v) ? std::numeric_limits<double>::infinity() : v; };
  std::size_t at = xs_.size();
  if (!xs_.empty() && key(xs_.back()) > key(x)) {
    const auto it = std::upper_bound(xs_.begin(), xs_.end(), x, [&](double a, double b) { return key(a) < key(b); });
    at = static_cast<std::size_t>(it - xs_.begin());
  }
  const auto pos = static_cast<std::ptrdiff_t>(at);
  xs_.insert(xs_.begin() + pos, x);
  ys_.insert(ys_.begin() + pos, y);
  y2s_.insert(y2s_.begin() + pos, y2);
  colors_.insert(colors_.begin() + pos, color);
  if (!label.empty() && labels_.empty()) labels_.resize(xs_.size() - 1);
  if (!labels_.empty()) labels_.insert(labels_.begin() + pos, label);
  xExtent_.include(x);
  yExtent_.include(y);
  if (kind_ == SeriesKind::Band) yExtent_.include(y2);
  return at;
}

void Series::check(std::size_t i) const {
  if (i >= xs_.size()) {
    throw std::out_of_range("Point index " + std::to_string(i) + " is out of range: series " + name_ + " holds " +
                            std::to_string(xs_.size()) + " points");
  }
}

double Series::x(std::size_t i) const {
  check(i);
  return xs_[i];
}

double Series::y(std::size_t i) const {
  check(i);
  return ys_[i];
}

double Series::y2(std::size_t i) const {
  check(i);
  return y2s_[i];
}

std::string Series::label(std::size_t i) const {
  check(i);
  return labels_.empty() ? std::string{} : labels_[i];
}

Color Series::pointColor(std::size_t i) const {
  check(i);
  return colors_[i];
}

}  // namespace orlenta::chart
