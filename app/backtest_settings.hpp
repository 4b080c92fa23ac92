// What the back-tests, searches and walk-forwards of the workspace are run with besides a rule's
// parameters: the costs each side pays, what a search maximises, and the periods per year of the
// annualised risk figures. The defaults change no figure of the dialogs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/workspace.hpp"
#include "indicators/backtest_report.hpp"
#include "indicators/risk_figures.hpp"
#include "indicators/search_objective.hpp"

namespace orlenta::app {

struct BacktestSettings {
  SearchObjective objective;             // its costs are those of every back-test
  std::optional<double> periodsPerYear;  // given; none: from regular dates
  bool operator==(const BacktestSettings&) const = default;
};

// The periods per year of the annualised figures and where they come from.
struct PeriodsPerYear {
  double value = 0.0;
  std::string source;  // "setting", "monthly dates", "dates every 7 days", "weekday dates"...
};

// The dates of positions 1..nobs (day serials), or none when the series has no dates.
std::vector<double> positionDates(const Workspace& workspace);

// The periods per year of dates with a regular step: 365.25 / d for a step of d days, 12 / m for one
// of m months, 365.25 · 5 / 7 for every weekday (Monday to Friday, nothing skipped); none otherwise.
std::optional<PeriodsPerYear> periodsPerYearOfDates(const std::vector<double>& dates);

// The setting when there is one (refused unless a finite number above 0), else the dates'.
std::optional<PeriodsPerYear> periodsPerYear(const Workspace& workspace, std::optional<double> setting);
void checkPeriodsPerYear(std::optional<double> setting);

// The risk figures of a report of the workspace, with its dates and periods per year.
RiskFigures workspaceRiskFigures(const Workspace& workspace, const BacktestReport& report,
                                 const std::optional<PeriodsPerYear>& periods);

}  // namespace orlenta::app
