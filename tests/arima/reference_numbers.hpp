// Reference numbers of the estimation and forecast tests, each with its source and the tolerance
// it is held to. R scripts in tests/arima/reference/ print them (run with Rscript); they are
// never run by the tests. MA coefficients follow this system's 1 - θB convention (R's with the
// sign flipped).
#pragma once

#include <array>

namespace orlenta::arima::reference {

// Tolerance of a conditional least-squares coefficient against R's CSS optimum: the fit stops
// when the sum of squares changes by less than 1e-6 relative, which leaves about 1e-4 in the
// coefficients of a well-conditioned model.
inline constexpr double coefficientTolerance = 1e-4;

// Log airline passengers, (0,1,1)(0,1,1)_12, no constant: the differenced series as it is.
// Source: estimation_references.R, arima(log(x), c(0,1,1), list(c(0,1,1), 12), method = "CSS").
// The sum of squares is held to 1e-5 (R's optimum, our stopping point is at most that above it).
inline constexpr double airlineTheta = 0.377162;
inline constexpr double airlineSeasonalTheta = 0.572379;
inline constexpr double airlineRss = 0.181926;
inline constexpr double airlineRssTolerance = 1e-5;

// The same model with 26 back-forecasts against Box and Jenkins' tabled unconditional
// least-squares estimates for the airline series (θ = 0.40, Θ = 0.61). Tolerance 0.005: the
// table gives two decimals.
inline constexpr double airlineUnconditionalTheta = 0.40;
inline constexpr double airlineUnconditionalSeasonalTheta = 0.61;
inline constexpr double tabledTolerance = 0.005;

// The same model's 12 forecasts from the end of the series. Source: airline_forecasts.R, R's
// predict at its CSS estimates (exact Kalman forecasts, no drift), transformed back with exp.
// Relative tolerance 5e-4: this system conditions on zero residuals before the 14th observation
// and its estimates agree to 1e-4. The log-scale standard errors are compared as ratios to the
// first (2e-4): the ψ weights agree, the residual variances differ by their divisors.
inline constexpr std::array<double, 12> airlineKalmanForecasts{450.1551, 425.6967, 479.5704, 492.0790,
                                                               508.6035, 583.0880, 669.2433, 666.5094,
                                                               558.0723, 496.8188, 429.7521, 477.2262};
inline constexpr double airlineForecastRelativeTolerance = 5e-4;
inline constexpr std::array<double, 12> airlineKalmanStdErr{0.037266, 0.043903, 0.049661, 0.054817, 0.059529, 0.063894,
                                                            0.067979, 0.071832, 0.075489, 0.078977, 0.082317, 0.085527};
inline constexpr double airlineStdErrRatioTolerance = 2e-4;

// Australian residents (austres), (0,1,1), no constant.
// Source: estimation_references.R, arima(austres, c(0,1,1), method = "CSS").
// Tolerance 5e-4 on θ: without drift the differenced series' mean (52) stays in the residuals, a
// large-residual problem on which Gauss-Newton converges slowly, and the settling test stops
// 4e-4 short of R's optimum; the sum of squares is then within 1e-6 relative of R's.
inline constexpr double austresTheta = -0.849410;
inline constexpr double austresThetaTolerance = 5e-4;
inline constexpr double austresRss = 88781.727351;
inline constexpr double austresRssRelativeTolerance = 1e-6;

// US accidental deaths (USAccDeaths), (0,1,1)(0,1,1)_12, no constant, 24 forecasts from the end.
// Source: estimation_references.R, arima(..., method = "CSS") and predict(fit, n.ahead = 24).
inline constexpr double deathsTheta = 0.373217;
inline constexpr double deathsSeasonalTheta = 0.454897;
// R's conditional recursion at its CSS estimates (pre-sample residuals 0, as here). Relative
// tolerance 2e-5: the coefficients agree to 1e-4 and the forecasts move by less than 0.2 for it.
inline constexpr std::array<double, 24> deathsConditionalForecasts{
    8334.3954, 7504.4671,  8302.3737,  8633.0102,  9511.0763, 9865.7602, 10946.0323, 10116.0704,
    9237.6320, 9422.2899,  8929.1447,  9467.1620,  8587.7405, 7757.8122, 8555.7188,  8886.3553,
    9764.4215, 10119.1053, 11199.3774, 10369.4155, 9490.9772, 9675.6350, 9182.4899,  9720.5071};
inline constexpr double deathsConditionalRelativeTolerance = 2e-5;
// R's predict (the exact Kalman filter over the whole series). Relative tolerance 0.5 %: the
// conditional residuals start from zeros before the 14th observation, the Kalman state does not.
inline constexpr std::array<double, 24> deathsKalmanForecasts{
    8342.5393, 7513.2546,  8311.4334,  8642.0316,  9519.3438, 9872.9779, 10954.1168, 10124.5302,
    9245.6804, 9430.7874,  8939.0681,  9478.3977,  8606.4127, 7777.1279, 8575.3067,  8905.9049,
    9783.2171, 10136.8513, 11217.9902, 10388.4035, 9509.5538, 9694.6607, 9202.9415,  9742.2711};
inline constexpr double deathsKalmanRelativeTolerance = 5e-3;

// Simulated series (simulated_series.R) with a mean, fitted without back-forecasting.
// Source: estimation_references.R, arima(x + level, c(1,0,0) or c(1,0,1), method = "CSS"); R's
// numbers are the same at every level 0 .. 1e9.
inline constexpr double simulatedArPhi = 0.591163;
inline constexpr double simulatedArPhiStdErr = 0.080861;  // R's Hessian; both divide the RSS by 100
inline constexpr double simulatedArRss = 104.091072;
inline constexpr double simulatedArmaPhi = 0.715439;
inline constexpr double simulatedArmaTheta = -0.595526;
inline constexpr double simulatedArmaRss = 87.286697;
// Standard errors: R's come from a numerical Hessian of the likelihood, this system's from the
// Gauss-Newton normal matrix; the two agree to 1e-3 relative for the AR(1) only (its residuals
// are linear in the parameters), so the ARMA(1,1) standard errors are not compared with R.
inline constexpr double arStdErrRelativeTolerance = 1e-3;
// Across levels the fit is held to its own level-0 values (φ, θ, standard errors, RSS) to 1e-4
// relative: at level 1e9 the stored values keep about 7 significant digits of the deviations.
inline constexpr double levelRelativeTolerance = 1e-4;

// AR(1) with constant on the report tests' twenty values, no back-forecasting.
// Source: ar1_regression_log.R, lm(y[-1] ~ y[-20]) with the variance over all 20 observations,
// and the damped Gauss-Newton log written out on that linear model (the report prints four
// decimals, so the lines are exact).
inline constexpr double twentyConstant = 2.8170948720648616;
inline constexpr double twentyPhi = 0.8126250394861535;
inline constexpr double twentyRss = 14.349296093503217;
inline constexpr std::array<const char*, 2> twentyIterationLines{
    "    1           39.9027         14.3493         0.0000",
    "    2           14.3493         14.3493         0.0000",
};
inline constexpr const char* twentySettlingLine = "\nRELATIVE CHANGE IN SQRT(OBJECTIVE FUNCTION) LESS THAN 1.0000E-006";

}  // namespace orlenta::arima::reference
