#include "cli/each_column.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <atomic>
#include <optional>
#include <ostream>

#include "cli/batch_run.hpp"
#include "cli/export_target.hpp"
#include "cli/interrupt.hpp"
#include "cli/range_selection.hpp"
#include "cli/series_table.hpp"
#include "numeric/task_pool.hpp"
#include "sheet/a1_address.hpp"
#include "sheet/io/number_formats.hpp"
#include "sheet/io/output_file.hpp"
#include "sheet/io/workbook_file.hpp"

namespace orlenta::cli {

namespace {

// One column of the sheet as a series: its name, values and dates, or why it cannot be read.
struct ColumnSeries {
  std::string name;
  std::string address;
  std::vector<double> values;
  std::vector<double> dates;
  std::optional<std::string> problem;
};

bool isNumber(const sheet::CellView& c) { return c.kind == sheet::CellKind::number; }

// The sheet's columns below an optional row of names; the first column is dates when its first
// value has a date format.
std::vector<ColumnSeries> readColumns(const sheet::Sheet& sheet) {
  const auto used = sheet.usedRange();
  if (!used) throw InputError("the sheet is empty");
  const std::int32_t top = used->topLeft.row;
  const std::int32_t left = used->topLeft.column;
  const std::int32_t right = used->bottomRight.column;
  std::int32_t bottom = used->bottomRight.row;
  bool heading = true;
  for (std::int32_t c = left; c <= right; ++c) heading = heading && !isNumber(sheet.view({top, c}));
  const std::int32_t first = heading ? top + 1 : top;
  if (first > bottom) throw InputError("the sheet holds no rows of values");
  const sheet::CellView firstCell = sheet.view({first, left});
  const bool dated = right > left && isNumber(firstCell) && sheet::io::isDateFormat(firstCell.numberFormat);

  std::vector<double> dateColumn;
  if (dated) {
    for (std::int32_t r = first; r <= bottom; ++r) {
      const auto cell = sheet.view({r, left});
      dateColumn.push_back(isNumber(cell) ? cell.number : 0.0);
    }
  }
  std::vector<ColumnSeries> out;
  for (std::int32_t c = dated ? left + 1 : left; c <= right; ++c) {
    ColumnSeries s;
    const auto head = sheet.view({top, c});
    s.name = heading && head.kind == sheet::CellKind::text ? std::string(head.text) : sheet::columnLetters(c);
    // The column's values run down to its last number; an empty or text cell above that is refused.
    std::int32_t last = bottom;
    while (last >= first && sheet.view({last, c}).kind == sheet::CellKind::empty) --last;
    s.address = sheet::absoluteAddress(sheet::Range{{first, c}, {std::max(first, last), c}, false});
    for (std::int32_t r = first; r <= last && !s.problem; ++r) {
      const auto cell = sheet.view({r, c});
      if (!isNumber(cell)) {
        s.problem = "cell " + sheet::columnLetters(c) + std::to_string(r) + " is not a number";
        break;
      }
      s.values.push_back(cell.number);
      if (dated) {
        const auto d = sheet.view({r, left});
        if (!isNumber(d)) {
          s.problem = "cell " + sheet::columnLetters(left) + std::to_string(r) + " is not a date";
          break;
        }
        s.dates.push_back(d.number);
      }
    }
    out.push_back(std::move(s));
  }
  return out;
}

// The best model's forecasts for select: the forecast command with the best model's texts.
std::string bestForecast(const BatchOptions& o, const SeriesData& data, const SeriesRun& selection,
                         const RunTerminal& terminal) {
  if (!selection.succeeded()) return {};
  const auto doc = nlohmann::json::parse(selection.json);
  if (!doc.contains("best")) return {};
  BatchOptions f = o;
  f.command = Command::forecast;
  f.arima.ar = doc["best"]["ar"].get<std::string>();
  f.arima.ma = doc["best"]["ma"].get<std::string>();
  return runOnSeries(f, data, terminal).json;
}

}  // namespace

int runEachColumn(const BatchOptions& o, std::ostream& out, std::ostream& err, const RunTerminal& terminal) {
  std::vector<ColumnSeries> columns;
  try {
    if (o.table) {
      if (auto problem = outputTargetProblem("--table", o.file, *o.table)) throw InputError(*problem);
    }
    sheet::Workbook workbook = sheet::openWorkbook(o.file);
    selectRange(workbook, o.sheet, std::nullopt);
    columns = readColumns(workbook.activeSheet());
  } catch (const sheet::WorkbookFileError& e) {
    err << "orlenta-batch: " << e.what() << '\n';
    return exitAnalysisStopped;
  } catch (const InputError& e) {
    err << "orlenta-batch: " << e.what() << '\n';
    return exitAnalysisStopped;
  }

  std::optional<InterruptWatch> interrupt;
  const std::atomic<bool>* cancel = terminal.cancel;
  if (cancel == nullptr && terminal.catchInterrupt) cancel = &interrupt.emplace().flag();
  // Parallel across the series; each series' own search runs on its task's thread.
  const RunTerminal each{.cancel = cancel, .threads = 1};
  BatchOptions single = o;
  single.eachColumn = false;
  single.table.reset();
  single.json = true;
  std::vector<std::optional<TableRow>> rows(columns.size());
  parallel::runTasks(
      static_cast<std::int64_t>(columns.size()), terminal.threads, cancel,
      [&](std::int64_t i) {
        const ColumnSeries& s = columns[static_cast<std::size_t>(i)];
        auto& row = rows[static_cast<std::size_t>(i)];
        if (s.problem) {
          row = failedRow(s.name, static_cast<std::int64_t>(s.values.size()), *s.problem);
          return;
        }
        try {
          const SeriesData data{s.values, s.dates, s.address};
          const SeriesRun run = runOnSeries(single, data, each);
          const std::string forecast =
              o.command == Command::select ? bestForecast(single, data, run, each) : std::string();
          row = summaryRow(o.command, s.name, run.json, forecast);
        } catch (const std::exception& e) {
          row = failedRow(s.name, static_cast<std::int64_t>(s.values.size()), e.what());
        }
      },
      {});

  std::vector<TableRow> table;
  std::size_t failed = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) rows[i] = failedRow(columns[i].name, static_cast<std::int64_t>(columns[i].values.size()), "stopped");
    if (std::get<std::string>(rows[i]->cells[2].second) != "ok") ++failed;
    table.push_back(std::move(*rows[i]));
  }
  if (o.table) {
    try {
      sheet::io::replaceFileContents(*o.table, tableCsv(table));
    } catch (const std::exception& e) {
      err << "orlenta-batch: --table: " << e.what() << '\n';
      return exitAnalysisStopped;
    }
  } else {
    out << tableJson(o.command, o.file, table);
  }
  if (failed == 0) return exitSuccess;
  err << "orlenta-batch: " << failed << " of " << table.size() << " series failed\n";
  return exitAnalysisStopped;
}

}  // namespace orlenta::cli
