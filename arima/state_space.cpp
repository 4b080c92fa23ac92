// Stationary state covariance of an ARMA model from its autocovariances.
#include "arima/state_space.hpp"

#include <algorithm>
#include <cmath>

#include "arima/operator_stability.hpp"

namespace orlenta::arima {

namespace {

// Turns the coefficients of an ARMA model into the covariance of its stationary state. Both
// covariance functions follow one path: the stationarity test, then ψ weights and autocovariances
// into the shared work arrays, then the first row built from them; the full matrix is filled from
// that row by recursion. The order matters, because the first row reads work.psi and work.gamma as
// the autocovariance step left them, and work.moving serves first the test and then the right-hand
// side. Lags outside a coefficient list count as zero, which lets the sums run over the whole
// state dimension.
double coefficient(const std::vector<double>& c, std::int32_t lag) {
  return lag >= 1 && lag <= static_cast<std::int32_t>(c.size()) ? c[static_cast<std::size_t>(lag - 1)] : 0.0;
}

// θ_0 = 1.
double maCoefficient(const ArmaCoefficients& arma, std::int32_t lag) {
  return lag == 0 ? 1.0 : coefficient(arma.theta, lag);
}

// Solves the (m × m, row-major) system in place by Gaussian elimination with partial pivoting;
// the solution replaces rhs. False when a pivot vanishes.
bool solveInPlace(std::vector<double>& a, std::vector<double>& rhs, std::int32_t m) {
  const auto at = [&](std::int32_t i, std::int32_t j) -> double& { return a[static_cast<std::size_t>(i * m + j)]; };
  for (std::int32_t col = 0; col < m; ++col) {
    std::int32_t pivot = col;
    for (std::int32_t i = col + 1; i < m; ++i) {
      if (std::fabs(at(i, col)) > std::fabs(at(pivot, col))) pivot = i;
    }
    // The negated comparison also rejects a NaN pivot.
    if (!(std::fabs(at(pivot, col)) > 0.0)) return false;
    if (pivot != col) {
      for (std::int32_t j = 0; j < m; ++j) std::swap(at(col, j), at(pivot, j));
      std::swap(rhs[static_cast<std::size_t>(col)], rhs[static_cast<std::size_t>(pivot)]);
    }
    for (std::int32_t i = col + 1; i < m; ++i) {
      const double f = at(i, col) / at(col, col);
      if (f == 0.0) continue;
      // Entries below the pivot are not cleared: starting at col + 1 leaves them stale, and back
      // substitution reads only the diagonal and what lies above it.
      for (std::int32_t j = col + 1; j < m; ++j) at(i, j) -= f * at(col, j);
      rhs[static_cast<std::size_t>(i)] -= f * rhs[static_cast<std::size_t>(col)];
    }
  }
  // Going upwards, rhs beyond i already holds solved values, so no second vector is needed.
  for (std::int32_t i = m - 1; i >= 0; --i) {
    double s = rhs[static_cast<std::size_t>(i)];
    for (std::int32_t j = i + 1; j < m; ++j) s -= at(i, j) * rhs[static_cast<std::size_t>(j)];
    rhs[static_cast<std::size_t>(i)] = s / at(i, i);
  }
  return true;
}

// ψ_0..ψ_r and γ(0..r) of the process with unit innovation variance.
bool autocovariances(const ArmaCoefficients& arma, std::int32_t r, StationaryStateWork& work) {
  const auto p = static_cast<std::int32_t>(arma.phi.size());
  const auto q = static_cast<std::int32_t>(arma.theta.size());
  // The weights must reach q as well as r, since maCovariance reads up to ψ_q.
  const std::int32_t reach = std::max(r, q);
  work.psi.assign(static_cast<std::size_t>(reach) + 1, 0.0);
  work.psi[0] = 1.0;
  // ψ_j = θ_j + Σ φ_i·ψ_{j−i}. With φ_1 = 0.5 and θ_1 = 0.4, ψ_1 is 0.9 and ψ_2 is 0.45.
  for (std::int32_t j = 1; j <= reach; ++j) {
    double s = coefficient(arma.theta, j);
    for (std::int32_t i = 1; i <= std::min(j, p); ++i)
      s += arma.phi[static_cast<std::size_t>(i - 1)] * work.psi[static_cast<std::size_t>(j - i)];
    work.psi[static_cast<std::size_t>(j)] = s;
  }
  // c_k = Σ_{j=k..q} θ_j·ψ_{j−k}: the covariance of x_t with the MA part at lag k.
  const auto maCovariance = [&](std::int32_t k) {
    double s = 0.0;
    for (std::int32_t j = k; j <= q; ++j) s += maCoefficient(arma, j) * work.psi[static_cast<std::size_t>(j - k)];
    return s;
  };
  work.gamma.assign(static_cast<std::size_t>(std::max(r, p)) + 1, 0.0);
  if (p == 0) {
    // Without an AR part the autocovariance is the MA covariance itself, zero beyond lag q.
    for (std::int32_t k = 0; k <= r; ++k) work.gamma[static_cast<std::size_t>(k)] = k <= q ? maCovariance(k) : 0.0;
  } else {
    const std::int32_t m = p + 1;
    work.system.assign(static_cast<std::size_t>(m * m), 0.0);
    std::vector<double>& rhs = work.moving;
    rhs.assign(static_cast<std::size_t>(m), 0.0);
    // Row k states γ(k) − Σ φ_i·γ(|k−i|) = c_k. As γ is symmetric, several terms can fall on one
    // cell, hence the accumulation: with p = 2, row 1 has 1 − φ_2 on its diagonal. For φ_1 = 0.5
    // and θ_1 = 0.4 the right-hand sides are 1.36 and 0.4, and the solution is γ(0) = 2.08, γ(1) =
    // 1.44.
    for (std::int32_t k = 0; k <= p; ++k) {
      work.system[static_cast<std::size_t>(k * m + k)] += 1.0;
      for (std::int32_t i = 1; i <= p; ++i) {
        work.system[static_cast<std::size_t>(k * m + std::abs(k - i))] -= arma.phi[static_cast<std::size_t>(i - 1)];
      }
      rhs[static_cast<std::size_t>(k)] = k <= q ? maCovariance(k) : 0.0;
    }
    if (!solveInPlace(work.system, rhs, m)) return false;
    for (std::int32_t k = 0; k <= p; ++k) work.gamma[static_cast<std::size_t>(k)] = rhs[static_cast<std::size_t>(k)];
    // Beyond lag p every γ(k − i) is already known, so the same equation gives γ(k) directly,
    // without a larger system.
    for (std::int32_t k = p + 1; k <= r; ++k) {
      double s = k <= q ? maCovariance(k) : 0.0;
      for (std::int32_t i = 1; i <= p; ++i) {
        s += arma.phi[static_cast<std::size_t>(i - 1)] * work.gamma[static_cast<std::size_t>(k - i)];
      }
      work.gamma[static_cast<std::size_t>(k)] = s;
    }
  }
  // Near the edge of stationarity the solution can overflow even though every pivot was nonzero.
  for (std::int32_t k = 0; k <= r; ++k) {
    if (!std::isfinite(work.gamma[static_cast<std::size_t>(k)])) return false;
  }
  return work.gamma[0] > 0.0;
}

// cov(x_t, a_t[j]) for j = 2..r (1-based): Σ_{m=0..r−j} φ_{j+m}·γ(m+1) + θ_{j+m−1}·ψ_m.
void firstRow(const ArmaCoefficients& arma, std::int32_t r, const StationaryStateWork& work, double* column) {
  column[0] = work.gamma[0];
  // For φ_1 = 0.5 and θ_1 = 0.4 the dimension is 2, and element 2 is φ_2·γ(1) + θ_1·ψ_0 = 0 + 0.4,
  // so the row is 2.08, 0.4.
  for (std::int32_t j = 2; j <= r; ++j) {
    double s = 0.0;
    for (std::int32_t m = 0; m <= r - j; ++m) {
      s += coefficient(arma.phi, j + m) * work.gamma[static_cast<std::size_t>(m + 1)] +
           maCoefficient(arma, j + m - 1) * work.psi[static_cast<std::size_t>(m)];
    }
    column[j - 1] = s;
  }
}

}  // namespace

void armaCoefficientsOf(const ArimaModel& model, ArmaCoefficients& out) {
  out.phi.resize(static_cast<std::size_t>(std::max(model.arOrder, 0)));
  out.theta.resize(static_cast<std::size_t>(std::max(model.maOrder, 0)));
  for (std::int32_t k = 1; k <= model.arOrder; ++k) out.phi[static_cast<std::size_t>(k - 1)] = model.armaPoly[k];
  for (std::int32_t k = 1; k <= model.maOrder; ++k) {
    out.theta[static_cast<std::size_t>(k - 1)] = -model.armaPoly[model.arOrder + k];
  }
  // Trailing zero coefficients (a lag group's unused top lags) do not enlarge the state.
  while (!out.phi.empty() && out.phi.back() == 0.0) out.phi.pop_back();
  while (!out.theta.empty() && out.theta.back() == 0.0) out.theta.pop_back();
}

std::int32_t stateDimension(const ArmaCoefficients& arma) {
  // The 1 is for θ_0, which takes an element of its own: a pure AR(2) needs 2 elements, an
  // ARMA(1,1) also 2, and white noise 1.
  return std::max(static_cast<std::int32_t>(arma.phi.size()), static_cast<std::int32_t>(arma.theta.size()) + 1);
}

bool arStationary(const std::vector<double>& phi, StationaryStateWork& work) {
  const auto degree = static_cast<std::int32_t>(phi.size());
  // z^d·(1 − Σ φ_k z^−k) has the reciprocal roots; they must lie inside the unit circle.
  std::vector<double>& a = work.moving;
  a.assign(static_cast<std::size_t>(degree) + 1, 0.0);
  for (std::int32_t k = 1; k <= degree; ++k) {
    const double c = phi[static_cast<std::size_t>(k - 1)];
    if (!std::isfinite(c)) return false;
    a[static_cast<std::size_t>(k)] = -c;
  }
  return reflectionsBelowOne(a, work.full);
}

bool stationaryFirstColumn(const ArmaCoefficients& arma, StationaryStateWork& work, std::vector<double>& column) {
  // The test must come first, because the linear system can have a plausible solution for a
  // process that is not stationary. With φ_1 = φ_2 = 2 and no MA part it yields γ(0) = 1/9, finite
  // and positive, yet no covariance.
  if (!arStationary(arma.phi, work)) return false;
  const std::int32_t r = stateDimension(arma);
  if (!autocovariances(arma, r, work)) return false;
  column.assign(static_cast<std::size_t>(r), 0.0);
  firstRow(arma, r, work, column.data());
  return true;
}

bool stationaryCovariance(const ArmaCoefficients& arma, StationaryStateWork& work, std::vector<double>& covariance) {
  if (!arStationary(arma.phi, work)) return false;
  const std::int32_t r = stateDimension(arma);
  if (!autocovariances(arma, r, work)) return false;
  covariance.assign(static_cast<std::size_t>(r * r), 0.0);
  const auto at = [&](std::int32_t i, std::int32_t j) -> double& {
    return covariance[static_cast<std::size_t>((i - 1) * r + (j - 1))];
  };
  std::vector<double> row(static_cast<std::size_t>(r) + 1, 0.0);  // row[j] = P[1][j], row[r+1] = 0
  // The offset of 1 lines the row up with 1-based j; the zero pushed afterwards serves the reads
  // at j + 1 and i + 1 when j or i equals r.
  firstRow(arma, r, work, row.data() + 1);
  for (std::int32_t j = 1; j <= r; ++j) at(1, j) = at(j, 1) = row[static_cast<std::size_t>(j)];
  row.push_back(0.0);
  // a_t[i] = φ_i·x_{t−1} + θ_{i−1}·ε_t + a_{t−1}[i+1], so for i, j >= 2
  // P[i][j] = φ_iφ_jγ0 + θ_{i−1}θ_{j−1} + φ_i·P[1][j+1] + φ_j·P[1][i+1] + P[i+1][j+1].
  const double g0 = work.gamma[0];
  // Rows and columns run from the last to the first because each element needs its lower-right
  // neighbour, which is absent in the last row and column. Only j >= i is computed and then
  // mirrored. In the example with φ_1 = 0.5 and θ_1 = 0.4, P[2][2] is θ_1² = 0.16.
  for (std::int32_t i = r; i >= 2; --i) {
    for (std::int32_t j = r; j >= i; --j) {
      const double phiI = coefficient(arma.phi, i);
      const double phiJ = coefficient(arma.phi, j);
      double s = phiI * phiJ * g0 + maCoefficient(arma, i - 1) * maCoefficient(arma, j - 1) +
                 phiI * row[static_cast<std::size_t>(j + 1)] + phiJ * row[static_cast<std::size_t>(i + 1)];
      if (i < r && j < r) s += at(i + 1, j + 1);
      at(i, j) = at(j, i) = s;
    }
  }
  return true;
}

}  // namespace orlenta::arima
