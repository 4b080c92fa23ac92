// Fixtures of the report tests: a small fixed series and the engine's own lines for a model.
#pragma once

#include <string>
#include <vector>

#include "arima/marquardt.hpp"
#include "arima/model.hpp"
#include "arima/report_sink.hpp"
#include "arima/series_preparation.hpp"
#include "test_series.hpp"

namespace orlenta::arima::testing {

// Twenty values with a trend and an alternating disturbance.
inline const std::vector<double> kTwentyValues{10.0, 11.2, 10.5, 12.1, 11.8, 12.9, 12.2, 13.5, 13.1, 12.4,
                                               13.8, 14.2, 13.6, 14.9, 14.1, 15.3, 14.8, 15.9, 15.2, 16.4};

// The lines marquardtFit appends for this model and series, fitted on its own.
inline std::vector<std::string> engineLines(const std::vector<double>& values, const ModelPanelTexts& panel,
                                            bool printIterations) {
  const RealVector y = toVector(values);
  ArimaModel model = makeArimaModel(y, static_cast<std::int32_t>(values.size()));
  prepareArimaModel(model, panel);
  RealMatrix covariance;
  allocRealMatrix(covariance, model.paramCount, model.paramCount);
  RecordingReportSink sink;
  marquardtFit(model, covariance, printIterations, sink);
  return sink.texts();
}

inline void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

}  // namespace orlenta::arima::testing
