// Several fits of one model, the lowest converged sum of squares kept.
#include "arima/multi_start_fit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "arima/lag_polynomial.hpp"
#include "arima/operator_stability.hpp"
#include "arima/residual_filter.hpp"

namespace orlenta::arima {
namespace {

bool usable(const StartingPoint& start, std::int32_t k) {
  return static_cast<std::int32_t>(start.values.size()) == k &&
         std::all_of(start.values.begin(), start.values.end(), [](double v) { return std::isfinite(v); });
}

// Iterations of every start in the race, and of a fit carried on after it (50 in all: the fits
// that converge on the test grids' seven series take at most 49 with the exact Jacobian; those
// still running after 50 drift towards a boundary and ran the 100 of one fit without settling).
constexpr std::int32_t raceIterations = 5;
// The Jacobian's relative difference step where the exact one does not apply (back-forecasts):
// near the square root of the rounding unit.
constexpr double schemeRelativeStep = 1e-7;
// Fits carried on while none converged (the fixed start, fitted whole, failed too): the lowest,
// for 20 more iterations; a start that drifts towards a boundary would run them all.
constexpr std::int32_t maxCarriedWithoutFit = 1;
constexpr std::int32_t carriedWithoutFitIterations = 20;
constexpr std::int32_t carriedIterations = 45;
// The last refinement of the fit kept: at most this many iterations, settling when the root of the
// sum of squares changes by less than 1e-5 of itself in one (the sum by 1e-10) or every step is
// below 1e-8, without the final undamped step.
constexpr std::int32_t refinementIterations = 30;
constexpr double refinementRssSettling = 1e-5;
constexpr double refinementParamSettling = 1e-8;
// A fit is at its minimum when the decrease its undamped Gauss-Newton step predicts is below this
// share of its sum of squares (the tolerance the ranking is checked to against other programs);
// those that settled on the test grids' seven series are below 1.5e-5, the stalled ones above 1.6e-4.
constexpr double stalledDecrease = 1e-4;
// A fit whose Gauss-Newton step predicts less than this share is at its minimum as far as the
// refinement could take it (about the decrease of one of its settling iterations).
constexpr double atMinimumDecrease = 1e-10;
// A refinement that ran out of iterations while still going down is settled from there by a fit of
// at most this many under the usual criterion.
constexpr std::int32_t settlingIterations = 10;

MultiStartOutcome cancelledOutcome() {
  MultiStartOutcome outcome;
  outcome.status = FitStatus::cancelled;
  return outcome;
}

std::vector<double> currentValues(const ArimaModel& model) {
  std::vector<double> values(static_cast<std::size_t>(model.paramCount));
  for (std::int32_t i = 1; i <= model.paramCount; ++i) values[static_cast<std::size_t>(i - 1)] = model.params[i].value;
  return values;
}

// A start still running after the race: where it stands.
struct Unfinished {
  std::size_t start = 0;
  std::vector<double> values;
  double rss = 0.0;
  double lambda = 0.0;
  std::int32_t extLength = 0;
};

// What one fit left: the values, the covariance, the status and the iterations.
struct Kept {
  bool admissible = false;  // AR part stationary and MA part invertible
  std::vector<double> values;
  RealMatrix covariance;
  FitStatus status = FitStatus::ok;
  double rss = 0.0;
  std::int32_t iterations = 0;
  // The filter's extension in use: a run starts from the one the run before left.
  std::int32_t extLength = 0;
};

void keep(ArimaModel& model, const RealMatrix& covariance, FitStatus status, Kept& kept) {
  const std::int32_t k = model.paramCount;
  kept.values.resize(static_cast<std::size_t>(k));
  for (std::int32_t i = 1; i <= k; ++i) kept.values[static_cast<std::size_t>(i - 1)] = model.params[i].value;
  if (kept.covariance.isNull()) allocRealMatrix(kept.covariance, k, k);
  copyMatrix(kept.covariance, covariance, 1, 1, k, k);
  kept.status = status;
  kept.admissible = admissibleFit(model);
  kept.rss = model.rss;
  kept.iterations = model.iterationCount;
  kept.extLength = model.extLength;
}

void restore(ArimaModel& model, RealMatrix& covariance, const Kept& kept) {
  const std::int32_t k = model.paramCount;
  for (std::int32_t i = 1; i <= k; ++i) model.params[i].value = kept.values[static_cast<std::size_t>(i - 1)];
  copyMatrix(covariance, kept.covariance, 1, 1, k, k);
  model.extLength = kept.extLength;
  filterResiduals(model, model.residuals);
  model.iterationCount = kept.iterations;
}

// Whether a converged fit (admissible, sum of squares) is better than the best so far: an admissible
// fit beats one that is not, then the lower sum of squares.
bool better(bool admissible, double rss, bool bestAdmissible, double bestRss) {
  if (admissible != bestAdmissible) return admissible;
  return rss < bestRss;
}

}  // namespace

bool admissibleFit(ArimaModel& model) {
  buildArmaPolynomials(model);
  return factorsOutsideUnitCircle(model.arFactors, model.arFactorCount) &&
         factorsOutsideUnitCircle(model.maFactors, model.maFactorCount);
}

std::string_view startKindText(StartKind kind) {
  switch (kind) {
    case StartKind::fixed:
      return "0.1";
    case StartKind::hannanRissanen:
      return "HANNAN-RISSANEN";
    case StartKind::nested:
      return "NESTED MODEL";
    case StartKind::reflected:
      return "REFLECTED ROOTS";
    case StartKind::arPartAlone:
      return "AR PART ALONE";
    case StartKind::maPartAlone:
      return "MA PART ALONE";
  }
  return "";
}

StartingPoint fixedStart(const ArimaModel& prepared) {
  return {StartKind::fixed,
          std::vector<double>(static_cast<std::size_t>(std::max(prepared.paramCount, 0)), startingParamValue)};
}

std::vector<StartingPoint> ownStarts(const ArimaModel& prepared) {
  std::vector<StartingPoint> starts{fixedStart(prepared)};
  // Without MA terms the regression is the conditional least squares itself (for one AR group) or
  // near it; its start would only repeat the fit.
  if (prepared.maParamCount > 0) {
    const LongAutoregression innovations = longAutoregression(prepared, largestModelLag(prepared));
    if (auto values = hannanRissanenStart(prepared, innovations))
      starts.push_back({StartKind::hannanRissanen, *values});
  }
  return starts;
}

std::vector<StartingPoint> nestedStarts(std::span<const NestedEstimates> nested) {
  std::vector<StartingPoint> starts;
  for (const NestedEstimates& n : nested) {
    const auto lower = std::count_if(nested.begin(), nested.end(), [&](const NestedEstimates& other) {
      return other.rss < n.rss || (other.rss == n.rss && &other < &n);
    });
    if (static_cast<std::size_t>(lower) >= maxNestedStarts) continue;
    std::vector<double> values = *n.values;
    if (n.position > values.size()) continue;
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(n.position), 0.0);
    starts.push_back({StartKind::nested, std::move(values)});
  }
  return starts;
}

std::vector<StartingPoint> partStarts(const ArimaModel& prepared, std::span<const PartEstimates> parts) {
  std::vector<StartingPoint> starts;
  const auto ar = static_cast<std::size_t>(prepared.arParamCount);
  const auto ma = static_cast<std::size_t>(prepared.maParamCount);
  if (ar == 0 || ma == 0) return starts;  // the part alone is the model itself
  for (const PartEstimates& part : parts) {
    if (part.values == nullptr) continue;
    std::vector<double> values = *part.values;
    const std::size_t own = part.autoregressive ? ar : ma;
    if (values.size() < own) continue;
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(part.autoregressive ? ar : 0),
                  part.autoregressive ? ma : ar, 0.0);
    starts.push_back({part.autoregressive ? StartKind::arPartAlone : StartKind::maPartAlone, std::move(values)});
  }
  return starts;
}

MultiStartOutcome fitFromStarts(ArimaModel& model, RealMatrix& covariance, std::span<const StartingPoint> starts,
                                const std::atomic<bool>* cancel, std::optional<double> convergedElsewhere) {
  const std::int32_t k = model.paramCount;
  MultiStartOutcome outcome;
  Kept best;
  Kept fallback;  // the lowest sum of squares among the fits that ended without converging
  bool haveFallback = false;
  SilentReportSink silent;

  // Ends the fit of start s that ran from `from` under `control`.
  std::int32_t startExtLength = 0;  // the filter's extension when the last run began
  const auto settle = [&](std::size_t s, const std::vector<double>& from, const FitControl& control, FitStatus status) {
    if (status == FitStatus::ok) {
      ++outcome.startsConverged;
      if (outcome.winner < 0 || better(admissibleFit(model), model.rss, best.admissible, best.rss)) {
        keep(model, covariance, status, best);
        outcome.winner = static_cast<std::int32_t>(s);
        outcome.winnerKind = starts[s].kind;
        outcome.keptStart = from;
        outcome.keptRun = control;
        outcome.keptExtLength = startExtLength;
      }
    } else if (!haveFallback || model.rss < fallback.rss) {
      keep(model, covariance, status, fallback);
      haveFallback = true;
      if (outcome.winner < 0) {
        outcome.winnerKind = starts[s].kind;
        outcome.keptStart = from;
        outcome.keptRun = control;
        outcome.keptExtLength = startExtLength;
      }
    }
  };
  double lambda = 0.0;
  const auto run = [&](const std::vector<double>& from, const FitControl& control) {
    for (std::int32_t i = 1; i <= k; ++i) model.params[i].value = from[static_cast<std::size_t>(i - 1)];
    startExtLength = model.extLength;
    FitControl withCancel = control;
    withCancel.cancel = cancel;
    withCancel.lambdaOut = &lambda;
    return marquardtFit(model, covariance, false, silent, {}, withCancel);
  };

  // The race: a few iterations from every start; the fits that settle in them are done.
  std::vector<Unfinished> unfinished;
  for (std::size_t s = 0; s < starts.size(); ++s) {
    const StartingPoint& start = starts[s];
    if (!usable(start, k)) continue;
    const bool repeated = std::any_of(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(s),
                                      [&](const StartingPoint& other) { return other.values == start.values; });
    if (repeated) continue;
    // The fixed start runs as the estimate command fits it, whole; the others race.
    FitControl race;
    if (start.kind != StartKind::fixed) {
      race.iterationLimit = raceIterations;
      race.relativeStep = schemeRelativeStep;
      race.exactJacobian = true;
    }
    const FitStatus status = run(start.values, race);
    if (status == FitStatus::cancelled) return cancelledOutcome();
    ++outcome.startsTried;
    if (start.kind != StartKind::fixed && status == FitStatus::tooManyIterations &&
        model.iterationCount == raceIterations) {
      unfinished.push_back({s, currentValues(model), model.rss, lambda, model.extLength});
    } else {
      settle(s, start.values, race, status);
    }
  }
  // Then the unfinished fits, lowest sum of squares first, while one can still beat the best.
  std::stable_sort(unfinished.begin(), unfinished.end(),
                   [](const Unfinished& a, const Unfinished& b) { return a.rss < b.rss; });
  std::int32_t carriedWithoutFit = 0;
  for (const Unfinished& u : unfinished) {
    if (outcome.winner >= 0 && !(u.rss < best.rss)) break;
    if (convergedElsewhere && !(u.rss < *convergedElsewhere)) break;
    if (outcome.winner < 0 && !convergedElsewhere && carriedWithoutFit++ == maxCarriedWithoutFit) break;

    FitControl rest;
    const bool withoutFit = outcome.winner < 0 && !convergedElsewhere;
    rest.iterationLimit = withoutFit ? carriedWithoutFitIterations : carriedIterations;
    rest.relativeStep = schemeRelativeStep;
    rest.exactJacobian = true;
    rest.startingLambda = u.lambda;
    model.extLength = u.extLength;
    const FitStatus status = run(u.values, rest);
    if (status == FitStatus::cancelled) return cancelledOutcome();
    settle(u.start, u.values, rest, status);
  }

  if (outcome.winner >= 0) {
    restore(model, covariance, best);
    outcome.status = FitStatus::ok;
    outcome.admissible = best.admissible;
  } else if (haveFallback) {
    restore(model, covariance, fallback);
    outcome.status = fallback.status;
  } else {
    outcome.status = FitStatus::notConverged;
  }
  return outcome;
}

StoredFit storeFit(const ArimaModel& model, const RealMatrix& covariance, const MultiStartOutcome& outcome) {
  const std::int32_t k = model.paramCount;
  StoredFit fit;
  fit.outcome = outcome;
  fit.values = currentValues(model);
  fit.covariance.reserve(static_cast<std::size_t>(k) * static_cast<std::size_t>(k));
  for (std::int32_t i = 1; i <= k; ++i) {
    for (std::int32_t j = 1; j <= k; ++j) fit.covariance.push_back(covariance(i, j));
  }
  fit.rss = model.rss;
  fit.iterations = model.iterationCount;
  fit.extLength = model.extLength;
  return fit;
}

StoredFit fitOwnStarts(ArimaModel& model, RealMatrix& covariance, const std::atomic<bool>* cancel) {
  const MultiStartOutcome outcome = fitFromStarts(model, covariance, ownStarts(model), cancel);
  return storeFit(model, covariance, outcome);
}

namespace {

void restoreStored(ArimaModel& model, RealMatrix& covariance, const StoredFit& fit) {
  const std::int32_t k = model.paramCount;
  for (std::int32_t i = 1; i <= k; ++i) model.params[i].value = fit.values[static_cast<std::size_t>(i - 1)];
  for (std::int32_t i = 1; i <= k; ++i) {
    for (std::int32_t j = 1; j <= k; ++j) {
      covariance(i, j) = fit.covariance[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(k) + (j - 1)];
    }
  }
  model.extLength = fit.extLength;
  filterResiduals(model, model.residuals);
  model.iterationCount = fit.iterations;
}

// Fits the starts; keeps their fit when it converged below the stored one (or the stored one did
// not converge), else restores the stored fit. The outcome counts the starts of both.
MultiStartOutcome keepBetter(ArimaModel& model, RealMatrix& covariance, const StoredFit& stored,
                             std::span<const StartingPoint> starts, const std::atomic<bool>* cancel) {
  MultiStartOutcome outcome;
  if (!starts.empty()) {
    const std::optional<double> bar = stored.outcome.winner >= 0 ? std::optional<double>(stored.rss) : std::nullopt;
    outcome = fitFromStarts(model, covariance, starts, cancel, bar);
    if (outcome.status == FitStatus::cancelled) return outcome;
    if (outcome.winner >= 0 &&
        (stored.outcome.winner < 0 || better(outcome.admissible, model.rss, stored.outcome.admissible, stored.rss))) {
      outcome.startsTried += stored.outcome.startsTried;
      outcome.startsConverged += stored.outcome.startsConverged;
      return outcome;
    }
  }
  restoreStored(model, covariance, stored);
  MultiStartOutcome kept = stored.outcome;
  kept.startsTried += outcome.startsTried;
  kept.startsConverged += outcome.startsConverged;
  return kept;
}

// Group g's coefficients when its lags are step, 2 step, ..., q step, else none.
bool evenlySpaced(const LagFactor& factor) {
  for (std::int32_t i = 1; i <= factor.lagCount; ++i) {
    if (factor.lags[i] != i * factor.lags[1]) return false;
  }
  return factor.lagCount > 0 && factor.lags[1] > 0;
}

// Whether the operator 1 - sum c_i B^(i step) has a root of modulus below 1.1 (inside the unit
// circle, or near it).
bool nearOrInside(const std::vector<double>& c, std::int32_t step) {
  constexpr double margin = 1.1;
  const auto q = static_cast<std::int32_t>(c.size());
  RealVector scaled;
  allocRealVector(scaled, std::int64_t{q} * step);
  for (std::int32_t i = 1; i <= q; ++i)
    scaled[std::int64_t{i} * step] = c[static_cast<std::size_t>(i - 1)] * std::pow(margin, i * step);
  return !rootsOutsideUnitCircle(scaled, q * step);
}

// Starts from a fit with one AR or MA group's roots reflected through the unit circle (the
// operator's reciprocal polynomial), for each evenly spaced group with a root near or inside it:
// conditional least squares can have its lowest sum of squares on the other side.
std::vector<StartingPoint> reflectedStarts(const ArimaModel& model, const std::vector<double>& values) {
  std::vector<StartingPoint> starts;
  std::size_t first = 0;
  const auto visit = [&](const LagList& factors, std::int32_t count) {
    for (std::int32_t g = 1; g <= count; ++g) {
      const LagFactor& factor = factors[g];
      const auto q = static_cast<std::size_t>(factor.lagCount);
      if (first + q > values.size()) return;
      const std::vector<double> c(values.begin() + static_cast<std::ptrdiff_t>(first),
                                  values.begin() + static_cast<std::ptrdiff_t>(first + q));
      const double last = q > 0 ? c[q - 1] : 0.0;
      if (evenlySpaced(factor) && last != 0.0 && nearOrInside(c, factor.lags[1])) {
        std::vector<double> reflected = values;
        for (std::size_t i = 1; i < q; ++i) reflected[first + i - 1] = -c[q - 1 - i] / last;
        reflected[first + q - 1] = 1.0 / last;
        starts.push_back({StartKind::reflected, std::move(reflected)});
      }
      first += q;
    }
  };
  visit(model.arFactors, model.arFactorCount);
  visit(model.maFactors, model.maFactorCount);
  return starts;
}

// The fit kept carried on to a tighter settling, with the scheme's Jacobian; the result replaces it
// when it converged lower and no less admissible. The outcome then names the same start, and where
// the refinement began as where the fit kept began. When no start converged, the fit that ended
// lowest is carried on the same way: one that ran out of iterations creeping towards a boundary
// may settle there; it then counts as converged.
MultiStartOutcome refine(ArimaModel& model, RealMatrix& covariance, const MultiStartOutcome& outcome,
                         const std::atomic<bool>* cancel) {
  const StoredFit before = storeFit(model, covariance, outcome);
  FitControl control;
  control.cancel = cancel;
  control.iterationLimit = refinementIterations;
  control.relativeStep = schemeRelativeStep;
  control.exactJacobian = true;
  control.rssSettling = refinementRssSettling;
  control.paramSettling = refinementParamSettling;
  control.finalStep = false;
  SilentReportSink silent;
  std::vector<double> from = before.values;
  std::int32_t fromExtLength = before.extLength;
  FitStatus status = marquardtFit(model, covariance, false, silent, {}, control);
  if (status == FitStatus::tooManyIterations && model.rss < before.rss) {
    // Still creeping down a flat valley: settled from where it got to, under the usual criterion.
    from = currentValues(model);
    fromExtLength = model.extLength;
    control.iterationLimit = settlingIterations;
    control.rssSettling = FitControl{}.rssSettling;
    control.paramSettling = FitControl{}.paramSettling;
    status = marquardtFit(model, covariance, false, silent, {}, control);
  }
  if (status == FitStatus::cancelled) return cancelledOutcome();
  const bool converged = outcome.winner >= 0;
  if (status == FitStatus::ok && (model.rss < before.rss || !converged)) {
    const bool admissible = admissibleFit(model);
    {
      MultiStartOutcome refined = outcome;
      if (!converged) {
        refined.winner = 0;
        refined.status = FitStatus::ok;
        ++refined.startsConverged;
      }
      refined.admissible = admissible;
      refined.keptStart = std::move(from);
      refined.keptRun = control;
      refined.keptRun.cancel = nullptr;
      refined.keptExtLength = fromExtLength;
      return refined;
    }
  }
  restoreStored(model, covariance, before);
  return outcome;
}

}  // namespace

MultiStartOutcome fitNestedStarts(ArimaModel& model, RealMatrix& covariance, const StoredFit& own,
                                  std::span<const NestedEstimates> nested, std::span<const PartEstimates> parts,
                                  const std::atomic<bool>* cancel) {
  std::vector<StartingPoint> warm = nestedStarts(nested);
  for (StartingPoint& start : partStarts(model, parts)) warm.push_back(std::move(start));
  MultiStartOutcome outcome = keepBetter(model, covariance, own, warm, cancel);
  if (outcome.status == FitStatus::cancelled) return outcome;
  if (outcome.winner < 0) {
    return outcome.status == FitStatus::tooManyIterations ? refine(model, covariance, outcome, cancel) : outcome;
  }
  // Then the other side of the unit circle for the groups of the kept fit that come near it.
  const std::vector<StartingPoint> reflected = reflectedStarts(model, currentValues(model));
  if (!reflected.empty()) {
    outcome = keepBetter(model, covariance, storeFit(model, covariance, outcome), reflected, cancel);
    if (outcome.status == FitStatus::cancelled) return outcome;
  }
  // Last, the fit kept settled closer to its minimum, unless its Gauss-Newton step shows it there.
  const double decrease = gaussNewtonDecrease(model);
  if (decrease <= atMinimumDecrease) return outcome;
  outcome = refine(model, covariance, outcome, cancel);
  if (outcome.status == FitStatus::cancelled || outcome.winner < 0) return outcome;
  // A fit whose own Gauss-Newton step still promises a visible decrease stalled on a ridge short of
  // its minimum.
  outcome.stalled = gaussNewtonDecrease(model) > stalledDecrease;
  return outcome;
}

}  // namespace orlenta::arima
