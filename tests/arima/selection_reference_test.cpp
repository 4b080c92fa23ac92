// The order selection against R's conditional least squares on seven grids (tests/arima/reference/
// selection_grids.sh, .R and .csv): R fitted every model from its own start and from our
// estimates, with a tight optimiser; R's best fit is the lower of the two among those a selection
// may rank (optimiser converged, every root outside the unit circle).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "arima/lag_parser.hpp"
#include "arima/order_selection.hpp"
#include "arima/series_preparation.hpp"
#include "test_series.hpp"

namespace orlenta::arima {
namespace {

struct Grid {
  const char* name;
  const char* file;
  const char* dif;
  bool logarithm;
  bool constant;
  SelectionGrid bounds;
};

const std::vector<Grid>& grids() {
  static const std::vector<Grid> all{
      {"airline", "airline-passengers.csv", "(1)(12)", true, false, {3, 3, 1, 1, {}}},
      {"nottem", "nottingham-temperatures.csv", "(12)", false, false, {3, 3, 1, 1, {}}},
      {"usdeaths", "us-accidental-deaths.csv", "(1)(12)", false, false, {3, 3, 1, 1, {}}},
      {"co2", "mauna-loa-co2.csv", "(1)(12)", false, false, {3, 3, 2, 2, {}}},
      {"wwwusage", "internet-usage.csv", "(1)", false, false, {4, 4, 0, 0, {}}},
      {"lakehuron", "lake-huron.csv", "", false, true, {3, 3, 0, 0, {}}},
      {"lh", "luteinizing-hormone.csv", "", false, true, {3, 3, 0, 0, {}}},
  };
  return all;
}

struct RRow {
  double rss = 0.0;  // R's best
  bool rankable = false;
  double aic = 0.0;  // with our n and k + 1
};

// selection_grids.csv: grid, p, q, P, Q, n, k, rssOwn, rssOurs, rss, code, rankable, ...
std::map<std::string, std::map<ModelOrders, RRow>> rFits() {
  std::ifstream in(std::string(ORLENTA_ARIMA_REFERENCE) + "/selection_grids.csv");
  std::map<std::string, std::map<ModelOrders, RRow>> fits;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) {
      cell.erase(0, cell.find_first_not_of(' '));
      cells.push_back(cell);
    }
    if (cells.size() < 13) continue;
    const ModelOrders orders{std::stoi(cells[1]), std::stoi(cells[2]), std::stoi(cells[3]), std::stoi(cells[4])};
    fits[cells[0]][orders] = {std::stod(cells[9]), cells[11] == "TRUE", std::stod(cells[12])};
  }
  return fits;
}

// The one ranked model R does not confirm: from our estimates R's optimiser leaves the stationary
// and invertible region for a lower sum of squares (0.1449 against our 0.1579), and from its own
// start it ends outside the region too; R has no fit of it a selection could rank.
bool knownException(const std::string& grid, const ModelOrders& orders) {
  return grid == "airline" && orders == ModelOrders{2, 2, 1, 0};
}

TEST(SelectionReference, RankedModelsAtRsBestFitAndTheTopFive) {
  const auto fits = rFits();
  ASSERT_EQ(fits.size(), grids().size());
  for (const Grid& grid : grids()) {
    SCOPED_TRACE(grid.name);
    const RealVector y = testing::toVector(testing::readDataColumn(grid.file, 1));
    SelectionRequest request;
    request.dif = parseLagGroups(grid.dif, LagTextKind::differencing, difBoxName);
    request.logarithm = grid.logarithm;
    request.constant = grid.constant;
    request.grid = grid.bounds;
    const SelectionResult result = selectModels({y, static_cast<std::int32_t>(y.size()), ""}, request);
    const auto& r = fits.at(grid.name);
    ASSERT_EQ(r.size(), result.models.size());
    for (const std::int32_t index : result.ranking) {
      const CandidateModel& m = result.models[static_cast<std::size_t>(index)];
      const RRow& row = r.at(m.orders);
      SCOPED_TRACE(m.arText + " " + m.maText);
      // The same objective: R, started from our estimates as well, is never above us.
      EXPECT_GE(m.rss, row.rss * (1.0 - 1e-9));
      if (knownException(grid.name, m.orders)) continue;
      // Every ranked model at R's best fit, which R could rank as well.
      EXPECT_TRUE(row.rankable);
      EXPECT_LE(m.rss, row.rss * (1.0 + 1e-4));
    }
    // The top five the same as R's best fits that it could rank, ranked by AIC.
    std::vector<std::pair<double, ModelOrders>> byAic;
    for (const auto& [orders, row] : r) {
      if (row.rankable) byAic.emplace_back(row.aic, orders);
    }
    std::sort(byAic.begin(), byAic.end());
    ASSERT_GE(result.ranking.size(), 5U);
    ASSERT_GE(byAic.size(), 5U);
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(result.models[static_cast<std::size_t>(result.ranking[i])].orders, byAic[i].second) << "rank " << i;
    }
  }
}

}  // namespace
}  // namespace orlenta::arima
