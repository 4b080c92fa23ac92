// Conditional least-squares estimation by Marquardt-damped Gauss-Newton iterations.
#pragma once

#include "arima/model.hpp"
#include "arima/report_sink.hpp"
#include "numeric/arrays.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::arima {

// How a fit ended (the numbers are those the batch tool's JSON reports).
enum class FitStatus { ok = 0, singular = -1, lambdaOverflow = -5, tooManyIterations = -6 };
inline constexpr FitStatus fitOk = FitStatus::ok;
inline constexpr FitStatus fitSingular = FitStatus::singular;  // a damped normal matrix was singular
inline constexpr FitStatus fitLambdaOverflow = FitStatus::lambdaOverflow;
inline constexpr FitStatus fitTooManyIterations = FitStatus::tooManyIterations;

inline constexpr const char* fitFailedLine = "\nMODEL UNSTABLE , CONVERGENCE FAILED!";

// Fits model.params (starting from their current values) and returns the status (fitOk or one
// of the failures above). covariance needs paramCount rows and columns; after fitOk it holds the
// inverse of the undamped normal matrix. With printIterations each iteration appends
// "    %D      %12.4F    %12.4F   %12.4F" (iteration, old RSS, new RSS, lambda) to report;
// the closing lines (failure, settling criteria) are always appended. On return the model's
// residuals, rss and extLength are those of a filter run at the returned parameter values
// (also after a failure), and iterationCount the number of iterations made. Work arrays are allocated once per call.
// Needs paramCount >= 1.
FitStatus marquardtFit(ArimaModel& model, RealMatrix& covariance, bool printIterations, ReportSink& report,
                       const text::LocaleSettings& settings = {});

}  // namespace orlenta::arima
