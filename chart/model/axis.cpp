#include "chart/model/axis.hpp"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace orlenta::chart {

void Axis::setPositions(double startPercent, double endPercent) {
  if (!std::isfinite(startPercent) || !std::isfinite(endPercent)) {
    throw std::invalid_argument("Axis positions must be finite percentages");
  }
  startPercent_ = startPercent;
  endPercent_ = endPercent;
}

void Axis::setRange(double min, double max) {
  if (!std::isfinite(min) || !std::isfinite(max)) throw std::invalid_argument("Axis range ends must be finite");
  if (min > max) std::swap(min, max);
  range_ = {min, max};
  automatic_ = false;
}

}  // namespace orlenta::chart
