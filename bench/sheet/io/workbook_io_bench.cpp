// Opening a 1,000,000-row two-column workbook (a date and a price per row) as CSV and as XLSX,
// and saving it as XLSX. The files are made once in the temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sheet/io/workbook_file.hpp"
#include "toolkit/text/civil_date.hpp"

namespace {

using orlenta::sheet::Cell;
using orlenta::sheet::Workbook;

constexpr std::int32_t rows = 1000000;

std::string tempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("orlenta-bench-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

double price(std::int32_t i) { return 1000.0 + (i % 9973) * 0.37 + i * 1e-6; }

// The CSV text: ISO dates counting up from 1 January 1900 by one day, then a price.
const std::string& csvPath() {
  static const std::string path = [] {
    std::string p = tempFile("series.csv");
    std::ofstream out(p, std::ios::binary);
    out << "Date,Close\n";
    char line[64];
    for (std::int32_t i = 0; i < rows; ++i) {
      // Daily dates from 1 January 1900 (serial 2).
      const orlenta::text::CivilDate date = orlenta::text::civilDateOfSerial(2 + i % 2900000);
      std::snprintf(line, sizeof line, "%04lld-%02d-%02d,%.17g\n", static_cast<long long>(date.year), date.month,
                    date.day, price(i));
      out << line;
    }
    return p;
  }();
  return path;
}

Workbook seriesWorkbook() {
  Workbook workbook;
  auto& sheet = workbook.sheet(0);
  sheet.setCell({1, 1}, Cell::ofText("Date"));
  sheet.setCell({1, 2}, Cell::ofText("Close"));
  for (std::int32_t i = 0; i < rows; ++i) {
    sheet.setCell({i + 2, 1}, Cell::ofNumber(2.0 + i, "yyyy-mm-dd"));
    sheet.setCell({i + 2, 2}, Cell::ofNumber(price(i)));
  }
  return workbook;
}

const std::string& xlsxPath() {
  static const std::string path = [] {
    std::string p = tempFile("series.xlsx");
    orlenta::sheet::saveWorkbookXlsx(seriesWorkbook(), p);
    return p;
  }();
  return path;
}

void openCsv(benchmark::State& state) {
  const std::string& path = csvPath();
  for (auto _ : state) {
    Workbook workbook = orlenta::sheet::openWorkbook(path);
    benchmark::DoNotOptimize(workbook);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void openXlsx(benchmark::State& state) {
  const std::string& path = xlsxPath();
  for (auto _ : state) {
    Workbook workbook = orlenta::sheet::openWorkbook(path);
    benchmark::DoNotOptimize(workbook);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void saveXlsx(benchmark::State& state) {
  const Workbook workbook = seriesWorkbook();
  const std::string path = tempFile("saved.xlsx");
  for (auto _ : state) orlenta::sheet::saveWorkbookXlsx(workbook, path);
  std::filesystem::remove(path);
}

BENCHMARK(openCsv)->Name("OpenCsv/1000000x2")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(openXlsx)->Name("OpenXlsx/1000000x2")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(saveXlsx)->Name("SaveXlsx/1000000x2")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove(tempFile("series.csv"), ec);
  std::filesystem::remove(tempFile("series.xlsx"), ec);
  return 0;
}
