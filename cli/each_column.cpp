#include "cli/each_column.hpp"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>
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

bool isNumber(const sheet::CellView& c) { return c.kind == sheet::CellKind::number; }

// The sheet's columns below an optional row of names; the first column is dates when its first
// value has a date format.
std::vector<NamedSeries> readColumns(const sheet::Sheet& sheet) {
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
  std::vector<NamedSeries> out;
  for (std::int32_t c = dated ? left + 1 : left; c <= right; ++c) {
    NamedSeries s;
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
                         const RunTerminal& terminal, const text::LocaleSettings& locale) {
  if (!selection.succeeded()) return {};
  const auto doc = nlohmann::json::parse(selection.json);
  if (!doc.contains("best")) return {};
  BatchOptions f = o;
  f.command = Command::forecast;
  f.arima.ar = doc["best"]["ar"].get<std::string>();
  f.arima.ma = doc["best"]["ma"].get<std::string>();
  return runOnSeries(f, data, terminal, locale).json;
}

}  // namespace

std::vector<TableRow> runSeriesTable(const BatchOptions& o, const std::vector<NamedSeries>& columns,
                                     const RunTerminal& terminal) {
  const std::atomic<bool>* cancel = terminal.cancel;
  const RunTerminal each{.cancel = cancel, .threads = 1};
  const text::LocaleSettings locale = text::settingsFromUserLocale();
  BatchOptions single = o;
  single.eachColumn = false;
  single.table.reset();
  single.json = true;
  std::vector<std::optional<TableRow>> rows(columns.size());
  parallel::runTasks(static_cast<std::int64_t>(columns.size()), terminal.threads, cancel,
                     [&](std::int64_t i) {
                       const NamedSeries& s = columns[static_cast<std::size_t>(i)];
                       auto& row = rows[static_cast<std::size_t>(i)];
                       if (s.problem) {
                         row = failedRow(s.name, static_cast<std::int64_t>(s.values.size()), *s.problem);
                         return;
                       }
                       try {
                         const SeriesData data{s.values, s.dates, s.address};
                         const SeriesRun run = runOnSeries(single, data, each, locale);
                         const std::string forecast = o.command == Command::select
                                                          ? bestForecast(single, data, run, each, locale)
                                                          : std::string();
                         row = summaryRow(o.command, s.name, run.json, forecast);
                       } catch (const std::exception& e) {
                         row = failedRow(s.name, static_cast<std::int64_t>(s.values.size()), e.what());
                       }
                     },
                     {});
  std::vector<TableRow> table;
  table.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) rows[i] = failedRow(columns[i].name, static_cast<std::int64_t>(columns[i].values.size()), "stopped");
    table.push_back(std::move(*rows[i]));
  }
  return table;
}

int runEachColumn(const BatchOptions& o, std::ostream& out, std::ostream& err, const RunTerminal& terminal) {
  std::vector<NamedSeries> columns;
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
  RunTerminal watched = terminal;
  if (watched.cancel == nullptr && terminal.catchInterrupt) watched.cancel = &interrupt.emplace().flag();
  const std::vector<TableRow> table = runSeriesTable(o, columns, watched);
  const auto failed = std::count_if(table.begin(), table.end(), [](const TableRow& row) {
    return std::get<std::string>(row.cells[2].second) != "ok";
  });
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
