// The row of a series in the table of --each-column: its name, then the command's summary figures
// taken from the series' JSON document (the model and its figures, the forecasts, the best
// parameters and the back-test), or its message when it failed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/options.hpp"

namespace orlenta::cli {

using TableValue = std::variant<std::monostate, double, std::int64_t, std::string, bool>;

struct TableRow {
  std::vector<std::pair<std::string, TableValue>> cells;  // column name and value, in order
  void add(std::string column, TableValue value) { cells.emplace_back(std::move(column), std::move(value)); }
};

// The row of one series from the command's document (and, for select, the forecast document of
// its best model, empty when there is none).
TableRow summaryRow(Command command, const std::string& name, const std::string& document,
                    const std::string& forecastDocument);

// A row for a series that could not be run at all.
TableRow failedRow(const std::string& name, std::int64_t nobs, const std::string& message);

// The rows as CSV (a header of every column in the order first seen) or one JSON document.
std::string tableCsv(const std::vector<TableRow>& rows);
std::string tableJson(Command command, const std::string& file, const std::vector<TableRow>& rows);

}  // namespace orlenta::cli
