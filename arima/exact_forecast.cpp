// Kalman forecasts on the state space with the differencing in the state.
#include "arima/exact_forecast.hpp"

#include <algorithm>
#include <cmath>

#include "arima/constant_term.hpp"
#include "arima/lag_polynomial.hpp"

namespace orlenta::arima {

namespace {

// The transition of the augmented state: ARMA block (r), then the d previous values of the series.
class Transition {
 public:
  Transition(const ArmaCoefficients& arma, const std::vector<double>& delta)
      : phi_(arma.phi), delta_(delta), r_(stateDimension(arma)), d_(static_cast<std::int32_t>(delta.size())) {}

  std::int32_t size() const { return r_ + d_; }
  std::int32_t armaSize() const { return r_; }

  // out = T·x (out and x distinct).
  void apply(const double* x, double* out) const {
    const auto p = static_cast<std::int32_t>(phi_.size());
    for (std::int32_t i = 0; i < r_; ++i)
      out[i] = (i + 1 < r_ ? x[i + 1] : 0.0) + (i < p ? phi_[static_cast<std::size_t>(i)] * x[0] : 0.0);
    if (d_ > 0) {
      double s = x[0];
      for (std::int32_t k = 0; k < d_; ++k) s += delta_[static_cast<std::size_t>(k)] * x[r_ + k];
      out[r_] = s;
      for (std::int32_t i = 1; i < d_; ++i) out[r_ + i] = x[r_ + i - 1];
    }
  }

  // Z·x.
  double observe(const double* x) const {
    double s = x[0];
    for (std::int32_t k = 0; k < d_; ++k) s += delta_[static_cast<std::size_t>(k)] * x[r_ + k];
    return s;
  }

 private:
  const std::vector<double>& phi_;
  const std::vector<double>& delta_;
  std::int32_t r_;
  std::int32_t d_;
};

// P ← T·P·Tᵀ + V (m × m, row-major, symmetric).
void propagate(const Transition& t, std::vector<double>& P, const std::vector<double>& V, std::vector<double>& work,
               std::vector<double>& column, std::vector<double>& image) {
  const std::int32_t m = t.size();
  const auto M = static_cast<std::size_t>(m);
  // work row j = T·P[j][:] = column j of T·P.
  for (std::size_t j = 0; j < M; ++j) t.apply(P.data() + j * M, work.data() + j * M);
  // T·P·Tᵀ = T·(T·P)ᵀ: column i is T applied to column i of (T·P)ᵀ, i.e. to row i of T·P.
  for (std::size_t i = 0; i < M; ++i) {
    for (std::size_t k = 0; k < M; ++k) column[k] = work[k * M + i];
    t.apply(column.data(), image.data());
    for (std::size_t k = 0; k < M; ++k) P[k * M + i] = image[k];
  }
  for (std::size_t i = 0; i < M * M; ++i) P[i] += V[i];
  for (std::size_t i = 0; i < M; ++i) {
    for (std::size_t j = 0; j < i; ++j) P[i * M + j] = P[j * M + i] = 0.5 * (P[i * M + j] + P[j * M + i]);
  }
}

}  // namespace

StateSpaceForecast kalmanForecast(const ArmaCoefficients& arma, const std::vector<double>& delta,
                                  std::span<const double> x, std::int32_t horizon) {
  StateSpaceForecast out;
  StationaryStateWork work;
  std::vector<double> q0;
  if (!stationaryCovariance(arma, work, q0)) return out;
  const Transition t(arma, delta);
  const std::int32_t r = t.armaSize();
  const std::int32_t m = t.size();
  const auto M = static_cast<std::size_t>(m);
  std::vector<double> P(M * M, 0.0);
  for (std::int32_t i = 0; i < r; ++i) {
    for (std::int32_t j = 0; j < r; ++j)
      P[static_cast<std::size_t>(i) * M + static_cast<std::size_t>(j)] = q0[static_cast<std::size_t>(i * r + j)];
  }
  for (std::int32_t i = r; i < m; ++i)
    P[static_cast<std::size_t>(i) * M + static_cast<std::size_t>(i)] = diffuseVariance;
  std::vector<double> R(M, 0.0);
  R[0] = 1.0;
  for (std::int32_t i = 1; i < r; ++i) {
    R[static_cast<std::size_t>(i)] =
        i <= static_cast<std::int32_t>(arma.theta.size()) ? arma.theta[static_cast<std::size_t>(i - 1)] : 0.0;
  }
  std::vector<double> V(M * M, 0.0);
  for (std::size_t i = 0; i < M; ++i) {
    for (std::size_t j = 0; j < M; ++j) V[i * M + j] = R[i] * R[j];
  }

  std::vector<double> a(M, 0.0);
  std::vector<double> predicted(M, 0.0);
  std::vector<double> gain(M, 0.0);
  std::vector<double> work2(M * M, 0.0);
  std::vector<double> column(M, 0.0);
  std::vector<double> image(M, 0.0);
  std::vector<double> zRow(M, 0.0);
  for (std::size_t l = 0; l < x.size(); ++l) {
    t.apply(a.data(), predicted.data());
    if (l > 0) propagate(t, P, V, work2, column, image);
    // M = P·Zᵀ, F = Z·M.
    for (std::size_t i = 0; i < M; ++i) gain[i] = t.observe(P.data() + i * M);
    const double F = t.observe(gain.data());
    const double v = x[l] - t.observe(predicted.data());
    if (!(F > 0.0)) return out;
    for (std::size_t i = 0; i < M; ++i) a[i] = predicted[i] + gain[i] * v / F;
    for (std::size_t i = 0; i < M; ++i) {
      for (std::size_t j = 0; j < M; ++j) P[i * M + j] -= gain[i] * gain[j] / F;
    }
  }
  out.forecast.resize(static_cast<std::size_t>(std::max(horizon, 0)));
  out.variance.resize(out.forecast.size());
  for (std::size_t h = 0; h < out.forecast.size(); ++h) {
    t.apply(a.data(), predicted.data());
    a = predicted;
    propagate(t, P, V, work2, column, image);
    out.forecast[h] = t.observe(a.data());
    for (std::size_t i = 0; i < M; ++i) zRow[i] = t.observe(P.data() + i * M);
    out.variance[h] = t.observe(zRow.data());
  }
  out.defined = true;
  return out;
}

double exactForecastMean(const ArimaModel& model) {
  if (model.hasConstant != 1) return model.centre;
  const double atOne = arOperatorAtOne(model);
  return model.centre + (atOne != 0.0 ? model.params[model.paramCount].value / atOne : 0.0);
}

std::vector<double> differencingOperator(const ArimaModel& model) {
  LagPolynomial dif;
  for (std::int32_t k = 1; k <= model.difFactorCount; ++k) {
    LagPolynomial factor = expandDifferencingFactor(model.difFactors[k]);
    if (factor.degree <= 0) continue;
    dif = multiplyLagPolynomials(dif.coefs, dif.degree, factor.coefs, factor.degree);
  }
  std::vector<double> delta(static_cast<std::size_t>(std::max(dif.degree, 0)));
  for (std::int32_t k = 1; k <= dif.degree; ++k) delta[static_cast<std::size_t>(k - 1)] = dif.coefs[k];
  return delta;
}

ForecastPath exactForecastPath(const ArimaModel& model, double mean, const RealVector& workSeries, std::int32_t origin,
                               std::int32_t horizon, double sigma2) {
  ForecastPath path = computeForecastPath(model, workSeries, origin, horizon, std::sqrt(sigma2));
  if (horizon <= 0) return path;
  const std::vector<double> delta = differencingOperator(model);
  const auto d = static_cast<std::int32_t>(delta.size());
  const std::int32_t observations = origin + d;
  const auto total = static_cast<std::size_t>(observations + horizon);
  // The deterministic part: the mean, or the drift of the differenced series.
  std::vector<double> level(total, 0.0);
  for (std::size_t t = 0; t < total; ++t) {
    if (d == 0) {
      level[t] = mean;
    } else if (t >= static_cast<std::size_t>(d)) {
      double s = mean;
      for (std::int32_t k = 1; k <= d; ++k)
        s += delta[static_cast<std::size_t>(k - 1)] * level[t - static_cast<std::size_t>(k)];
      level[t] = s;
    }
  }
  std::vector<double> x(static_cast<std::size_t>(observations));
  for (std::int32_t t = 1; t <= observations; ++t) {
    const double value = model.logTransform == 1 ? std::log(workSeries[t]) : workSeries[t];
    x[static_cast<std::size_t>(t - 1)] = value - level[static_cast<std::size_t>(t - 1)];
  }
  ArmaCoefficients arma;
  armaCoefficientsOf(model, arma);
  const StateSpaceForecast f = kalmanForecast(arma, delta, x, horizon);
  for (std::size_t h = 0; h < static_cast<std::size_t>(horizon); ++h) {
    if (f.defined) {
      path.forecast[h] = f.forecast[h] + level[static_cast<std::size_t>(observations) + h];
      path.stdErr[h] = std::sqrt(f.variance[h] * sigma2);
    } else {
      path.forecast[h] = std::nan("");
      path.stdErr[h] = std::nan("");
    }
  }
  return path;
}

}  // namespace orlenta::arima
