// The exact-likelihood fit as the reports show it: the method line, the fit with its iteration
// log, the parameter table's summary and the log-likelihood, AIC and BIC lines.
#pragma once

#include <string>
#include <vector>

#include "arima/fit_method.hpp"
#include "arima/ml_fit.hpp"
#include "arima/parameter_table.hpp"
#include "arima/report_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::arima {

// The line after the model description that names an exact method ("" for css, which the
// description's last line already names).
std::string methodLine(FitMethod method);
void appendMethodLine(ReportSink& report, FitMethod method);

// For an exact method: "LOG-LIKELIHOOD", "AIC" and "BIC" lines after the summary; nothing for css.
std::vector<std::string> likelihoodLines(const FitSummary& fit, const text::LocaleSettings& locale);
void appendLikelihoodLines(ReportSink& report, const FitSummary& fit, const text::LocaleSettings& locale);

// The table of an exact fit: estimates with the standard errors of the covariance, the constant
// (1 − Σφ)·μ with its standard error by the delta method, the average μ, the sum of squares of the
// standardized innovations and σ̂² = that sum / n.
FitSummary summariseExactFit(const ArimaModel& model, const ExactFit& fit, FitMethod method);

// Fits a prepared model by an exact method and summarises it. FitMethod::cssMl first runs the
// conditional fit (with printIterations its heading and iteration lines, as the estimation report
// writes them; the closing lines always), then the exact fit from its estimates; FitMethod::ml the
// exact fit alone. With printIterations the exact fit's heading and iteration lines follow. A
// model without parameters is only evaluated.
FitSummary fitByExactLikelihood(ArimaModel& model, FitMethod method, bool printIterations, ReportSink& report,
                                const text::LocaleSettings& locale = {});

}  // namespace orlenta::arima
