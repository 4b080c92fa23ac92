// The derivative recursions of the conditional residuals.
#include "arima/conditional_jacobian.hpp"

#include <algorithm>
#include <vector>

namespace orlenta::arima {
namespace {

// The operator 1 - Σ c_i B^(l_i) of every group but `skipped`, multiplied out: out[0] = 1,
// out[j] the coefficient of B^j.
std::vector<double> productWithout(const LagList& factors, std::int32_t count, std::int32_t skipped) {
  std::vector<double> out{1.0};
  for (std::int32_t g = 1; g <= count; ++g) {
    if (g == skipped) continue;
    const LagFactor& factor = factors[g];
    std::vector<double> next(out.size() + static_cast<std::size_t>(factor.degree), 0.0);
    for (std::size_t j = 0; j < out.size(); ++j) {
      next[j] += out[j];
      for (std::int32_t i = 1; i <= factor.lagCount; ++i) {
        next[j + static_cast<std::size_t>(factor.lags[i])] -= out[j] * factor.coefs[i];
      }
    }
    out = std::move(next);
  }
  return out;
}

// row[i] = forcing(i) + Σ θ_k row[i + k] for i = computed - 1 down to 0 (row 0 from computed on).
template <typename Forcing>
void maInverse(const ArimaModel& model, double* row, std::int32_t computed, std::int32_t length, Forcing forcing) {
  const double* theta = model.armaPoly.isNull() ? nullptr : model.armaPoly.data() + model.arOrder;
  const std::int32_t* lags = model.maTerms.data();
  const std::int32_t count = model.maTermCount;
  std::fill(row + std::max(computed, 0), row + length, 0.0);
  const std::int32_t reach = count > 0 ? lags[count - 1] : 0;
  std::int32_t i = computed - 1;
  // Near the start some lags reach past the computed positions (0 there).
  for (; i >= 0 && i + reach >= computed; --i) {
    double s = forcing(i);
    for (std::int32_t m = 0; m < count; ++m) {
      const std::int32_t k = lags[m];
      if (i + k >= computed) break;
      s += theta[k - 1] * row[i + k];
    }
    row[i] = s;
  }
  for (; i >= 0; --i) {
    double s = forcing(i);
    for (std::int32_t m = 0; m < count; ++m) s += theta[lags[m] - 1] * row[i + lags[m]];
    row[i] = s;
  }
}

bool lagsAtLeastOne(const LagList& factors, std::int32_t count) {
  for (std::int32_t g = 1; g <= count; ++g) {
    const LagFactor& factor = factors[g];
    if (factor.lagCount < 1 || factor.degree < 1) return false;
    for (std::int32_t i = 1; i <= factor.lagCount; ++i) {
      if (factor.lags[i] < 1 || factor.lags[i] > factor.degree) return false;
    }
  }
  return true;
}

}  // namespace

bool hasConditionalJacobian(const ArimaModel& model) {
  return model.backcastLength == 0 && model.extLength == model.obsCount && model.paramCount >= 1 &&
         lagsAtLeastOne(model.arFactors, model.arFactorCount) && lagsAtLeastOne(model.maFactors, model.maFactorCount);
}

void conditionalJacobian(const ArimaModel& model, RealMatrix& jacobian) {
  const std::int32_t length = model.extLength;
  const std::int32_t computed = length - model.arOrder;  // positions with a residual
  const double* w = model.series.data();
  const double* e = model.residuals.data();
  std::int32_t param = 1;

  // AR groups: Θ⁻¹ of the other groups' operator applied to w, lagged.
  std::vector<double> filtered(static_cast<std::size_t>(length), 0.0);
  for (std::int32_t g = 1; g <= model.arFactorCount; ++g) {
    const std::vector<double> other = productWithout(model.arFactors, model.arFactorCount, g);
    const auto degree = static_cast<std::int32_t>(other.size()) - 1;
    std::vector<std::int32_t> terms;  // the lags of its nonzero coefficients
    for (std::int32_t j = 1; j <= degree; ++j) {
      if (other[static_cast<std::size_t>(j)] != 0.0) terms.push_back(j);
    }
    // filtered[s] = (Φ_{-g}(B) w)[s] wherever its lags are observed.
    for (std::int32_t s = 0; s + degree < length; ++s) {
      double sum = w[s];
      for (const std::int32_t j : terms) sum += other[static_cast<std::size_t>(j)] * w[s + j];
      filtered[static_cast<std::size_t>(s)] = sum;
    }
    const LagFactor& factor = model.arFactors[g];
    for (std::int32_t i = 1; i <= factor.lagCount; ++i, ++param) {
      const std::int32_t lag = factor.lags[i];
      maInverse(model, jacobian.row(param).data(), computed, length,
                [&](std::int32_t t) { return filtered[static_cast<std::size_t>(t + lag)]; });
    }
  }

  // MA groups: -(Θ_g⁻¹ e), lagged.
  std::vector<double> z(static_cast<std::size_t>(std::max(computed, 0)), 0.0);
  for (std::int32_t g = 1; g <= model.maFactorCount; ++g) {
    const LagFactor& factor = model.maFactors[g];
    for (std::int32_t t = computed - 1; t >= 0; --t) {
      double s = e[t];
      for (std::int32_t i = 1; i <= factor.lagCount; ++i) {
        const std::int32_t k = factor.lags[i];
        if (t + k < computed) s += factor.coefs[i] * z[static_cast<std::size_t>(t + k)];
      }
      z[static_cast<std::size_t>(t)] = s;
    }
    for (std::int32_t i = 1; i <= factor.lagCount; ++i, ++param) {
      const std::int32_t lag = factor.lags[i];
      double* row = jacobian.row(param).data();
      for (std::int32_t t = 0; t < length; ++t)
        row[t] = t + lag < computed ? -z[static_cast<std::size_t>(t + lag)] : 0.0;
    }
  }

  // The constant.
  if (model.hasConstant == 1) {
    maInverse(model, jacobian.row(param).data(), computed, length, [](std::int32_t) { return 1.0; });
  }
}

}  // namespace orlenta::arima
