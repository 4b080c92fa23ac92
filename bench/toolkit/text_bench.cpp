// Speed of the text services on report-sized work: one report row, axis labels, field parsing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "toolkit/text/conversion.hpp"
#include "toolkit/text/format.hpp"
#include "toolkit/text/number_format.hpp"

namespace {

using namespace orlenta::text;

void BM_FormatFixed(benchmark::State& state) {
  double value = -1234.5678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatText("%8.2f", {value}));
    value += 0.37;
  }
}
BENCHMARK(BM_FormatFixed);

void BM_FormatReportRow(benchmark::State& state) {
  double value = 0.8512;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatText("%3D   %6.2f  %6.2f    %6.1f   %6.2f   %6.2f",
                                        {std::int64_t{12}, value, 0.0913, 72.44 + value, -value, 0.0913}));
    value *= 0.999;
  }
}
BENCHMARK(BM_FormatReportRow);

void BM_FormatScientific(benchmark::State& state) {
  double value = 1e-6;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatText("%8.5E", {value}));
    value *= 1.01;
  }
}
BENCHMARK(BM_FormatScientific);

void BM_FormatHuge(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(formatText("%8.4f", {1e300}));
}
BENCHMARK(BM_FormatHuge);

void BM_PictureAxisLabel(benchmark::State& state) {
  double value = 1234567.8912;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatPicture("#,##0.###", value));
    value += 17.3;
  }
}
BENCHMARK(BM_PictureAxisLabel);

void BM_FormatGeneral(benchmark::State& state) {
  double value = 3.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatGeneral(value));
    value += 0.1;
  }
}
BENCHMARK(BM_FormatGeneral);

void BM_FormatDate(benchmark::State& state) {
  double serial = 17899.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatDate("M/d/yy", serial));
    serial += 1.0;
  }
}
BENCHMARK(BM_FormatDate);

void BM_StrToFloat(benchmark::State& state) {
  const std::string text = " -1234.5678e-2 ";
  for (auto _ : state) benchmark::DoNotOptimize(strToFloat(text));
}
BENCHMARK(BM_StrToFloat);

void BM_StrToInt(benchmark::State& state) {
  const std::string text = "  20000 ";
  for (auto _ : state) benchmark::DoNotOptimize(strToInt(text));
}
BENCHMARK(BM_StrToInt);

}  // namespace

BENCHMARK_MAIN();
