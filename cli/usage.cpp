#include "cli/usage.hpp"

#include <array>
#include <charconv>
#include <concepts>

#include "app/dialog_defaults.hpp"
#include "app/indicators.hpp"
#include "arima/order_selection.hpp"
#include "arima/reports/panel_texts.hpp"
#include "cli/plot_option.hpp"
#include "indicators/walk_forward.hpp"

#ifndef ORLENTA_VERSION
#define ORLENTA_VERSION "0.0.0"
#endif

namespace orlenta::cli {

namespace {

// Numbers in the help texts: integers as they are, others in their shortest form, "." for the point.
template <std::integral Integer>
std::string num(Integer value) {
  return std::to_string(value);
}
std::string num(double value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return {digits, end};
}
std::string num(std::string_view text) { return std::string(text); }
std::string num(IntRange range) { return num(range.from) + ":" + num(range.to); }
template <std::size_t N>
std::string num(const std::array<IntRange, N>& ranges) {
  std::string out;
  for (const IntRange& r : ranges) {
    if (!out.empty()) out += ',';
    out += num(r);
  }
  return out;
}

constexpr const char* threadsOption =
    "  --threads N         worker threads of the search (default: ORLENTA_THREADS, else one per\n"
    "                      processor this process may use); the results never depend on it\n";

// --search, --walk-forward, --in-sample and --threads of an indicator command.
std::string searchOption(const std::string& what, const std::string& ranges) {
  return "  --search [RANGES]   search the most profitable " + what + " first, then graph them\n" +
         "                      (default ranges: " + ranges + ")\n" +
         "  --walk-forward K[:anchored]  walk-forward of the search over the ranges in K windows,\n"
         "                      rolling (default) or anchored\n"
         "  --in-sample PERCENT share of a window searched in-sample (default: " +
         num(WalkForwardOptions{}.inSamplePercent) + ")\n" +
         "  --commission X[%]   commission per side, in points or in percent of the price traded\n"
         "                      (default: 0); a closed trade pays two sides\n"
         "  --slippage X        slippage per side, in points (default: 0)\n"
         "  --objective NAME    what --search and --walk-forward maximise: profit (before costs,\n"
         "                      the default), net, sharpe or factor (after costs)\n"
         "  --min-trades N      closed trades a combination needs to compete (default: 0)\n"
         "  --periods-per-year N  bars per year of the annualised risk figures (default: from\n"
         "                      regular dates)\n"
         "  --progress          a long search's progress on stderr also when it is not a terminal:\n"
         "                      a line at most once a second\n" +
         threadsOption;
}

// An option and its text in the help's two columns.
std::string optionLine(const std::string& option, const std::string& text) {
  constexpr std::size_t column = 20;
  return "  " + option + std::string(column > option.size() ? column - option.size() : 1, ' ') + text + "\n";
}

// An indicator command's usage from its rule's descriptor: the synopsis (wrapped before its common
// options beyond 100 columns), the rule, its parameters with their defaults, and the search.
template <class Indicator>
std::string indicatorSynopsis(const Indicator& indicator) {
  std::string line = "orlenta-batch " + std::string(indicator.command) + " FILE";
  std::string ranges;
  for (std::size_t i = 0; i < indicator.parameterCount; ++i) {
    const auto& p = indicator.parameters[i];
    line += " [--" + std::string(p.key) + " " + std::string(p.metavar) + "]";
    if (i > 0) ranges += ',';
    const std::string row = std::to_string(i + 1);
    ranges.append("A").append(row).append(":B").append(row);
  }
  line += " [--search [" + ranges + "]]";
  const std::string common = " [common options]";
  line += line.size() + common.size() > 100 ? "\n                      [common options]\n" : common + "\n";
  std::string out = line + std::string(indicator.summary) + "\n\n";
  for (std::size_t i = 0; i < indicator.parameterCount; ++i) {
    const auto& p = indicator.parameters[i];
    out += optionLine("--" + std::string(p.key) + " " + std::string(p.metavar),
                      std::string(p.help) + " (default: " + num(indicator.value(indicator.defaults, i)) + ")");
  }
  return out + searchOption(std::string(indicator.searchSubject), num(indicator.searchDefaults));
}

std::string commonOptions() {
  return "Common options:\n"
         "  --sheet NAME        sheet to read (default: the first sheet)\n"
         "  --range A1:B145     range to read (default: the sheet's used range without a first row\n"
         "                      of headings); one column is values, two or more are dates then values\n"
         "  --transform STEP    transform the plotted series first; repeatable, applied in order:\n"
         "                      smooth:K (" +
         num(app::smoothOrderDefault) + "), detrend:P (" + num(app::detrendDegreeDefault) + "), difference:D (" +
         num(app::differenceLagDefault) + "), log, zigzag:P (" + num(app::zigZagPercentDefault) +
         ")\n"
         "  --json              one JSON document on stdout instead of text\n"
         "  --series            add the plotted slots as CSV after the text output\n"
         "  --plot FILE         also draw the results as a picture: FILE.png or FILE.svg\n"
         "  --size WxH          size of the picture in pixels (default: " +
         num(PlotOptions{}.width) + "x" + num(PlotOptions{}.height) +
         ")\n"
         "  --help              this help\n";
}

constexpr const char* exportOption =
    "  --export OUT.xlsx   write a copy of the workbook with the results on a new sheet\n";

constexpr const char* eachColumnOption =
    "  --each-column       run on every column of the sheet (a first column of dates and a first\n"
    "                      row of names optional), in parallel, and write one table of a row per\n"
    "                      series (JSON on stdout, or CSV with --table); a failed series is a row\n"
    "                      with its message\n"
    "  --table FILE        with --each-column: the table as CSV to FILE\n";

constexpr const char* methodOption =
    "  --method M          css: conditional least squares (default); ml: exact maximum likelihood;\n"
    "                      css-ml: exact maximum likelihood started from the conditional fit\n"
    "                      (AIC = -2 log L + 2(k + 1) and BIC on the exact likelihood)\n";

std::string selectSynopsis() {
  return "orlenta-batch select FILE [--dif TEXT] [--log] [--no-constant] [--backcast N] [--max-ar p] [--max-ma q]\n"
         "                      [--max-sar P] [--max-sma Q] [--period s] [--criterion aic|bic] [--top N]\n"
         "                      [--lags L] [--method M] [--threads N] [--progress] [common options]\n"
         "Fits every seasonal ARIMA model of a grid of orders, ranks them by AIC or BIC, then reports\n"
         "the estimation of the best one. Each model is fitted from several starts (0.1, Hannan-Rissanen,\n"
         "the nested models' fits, its AR and MA parts fitted alone) and keeps its best converged fit: a\n"
         "stationary and invertible one before any other, then the lowest sum of squares. A fit still short\n"
         "of its minimum (stalled on a ridge) counts as not converged.\n"
         "AIC = n ln(RSS/n) + 2(k+1) and BIC = n ln(RSS/n) + (k+1) ln(n): n residuals, k coefficients\n"
         "(the constant included), and the residual variance counted as one more parameter.\n\n"
         "  --dif TEXT          differencing factors, such as (1)(12) (default: none)\n"
         "  --log               take natural logarithms first\n"
         "  --no-constant       do not estimate a constant (default: estimated)\n" +
         std::string("  --backcast N        back-forecast length (default: ") + num(arima::backcastDefault) + ")\n" +
         "  --max-ar p          largest AR order, lags 1..p (default: " + num(arima::defaultMaxOrder) + ")\n" +
         "  --max-ma q          largest MA order, lags 1..q (default: " + num(arima::defaultMaxOrder) + ")\n" +
         "  --max-sar P         largest seasonal AR order, lags s..P*s (default: " +
         num(arima::defaultMaxSeasonalOrder) + " with a period, else 0)\n" +
         "  --max-sma Q         largest seasonal MA order (default: " + num(arima::defaultMaxSeasonalOrder) +
         " with a period, else 0)\n" +
         "  --period s          seasonal period (default: " + num(arima::defaultSeasonalPeriod) +
         " when --dif names lag " + num(arima::defaultSeasonalPeriod) + ", else none)\n" +
         "  --criterion C       aic or bic (default: aic)\n" + methodOption +
         "  --top N             ranked models shown in the text (default: " + num(SelectOptions{}.top) +
         "; --json lists every model)\n" +
         "  --lags L            lags of the best model's residual correlogram (default: " + num(arima::lagsDefault) +
         ")\n" + "  --horizon H         with --each-column: the best model's forecasts (default: " +
         num(arima::horizonDefault) + ")\n" + threadsOption;
}

std::string synopsis(Command command) {
  switch (command) {
    case Command::identify:
      return "orlenta-batch identify FILE [--dif TEXT] [--log] [--lags L] [common options]\n"
             "Identification: autocorrelations, partial autocorrelations and Ljung-Box Q.\n\n"
             "  --dif TEXT          differencing factors, such as (1)(12) (default: none)\n"
             "  --log               take natural logarithms before differencing\n"
             "  --lags L            number of lags (default: " +
             num(arima::lagsDefault) + ")\n";
    case Command::estimate:
      return "orlenta-batch estimate FILE [--ar TEXT] [--dif TEXT] [--ma TEXT] [--no-constant] [--log]\n"
             "                      [--backcast N] [--lags L] [--method M] [--start fixed|auto]\n"
             "                      [common options]\n"
             "Estimation of a seasonal ARIMA model by conditional least squares (or exact maximum\n"
             "likelihood, --method).\n\n"
             "  --ar TEXT           autoregressive factors, such as (1)(12) (default: none)\n"
             "  --dif TEXT          differencing factors (default: none)\n"
             "  --ma TEXT           moving-average factors (default: none)\n"
             "  --no-constant       do not estimate a constant (default: estimated)\n"
             "  --log               take natural logarithms first\n"
             "  --backcast N        back-forecast length (default: " +
             num(arima::backcastDefault) + ")\n" +
             "  --lags L            lags of the residual correlogram (default: " + num(arima::lagsDefault) + ")\n" +
             "  --start S           starting values of the conditional fit (--method css): fixed (0.1 for every\n"
             "                      coefficient, the default) or auto (the order selection's: 0.1,\n"
             "                      Hannan-Rissanen, the nested models' and the AR and MA parts' fits; the\n"
             "                      best converged fit is kept and its start named)\n" +
             methodOption;
    case Command::forecast:
      return "orlenta-batch forecast FILE [--ar TEXT] [--dif TEXT] [--ma TEXT] [--no-constant] [--log]\n"
             "                      [--backcast N] [--horizon H] [--origin T0] [--method M]\n"
             "                      [common options]\n"
             "Forecasts with 95 % bounds from a fitted seasonal ARIMA model.\n\n"
             "  --ar TEXT           autoregressive factors, such as (1)(12) (default: none)\n"
             "  --dif TEXT          differencing factors (default: none)\n"
             "  --ma TEXT           moving-average factors (default: none)\n"
             "  --no-constant       do not estimate a constant (default: estimated)\n"
             "  --log               take natural logarithms first\n"
             "  --backcast N        back-forecast length (default: " +
             num(arima::backcastDefault) + ")\n" +
             "  --horizon H         number of forecasts (default: " + num(arima::horizonDefault) + ")\n" +
             "  --origin T0         forecast origin, an observation number (default: the last)\n" + methodOption;
    case Command::movavg:
    case Command::rsi:
    case Command::macd:
      return app::withIndicator(*indicatorRule(command),
                                [](const auto& indicator) { return indicatorSynopsis(indicator); });
    case Command::transform:
      return "orlenta-batch transform FILE [common options]\n"
             "The plotted series after the --transform steps.\n";
    case Command::select:
      return selectSynopsis();
  }
  return {};
}

}  // namespace

std::string toolUsage() {
  return std::string(
             "Usage: orlenta-batch COMMAND FILE [options]\n"
             "       orlenta-batch COMMAND --help\n"
             "       orlenta-batch --help | --version\n"
             "Runs the analyses of the chart window on a range of a CSV, XLSX or ODS workbook.\n\n"
             "Commands:\n"
             "  identify    autocorrelations and partial autocorrelations (Box-Jenkins identification)\n"
             "  estimate    fit a seasonal ARIMA model\n"
             "  forecast    fit a seasonal ARIMA model and forecast\n"
             "  movavg      moving averages and their back-test\n"
             "  rsi         relative strength index and its back-test\n"
             "  macd        MACD and its back-test\n"
             "  transform   the transformed series\n"
             "  select      fit a grid of seasonal ARIMA models and rank them by AIC or BIC\n\n") +
         commonOptions() + exportOption + "  --version           the tool's version\n\n" +
         "Exit status: 0 success, 1 the analysis stopped with a message (on stderr), a fit did not\n"
         "converge or Ctrl-C stopped a search, 2 usage error.\n";
}

std::string commandUsage(Command command) {
  const bool exports = command != Command::select;
  return "Usage: " + synopsis(command) + "\n" + commonOptions() + (exports ? exportOption : "") +
         (command != Command::transform ? eachColumnOption : "");
}

std::string versionText() { return std::string("orlenta-batch ") + ORLENTA_VERSION + "\n"; }

}  // namespace orlenta::cli
