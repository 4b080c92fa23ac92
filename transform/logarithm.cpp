#include "transform/logarithm.hpp"

#include <cmath>

#include "numeric/invalid_argument.hpp"

namespace orlenta {

bool logTransform(const RealVector& series, std::int32_t n, RealVector& output, MessageSink& messages) {
  requireCount(n, series.size(), "Series");
  requireCount(n, output.size(), "Output series");
  for (std::int32_t i = 1; i <= n; ++i) {
    if (!(series[i] > 0.0)) {
      messages.showMessage(logFailureMessage);
      return false;
    }
  }
  for (std::int32_t i = 1; i <= n; ++i) output[i] = std::log(series[i]);
  return true;
}

}  // namespace orlenta
