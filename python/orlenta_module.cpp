// The engine's entry points for Python: a command of the batch tool run on a series in memory,
// and the indicator lines. The engine runs without the GIL; Ctrl-C or a cancel event stops it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch_run.hpp"
#include "cli/each_column.hpp"
#include "cli/series_table.hpp"
#include "indicators/averages.hpp"
#include "numeric/arrays.hpp"
#include "numeric/refusal.hpp"

namespace py = pybind11;

namespace {

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

std::span<const double> viewOf(const Doubles& a) {
  if (a.ndim() != 1) throw py::value_error("the series must be one-dimensional");
  return {a.data(), static_cast<std::size_t>(a.shape(0))};
}

// The engine's work on a thread of its own while this thread, holding the GIL only briefly, looks
// for Ctrl-C (PyErr_CheckSignals) and the caller's cancel event every 50 ms. Once either asks, the
// engine's cancel flag is set and its result (a stopped search) awaited; Ctrl-C then raises.
template <class Work>
auto runWatched(const py::object& cancelEvent, Work work) -> decltype(work(std::declval<const std::atomic<bool>*>())) {
  std::atomic<bool> cancel{false};
  auto future = std::async(std::launch::async, [&] { return work(&cancel); });
  bool interrupted = false;
  try {
    for (;;) {
      {
        py::gil_scoped_release release;
        if (future.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready) break;
      }
      if (!cancel.load()) {
        if (PyErr_CheckSignals() != 0) {
          interrupted = true;
          cancel = true;
        } else if (!cancelEvent.is_none() && cancelEvent.attr("is_set")().cast<bool>()) {
          cancel = true;
        }
      }
    }
  } catch (...) {  // the cancel event failed: the engine stops, then the error goes on
    cancel = true;
    py::gil_scoped_release release;
    future.wait();
    throw;
  }
  auto result = future.get();
  if (interrupted) throw py::error_already_set();
  return result;
}

py::tuple runCommand(const std::vector<std::string>& args, const Doubles& values, const std::optional<Doubles>& dates,
                     const std::string& address, const py::object& cancelEvent) {
  const orlenta::cli::ParseResult parsed = orlenta::cli::parseCommandLine(args);
  if (parsed.kind != orlenta::cli::ParseResult::Kind::run) {
    throw py::value_error(parsed.error.empty() ? "not a command to run" : parsed.error);
  }
  orlenta::cli::SeriesData series{viewOf(values), dates ? viewOf(*dates) : std::span<const double>{}, address};
  const auto run = runWatched(cancelEvent, [&](const std::atomic<bool>* cancel) {
    const orlenta::cli::RunTerminal terminal{.cancel = cancel};
    return orlenta::cli::runOnSeries(parsed.options, series, terminal);
  });
  return py::make_tuple(run.json, run.text, run.failure);
}

// The rows of --each-column for the series given as (name, values, dates or None), in their
// order, run on `threads` workers (0: one per hardware thread): the table's JSON document.
std::string runTable(const std::vector<std::string>& args, const py::list& items, int threads,
                     const py::object& cancelEvent) {
  const orlenta::cli::ParseResult parsed = orlenta::cli::parseCommandLine(args);
  if (parsed.kind != orlenta::cli::ParseResult::Kind::run) {
    throw py::value_error(parsed.error.empty() ? "not a command to run" : parsed.error);
  }
  std::vector<orlenta::cli::NamedSeries> series;
  series.reserve(items.size());
  for (const auto& item : items) {
    const auto t = item.cast<py::tuple>();
    orlenta::cli::NamedSeries s;
    s.name = t[0].cast<std::string>();
    const auto values = t[1].cast<Doubles>();
    const auto v = viewOf(values);
    s.values.assign(v.begin(), v.end());
    if (!t[2].is_none()) {
      const auto dates = t[2].cast<Doubles>();
      const auto d = viewOf(dates);
      s.dates.assign(d.begin(), d.end());
    }
    s.address = "$A$2:$A$" + std::to_string(s.values.size() + 1);
    series.push_back(std::move(s));
  }
  const auto rows = runWatched(cancelEvent, [&](const std::atomic<bool>* cancel) {
    const orlenta::cli::RunTerminal terminal{.cancel = cancel, .threads = threads};
    return orlenta::cli::runSeriesTable(parsed.options, series, terminal);
  });
  return orlenta::cli::tableJson(parsed.options.command, parsed.options.file, rows);
}

// One indicator line: the routine reads and writes 1-based vectors of the engine.
template <class Routine>
py::array_t<double> line(const Doubles& values, Routine routine) {
  const auto input = viewOf(values);
  const auto n = static_cast<std::int64_t>(input.size());
  py::array_t<double> out(static_cast<py::ssize_t>(n));
  if (n == 0) return out;
  {
    py::gil_scoped_release release;
    orlenta::RealVector in(n);
    orlenta::RealVector result(n);
    std::memcpy(in.span().data(), input.data(), input.size() * sizeof(double));
    routine(in, static_cast<std::int32_t>(n), result);
    std::memcpy(out.mutable_data(), result.span().data(), input.size() * sizeof(double));
  }
  return out;
}

template <class Routine>
py::array_t<double> checkedLine(const Doubles& values, Routine routine) {
  try {
    return line(values, routine);
  } catch (const orlenta::Refusal& e) {
    throw py::value_error(e.what());
  }
}

}  // namespace

PYBIND11_MODULE(_orlenta, m) {
  m.doc() = "Orlenta's engine (use the orlenta package)";
  m.def("run", &runCommand, py::arg("args"), py::arg("values"), py::arg("dates"), py::arg("address"),
        py::arg("cancel") = py::none(), "Runs a batch-tool command on a series: (json, report text, failure or None).");
  m.def("run_table", &runTable, py::arg("args"), py::arg("items"), py::arg("threads") = 0,
        py::arg("cancel") = py::none(), "The rows of --each-column for (name, values, dates) items, as JSON.");
  m.def(
      "sma",
      [](const Doubles& v, std::int32_t length) {
        return checkedLine(
            v, [&](auto& in, std::int32_t n, auto& out) { orlenta::simpleMovingAverage(in, n, length, out); });
      },
      py::arg("values"), py::arg("length"));
  m.def(
      "ema",
      [](const Doubles& v, std::int32_t length) {
        return checkedLine(
            v, [&](auto& in, std::int32_t n, auto& out) { orlenta::exponentialAverage(in, n, length, out); });
      },
      py::arg("values"), py::arg("length"));
  m.def(
      "rsi",
      [](const Doubles& v, std::int32_t length) {
        return checkedLine(
            v, [&](auto& in, std::int32_t n, auto& out) { orlenta::relativeStrengthIndex(in, n, length, out); });
      },
      py::arg("values"), py::arg("length"));
  m.def(
      "macd",
      [](const Doubles& v, std::int32_t first, std::int32_t second) {
        return checkedLine(
            v, [&](auto& in, std::int32_t n, auto& out) { orlenta::macdDifference(in, n, first, second, out); });
      },
      py::arg("values"), py::arg("first"), py::arg("second"));
}
