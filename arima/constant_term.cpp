// Constant on the series' level and its gradient through the change of variables.
#include "arima/constant_term.hpp"

namespace orlenta::arima {

double arGroupAtOne(const ArimaModel& model, std::int32_t k) {
  const LagFactor& factor = model.arFactors[k];
  double sum = 0.0;
  for (std::int32_t i = 1; i <= factor.lagCount; ++i) sum += factor.coefs[i];
  return 1.0 - sum;
}

double arOperatorAtOne(const ArimaModel& model) {
  double sum = 0.0;
  for (std::int32_t k = 1; k <= model.arOrder; ++k) sum += model.armaPoly[k];
  return 1.0 - sum;
}

double constantTerm(const ArimaModel& model) {
  const double own = model.hasConstant == 1 ? model.params[model.paramCount].value : 0.0;
  return own + model.centre * arOperatorAtOne(model);
}

std::vector<double> constantTermGradient(const ArimaModel& model) {
  std::vector<double> gradient(static_cast<std::size_t>(model.paramCount), 0.0);
  for (std::int32_t i = 1; i <= model.arParamCount; ++i) {
    const std::int32_t group = model.params[i].factor;
    double others = 1.0;
    for (std::int32_t k = 1; k <= model.arFactorCount; ++k) {
      if (k != group) others *= arGroupAtOne(model, k);
    }
    gradient[static_cast<std::size_t>(i - 1)] = -model.centre * others;
  }
  if (model.hasConstant == 1) gradient.back() = 1.0;
  return gradient;
}

}  // namespace orlenta::arima
