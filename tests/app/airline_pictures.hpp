// The airline sample as the pictures' tests use it: the workspace with dates, and the
// identification and forecast of the airline model on its logarithms.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "app/workspace.hpp"
#include "arima/reports/forecast_report.hpp"
#include "arima/reports/identification_report.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/civil_date.hpp"

namespace orlenta::pictures::testing {

// airline-passengers.csv: "1949-01-01,112" rows under a heading, dates as day serials.
inline app::Workspace airlineWorkspace() {
  std::ifstream in(std::string(ORLENTA_TEST_DATA) + "/airline-passengers.csv");
  std::string line;
  std::getline(in, line);
  std::vector<std::pair<double, double>> rows;
  while (std::getline(in, line)) {
    int y = 0, m = 0, d = 0;
    double v = 0.0;
    if (std::sscanf(line.c_str(), "%d-%d-%d,%lf", &y, &m, &d, &v) == 4) {
      rows.emplace_back(static_cast<double>(text::serialOfCivilDate(y, m, d)), v);
    }
  }
  app::Workspace w;
  w.nobs = static_cast<std::int32_t>(rows.size());
  w.columnCount = 2;
  w.values = RealVector(w.nobs);
  w.dates = RealVector(w.nobs);
  w.address = "$A$2:$B$145";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    w.values.span()[i] = rows[i].second;
    w.dates.span()[i] = rows[i].first;
    w.slots.add(app::Slot::OBSY, rows[i].first, rows[i].second);
  }
  return w;
}

inline arima::ModelPanelTexts airlineModel() {
  arima::ModelPanelTexts m;
  m.difText = "(1)(12)";
  m.maText = "(1)(12)";
  m.constant = false;
  m.logarithm = true;
  return m;
}

inline arima::IdentificationResult airlineIdentification(const app::Workspace& w) {
  const RealVector series = w.workSeries();
  arima::RecordingReportSink report;
  RecordingMessageSink messages;
  return arima::runIdentification({"(1)(12)", true, "24"}, {series, w.nobs, w.address}, report, messages);
}

// The airline model's forecasts from `origin` (the last observation by default).
inline arima::ForecastResult airlineForecast(const app::Workspace& w, std::int32_t origin = 0) {
  const RealVector series = w.workSeries();
  arima::ForecastPanelValues panel;
  panel.model = airlineModel();
  panel.horizonText = "12";
  panel.originText = std::to_string(origin == 0 ? w.nobs : origin);
  arima::RecordingReportSink report;
  RecordingMessageSink messages;
  return arima::runForecast(panel, panel.model, {series, w.nobs, w.address}, report, messages);
}

}  // namespace orlenta::pictures::testing
